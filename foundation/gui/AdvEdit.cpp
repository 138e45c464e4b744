/*
 * An edit control that filters typing and checks the finished value. A typed character goes
 * through OnChar to Accepts, which applies the common rules before those of m_mode; a refused one
 * is dropped, with a beep if m_beep is set. The value as a whole is checked when the focus leaves:
 * OnKillFocus may replace it with the default and reports to the parent window. The text lives in
 * the window, so the getters parse it anew each time and the setters show nothing before Create.
 */
#include "foundation/gui/AdvEdit.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/common/SystemHelpers.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Input.h"
#include "platform/framework/WinApp.h"

namespace {

// Control characters, the space and the punctuation up to the comma pass in every mode.
constexpr UINT kLastAlwaysAccepted = 44;
// Typed with Alt held, or from an extended key (the high word of the key message's lParam).
constexpr UINT kAltOrExtendedKey = 0x2000 | 0x0100;
constexpr UINT kRejectedBeep = 0x80;

DWORD AlignmentStyle(int alignment) {
  if (alignment == 1) return ES_CENTER;
  if (alignment == 2) return ES_RIGHT;
  return ES_LEFT;
}

bool IsDigit(UINT c) { return c >= '0' && c <= '9'; }
bool IsLetter(UINT c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// atoi without its undefined overflow: a value beyond int stops at the nearest end.
int ReadInt(const CString& text) {
  const long value = std::strtol(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int CompareBytes(const CString& left, const CString& right) {
  return std::strcmp(left.GetString(), right.GetString());  // compares as unsigned char
}

}  // namespace

BEGIN_MESSAGE_MAP(CAdvEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CAdvEdit::Create(UINT id, int alignment, int mode, CWnd* parent, HINSTANCE instance) {
  m_mode = mode;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_AUTOHSCROLL | AlignmentStyle(alignment);
  if (!CWnd::Create("EDIT", nullptr, style, CRect(), parent, id)) return FALSE;
  SetWindowLongPtrA(m_hWnd, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(instance ? instance : AfxGetInstanceHandle()));
  return TRUE;
}

CString CAdvEdit::Text() const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  return text;
}

int CAdvEdit::GetInt() const { return ReadInt(Text()); }

double CAdvEdit::GetDouble() const { return std::strtod(Text().GetString(), nullptr); }

void CAdvEdit::SetInt(int value) {
  CString text;
  // The three setters share m_displayFormat, so its conversion must suit the one in use: an int
  // here, a double in SetDouble, a string in SetText.
  text.Format(m_displayFormat.IsEmpty() ? "%d" : m_displayFormat.GetString(), value);
  if (m_hWnd) SetWindowText(text);
}

void CAdvEdit::SetDouble(double value) {
  CString text;
  text.Format(m_displayFormat.IsEmpty() ? "%g" : m_displayFormat.GetString(), value);
  if (m_hWnd) SetWindowText(text);
}

void CAdvEdit::SetText(LPCSTR text) {
  CString shown = text ? text : "";
  if (!m_displayFormat.IsEmpty()) shown.Format(m_displayFormat.GetString(), text ? text : "");
  if (m_hWnd) SetWindowText(shown);
}

bool CAdvEdit::AcceptsByMode(UINT c) const {
  switch (m_mode) {
    // Text() is still the content before this key, so a sign or point is refused once the field
    // holds one.
    case kInteger: return IsDigit(c) || (c == '-' && Text().Find('-') < 0);
    case kDecimal: return IsDigit(c) || (c == '-' && Text().Find('-') < 0) || (c == '.' && Text().Find('.') < 0);
    case kAlphanumeric: return IsDigit(c) || IsLetter(c);
    case kAnyByte: return c >= 1 && c <= 254;
    default: return true;
  }
}

bool CAdvEdit::Accepts(UINT c, UINT flags) const {
  // A comma in a number field would be read as the number's end: "2,5" would be taken as 2.
  if (c == ',' && (m_mode == kInteger || m_mode == kDecimal)) return false;
  // Backspace (8) and Ctrl+C (3) pass here. The comma is 44 and would pass too, so the number
  // modes must refuse it before this line.
  if (c >= 1 && c <= kLastAlwaysAccepted) return true;
  if (flags & kAltOrExtendedKey) return false;
  return AcceptsByMode(c);
}

void CAdvEdit::OnChar(UINT character, UINT repeat, UINT flags) {
  // The keypad's decimal key types the layout's decimal sign, a comma on many keyboards; in a
  // decimal field it is the point.
  if (character == ',' && m_mode == kDecimal && (GetKeyState(VK_DECIMAL) & 0x8000)) {
    // The point meets the same rules as a typed one: after 2.5 a second is refused. It goes to
    // DefWindowProc because MFC's base handler would pass on the message as received, comma
    // included.
    if (Accepts('.', flags))
      DefWindowProc(WM_CHAR, '.', MAKELPARAM(static_cast<WORD>(repeat), static_cast<WORD>(flags)));
    else if (m_beep)
      MessageBeep(kRejectedBeep);
    return;
  }
  if (Accepts(character, flags)) {
    CEdit::OnChar(character, repeat, flags);
    return;
  }
  if (m_beep) MessageBeep(kRejectedBeep);
}

// Returns true when the text was outside the inclusive limits and the default has been put in:
// with limits 1 to 100 and default 10, the text 250 becomes 10.
bool CAdvEdit::ReplacedOutOfRange(const CString& trimmed) {
  if (m_mode == kInteger) {
    const int value = ReadInt(trimmed);
    if (value >= m_intMinimum && value <= m_intMaximum) return false;
    SetInt(m_intDefault);
    return true;
  }
  if (m_mode == kDecimal) {
    const double value = std::strtod(trimmed.GetString(), nullptr);
    if (m_doubleMinimum <= value && value <= m_doubleMaximum) return false;  // NaN fails both
    SetDouble(m_doubleDefault);
    return true;
  }
  // Text limits follow byte order, not numeric order: "10" sorts before "9".
  if (CompareBytes(trimmed, m_textMinimum) >= 0 && CompareBytes(trimmed, m_textMaximum) <= 0) return false;
  SetText(m_textDefault);
  return true;
}

void CAdvEdit::OnKillFocus(CWnd* newWnd) {
  CString trimmed = Text();
  trimmed.Trim();
  WORD code = 0;
  if (trimmed.IsEmpty())
    code = kNotifyEmpty;
  else if (m_checkLimits && ReplacedOutOfRange(trimmed))
    code = kNotifyOutOfRange;
  const HWND parent = ::GetParent(m_hWnd);
  // An empty field is reported but not filled in. A replaced value is already in the window at
  // this point, so a parent that reads the field while handling the message gets the default.
  if (parent && code)
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                   reinterpret_cast<LPARAM>(m_hWnd));
  CEdit::OnKillFocus(newWnd);
}

void CAdvEdit::OnSetFocus(CWnd* oldWnd) {
  if (m_mode != kAnything) SetImeOpen(m_hWnd, FALSE);
  if (m_selectOnFocus) {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
  }
  CEdit::OnSetFocus(oldWnd);
}

void CAdvEdit::OnLButtonDown(UINT flags, CPoint point) {
  // The click that brings the focus stops here: SetFocus leads to OnSetFocus, which selects the
  // whole text, and the base handler would then place the caret and undo the selection. Later
  // clicks place the caret as usual.
  if (m_selectOnFocus && ::GetFocus() != m_hWnd) {
    SetFocus();
    return;
  }
  CEdit::OnLButtonDown(flags, point);
}
