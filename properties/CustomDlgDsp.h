// The row of an attribute that a dialog edits: a read-only summary and a small button. The
// attribute's filler, handed the summary box instead of a combo box, runs the dialog and
// writes the result (into every target of a merged attribute as well).
#pragma once

#include <memory>

#include "properties/AttributeDspBase.h"

namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}

class CCustomDlgDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kValueEditId = 2;
  static constexpr UINT kButtonId = 6;
  static constexpr UINT kLockedText = 8282;

  CCustomDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CCustomDlgDsp() override;

  void CreateEditor(int firstTime) override;
  void Activate() override { OnOpenDialog(); }

  CRichEditCtrl* GetValueEdit() const { return m_pValueEdit.get(); }
  COM_GUI_EX::CGUIEXSmoothBtn* GetButton() const { return m_pButton.get(); }

 protected:
  void OnOpenDialog();

  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CRichEditCtrl> m_pValueEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pButton;
};
