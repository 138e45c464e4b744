// A grid of copies of the one selected control: columns and rows, the gap between copies
// (negative: the copies go left or up), and for controls bound to an address, addresses
// that count up or down from copy to copy. The values stay for the rest of the run.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/WinTypes.h"

class CEdit;
class CScreenBase;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgMultipleCopy : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT kIncreaseId = 6701;
  static constexpr UINT kDecreaseId = 6702;
  static constexpr UINT kHorizontalFirstId = 6703;
  static constexpr UINT kVerticalFirstId = 6704;
  static constexpr UINT kColumnsId = 6710;
  static constexpr UINT kRowsId = 6711;
  static constexpr UINT kIntervalId = 6712;  // both intervals
  static constexpr UINT kIncreaseStepId = 6714;
  static constexpr UINT kDecreaseStepId = 6715;

  // The values of this run, from one opening to the next.
  struct Values {
    int columns = 2;
    int rows = 2;
    int horizontalInterval = 2;
    int verticalInterval = 2;
    WORD increaseStep = 1;
    WORD decreaseStep = 1;
    int increase = 1;
    int horizontalFirst = 1;
  };
  static Values& RunValues();
  // A decimal number as the fields read it: an optional sign and the leading digits, 0
  // without digits.
  static int ReadDecimal(LPCSTR text);

  CDlgMultipleCopy(CScreenBase* screen, CWnd* parent = nullptr);
  ~CDlgMultipleCopy() override;

  // The two interval fields share their id; the dialog reaches them by these.
  CEdit* GetHorizontalIntervalEdit() const { return m_edits[2].get(); }
  CEdit* GetVerticalIntervalEdit() const { return m_edits[3].get(); }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnAddressChoice(UINT id);
  void OnDirectionChoice(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowChoices();

  CScreenBase* m_pScreen;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_labels[8];
  std::unique_ptr<CEdit> m_edits[6];
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_choices[4];
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
