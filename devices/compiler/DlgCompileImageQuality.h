// The picture quality used when screens are rendered for a compile. The choice is shown at
// "Best" and cannot be lowered; OK stores it and writes it to the profile.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"

class CComboBox;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCompileImageQuality : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kQualityListId = 6800;

  explicit CDlgCompileImageQuality(CWnd* parent = nullptr);
  ~CDlgCompileImageQuality() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The quality of a list position (Low, Mid, High, Best); Best for any other.
  static int QualityOfChoice(int position);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeading;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pNote;
  std::unique_ptr<CComboBox> m_pQuality;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
};
