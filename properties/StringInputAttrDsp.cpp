/*
 * Shows an attribute's text in a one-line edit, with a button that opens a text editor dialog.
 * CreateEditor lays out both and loads the text through ShownText and ShowQuietly. Typing arrives
 * in OnEditChange and dialog results in OnOpenDialog; both end in Commit, which stores the text
 * and reports the change. m_bNotificationsEnabled keeps the row's own writes from being taken for
 * typing, and m_bShowsLines marks a text with line breaks, which can be changed only in the
 * dialog.
 */
#include "properties/StringInputAttrDsp.h"

#include <memory>
#include <string>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "platform/win/Resources.h"
#include "platform/win/StringW.h"
#include "project/AttributeBase.h"
#include "properties/DlgTextEditor.h"

namespace {

constexpr UINT kButtonPicture = 1028;
constexpr UINT kButtonPressedPicture = 1027;

CStringW Trimmed(const CStringW& text) {
  CStringW copy = text;
  copy.Trim();
  return copy;
}

bool HasLineBreak(const CStringW& text) { return text.Find(u'\r') >= 0 || text.Find(u'\n') >= 0; }

// A bar between spaces: plain to read, and drawn in every code page the row may paint through
// (a pilcrow or an arrow would show as "?" in some).
constexpr char16_t kLineMark[] = u" | ";

}  // namespace

BEGIN_MESSAGE_MAP(CStringInputAttrDsp, CAttributeDspBase)
  ON_EN_CHANGE(CStringInputAttrDsp::kEditId, OnEditChange)
  ON_BN_CLICKED(CStringInputAttrDsp::kButtonId, OnOpenDialog)
  ON_MESSAGE(WM_CTLCOLOREDIT, OnCtlColorEdit)
  ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CStringInputAttrDsp::CStringInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  // While the flag is set, CreateEditor skips the base layout. A virtual call made here reaches
  // this class's version, not a derived one, so a derived class has to run its own from its
  // constructor.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CStringInputAttrDsp::~CStringInputAttrDsp() { DestroyChildren(); }

// Runs from both OnDestroy and the destructor. The resets leave null pointers, so the later run
// skips the windows already destroyed.
void CStringInputAttrDsp::DestroyChildren() {
  if (m_pEdit) m_pEdit->DestroyWindow();
  if (m_pButton) m_pButton->DestroyWindow();
  m_pEdit.reset();
  m_pButton.reset();
  m_readOnlyBrush.DeleteObject();
}

// Needs m_pAttribute. A control's text is decoded through the Unicode strings, with a null result
// shown as empty; other text is converted from the code page.
CStringW CStringInputAttrDsp::ShownText() const {
  CString text;
  m_pAttribute->ToText(text);
  if (m_pAttribute->GetOwnerControl()) {
    LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(text, TRUE);
    return CStringW(decoded ? decoded : u"");
  }
  return CStringW(platform::AnsiToWide(text.GetString()));
}

void CStringInputAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect client;
  GetClientRect(&client);
  const CRect place = ValueRect(ScaledUi(4), ScaledUi(18) + ScaledUi(1));
  // These stay at -1 for a new edit. For an existing one the selection is read before the text is
  // replaced, so that it can be put back afterwards.
  int start = -1;
  int end = -1;
  if (m_pEdit) {
    m_pEdit->GetSel(start, end);
    m_pEdit->MoveWindow(&place, FALSE);
  } else {
    m_pEdit = std::make_unique<CUnicodeEdit>();
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place, this, kEditId)) {
      m_pEdit.reset();
      return;
    }
    m_pEdit->SetFont(&m_font, FALSE);
    m_pEdit->SetLimitText(CUnicodeEdit::kTextCapacity);
  }
  PlaceButton(client);
  CStringW text = ShownText();
  const CStringW shown = m_pEdit->GetText();
  // On a later layout, a field that is empty stays empty when the attribute reads "0", instead of
  // having a zero appear in it.
  if (!firstTime && shown.IsEmpty() && text == CStringW(u"0")) text = CStringW();
  ShowQuietly(text);
  if (start >= 0 && end >= 0) {
    m_pEdit->SetSel(start, end);
    m_pEdit->SendMessage(EM_SCROLLCARET);
  }
  ClearIfMulti();
}

// A CR LF pair counts as one break, so "a\r\nb" gives "a | b", while two lone LFs give two marks.
CStringW CStringInputAttrDsp::OneLine(const CStringW& text) {
  CStringW joined;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      joined += c;
      continue;
    }
    if (c == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
    joined += kLineMark;
  }
  return joined;
}

void CStringInputAttrDsp::ShowQuietly(const CStringW& text) {
  if (!m_pEdit) return;
  m_bShowsLines = HasLineBreak(text);
  // The joined form must not be typed into: committing it would store the " | " marks in place of
  // the real line breaks.
  m_pEdit->SetReadOnly(m_bShowsLines || m_pAttribute->IsReadOnly() || IsLocked() == 1 ? TRUE : FALSE);
  const CStringW shown = m_bShowsLines ? OneLine(text) : text;
  if (m_pEdit->GetText() == shown) return;
  // SetText on the edit can raise a change notification, which OnEditChange would otherwise commit
  // as if the user had typed it.
  m_bNotificationsEnabled = 0;
  m_pEdit->SetText(shown.GetString());
  m_bNotificationsEnabled = 1;
}

void CStringInputAttrDsp::PlaceButton(const CRect& client) {
  // If ScaledUi returned its argument unchanged, a client 200 wide with top 0 would give left 181,
  // right 198, top 2 and bottom 19, inside the strip CreateEditor keeps free of the edit.
  const CRect place(client.right - ScaledUi(18) - ScaledUi(1), client.top + ScaledUi(2), client.right - ScaledUi(1) - 1,
                    client.top + ScaledUi(2) + ScaledUi(18) - 1);
  if (!m_pButton) {
    m_pButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    const HINSTANCE module = GetModuleHandle(nullptr);
    if (!m_pButton->Create("", &place, this, kButtonId, module, module, "PNG", kButtonPicture, kButtonPressedPicture,
                           kButtonPicture, kButtonPicture, kButtonPicture)) {
      m_pButton.reset();
      return;
    }
    m_pButton->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);
    m_pButton->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
    return;
  }
  CRect now;
  m_pButton->GetWindowRect(&now);
  ScreenToClient(&now);
  if (now.left == place.left) return;
  // Keeps its size: only the row's width changes.
  m_pButton->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_pButton->Invalidate();
}

void CStringInputAttrDsp::ClearValue() {
  if (!m_pEdit || !m_pAttribute || !m_pAttribute->IsMixed()) return;
  m_bNotificationsEnabled = 0;
  m_pEdit->ClearText();
  m_bNotificationsEnabled = 1;
}

void CStringInputAttrDsp::OnEditChange() {
  if (!m_bNotificationsEnabled || !m_pEdit) return;
  if (!m_pAttribute) {
    NotifyChanged();
    return;
  }
  const CStringW typed = m_pEdit->GetText();
  if (!m_pAttribute->GetOwnerControl() && !FitsCodePage(typed)) {
    RefuseLastChange();
    return;
  }
  Commit(typed);
}

// Only a control's texts have the project's Unicode strings: any other text (a page name, a
// merged row) is kept in the code page, so what it cannot hold is refused as typed.
bool CStringInputAttrDsp::FitsCodePage(const CStringW& text) {
  bool unheld = false;
  platform::WideToAnsi(text.GetString(), CP_ACP, &unheld);
  return !unheld;
}

// The edit goes back to the text before the keys or the paste that brought the character.
void CStringInputAttrDsp::RefuseLastChange() {
  // The undo changes the text too, so notifications are off. Emptying the undo buffer keeps a
  // further undo from bringing the refused characters back.
  m_bNotificationsEnabled = 0;
  m_pEdit->SendMessage(EM_UNDO);
  m_pEdit->SendMessage(EM_EMPTYUNDOBUFFER);
  m_bNotificationsEnabled = 1;
  platform::ui::RefuseUnheldCharacters(m_pEdit->GetSafeHwnd());
}

void CStringInputAttrDsp::Commit(const CStringW& text) {
  // Only the stored text is trimmed; the edit keeps what was typed, so a space at the end survives
  // until the next word follows it.
  const CStringW typed = Trimmed(text);
  CString narrow;
  // Only a control's texts go through the project's Unicode strings: screen lists and
  // merged rows keep plain code-page text.
  if (m_pAttribute->GetOwnerControl())
    CUnicodeStringMG::GetInstance().EncodeText(typed.GetString(), narrow, TRUE);
  else
    CUnicodeStringMG::ToNarrow(typed.GetString(), narrow);
  m_pAttribute->SetFromText(narrow);
  PropagateIfMulti();
  NotifyChanged();
}

void CStringInputAttrDsp::Activate() { OnOpenDialog(); }

void CStringInputAttrDsp::OnOpenDialog() {
  if (!GetSafeHwnd() || !m_pEdit) return;
  // A locked row explains itself with a message, while a read-only one is left silently below.
  if (IsLocked() == 1) {
    AfxMessageBox(CLanguage::GetInstance().LoadText(kLockedText), MB_OK);
    return;
  }
  if (!m_pAttribute || m_pAttribute->IsReadOnly() || !m_bNotificationsEnabled) return;
  // A joined field holds marks instead of breaks, so the real text is read from the attribute
  // again; otherwise the edit's own text is used.
  CStringW text = Trimmed(m_bShowsLines ? ShownText() : m_pEdit->GetText());
  auto dialog = std::make_unique<CDlgTextEditor>(&text, this);
  dialog->SetLimit(static_cast<int>(m_pEdit->GetLimitText()));
  dialog->InitModal(nullptr);
  if (dialog->DoModal() != IDOK) return;
  // ShowQuietly keeps OnEditChange from running, so the code page check and the Commit that typing
  // gets there are made here explicitly.
  if (!m_pAttribute->GetOwnerControl() && !FitsCodePage(text)) {
    platform::ui::RefuseUnheldCharacters(m_pEdit->GetSafeHwnd());
    return;
  }
  ShowQuietly(text);
  Commit(text);
}

HBRUSH CStringInputAttrDsp::ReadOnlyBrush(HWND child, HDC dc) {
  if (!m_pEdit || child != m_pEdit->GetSafeHwnd() || !m_pAttribute || !m_pAttribute->IsReadOnly()) return nullptr;
  const COLORREF colour = kReadOnlyValueColour;
  // The brush is created on first use and kept for later paints; the row still owns it after
  // returning it, and DestroyChildren deletes it.
  if (!m_readOnlyBrush.GetSafeHandle()) m_readOnlyBrush.CreateSolidBrush(colour);
  SetBkColor(dc, colour);
  return m_readOnlyBrush;
}

LRESULT CStringInputAttrDsp::OnCtlColorEdit(WPARAM wParam, LPARAM lParam) {
  if (HBRUSH brush = ReadOnlyBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
    return reinterpret_cast<LRESULT>(brush);
  return Default();
}

// Windows sends this message, not WM_CTLCOLOREDIT, for a read-only or disabled edit, so the
// read-only colour depends on it.
LRESULT CStringInputAttrDsp::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) { return OnCtlColorEdit(wParam, lParam); }

void CStringInputAttrDsp::OnDestroy() {
  DestroyChildren();
  CAttributeDspBase::OnDestroy();
}
