#include "properties/PicListDispStatusDspF.h"

#include <algorithm>

#include "controls/ControlImageList.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

CControlImageList* PictureListOf(CControlBase* control) {
  return control && control->GetType() == CControlImageList::kType ? static_cast<CControlImageList*>(control) : nullptr;
}

}  // namespace

CPicListDispStatusDspF* CPicListDispStatusDspF::GetInstance() {
  static CPicListDispStatusDspF instance;
  return &instance;
}

int CPicListDispStatusDspF::EntryCount(CAttributeBase* attribute) {
  if (!attribute) return 0;
  int count = 0;
  if (CControlBase* owner = attribute->GetOwnerControl()) {
    CControlImageList* list = PictureListOf(owner);
    if (!list) return 0;
    count = list->GetItemCount();
  } else {
    const auto* targets = attribute->GetLinkedAttributes();
    bool first = true;
    for (const auto* node = targets ? targets->GetHead() : nullptr; node; node = node->pNext) {
      CControlImageList* list = PictureListOf(node->pItem ? node->pItem->GetOwnerControl() : nullptr);
      if (!list) return 0;
      count = first ? list->GetItemCount() : std::min(count, list->GetItemCount());
      first = false;
    }
    if (first) return 0;
  }
  return count > 0 ? count : 1;
}

// A stored choice past the entries goes back to the first, on the control as well.
int CPicListDispStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  CComboBox* combo = option_filler::AsComboBox(window);
  const int count = EntryCount(attribute);
  if (!combo || count <= 0) return 0;
  option_filler::FillCounting(*combo, count);
  const int value = attribute->ToInt();
  if (value >= 0 && value < count) {
    combo->SetCurSel(value);
    return 0;
  }
  if (CControlImageList* list = PictureListOf(attribute->GetOwnerControl())) list->SetDisplayStatus(0);
  combo->SetCurSel(0);
  return 0;
}
