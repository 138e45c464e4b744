/*
 * Stacks the five lists of a control page from the top down, making a list when its group first
 * appears and rebinding it afterwards. A slot keeps its index even while empty, since the index
 * picks the child id, the default collapsed flag and the Appearance class.
 */
#include "properties/DspPageLists.h"

#include "properties/DspAttrList.h"
#include "properties/DspDisplayAttrList.h"

namespace dsp_page {

namespace {

constexpr UINT kFirstListId = 256;
constexpr int kCollapsedAtFirst[5] = {0, 0, 0, 1, 1};

}  // namespace

void LayOutControlLists(std::vector<std::unique_ptr<CDspAttrList>>& lists, const ControlGroups& groups, CRect& rect,
                        CWnd* page, int multiMode, int sameType) {
  lists.resize(groups.size());
  CRect work(rect.left, rect.top, rect.right, rect.top);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // The place starts with no height and the list moves its bottom down. With heights of 120 and
    // 80 and a missing group between them, the lists take 0 to 120 and 120 to 200.
    CRect place(work.left, work.bottom, work.right, work.bottom);
    std::unique_ptr<CDspAttrList>& list = lists[i];
    auto* display = dynamic_cast<CDspDisplayAttrList*>(list.get());
    if (list && !groups[i]) {
      // A merged group that no longer exists: its list takes no room.
      list->SetGroup(nullptr, place);
      continue;
    }
    if (!groups[i]) continue;
    if (list) {
      // The mode goes in before the group is bound, so the binding already finds the present
      // sameType.
      if (display && multiMode) display->SetMultiMode(sameType);
      list->SetGroup(groups[i], place);
    } else if (i == kAppearance) {
      list = std::make_unique<CDspDisplayAttrList>(groups[i], place, kFirstListId + static_cast<UINT>(i), page,
                                                   kCollapsedAtFirst[i], multiMode, sameType);
    } else {
      list = std::make_unique<CDspAttrList>(groups[i], place, kFirstListId + static_cast<UINT>(i), page,
                                            kCollapsedAtFirst[i], 1);
    }
    work.bottom = place.bottom;
  }
  rect.bottom = work.bottom;
}

}  // namespace dsp_page
