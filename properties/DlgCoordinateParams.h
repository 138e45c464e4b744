// One axis of the trend curves: its unit, its range, its main and sub divisions and the side
// of the plot it stands on. The time axis has no typed range ("Auto"). The caller's record is
// edited in place; the caller stores it only when the dialog ends with OK.
#pragma once

#include <memory>

#include "properties/TableDialogBase.h"

class CAdvEdit;
class CControlCurve;
class CUnicodeEdit;
struct tagCurveScale;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCoordinateParams : public CTableDialogBase {
 public:
  static constexpr UINT kUnitId = 2140;
  static constexpr UINT kMaxId = 2141;
  static constexpr UINT kMinId = 2142;
  static constexpr UINT kMainId = 2143;
  static constexpr UINT kSubId = 2144;
  static constexpr UINT kDisplaySubId = 2135;
  static constexpr UINT kFirstSideId = 2136;   // bottom or left
  static constexpr UINT kSecondSideId = 2137;  // top or right
  static constexpr int kWidth = 430;
  static constexpr int kHeight = 330;
  static constexpr UINT kMainNotPositiveText = 7740;
  static constexpr UINT kSubAboveMainText = 7734;
  static constexpr UINT kMinAboveMaxText = 7732;

  CDlgCoordinateParams(CControlCurve* control, tagCurveScale* record, bool horizontal, CWnd* parent);
  ~CDlgCoordinateParams() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDisplaySub();
  void OnSide();

  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowChecks();
  void Refuse(UINT text, CWnd* field);

  CControlCurve* m_pControl;
  tagCurveScale* m_pRecord;
  bool m_bHorizontal;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_labels[7];
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_secondSideLabel;
  std::unique_ptr<CUnicodeEdit> m_pUnit;
  std::unique_ptr<CAdvEdit> m_pMax;
  std::unique_ptr<CAdvEdit> m_pMin;
  std::unique_ptr<CAdvEdit> m_pMain;
  std::unique_ptr<CAdvEdit> m_pSub;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pDisplaySub;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pFirstSide;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSecondSide;
};
