/*
 * Base of the property grid's rows: a window with the attribute's name on the left of a split and
 * room for a value editor on the right. The constructor builds the window and the name label,
 * while SetAttribute binds an existing row to another attribute, which CanShow should have
 * approved first. Text is written through WriteQuietly, which switches the notification flag off
 * meanwhile, and changes are reported to the parent by NotifyChanged. If the attribute has linked
 * attributes, the shown value is cleared and a new value can be copied to all of them.
 */
#include "properties/AttributeDspBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/EditorMessages.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/FontResolver.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "platform/win/StringW.h"
#include "project/AttributeBase.h"
#include "properties/AttrDspCreatorBase.h"

namespace {

constexpr int kValueCellColourIndex = 515;
constexpr UINT kFaceText = 8200;
constexpr UINT kSizeText = 8201;
constexpr UINT kLockText = 7014;

// Used by both the constructor and CreateEditor, so the split follows the same rule when the row's
// width changes. The fraction is cut off, not rounded.
int SplitXOf(int width) { return 1 + static_cast<int>(width * CAttributeDspBase::kSplitRatio); }

}  // namespace

BEGIN_MESSAGE_MAP(CAttributeDspBase, COM_GUI_EX::CGUIEXWnd)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnOpenAttrEditor)
END_MESSAGE_MAP()

CAttributeDspBase::CAttributeDspBase(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : m_pAttribute(attribute), m_nValueType(attribute ? attribute->GetType() : 0) {
  m_crNameCell = GetStyleColor(kValueCellColourIndex);
  m_crValueCell = m_crNameCell;
  m_nSplitX = SplitXOf(rect.Width());
  CLanguage& language = CLanguage::GetInstance();
  COM_GUI_EX::CreateKitFont(&m_font, platform::InterfaceFace(language.LoadText(kFaceText)).c_str(), std::atoi(language.LoadText(kSizeText)));
  // If the window can't be created, the constructor ends early, without a label and without
  // setting m_bCreated.
  if (!Create(&rect, parent, id, nullptr)) return;
  // The derived part doesn't exist yet at this point, so only the name label is made; a derived
  // class has to build its value editor itself.
  CAttributeDspBase::CreateEditor(1);
  m_bCreated = 1;
}

CAttributeDspBase::~CAttributeDspBase() {
  // The children go before the row's own window, while their parent still exists.
  if (m_pNameLabel) m_pNameLabel->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

// The kind is taken from the attribute held at this moment, so the attribute must be set before
// the creator.
void CAttributeDspBase::SetCreator(CAttrDspCreatorBase* creator) {
  m_pCreator = creator;
  m_nRowKind = creator ? creator->RowKind(m_pAttribute) : 0;
}

// Needs the same creator object and the same row kind. A row that was never given a creator is
// refused.
bool CAttributeDspBase::CanShow(CAttributeBase* attribute) const {
  if (!attribute || !m_pCreator || m_pCreator != attribute->GetEditorCreator()) return false;
  return m_pCreator->RowKind(attribute) == m_nRowKind;
}

void CAttributeDspBase::SetAttribute(CAttributeBase* attribute) {
  m_pAttribute = attribute;
  m_nValueType = attribute ? attribute->GetType() : 0;
  // The next change belongs to a new attribute and must announce a new edit to the parent.
  m_bUndoBegun = 0;
  CreateEditor(0);
}

// For an attribute that stands for the same field: SetAttribute clears the undo flag, so it is
// saved and put back. Otherwise an edit in progress would send a second UWM_ATTR_BEGIN_EDIT.
void CAttributeDspBase::RebindSameField(CAttributeBase* attribute) {
  const int undoBegun = m_bUndoBegun;
  SetAttribute(attribute);
  m_bUndoBegun = undoBegun;
}

// Returns null when the control can't be created, so callers must test the result. The edit uses
// the row's own font, which has to outlive it.
std::unique_ptr<CRichEditCtrl> CAttributeDspBase::MakeRichEdit(DWORD style, const CRect& rect, UINT id) {
  auto edit = std::make_unique<CRichEditCtrl>();
  if (!edit->Create(WS_CHILD | WS_VISIBLE | style, rect, this, id)) return nullptr;
  edit->SetFont(&m_font, FALSE);
  return edit;
}

// Serves both the first build and each rebind: an existing label is moved and rewritten, not
// created again. Without a window or an attribute nothing changes, so the old name stays.
void CAttributeDspBase::CreateEditor(int) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect client;
  GetClientRect(&client);
  m_nSplitX = SplitXOf(client.Width());
  const CRect label(client.left + ScaledUi(1), client.top + ScaledUi(4), m_nSplitX - ScaledUi(1), client.bottom - ScaledUi(1));
  if (m_pNameLabel) {
    m_pNameLabel->MoveWindow(&label, FALSE);
  } else {
    m_pNameLabel = MakeRichEdit(ES_READONLY | ES_AUTOHSCROLL, label, kNameLabelId);
    if (m_pNameLabel) m_pNameLabel->SetBackgroundColor(FALSE, m_crNameCell);
  }
  const char* name = m_pAttribute->GetName();
  if (m_pNameLabel) WriteQuietly(m_pNameLabel.get(), name ? name : "");
  ClearIfMulti();
}

// Leaves two scaled units free to the right of the split: with a split at 100 and ScaledUi(1)
// equal to 1, the rectangle starts at 102.
CRect CAttributeDspBase::ValueRect(int top, int rightInset) const {
  CRect client;
  GetClientRect(&client);
  return CRect(m_nSplitX + 2 * ScaledUi(1), client.top + top, client.right - rightInset, client.bottom - ScaledUi(1));
}

// Must be called with an attribute set. The painted flag makes DrawContent fill the cell around
// the edit with the same read-only colour.
void CAttributeDspBase::ApplyNumberLook(CRichEditCtrl& edit) {
  const bool readOnly = m_pAttribute->IsReadOnly() || IsLocked() == 1;
  edit.SetReadOnly(readOnly ? TRUE : FALSE);
  m_bValueCellPainted = readOnly ? 1 : 0;
  m_crValueCell = kReadOnlyValueColour;
  edit.SetBackgroundColor(FALSE, readOnly ? m_crValueCell : RGB(255, 255, 255));
}

// Lets a user empty a number field without a "0" springing back: if the field is empty and the new
// text is "0", the field stays empty, except on the first fill.
bool CAttributeDspBase::KeepsEmptied(int firstTime, const CString& shown, LPCSTR newText) {
  return !firstTime && shown.IsEmpty() && std::strcmp(newText, "0") == 0;
}

void CAttributeDspBase::ShowNumberText(CRichEditCtrl& edit, int firstTime, CString text, long start, long end) {
  CString shown;
  edit.GetWindowText(shown);
  if (KeepsEmptied(firstTime, shown, text)) text.Empty();
  WriteQuietly(&edit, text);
  // The selection is set after the text, because writing the text resets it. A negative start or
  // end means there is none to restore.
  if (start >= 0 && end >= 0) edit.SetSel(start, end);
  ClearIfMulti();
}

void CAttributeDspBase::ClearEditIfMixed(CWnd* edit) {
  if (edit && m_pAttribute && m_pAttribute->IsMixed()) WriteQuietly(edit, "");
}

// Equal text is not written again, which spares the caret and selection. The flag ends at 1
// whatever it was before, so this call also ends any suppression begun by the caller.
void CAttributeDspBase::WriteQuietly(CWnd* edit, LPCSTR text) {
  if (!edit || !edit->GetSafeHwnd()) return;
  CString shown;
  edit->GetWindowText(shown);
  if (shown == text) return;
  m_bNotificationsEnabled = 0;
  edit->SetWindowText(text);
  m_bNotificationsEnabled = 1;
}

// Gives the text as the user sees it: the chosen list entry if there is one, otherwise the window
// text, masked for a password edit.
CStringW CAttributeDspBase::GetShownValueW() const {
  // Every kind of row keeps its value in child 2 (an edit) or child 3 (a list).
  constexpr int kValueEdit = 2;
  constexpr int kValueList = 3;
  HWND value = ::GetDlgItem(GetSafeHwnd(), kValueEdit);
  if (!value) value = ::GetDlgItem(GetSafeHwnd(), kValueList);
  if (!value) return CStringW();
  // An edit answers 0 to both list messages, so 0 > 0 fails and the window text is used. A list
  // without a selection answers -1 and takes the same path.
  const LRESULT chosen = ::SendMessageA(value, CB_GETCURSEL, 0, 0);
  if (chosen >= 0 && ::SendMessageA(value, CB_GETCOUNT, 0, 0) > chosen) {
    const LRESULT length = ::SendMessageA(value, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
    if (length <= 0) return CStringW();
    // A Unicode list hands out UTF-16, any other its code-page bytes.
    if (::IsWindowUnicode(value)) {
      // The reported length leaves out the terminator that CB_GETLBTEXT also writes, hence the
      // extra element.
      std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
      ::SendMessageA(value, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text.data()));
      return CStringW(text.c_str());
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessageA(value, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text.data()));
    return CStringW(platform::AnsiToWide(text.c_str()).c_str());
  }
  std::u16string text(static_cast<std::size_t>(std::max(::GetWindowTextLengthW(value), 0)) + 1, u'\0');
  // Cuts the buffer to the characters really copied, which drops the terminator.
  text.resize(static_cast<std::size_t>(::GetWindowTextW(value, text.data(), static_cast<int>(text.size()))));
  // Each character is replaced by the mask, so "1234" with the mask '*' comes back as "****" and
  // the password itself is not returned.
  if (const LRESULT mask = ::SendMessageA(value, EM_GETPASSWORDCHAR, 0, 0))
    return CStringW(std::u16string(text.size(), static_cast<char16_t>(mask)).c_str());
  return CStringW(text.c_str());
}

CString CAttributeDspBase::GetShownValue() const {
  return CString(platform::WideToAnsi(GetShownValueW().GetString()).c_str());
}

void CAttributeDspBase::ClearIfMulti() {
  if (m_pAttribute && m_pAttribute->GetLinkedAttributes()) ClearValue();
}

void CAttributeDspBase::PropagateIfMulti() {
  if (m_pAttribute && m_pAttribute->GetLinkedAttributes()) PropagateValue();
}

// Reads this row's value once and sets it on each linked attribute, skipping empty nodes. The
// variant is cleared only after the loop, since it may own a string that every SetValue call still
// needs.
void CAttributeDspBase::PropagateValue() {
  if (!m_pAttribute) return;
  COMMON_EX::CMNEXList<CAttributeBase>* targets = m_pAttribute->GetLinkedAttributes();
  if (!targets) return;
  VARIANT value;
  VariantInit(&value);
  m_pAttribute->GetValue(value);
  for (auto* node = targets->GetHead(); node; node = node->pNext) {
    if (node->pItem) node->pItem->SetValue(value);
  }
  VariantClear(&value);
}

// A row without an attribute counts as locked.
int CAttributeDspBase::IsLocked() {
  if (!m_pAttribute) return 1;
  // A locked control can always be unlocked.
  if (m_pAttribute->IsNamed(kLockText)) return 0;
  return m_pAttribute->IsLocked();
}

void CAttributeDspBase::NotifyChanged() {
  CWnd* parent = GetParent();
  if (!parent) return;
  if (!m_pAttribute) {
    parent->SendMessage(UWM_ATTR_CHANGED, 0, 0);
    return;
  }
  // The parent hears of the edit once, before the first change is reported. SendMessage returns
  // only when the parent has finished, so the order holds; SetAttribute rearms the flag.
  if (!m_bUndoBegun) {
    parent->SendMessage(UWM_ATTR_BEGIN_EDIT, 0, 0);
    m_bUndoBegun = 1;
  }
  parent->SendMessage(UWM_ATTR_CHANGED, GetDlgCtrlID(), m_pAttribute->HasPostChangeHandler());
}

LRESULT CAttributeDspBase::OnOpenAttrEditor(WPARAM, LPARAM lParam) {
  // The message carries an attribute pointer that is only compared, so a row since bound to
  // another attribute ignores it.
  if (m_pAttribute && lParam == reinterpret_cast<LPARAM>(m_pAttribute)) Activate();
  return 0;
}

// The cells are filled before the lines are drawn, as the fills would otherwise cover them.
void CAttributeDspBase::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  if (!surface || !client) return;
  const CRect nameCell(client->left, client->top, m_nSplitX, client->bottom);
  surface->FillSolidRect(&nameCell, m_crNameCell);
  if (m_bValueCellPainted) {
    const CRect valueCell(m_nSplitX, client->top, client->right, client->bottom);
    surface->FillSolidRect(&valueCell, m_crValueCell);
  }
  surface->DrawLine(client->left, client->top, client->right, client->top, m_crLineLight, 1, PS_SOLID);
  surface->DrawLine(m_nSplitX + 1, client->top, m_nSplitX + 1, client->bottom, m_crLineLight, 1, PS_SOLID);
  surface->DrawLine(m_nSplitX, client->top, m_nSplitX, client->bottom, m_crLineDark, 1, PS_SOLID);
  surface->DrawLine(client->left, client->bottom - 1, client->right, client->bottom - 1, m_crLineDark, 1, PS_SOLID);
  // Covers read-only rows that did not set the painted flag. The fill starts two pixels right of
  // the split and one below the top, which keeps both separator lines and the top line visible.
  if (!m_bValueCellPainted && m_pAttribute && m_pAttribute->IsReadOnly()) {
    const CRect readOnly(m_nSplitX + 2, client->top + 1, client->right, client->bottom);
    surface->FillSolidRect(&readOnly, kReadOnlyValueColour);
  }
}
