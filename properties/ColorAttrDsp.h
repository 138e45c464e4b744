// The row of a colour attribute: a swatch of the colour, its six hexadecimal digits and a
// small button. The swatch opens the screen colour picker (an eyedropper over a frozen
// picture of the screen), the button the colour dialog. The value is a COLORREF.
#pragma once

#include <memory>

#include "properties/AttributeDspBase.h"

namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CColorAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kValueEditId = 2;
  static constexpr UINT kButtonId = 4;
  static constexpr UINT kSwatchId = 7;
  static constexpr UINT kLockedText = 8282;
  static constexpr UINT kEyedropperCursor = 175;

  CColorAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CColorAttrDsp() override;

  void CreateEditor(int firstTime) override;
  void ClearValue() override;

  // "RRGGBB" of a COLORREF, red first.
  static CString FormatColor(COLORREF colour);

  CRichEditCtrl* GetValueEdit() const { return m_pValueEdit.get(); }
  COM_GUI_EX::CGUIEXImageLbl* GetSwatch() const { return m_pSwatch.get(); }
  COM_GUI_EX::CGUIEXSmoothBtn* GetButton() const { return m_pButton.get(); }

 protected:
  void OnPickColor();
  void OnChooseColor();
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  enum class Chooser { kScreen, kDialog };
  void ChooseWith(Chooser chooser);
  void ShowColor(COLORREF colour);
  void PlaceChildren(const CRect& client);

  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pSwatch;
  std::unique_ptr<CRichEditCtrl> m_pValueEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pButton;
  HCURSOR m_hEyedropper = nullptr;
};
