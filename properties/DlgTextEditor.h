// A larger, multi-line editor for one text of the property grid. Enter accepts, Ctrl+Enter
// starts a new line. The caller's text changes only on OK.
#pragma once

#include <memory>

#include "properties/DlgOutputBase.h"

class CStringW;
class CUnicodeEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgTextEditor : public CDlgOutputBase {
 public:
  static constexpr UINT kEditId = 1001;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 200;
  // The most characters a text of the grid holds.
  static constexpr int kMaxText = 2047;

  CDlgTextEditor(CStringW* text, CWnd* parent);
  ~CDlgTextEditor() override;

  // At most `limit` characters when above 0.
  void SetLimit(int limit) { m_nLimit = limit; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  void CreateButtons(const CRect& client);

  CStringW* m_pText;
  int m_nLimit = 0;
  CRect m_place;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<CUnicodeEdit> m_pEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCancel;
};
