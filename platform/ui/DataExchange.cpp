/*
 * Moves values between a dialog's controls and its variables, in the direction that
 * m_bSaveAndValidate gives. Each DDX function has the exchange look up its control by id, which
 * also records it as the one a failure points at. The DDV checks work from that record, so a check
 * belongs directly after the DDX call for its value. When a value does not parse or is out of
 * range, Complain shows the message and Fail throws, which skips the rest of the exchange.
 */
#include "platform/ui/DataExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

namespace {

CString ControlText(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

// Does not return, because Fail throws. The DDX functions rely on this: they store the parsed
// value right after the check, so a refused entry leaves the variable as it was.
void Complain(CDataExchange* exchange, const CString& text) {
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  exchange->Fail();
}

// The whole text has to be a number: "12a" stops at the "a" and is refused. Trim is needed for
// trailing blanks, as strtoll skips only leading ones.
bool ParseInteger(CString text, long long& value) {
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // refuse a good number.
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return *end == '\0' && errno != ERANGE;
}

bool ParseDouble(CString text, double& value) {
  text.Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return *end == '\0' && errno != ERANGE;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  // Cleared for every control, so that a failure on a check box or combo box does not send it
  // EM_SETSEL. PrepareEditCtrl sets it again after this call.
  m_bEditLastControl = FALSE;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return m_hWndLastControl;
}

void CDataExchange::Fail() {
  // The focus moves only while reading the controls; the exception is thrown in both directions.
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (exchange->m_bSaveAndValidate)
    value = ControlText(control);
  else
    ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    CString text;
    text.Format("%d", value);
    ::SetWindowTextA(control, text);
    return;
  }
  long long parsed = 0;
  // The wider type lets the range be tested before narrowing: 2147483648 parses but is refused
  // here.
  if (!ParseInteger(ControlText(control), parsed) || parsed < INT32_MIN || parsed > INT32_MAX)
    Complain(exchange, "Please enter an integer.");
  value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    CString text;
    text.Format("%u", value);
    ::SetWindowTextA(control, text);
    return;
  }
  long long parsed = 0;
  // Parsing as signed shows a minus sign as a negative number, so "-1" is refused instead of
  // wrapping to 4294967295, which is the largest value accepted. Zero passes too.
  if (!ParseInteger(ControlText(control), parsed) || parsed < 0 || parsed > UINT32_MAX)
    Complain(exchange, "Please enter a positive integer.");
  value = static_cast<UINT>(parsed);
}

void DDX_Text(CDataExchange* exchange, int id, double& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    CString text;
    // Fifteen significant digits show 0.1 as "0.1", without the digits of its binary rounding.
    text.Format("%.15g", value);
    ::SetWindowTextA(control, text);
    return;
  }
  double parsed = 0;
  if (!ParseDouble(ControlText(control), parsed)) Complain(exchange, "Please enter a number.");
  value = parsed;
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
  HWND control = exchange->PrepareCtrl(id);
  // Stays -1 unless a checked button is found. In the other direction a value of -1 matches no
  // index, so every button of the group is unchecked.
  if (exchange->m_bSaveAndValidate) value = -1;
  for (int index = 0; control; ++index, control = ::GetWindow(control, GW_HWNDNEXT)) {
    // WS_GROUP on a later sibling starts the next group. The first button normally carries the
    // style itself, hence the test on index.
    if (index > 0 && (::GetWindowLongA(control, GWL_STYLE) & WS_GROUP)) break;
    if (!(::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (exchange->m_bSaveAndValidate) {
      if (::SendMessageA(control, BM_GETCHECK, 0, 0)) value = index;
    } else {
      ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* exchange, int id, CString& value) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    value = ControlText(control);
    return;
  }
  // A text that is no item still shows in a drop-down combo box's edit field.
  if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
      CB_ERR)
    ::SetWindowTextA(control, value);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  // The exchange runs in both directions and more than once in a dialog's life, but a control may
  // be subclassed only once.
  if (control.m_hWnd) return;
  control.SubclassWindow(exchange->PrepareCtrl(id));
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
  if (!exchange->m_bSaveAndValidate) {
    // While filling the controls this limits what can be typed. The length test below is still
    // needed on reading, since EM_LIMITTEXT does not restrict text set by the program.
    if (exchange->m_hWndLastControl && exchange->m_bEditLastControl)
      ::SendMessageA(exchange->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    return;
  }
  if (value.GetLength() <= count) return;
  CString text;
  text.Format("Enter no more than %d characters.", count);
  Complain(exchange, text);
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
  // Both ends are allowed: with 1 and 10, the values 1 and 10 pass and 11 is refused.
  if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  CString text;
  text.Format("Please enter an integer between %d and %d.", minimum, maximum);
  Complain(exchange, text);
}
