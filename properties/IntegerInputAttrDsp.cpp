#include "properties/IntegerInputAttrDsp.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEditControl.h"
#include "project/AttributeInt.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"

namespace {

// Digits past this many cannot change a value that is already held at the int range.
constexpr int kOctalDigitsKept = 12;
constexpr int kDecimalDigitsKept = 12;
constexpr UINT kInvalidDataText = 10930;  // "Please input valid data. (%s)"
constexpr UINT kStationRangeText = 12352;  // "The station is invalid, please enter a number between [%d, %d]."
// A panel keeps a station in one byte.
constexpr int kHighestStation = 255;

long long ParseDecimalWide(LPCSTR text) {
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  long long value = 0;
  for (int kept = 0; *text >= '0' && *text <= '9'; ++text) {
    if (value == 0 && *text == '0') continue;
    if (++kept > kDecimalDigitsKept) return LLONG_MAX;
    value = value * 10 + (*text - '0');
  }
  return value;
}

long long ParseOctalWide(LPCSTR text) {
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  long long value = 0;
  for (int kept = 0; *text >= '0' && *text <= '7'; ++text) {
    if (value == 0 && *text == '0') continue;
    if (++kept > kOctalDigitsKept) return LLONG_MAX;
    value = value * 8 + (*text - '0');
  }
  return value;
}

CString OctalText(int value) {
  CString text;
  text.Format("%o", static_cast<unsigned>(value));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CIntegerInputAttrDsp, CAttributeDspBase)
  ON_EN_CHANGE(CIntegerInputAttrDsp::kEditId, OnEditChange)
  ON_EN_KILLFOCUS(CIntegerInputAttrDsp::kEditId, OnEditKillFocus)
END_MESSAGE_MAP()

CIntegerInputAttrDsp::CIntegerInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CIntegerInputAttrDsp::~CIntegerInputAttrDsp() {
  if (m_pEdit) m_pEdit->DestroyWindow();
}

int CIntegerInputAttrDsp::ParseOctal(LPCSTR text) {
  const long long value = ParseOctalWide(text ? text : "");
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool CIntegerInputAttrDsp::IsOctalAttribute() const {
  auto* integer = dynamic_cast<CAttributeInt*>(m_pAttribute);
  return integer && integer->IsOctal();
}

void CIntegerInputAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  const CRect place = ValueRect(ScaledUi(4), ScaledUi(1));
  long start = -1;
  long end = -1;
  if (m_pEdit) {
    m_pEdit->GetSel(start, end);
    m_pEdit->MoveWindow(&place, FALSE);
  } else {
    m_pEdit = std::make_unique<COctOrDecEdit>();
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_DISABLENOSCROLL | ES_AUTOHSCROLL, place, this,
                         kEditId)) {
      m_pEdit.reset();
      return;
    }
    m_pEdit->SetFont(&m_font, FALSE);
    m_pEdit->SetEventMask(ENM_CHANGE | ENM_KEYEVENTS);
  }
  ApplyNumberLook(*m_pEdit);
  CString text;
  if (IsOctalAttribute()) {
    m_pEdit->SetMode(COctOrDecEdit::kOctal);
    text = OctalText(m_pAttribute->ToInt());
  } else {
    m_pEdit->SetMode(COctOrDecEdit::kDecimal);
    m_pAttribute->ToText(text);
  }
  ShowNumberText(*m_pEdit, firstTime, text, start, end);
}

void CIntegerInputAttrDsp::ClearValue() { ClearEditIfMixed(m_pEdit.get()); }

BOOL CIntegerInputAttrDsp::PreTranslateMessage(MSG* message) {
  // Return and Tab take the typed number, checked as leaving the field does. Tab is the
  // editor's key for the next control: here it must not move the pane onto another
  // control while the caret stays in this field.
  const bool commitKey = message->wParam == VK_RETURN || message->wParam == VK_TAB;
  if (message->message == WM_KEYDOWN && commitKey && m_pEdit && message->hwnd == m_pEdit->GetSafeHwnd()) {
    CommitTyped();
    return TRUE;
  }
  const bool typed = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  // Control characters pass: here Backspace deletes as a character, and the clipboard
  // keys insert nothing as characters.
  if (typed && m_pEdit && message->hwnd == m_pEdit->GetSafeHwnd() && message->wParam >= 0x20 &&
      !(message->wParam >= '0' && message->wParam <= '9'))
    return TRUE;
  return CAttributeDspBase::PreTranslateMessage(message);
}

long long CIntegerInputAttrDsp::CommitText(const CString& text) {
  if (!IsOctalAttribute()) {
    m_pAttribute->SetFromText(text);
    return 0;
  }
  const long long typed = ParseOctalWide(text);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = typed > INT_MAX ? INT_MAX : static_cast<int>(typed);
  m_pAttribute->SetValue(value);
  return typed;
}

long long CIntegerInputAttrDsp::TypedNumber(const CString& text) const {
  return IsOctalAttribute() ? ParseOctalWide(text) : ParseDecimalWide(text);
}

bool CIntegerInputAttrDsp::CanHold(long long typed) const {
  if (typed < 0 || typed > INT_MAX) return false;
  CControlBase* control = m_pAttribute->GetOwnerControl();
  return !control || control->CanHoldNumber(m_pAttribute, typed) != 0;
}

CString CIntegerInputAttrDsp::HeldText() const {
  CString held;
  if (IsOctalAttribute()) held = OctalText(m_pAttribute->ToInt());
  else m_pAttribute->ToText(held);
  return held;
}

void CIntegerInputAttrDsp::RefuseTyped(int restored) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = restored;
  m_pAttribute->SetValue(value);
  PropagateIfMulti();
  NotifyChanged();
  WriteQuietly(m_pEdit.get(), HeldText());
  AfxMessageBox(RefusalText(), MB_OK | MB_ICONWARNING);
}

bool CIntegerInputAttrDsp::IsStationAttribute() const {
  CControlBase* control = m_pAttribute->GetOwnerControl();
  CDataAttributes* data = control ? control->GetDataAttributes() : nullptr;
  return data && data->GetBound(CDataAttributes::kPLCStation) == m_pAttribute;
}

CString CIntegerInputAttrDsp::RefusalText() const {
  CLanguage& language = CLanguage::GetInstance();
  // The string table lends one buffer: the pattern is copied before the name is used.
  CString message;
  if (IsStationAttribute()) {
    const CString pattern(language.LoadText(kStationRangeText));
    message.Format(pattern.GetString(), 0, kHighestStation);
    return message;
  }
  const CString pattern(language.LoadText(kInvalidDataText));
  const char* name = m_pAttribute->GetName();
  message.Format(pattern.GetString(), name ? name : "");
  return message;
}

void CIntegerInputAttrDsp::SetAttribute(CAttributeBase* attribute) {
  // An edit of another attribute has nothing to go back to here.
  if (attribute != m_pAttribute) m_bEdited = false;
  CAttributeDspBase::SetAttribute(attribute);
}

void CIntegerInputAttrDsp::OnEditChange() {
  if (!m_bNotificationsEnabled || !m_pEdit) return;
  CString text;
  m_pEdit->GetWindowText(text);
  if (!m_bEdited) {
    m_bEdited = true;
    m_nValueBeforeEdit = m_pAttribute ? m_pAttribute->ToInt() : 0;
  }
  // Only a number the attribute can hold is taken (one past the int range would be
  // shortened to another); the focus loss refuses the rest.
  if (!CanHold(TypedNumber(text))) return;
  CommitText(text);
  PropagateIfMulti();
  NotifyChanged();
}

void CIntegerInputAttrDsp::OnEditKillFocus() { CommitTyped(); }

void CIntegerInputAttrDsp::CommitTyped() {
  if (!m_pEdit || !m_pAttribute) return;
  CString text;
  m_pEdit->GetWindowText(text);
  const bool edited = m_bEdited;
  m_bEdited = false;
  // What a file brought and nobody typed is left for the compile to name, and the empty
  // field of differing values in a multiple selection is no typed number.
  if (!CanHold(TypedNumber(text)) && (edited || (!text.IsEmpty() && text != HeldText()))) {
    RefuseTyped(edited ? m_nValueBeforeEdit : m_pAttribute->ToInt());
    m_bUndoBegun = 0;
    return;
  }
  const long long typed = CommitText(text);
  if (IsOctalAttribute()) {
    // A handler refused or changed the value, or it was held at the int range.
    if (typed != m_pAttribute->ToInt()) WriteQuietly(m_pEdit.get(), OctalText(m_pAttribute->ToInt()));
  } else {
    CString held;
    m_pAttribute->ToText(held);
    WriteQuietly(m_pEdit.get(), held);
  }
  m_bUndoBegun = 0;
  PropagateIfMulti();
}
