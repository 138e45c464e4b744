// The property page of one selected control: its Custom, Data, Appearance, Layout and Other
// groups, one list each.
#pragma once

#include "properties/DspPage.h"

class CControlBase;
class CDspDisplayAttrList;

class CDspControl : public CDspPage {
 public:
  static constexpr UINT kFirstListId = 256;

  CDspControl(CControlBase* control, const CRect& rect, UINT id, CWnd* pane);

  void SetControl(CControlBase* control);
  CControlBase* GetControl() const { return m_pControl; }

 protected:
  bool LayOutLists(CRect& rect) override;
  void AfterChange(WPARAM kind, LPARAM lParam) override;
  LRESULT OnOpenAttrEditor(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  CControlBase* m_pControl = nullptr;
};
