// The simulation's data saving settings: whether every data-saving sample is appended to a
// CSV file, and which file. The choice is remembered between runs ("QUICK_SAVE" keys 1002
// and 1000).
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDataSettingDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  static constexpr UINT kPathId = 1000;
  static constexpr UINT kBrowseId = 1001;
  static constexpr UINT kChoiceId = 1002;

  explicit CDataSettingDlg(CWnd* parent = nullptr);
  ~CDataSettingDlg() override;

  // The dialog's right edge at x, its top at y; none: centred on the screen.
  void SetAnchor(int x, int y) {
    m_anchorX = x;
    m_anchorY = y;
  }
  void GetSettings(int& on, CString& path) const {
    on = m_on;
    path = m_path;
  }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnChoiceChanged();
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  void Place();
  void PaintSurface();
  void CreateControls();

  int m_anchorX = 0;
  int m_anchorY = 0;
  int m_on = 0;
  CString m_path;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_surface;
  std::unique_ptr<CComboBox> m_choice;
  std::unique_ptr<CEdit> m_pathEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_browse;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
};
