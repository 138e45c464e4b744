// Which of the panel's six system permission levels a control's display needs. The caller's
// byte changes only on OK: 0 for none, else the levels' bits with bit 7 set. There is no
// Cancel button; Esc cancels.
#pragma once

#include <memory>

#include "properties/DlgOutputBase.h"

namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCtrlPermissionSet : public CDlgOutputBase {
 public:
  static constexpr int kLevels = 6;
  static constexpr UINT kFirstLevelId = 2291;
  static constexpr UINT kSelectAllId = 2307;
  static constexpr UINT kReverseId = 2308;
  // Wide enough for the "Reverse Select" button (kReverseWidth) beside "Select All" and OK.
  static constexpr int kWidth = 264;
  static constexpr int kHeight = 250;
  static constexpr BYTE kLevelsFlag = 0x80;

  CDlgCtrlPermissionSet(BYTE* value, CWnd* parent);
  ~CDlgCtrlPermissionSet() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The levels a stored byte names (bit 0 = level 1); the older form 1..6 names one level.
  static BYTE DecodeLevels(BYTE value);

 protected:
  void OnLevel(UINT id);
  void OnSelectAll();
  void OnReverse();
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowLevels();

  BYTE* m_pValue;
  CWnd* m_pOwner;
  BYTE m_levels = 0;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_labels[kLevels];
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_boxes[kLevels];
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSelectAll;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pReverse;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
};
