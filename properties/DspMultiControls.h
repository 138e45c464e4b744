// The property page of two or more selected controls. It shows merged groups: the
// attributes that every selected control has and shows, with the first control's values,
// each standing for the same attribute of every control, so that one edit sets them all.
#pragma once

#include <array>
#include <memory>

#include "foundation/common/MNEXList.h"
#include "properties/DspPage.h"

class CAttrList;
class CControlBase;

class CDspMultiControls : public CDspPage {
 public:
  using Selection = COMMON_EX::CMNEXList<CControlBase>;

  CDspMultiControls(const Selection* selection, const CRect& rect, UINT id, CWnd* pane);
  ~CDspMultiControls() override;

  void SetControls(const Selection* selection);

  // Custom, Data, Appearance, Layout, Other; null before a layout or without a selection.
  CAttrList* GetMergedGroup(std::size_t index) const { return m_merged[index].get(); }
  int IsSameType() const { return m_bSameType; }

  // Merges one control's group into `merged`, made from it when empty.
  static void MergeGroup(std::unique_ptr<CAttrList>& merged, CAttrList* group);

 protected:
  bool LayOutLists(CRect& rect) override;
  void AfterChange(WPARAM kind, LPARAM lParam) override;

 private:
  void BuildMergedGroups();

  const Selection* m_pSelection = nullptr;
  std::array<std::unique_ptr<CAttrList>, 5> m_merged;
  int m_bSameType = 1;
  int m_nFirstType = 0;
};
