// The simulated panel's number entry: opens under the number control that was touched, shows
// its current value and writes the confirmed number to the control's address through the
// simulated screens. Numbers past ±9999999999.9 are refused and the dialog stays open.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CEdit;
class CHMIExecuteDrawMG;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CNumberInputDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  static constexpr UINT kValueId = 1000;
  static constexpr int kMaxCharacters = 12;
  static constexpr double kLowest = -9999999999.9;
  static constexpr double kHighest = 9999999999.9;

  // Without screens the process's own simulated screens are asked.
  explicit CNumberInputDlg(CHMIExecuteDrawMG* screens = nullptr, CWnd* parent = nullptr);
  ~CNumberInputDlg() override;

  // The simulated panel's rectangle in screen coordinates.
  void SetScreenOffset(const RECT& panel) { m_panel = panel; }
  // Whether the text is a number within the accepted range.
  static bool IsInRange(LPCSTR text, double lowest = kLowest, double highest = kHighest);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CHMIExecuteDrawMG& Screens() const;
  void Place();
  void PaintSurface();

  CHMIExecuteDrawMG* m_screens;
  CControlBase* m_control = nullptr;
  // What the control's data type can hold; any entry's limits without a control.
  double m_lowest = kLowest;
  double m_highest = kHighest;
  CRect m_panel;
  CString m_text;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_surface;
  std::unique_ptr<CEdit> m_edit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
