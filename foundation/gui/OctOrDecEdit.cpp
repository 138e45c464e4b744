#include "foundation/gui/OctOrDecEdit.h"

#include <cstdio>

#include "platform/ui/Beep.h"

namespace {
constexpr UINT kRefusedBeep = 0x80;
}  // namespace

BEGIN_MESSAGE_MAP(COctOrDecEdit, CRichEditCtrl)
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void COctOrDecEdit::SetMode(int mode) { m_mode = mode == kOctal ? kOctal : kDecimal; }

int COctOrDecEdit::GetValue() const {
  if (!m_hWnd) return 0;
  CString text;
  GetWindowText(text);
  text.Trim();
  if (m_mode == kOctal) {
    unsigned int octal = 0;
    return std::sscanf(text.GetString(), "%o", &octal) == 1 ? static_cast<int>(octal) : 0;
  }
  int value = 0;
  return std::sscanf(text.GetString(), "%d", &value) == 1 ? value : 0;
}

void COctOrDecEdit::SetValue(int value) {
  if (!m_hWnd) return;
  CString text;
  if (m_mode == kOctal)
    text.Format("%o", static_cast<unsigned int>(value));
  else
    text.Format("%d", value);
  SetWindowText(text);
}

bool COctOrDecEdit::Accepts(UINT c) const {
  // The desktop rich edit deletes on the Backspace key press; here the deletion travels as
  // the character, so it passes with the digits.
  if (c == '\b' || c == '-') return true;
  return c >= '0' && c <= (m_mode == kOctal ? '7' : '9');
}

void COctOrDecEdit::OnChar(UINT character, UINT repeat, UINT flags) {
  if (Accepts(character)) {
    CRichEditCtrl::OnChar(character, repeat, flags);
    return;
  }
  // A refused character is heard: a comma or point dropped without a sign would leave another
  // number than the one typed ("2,5" becomes 25) for the person to find later.
  if (character >= ' ') MessageBeep(kRefusedBeep);
}

void COctOrDecEdit::OnSetFocus(CWnd* oldWnd) {
  if (!m_contextDetached) {
    m_detachedContext = ImmAssociateContext(m_hWnd, nullptr);
    m_contextDetached = true;
  }
  CRichEditCtrl::OnSetFocus(oldWnd);
}

void COctOrDecEdit::OnKillFocus(CWnd* newWnd) {
  if (m_contextDetached) {
    ImmAssociateContext(m_hWnd, m_detachedContext);
    m_contextDetached = false;
  }
  CRichEditCtrl::OnKillFocus(newWnd);
}
