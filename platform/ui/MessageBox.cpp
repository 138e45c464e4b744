#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"

namespace {

struct ButtonText {
  int id;
  const char* english;
  const char* chinese;  // UTF-8
};

constexpr ButtonText kButtons[] = {
    {IDOK, "OK", "确定"},         {IDCANCEL, "Cancel", "取消"}, {IDABORT, "&Abort", "中止(&A)"},
    {IDRETRY, "&Retry", "重试(&R)"}, {IDIGNORE, "&Ignore", "忽略(&I)"}, {IDYES, "&Yes", "是(&Y)"},
    {IDNO, "&No", "否(&N)"},
};

std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

std::string ButtonLabel(int id) {
  const bool chinese = GetThreadUILanguage() == LANG_CHINESE_SIMPLIFIED;
  for (const ButtonText& text : kButtons)
    if (text.id == id) return chinese ? platform::Utf8ToAnsi(text.chinese) : text.english;
  return "";
}

int DefaultButton(UINT type, const std::vector<int>& buttons) {
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[std::min(index, buttons.size() - 1)];
}

// Lines and the longest line, for the box's size in dialog units (4 per average character).
SIZE TextSizeInUnits(const std::string& text) {
  LONG lines = 1;
  LONG longest = 0;
  LONG current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    longest = std::max(longest, ++current);
  }
  return SIZE{std::min<LONG>(longest * 4, 400), lines * 8};
}

std::vector<BYTE> BuildTemplate(const std::string& text, const std::string& caption, const std::vector<int>& buttons,
                                int defaultId) {
  constexpr LONG kMargin = 7;
  constexpr LONG kButtonWidth = 50;
  constexpr LONG kButtonHeight = 14;
  const SIZE textSize = TextSizeInUnits(text);
  const LONG buttonsWidth = static_cast<LONG>(buttons.size()) * (kButtonWidth + 4) - 4;
  const LONG width = std::max(textSize.cx, buttonsWidth) + 2 * kMargin;
  const LONG height = textSize.cy + kButtonHeight + 3 * kMargin;
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0,
                                             RECT{0, 0, width, height}, platform::AnsiToWide(caption), 9,
                                             u"MS Shell Dlg");
  writer.AddItem(WS_VISIBLE | SS_LEFT, 0, RECT{kMargin, kMargin, kMargin + textSize.cx, kMargin + textSize.cy},
                 static_cast<WORD>(kMessageBoxTextId), 0x82, platform::AnsiToWide(text));
  LONG x = width - kMargin - buttonsWidth;
  const LONG y = height - kMargin - kButtonHeight;
  for (int id : buttons) {
    const DWORD style = WS_VISIBLE | WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                        (id == buttons.front() ? WS_GROUP : 0);
    writer.AddItem(style, 0, RECT{x, y, x + kButtonWidth, y + kButtonHeight}, static_cast<WORD>(id), 0x80,
                   platform::AnsiToWide(ButtonLabel(id)));
    x += kButtonWidth + 4;
  }
  return writer.Bytes();
}

struct BoxInfo {
  std::vector<int> buttons;
  int defaultId;
  UINT type;
};

bool Has(const BoxInfo& box, int id) { return std::find(box.buttons.begin(), box.buttons.end(), id) != box.buttons.end(); }

INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* info = reinterpret_cast<const BoxInfo*>(lParam);
    SetWindowLongPtrA(box, DWLP_USER, lParam);
    SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(info->defaultId), 0);
    // Without a Cancel button, Escape and closing give OK for a lone OK button and
    // nothing otherwise; the answer nobody gives is the default button.
    platform::ui::SetDefaultAnswer(box, info->defaultId);
    SetFocus(GetDlgItem(box, info->defaultId));
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const auto* info = reinterpret_cast<const BoxInfo*>(GetWindowLongPtrA(box, DWLP_USER));
  const int id = LOWORD(wParam);
  if (Has(*info, id))
    EndDialog(box, id);
  else if (id == IDCANCEL && info->buttons.size() == 1 && info->buttons.front() == IDOK)
    EndDialog(box, IDOK);
  return TRUE;
}

std::mutex g_nameMutex;
std::string& ApplicationName() {
  static auto* name = new std::string;
  return *name;
}

std::string CaptionForFramework() {
  std::lock_guard<std::mutex> lock(g_nameMutex);
  return ApplicationName();
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxInfo info{ButtonsOf(type), 0, type};
  info.defaultId = DefaultButton(type, info.buttons);
  const std::vector<BYTE> bytes = BuildTemplate(text ? text : "", caption ? caption : "Error", info.buttons, info.defaultId);
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), owner,
                                                 &MessageBoxProc, reinterpret_cast<LPARAM>(&info));
  return static_cast<int>(result);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  const std::string caption = CaptionForFramework();
  return MessageBoxA(GetActiveWindow(), text, caption.c_str(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  char text[8192] = {};
  LoadStringA(nullptr, promptId, text, sizeof text);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}

namespace platform::ui {

void SetApplicationName(LPCSTR name) {
  std::lock_guard<std::mutex> lock(g_nameMutex);
  ApplicationName() = name ? name : "";
}

}  // namespace platform::ui
