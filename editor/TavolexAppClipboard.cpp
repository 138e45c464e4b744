// Copy, cut and paste of screen controls through the clipboard. The clipboard is opened and
// closed within each operation; a clipboard held open elsewhere makes an operation do nothing.
#include <cstring>
#include <string>
#include <vector>

#include "editor/ControlsClipboard.h"
#include "editor/TavolexApp.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Thread.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

namespace {

HWND MainWindowHandle() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

bool HasPicture() { return IsClipboardFormatAvailable(CF_DIBV5) || IsClipboardFormatAvailable(CF_DIB); }
bool HasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT); }

// Clipboard text ends at its first terminator or at the block's end, whichever comes first.
template <typename Char>
std::basic_string<Char> TextOfBlock(const std::vector<BYTE>& block) {
  // The size rounds down to whole characters: 7 bytes of a two-byte Char give 3, and the odd byte
  // is dropped.
  std::basic_string<Char> text(block.size() / sizeof(Char), Char(0));
  if (!text.empty()) std::memcpy(text.data(), block.data(), text.size() * sizeof(Char));
  // The string's own terminator stops the count when the block holds none.
  text.resize(std::char_traits<Char>::length(text.c_str()));
  return text;
}

}  // namespace

UINT CTavolexApp::GetControlsFormat() {
  // Zero stands for not registered yet, so a failed registration is tried again on the next call.
  if (!m_nControlsFormat) m_nControlsFormat = RegisterClipboardFormatA(controls_clipboard::kFormatName);
  return m_nControlsFormat;
}

void CTavolexApp::CopyControls(CScreenBase* screen, int cut) {
  if (!screen) return;
  const std::vector<BYTE> record = controls_clipboard::BuildRecord(*screen, cut, GetCurrentThreadId());
  // With an empty record the clipboard keeps what it held.
  if (!record.empty()) PutClipboard(record.data(), record.size());
}

BOOL CTavolexApp::PutClipboard(const BYTE* block, std::size_t size) {
  return platform::ui::PutClipboardBlock(MainWindowHandle(), GetControlsFormat(), block, size) ? TRUE : FALSE;
}

BOOL CTavolexApp::GetClipboard(UINT format, std::vector<BYTE>& block) {
  // Clearing first leaves no bytes of an earlier attempt. An absent format and an empty block both
  // give FALSE, so PasteControls moves on to its next format.
  block.clear();
  if (!IsClipboardFormatAvailable(format)) return FALSE;
  block = platform::ui::ClipboardBlock(MainWindowHandle(), format);
  return block.empty() ? FALSE : TRUE;
}

int CTavolexApp::PasteControls(CScreenBase* screen) {
  if (!screen) return 0;
  std::vector<BYTE> block;
  // The first format that yields bytes decides the result: a record from which nothing is pasted
  // returns 0, and a picture or text beside it is not tried. A count of 3 comes back as 1.
  if (GetClipboard(GetControlsFormat(), block))
    return controls_clipboard::PasteRecord(*screen, block.data(), block.size(), GetCurrentThreadId()) > 0 ? 1 : 0;
  if (GetClipboard(CF_DIBV5, block) || GetClipboard(CF_DIB, block))
    return screen->PastePicture(reinterpret_cast<const BITMAPINFO*>(block.data()), static_cast<int>(block.size()));
  if (GetClipboard(CF_UNICODETEXT, block)) {
    const std::basic_string<WCHAR> text = TextOfBlock<WCHAR>(block);
    return screen->PasteTextW(text.c_str());
  }
  if (GetClipboard(CF_TEXT, block)) return screen->PasteText(TextOfBlock<char>(block).c_str());
  return 0;
}

int CTavolexApp::IsPasteAvailable() {
  // Only the offered formats are asked for and no block is read, so a paste may still return 0
  // after this gave 1.
  return IsClipboardFormatAvailable(GetControlsFormat()) || HasPicture() || HasText() ? 1 : 0;
}

// Gives 0 when the paste would go into the single selected control, as with a picture on the
// clipboard and a control that can take an image. An empty clipboard also gives 1, so this does
// not tell whether there is anything to paste.
int CTavolexApp::PasteAddsControls(CScreenBase* screen) {
  if (IsClipboardFormatAvailable(GetControlsFormat())) return 1;
  CControlBase* single = screen ? screen->GetSingleSelected() : nullptr;
  if (!single) return 1;
  // Pictures come before text, as in PasteControls: when both are offered, the text has no say.
  if (HasPicture()) return single->CanPasteImage() ? 0 : 1;
  if (HasText()) return single->HasText() ? 0 : 1;
  return 1;
}
