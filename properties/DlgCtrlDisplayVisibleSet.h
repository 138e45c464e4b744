// Whether a PLC coil governs a control's display, and which coil: port, station, coil type
// and address. The caller's 8-byte record changes only on OK; a disabled condition writes only
// its first byte. The dialog hangs below its owner (the grid row's text box).
#pragma once

#include <memory>

#include "properties/DlgOutputBase.h"

class CComboBox;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCtrlDisplayVisibleSet : public CDlgOutputBase {
 public:
  static constexpr UINT kEnableId = 2263;
  static constexpr UINT kPortId = 2261;
  static constexpr UINT kStationId = 2231;
  static constexpr UINT kCoilTypeId = 2262;
  static constexpr UINT kAddressId = 2232;
  static constexpr int kWidth = 230;
  static constexpr int kHeight = 260;
  static constexpr UINT kInvalidDataText = 10930;
  static constexpr UINT kStationFieldText = 10906;
  static constexpr UINT kAddressFieldText = 10908;
  static constexpr int kMaxStation = 255;
  static constexpr int kMaxAddress = 65535;

  // `portChoice`: whether the control's panel lets port and station be chosen.
  CDlgCtrlDisplayVisibleSet(BYTE* record, BOOL portChoice, CWnd* parent);
  ~CDlgCtrlDisplayVisibleSet() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnEnableChange();
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowValues();
  void ApplyEnableRule();
  // The message naming the field, the focus on it, the dialog left open.
  void Refuse(UINT fieldText, CWnd* field);

  BYTE* m_pRecord;
  BOOL m_bPortChoice;
  CWnd* m_pOwner;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_labels[5];
  std::unique_ptr<CComboBox> m_pEnable;
  std::unique_ptr<CComboBox> m_pPort;
  std::unique_ptr<CEdit> m_pStation;
  std::unique_ptr<CComboBox> m_pCoilType;
  std::unique_ptr<CEdit> m_pAddress;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
};
