// The simulated panel's screen manager: which page is shown, which was shown before, and what
// a touch on a control does. The window passes presses and releases in panel coordinates; a
// touch ends as a write, into the panel's own memory for its internal areas, else into the
// communication master's write queue. The logic worker changes pages from its own thread and
// the master reads the shown page from its thread, so the page fields are under a lock.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/win/String.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/WinTypes.h"

class CControlBase;
class CHMICommManager;
class CProject;
class CScreenBase;
class CScreensList;

// To the application's main window when a touch asks for a value (wParam and lParam 0).
constexpr UINT UWM_SIM_NUMBER_INPUT = 0xB01;
constexpr UINT UWM_SIM_LIST_INPUT = 0xB02;

class CHMIExecuteDrawMG {
 public:
  static CHMIExecuteDrawMG& GetInstance();

  // Without a master the process's one master receives the writes.
  explicit CHMIExecuteDrawMG(CHMICommManager* master = nullptr);
  CHMIExecuteDrawMG(const CHMIExecuteDrawMG&) = delete;
  CHMIExecuteDrawMG& operator=(const CHMIExecuteDrawMG&) = delete;
  virtual ~CHMIExecuteDrawMG();

  // The first page marked as startup page is shown, else the first page.
  void SetProject(CProject* project);
  void SetMainWindow(HWND window) { m_mainWindow.store(window); }
  CProject* GetProject() const { return m_project; }
  CScreensList* GetScreens() const { return m_screens; }
  CScreenBase* GetCurrentScreen() const;
  CScreenBase* GetPreviousScreen() const;
  bool NeedsRedraw() const { return m_redraw.load() != 0; }
  void SetRedraw(bool flag) { m_redraw.store(flag ? 1 : 0); }

  bool HitTestOperable(POINT point) const;
  // Remembers the topmost operable control under the point; false when there is none.
  bool PressAt(POINT point);
  void OnPress(POINT point);
  // True when a control took the touch; a release outside the pressed control cancels it.
  bool OnRelease(POINT point);
  CControlBase* GetPressedControl() const { return m_pressed; }

  void GotoScreenIndex(int index);

  CControlBase* GetPendingNumberInput(DWORD* value) const;
  void FormatNumberInput(CControlBase* control, CString& text);
  // What the number input of a control may take: its data type's whole range, shown with its
  // decimal places, within [lowest, highest] of any entry; false for another control.
  bool GetNumberInputRange(CControlBase* control, double& lowest, double& highest);
  static void NumberInputRange(int varType, int decimals, double& lowest, double& highest);
  void ApplyNumberInput(CControlBase* control, LPCSTR text);
  CControlBase* GetPendingListInput() const { return m_pendingList; }
  void ApplyDropDownSelection(CControlBase* control, int index);

  void WriteControlValue(CControlBase* control, DWORD value);
  DWORD ReadControlValue(CControlBase* control);

  // The value a word button (or a page button's register operation) writes: `operation`
  // 0 adds, 1 subtracts, 2 sets the constant; past the limit the value becomes `reset`.
  static DWORD ComputeWordValue(int varType, int operation, DWORD current, double operand, double limit,
                                double reset, bool resetOverLimit);
  // The slider's value for a point; the minimum for a slider without extent.
  static int ComputeSliderValue(int mode, int minimum, int maximum, const RECT& rect, POINT point);
  // The number input's text as a value of the data type, scaled by the decimal places.
  static DWORD ParseNumberInput(int varType, int decimals, LPCSTR text);

 private:
  CHMICommManager& Master() const;
  void ActivateScreen(CScreenBase* screen);
  // Makes the page current, the one shown so far previous; nothing when it is already shown.
  void ShowScreen(CScreenBase* screen);
  CScreenBase* ScreenAt(int index) const;
  void NavigatePageButton(CControlBase* control);
  void ReleaseBitButton(CControlBase* control);
  void ApplySlider(CControlBase* control, POINT point);
  DWORD ComputeWordButtonValue(CControlBase* control);
  DWORD ComputePageButtonValue(CControlBase* control);
  void Post(UINT message);

  CHMICommManager* m_master;
  CProject* m_project = nullptr;
  CScreensList* m_screens = nullptr;
  mutable std::mutex m_pageLock;
  CScreenBase* m_current = nullptr;
  CScreenBase* m_previous = nullptr;
  CControlBase* m_pressed = nullptr;
  DWORD m_pressValue = 0;
  std::atomic<int> m_redraw{0};
  CControlBase* m_pendingNumber = nullptr;
  DWORD m_pendingNumberValue = 0;
  CControlBase* m_pendingList = nullptr;
  std::atomic<HWND> m_mainWindow{nullptr};
};
