/*
 * Edits a floating-point attribute in a rich edit inside the property row. PreTranslateMessage
 * filters typed characters, OnEditChange passes each acceptable number on at once, and CommitTyped
 * ends the edit on Enter, Tab or loss of focus. The first change of an edit stores the values of
 * the attribute and its linked ones in m_beforeEdit, while m_bEdited marks the edit as running. If
 * the final number is outside the type's range, those values are put back and a message names the
 * bounds.
 */
#include "properties/DoubleInputAttrDsp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"

namespace {

// The selected part of `text`, the selection's ends held to the text.
std::string_view Selected(LPCSTR text, long start, long end) {
  const std::string_view whole(text ? text : "");
  const auto length = static_cast<long>(whole.size());
  // A start outside the text moves to its end, and an end before the start gives an empty
  // selection. For "12.5" with 1 and 9 the end becomes 4 and the result is "2.5"; an end of -1
  // does not mean the whole text.
  if (start < 0 || start > length) start = length;
  if (end < start || end > length) end = end < start ? start : length;
  return whole.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

double ValueOf(CAttributeBase& attribute) {
  const VARIANT& value = attribute.Value();
  // A double is read directly, so its fraction survives; other variant types go through the
  // integer conversion.
  return value.vt == VT_R8 ? value.dblVal : static_cast<double>(attribute.ToInt());
}

constexpr UINT kOutOfRangeText = 802;  // "The value is out of range [%.2f, %.2f], Please re-enter!"

}  // namespace

BEGIN_MESSAGE_MAP(CDoubleInputAttrDsp, CAttributeDspBase)
  ON_EN_CHANGE(CDoubleInputAttrDsp::kEditId, OnEditChange)
  ON_EN_KILLFOCUS(CDoubleInputAttrDsp::kEditId, OnEditKillFocus)
END_MESSAGE_MAP()

CDoubleInputAttrDsp::CDoubleInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  // While this is set, CreateEditor skips the base class's version and builds only the edit.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CDoubleInputAttrDsp::~CDoubleInputAttrDsp() {
  if (m_pEdit) m_pEdit->DestroyWindow();
}

bool CDoubleInputAttrDsp::IsMinusAllowed(LPCSTR text, long start, long end) {
  const std::string_view whole(text ? text : "");
  if (whole.empty()) return true;
  // "5" with the caret in front may become "-5". If a minus already leads, the selection has to
  // start at 0 and cover it: "-5" accepts another minus with its first character selected, but not
  // with just the caret there.
  if (start == 0 && end == 0 && whole.front() != '-') return true;
  const std::string_view selected = Selected(text, start, end);
  return start == 0 && !selected.empty() && selected.front() == '-';
}

bool CDoubleInputAttrDsp::IsSecondPoint(LPCSTR text, long start, long end) {
  // A point is allowed when the selection about to be replaced contains the old one: in "1.5" with
  // 1 to 2 selected it passes, with the caret at the end it does not.
  if (!text || !std::strchr(text, '.')) return false;
  return Selected(text, start, end).find('.') == std::string_view::npos;
}

bool CDoubleInputAttrDsp::Refuses(UINT character, LPCSTR text, long start, long end) {
  // Control characters pass: here Backspace deletes as a character.
  if (character < 0x20 || (character >= '0' && character <= '9')) return false;
  if (character == '-') return !IsMinusAllowed(text, start, end);
  if (character == '.') return IsSecondPoint(text, start, end);
  // Everything else is refused, so a comma, a plus sign or an exponent letter cannot be typed.
  return true;
}

void CDoubleInputAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  const CRect place = ValueRect(ScaledUi(4), ScaledUi(1));
  // An existing edit is only moved and its selection carried over; for a new one both ends stay
  // -1.
  long start = -1;
  long end = -1;
  if (m_pEdit) {
    m_pEdit->GetSel(start, end);
    m_pEdit->MoveWindow(&place, FALSE);
  } else {
    m_pEdit = MakeRichEdit(WS_TABSTOP | ES_AUTOHSCROLL, place, kEditId);
    if (!m_pEdit) return;
    // A rich edit sends EN_CHANGE only when ENM_CHANGE is in its event mask; without it
    // OnEditChange would not run.
    m_pEdit->SetEventMask(ENM_CHANGE | ENM_KEYEVENTS);
  }
  ApplyNumberLook(*m_pEdit);
  CString text;
  m_pAttribute->ToText(text);
  ShowNumberText(*m_pEdit, firstTime, text, start, end);
}

void CDoubleInputAttrDsp::ClearValue() { ClearEditIfMixed(m_pEdit.get()); }

BOOL CDoubleInputAttrDsp::PreTranslateMessage(MSG* message) {
  const bool commitKey = message->wParam == VK_RETURN || message->wParam == VK_TAB;
  // Enter and Tab are consumed after the commit, so they neither press a default button nor move
  // the focus.
  if (message->message == WM_KEYDOWN && commitKey && m_pEdit && message->hwnd == m_pEdit->GetSafeHwnd()) {
    CommitTyped();
    return TRUE;
  }
  const bool typed = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  if (typed && m_pEdit && message->hwnd == m_pEdit->GetSafeHwnd()) {
    // The character is judged against the text and selection as they are before it arrives;
    // returning TRUE drops it.
    CString text;
    m_pEdit->GetWindowText(text);
    long start = 0;
    long end = 0;
    m_pEdit->GetSel(start, end);
    if (Refuses(static_cast<UINT>(message->wParam), text, start, end)) return TRUE;
  }
  return CAttributeDspBase::PreTranslateMessage(message);
}

void CDoubleInputAttrDsp::SetAttribute(CAttributeBase* attribute) {
  // An edit of another attribute has nothing to go back to here.
  if (attribute != m_pAttribute) {
    m_bEdited = false;
    m_beforeEdit.clear();
  }
  CAttributeDspBase::SetAttribute(attribute);
}

bool CDoubleInputAttrDsp::CanHold(const CString& text) const {
  if (!m_pAttribute) return true;
  // A number being typed ("-", ".") reads as 0, as the attribute takes it.
  const double typed = std::strtod(text.GetString(), nullptr);
  double low = 0, high = 0;
  // Both bounds belong to the range: for 0 to 255, "255" passes and "256" does not. Without a
  // known range every number passes.
  return !TypeRange(low, high) || (typed >= low && typed <= high);
}

bool CDoubleInputAttrDsp::TypeRange(double& low, double& high) const {
  // A row of several selected controls edits each one's attribute: the narrowest of their
  // types bounds it.
  bool typed = false;
  auto narrow = [&](CAttributeBase* attribute) {
    CControlBase* control = attribute ? attribute->GetOwnerControl() : nullptr;
    double from = 0, to = 0;
    if (!control || !control->GetValueTypeRange(attribute, from, to)) return;
    // The first range found is taken as it is, later ones can only shrink it: 0 to 255 and -128 to
    // 127 give 0 to 127. If no attribute has a range, low and high keep the caller's values and
    // the result is false.
    low = typed ? std::max(low, from) : from;
    high = typed ? std::min(high, to) : to;
    typed = true;
  };
  narrow(m_pAttribute);
  if (COMMON_EX::CMNEXList<CAttributeBase>* linked = m_pAttribute->GetLinkedAttributes()) {
    for (auto* node = linked->GetHead(); node; node = node->pNext) narrow(node->pItem);
  }
  return typed;
}

CString CDoubleInputAttrDsp::HeldText() const {
  CString held;
  if (m_pAttribute) m_pAttribute->ToText(held);
  return held;
}

void CDoubleInputAttrDsp::OnEditChange() {
  if (!m_bNotificationsEnabled || !m_pEdit || !m_pAttribute) return;
  CString text;
  m_pEdit->GetWindowText(text);
  // The old values have to be saved before the first SetFromText below overwrites them. With a
  // range of 0 to 255, typing 256 sets 2, then 25, and stops there; the saved value is the one
  // from before the 2.
  if (!m_bEdited) {
    m_bEdited = true;
    RememberBeforeEdit();
  }
  // A number past the type is not taken; leaving the field refuses it.
  if (!CanHold(text)) return;
  m_pAttribute->SetFromText(text);
  m_bUndoBegun = 0;
  PropagateIfMulti();
  NotifyChanged();
}

void CDoubleInputAttrDsp::OnEditKillFocus() { CommitTyped(); }

void CDoubleInputAttrDsp::CommitTyped() {
  if (!m_pEdit || !m_pAttribute) return;
  CString text;
  m_pEdit->GetWindowText(text);
  // The flag is cleared before either way out, so the next change starts a new edit with freshly
  // saved values.
  const bool edited = m_bEdited;
  m_bEdited = false;
  // What a file brought and nobody typed is left for the compile to name.
  if (!CanHold(text) && (edited || text != HeldText())) {
    // No change was noted, so m_beforeEdit may be empty or left from an earlier edit; the
    // attribute has not taken the text yet and still has the value to save.
    if (!edited) RememberBeforeEdit();
    RefuseTyped();
    return;
  }
  m_pAttribute->SetFromText(text);
  // The edit then shows the number as the attribute formats it, not as it was typed.
  WriteQuietly(m_pEdit.get(), HeldText());
  m_bUndoBegun = 0;
  PropagateIfMulti();
  NotifyChanged();
}

void CDoubleInputAttrDsp::RememberBeforeEdit() {
  m_beforeEdit.clear();
  m_wasMixed = m_pAttribute->IsMixed() != 0;
  // Values are kept as numbers, not as text, so going back does not depend on how many digits the
  // text shows. The attribute pointers are only borrowed.
  m_beforeEdit.push_back({m_pAttribute, ValueOf(*m_pAttribute)});
  if (COMMON_EX::CMNEXList<CAttributeBase>* linked = m_pAttribute->GetLinkedAttributes()) {
    for (auto* node = linked->GetHead(); node; node = node->pNext)
      if (node->pItem) m_beforeEdit.push_back({node->pItem, ValueOf(*node->pItem)});
  }
}

void CDoubleInputAttrDsp::RefuseTyped() {
  // Each selected control gets its own value back: the numbers typed on the way were taken
  // by all of them.
  for (const tagHeldValue& held : m_beforeEdit) held.attribute->SetDouble(held.value);
  m_bUndoBegun = 0;
  NotifyChanged();
  // Controls that differed before the edit have no common number to show, so the field goes blank
  // again.
  WriteQuietly(m_pEdit.get(), m_wasMixed ? CString() : HeldText());
  double low = 0, high = 0;
  // The result needs no check: a text is refused only when TypeRange has found a range.
  TypeRange(low, high);
  // The string table lends one buffer: the pattern is copied before it is filled.
  const CString pattern(CLanguage::GetInstance().LoadText(kOutOfRangeText));
  CString message;
  message.Format(pattern.GetString(), low, high);
  // The box comes last because it takes the focus; by then the values are restored and the edit is
  // rewritten.
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}
