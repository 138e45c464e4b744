// The Appearance group of a control, with a style row above its attributes: a list of the
// styles that fit the control's type and a button that opens the style gallery. The row is
// left out for the shapes and pictures, which have no style, and for a selection of mixed
// types.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Font.h"
#include "properties/DspAttrList.h"

class CComboBox;
class CControlBase;
class CRichEditCtrl;

class CDspDisplayAttrList : public CDspAttrList {
 public:
  static constexpr UINT kStyleLabelId = 1;
  static constexpr UINT kStyleComboId = 3;
  static constexpr UINT kStyleButtonId = 5;

  CDspDisplayAttrList(CAttrList* group, CRect& rect, UINT id, CWnd* parent, int collapsed, int multiMode,
                      int sameType);
  ~CDspDisplayAttrList() override;

  void SetGroup(CAttrList* group, CRect& rect) override;
  int GetExtraHeight(const CRect& rect, int captionHeight) override;
  // Multiple-selection mode; `sameType` when every selected control is of one type.
  void SetMultiMode(int sameType);

  CControlBase* GetStyleControl() const { return m_pStyleControl; }
  CComboBox* GetStyleCombo() const { return m_pStyleCombo.get(); }
  int HasStyleRow() const { return m_bStyleRowShown; }

 protected:
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;
  void OnStyleChosen();
  void OnStyleButton();

  DECLARE_MESSAGE_MAP()

 private:
  CControlBase* FindStyleControl() const;
  void LayOutStyleRow();
  void HideStyleRow();

  std::unique_ptr<CRichEditCtrl> m_pStyleLabel;
  std::unique_ptr<CComboBox> m_pStyleCombo;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pStyleButton;
  std::vector<int> m_styleNumbers;
  CRect m_styleRow;
  CRect m_styleLabelRect;
  CRect m_styleComboRect;
  CRect m_styleButtonRect;
  int m_nStyleSplitX = 0;
  int m_bMultiMode = 0;
  int m_bSameType = 0;
  CControlBase* m_pStyleControl = nullptr;
  int m_nStyleControlType = 0;
  CFont m_styleFont;
  int m_bStyleRowShown = 0;
};
