// One attribute list of a screen in the screen page. Unlike a control's group, a row's child
// id is 256 plus its position among the shown rows, which the page reads to know which
// setting changed; rows of another kind are therefore made anew in place, not parked.
#pragma once

#include "properties/DspAttrList.h"

class CScrAttrList;

class CDspScrAttrList : public CDspAttrList {
 public:
  static constexpr UINT kFirstListId = 512;

  CDspScrAttrList(CScrAttrList* list, CRect& rect, UINT id, CWnd* parent, int collapsed);

  virtual void SetList(CScrAttrList* list, CRect& rect);

 protected:
  void LayOutRows(const CRect& rect) override;
  int HasShownAttribute() const override;
  void StoreCollapsed() override;
  int ReadCollapsed(int defaultFlag) override;
  void RelayChanged(WPARAM rowId, LPARAM postHandler) override;
};
