#include "properties/DoubleInputAttrDsp.h"

#include <cstring>
#include <string_view>

#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"

namespace {

// The selected part of `text`, the selection's ends held to the text.
std::string_view Selected(LPCSTR text, long start, long end) {
  const std::string_view whole(text ? text : "");
  const auto length = static_cast<long>(whole.size());
  if (start < 0 || start > length) start = length;
  if (end < start || end > length) end = end < start ? start : length;
  return whole.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDoubleInputAttrDsp, CAttributeDspBase)
  ON_EN_CHANGE(CDoubleInputAttrDsp::kEditId, OnEditChange)
  ON_EN_KILLFOCUS(CDoubleInputAttrDsp::kEditId, OnEditKillFocus)
END_MESSAGE_MAP()

CDoubleInputAttrDsp::CDoubleInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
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
  if (start == 0 && end == 0 && whole.front() != '-') return true;
  const std::string_view selected = Selected(text, start, end);
  return start == 0 && !selected.empty() && selected.front() == '-';
}

bool CDoubleInputAttrDsp::IsSecondPoint(LPCSTR text, long start, long end) {
  if (!text || !std::strchr(text, '.')) return false;
  return Selected(text, start, end).find('.') == std::string_view::npos;
}

bool CDoubleInputAttrDsp::Refuses(UINT character, LPCSTR text, long start, long end) {
  // Control characters pass: here Backspace deletes as a character.
  if (character < 0x20 || (character >= '0' && character <= '9')) return false;
  if (character == '-') return !IsMinusAllowed(text, start, end);
  if (character == '.') return IsSecondPoint(text, start, end);
  return true;
}

void CDoubleInputAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  const CRect place = ValueRect(ScaledUi(4), ScaledUi(1));
  long start = -1;
  long end = -1;
  if (m_pEdit) {
    m_pEdit->GetSel(start, end);
    m_pEdit->MoveWindow(&place, FALSE);
  } else {
    m_pEdit = MakeRichEdit(WS_TABSTOP | ES_AUTOHSCROLL, place, kEditId);
    if (!m_pEdit) return;
    m_pEdit->SetEventMask(ENM_CHANGE | ENM_KEYEVENTS);
  }
  ApplyNumberLook(*m_pEdit);
  CString text;
  m_pAttribute->ToText(text);
  ShowNumberText(*m_pEdit, firstTime, text, start, end);
}

void CDoubleInputAttrDsp::ClearValue() { ClearEditIfMixed(m_pEdit.get()); }

BOOL CDoubleInputAttrDsp::PreTranslateMessage(MSG* message) {
  const bool typed = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  if (typed && m_pEdit && message->hwnd == m_pEdit->GetSafeHwnd()) {
    CString text;
    m_pEdit->GetWindowText(text);
    long start = 0;
    long end = 0;
    m_pEdit->GetSel(start, end);
    if (Refuses(static_cast<UINT>(message->wParam), text, start, end)) return TRUE;
  }
  return CAttributeDspBase::PreTranslateMessage(message);
}

void CDoubleInputAttrDsp::OnEditChange() {
  if (!m_bNotificationsEnabled || !m_pEdit || !m_pAttribute) return;
  CString text;
  m_pEdit->GetWindowText(text);
  m_pAttribute->SetFromText(text);
  m_bUndoBegun = 0;
  PropagateIfMulti();
  NotifyChanged();
}

void CDoubleInputAttrDsp::OnEditKillFocus() {
  if (!m_pEdit || !m_pAttribute) return;
  CString text;
  m_pEdit->GetWindowText(text);
  m_pAttribute->SetFromText(text);
  CString held;
  m_pAttribute->ToText(held);
  WriteQuietly(m_pEdit.get(), held);
  m_bUndoBegun = 0;
  PropagateIfMulti();
  NotifyChanged();
}
