// Dialog data exchange: DoDataExchange moves values between a dialog's controls and its
// members (UpdateData(FALSE) fills the controls, UpdateData(TRUE) reads and checks them).
// A value that does not read or check tells the user in a message box, puts the focus on
// the control and throws CUserException, which UpdateData catches: the dialog stays open.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CWnd;

// Thrown by a failed exchange; the user was told already.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control with this id (it becomes the control a failure points at).
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Puts the focus on the last prepared control (its text selected) and throws.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDX_Text(CDataExchange* exchange, int id, UINT& value);
void DDX_Text(CDataExchange* exchange, int id, double& value);
void DDX_Check(CDataExchange* exchange, int id, int& value);
// `id` is the first radio button of its group; the value is the index of the checked one
// (-1 for none).
void DDX_Radio(CDataExchange* exchange, int id, int& value);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBString(CDataExchange* exchange, int id, CString& value);
// Attaches `control` to the dialog's control once (SubclassWindow).
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);
