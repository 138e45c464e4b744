// The problems the project check finds before a compile: one entry per problem, in the order
// found, each with the screen and control it concerns (when it concerns one), a code and a
// detail value. The error dialog shows the list with one suggested action per row.
#pragma once

#include "platform/win/Collections.h"
#include "platform/win/WinTypes.h"

class CScreenBase;
class CControlBase;
class CString;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
}

struct tagCompileErrorEntry {
  CScreenBase* owner = nullptr;      // the faulty control's screen; a screen for code 160
  CControlBase* control = nullptr;   // the faulty control, or null
  int code = 0;
  int value = 0;  // several codes pack two 16-bit numbers, low word first
};

class CCompileError {
 public:
  enum Code {
    kRegisterAddress = 1,
    kInsideRegisterAddress = 2,
    kCoilAddress = 3,
    kInsideCoilAddress = 4,
    kMaximumAddress = 5,
    kMinimumAddress = 6,
    kDisplayControlCoil = 7,
    kDisplayControlInsideCoil = 8,
    // A station past the one byte a panel keeps (only a file can bring one).
    kPLCStation = 9,
    kControlTooSmall = 10,
    // A real number of the Data group that its "Var Type" cannot hold (only a file can bring
    // one); the value is the attribute's position in the Data group.
    kValueOutsideType = 11,
    kPageControlRegister = 100,
    kBrightControlRegister = 101,
    kRtcControlRegister = 102,
    kTouchControlRegister = 103,
    kPermissionControlRegister = 104,
    kScreenSaverControlRegister = 105,
    kAlarmEntry = 110,
    kSaveDataEntry = 120,
    // A recipe variable's address: told apart from a data saving entry, whose text and dialog
    // it would otherwise share.
    kFormulaEntry = 121,
    // A recipe variable's default value that the variable cannot hold (only a file can bring
    // one); the value is the variable's number, as for its address.
    kFormulaDefault = 122,
    kFormulaTooLong = 130,
    kSharedControlRegister = 140,
    kCustomPrintTrigger = 150,
    kCustomPrintDetail = 151,
    kTooManyAlarmBars = 160,
    kHistoryCurveNoMax = 170,
    kHistoryCurveNoMin = 171,
    kDataLinkSource = 180,
    kDataLinkDestination = 190,
    kSaveDataTitle = 200,
  };
  static constexpr int kFormulaMaxLength = 960;

  CCompileError();
  CCompileError(const CCompileError&) = delete;
  CCompileError& operator=(const CCompileError&) = delete;
  virtual ~CCompileError();

  // Each appends an entry and returns its list position.
  POSITION AddItem(int code, int value, CScreenBase* owner, CControlBase* control);
  POSITION Add(CScreenBase* owner, CControlBase* control, int code) { return AddItem(code, 0, owner, control); }
  POSITION AddCode1(CScreenBase* owner, CControlBase* control) { return Add(owner, control, kRegisterAddress); }
  POSITION AddCode2(CScreenBase* owner, CControlBase* control) { return Add(owner, control, kInsideRegisterAddress); }
  POSITION AddCode10(CScreenBase* owner, CControlBase* control) { return Add(owner, control, kControlTooSmall); }

  tagCompileErrorEntry* GetAt(POSITION position) { return position ? m_entries.GetAt(position) : nullptr; }
  POSITION GetHeadPosition() const { return m_entries.GetHeadPosition(); }
  tagCompileErrorEntry* GetNext(POSITION& position) { return m_entries.GetNext(position); }
  INT_PTR GetCount() const { return m_entries.GetCount(); }
  BOOL IsEmpty() const { return m_entries.IsEmpty() ? TRUE : FALSE; }
  void RemoveAll();

  // The name of a system register kind 0..5; empty for any other.
  static void GetSystemRegisterName(int kind, CString& out);
  // Codes 1 to 99, 170 and 171: the location names the screen and the control.
  static BOOL IsControlError(int code);
  // Code 10 suggests deleting the control; every other code jumping to the place.
  static BOOL SuggestsDelete(int code) { return code == kControlTooSmall ? TRUE : FALSE; }
  // The action column: its text and its cell background.
  static void GetActionText(int code, CString& out);
  static COLORREF GetActionColor(int code);
  // The message column of an entry in the UI language.
  static void FormatErrorMessage(const tagCompileErrorEntry& entry, CString& out);
  // The location column of a project error; FALSE (and `out` empty) for the errors whose
  // location names a screen or a control.
  static BOOL FormatProjectLocation(const tagCompileErrorEntry& entry, CString& out);
  // The location column of any entry: "Screen:[…], Control:[…]" with the screen's name and
  // the control's type name and ID for control errors, the screen for too many alarm bars,
  // else the project location.
  static void FormatLocation(const tagCompileErrorEntry& entry, CString& out);

  // The error dialog's table: number, entry index, location, message, suggested action.
  void FillListView(COM_GUI_EX::CGUIEXCtrlList* list);
  // The entry shown in a row of that table (rows follow the list's order); null outside it.
  tagCompileErrorEntry* GetEntryAtRow(int row);

 private:
  CList<tagCompileErrorEntry*> m_entries{10};
};
