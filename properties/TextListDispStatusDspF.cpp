#include "properties/TextListDispStatusDspF.h"

#include <algorithm>

#include "controls/ControlDDList.h"
#include "controls/ControlTextList.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

CControlTextListBase* ListOf(CControlBase* control) {
  if (!control) return nullptr;
  const int type = control->GetType();
  const bool list = type == CControlTextList::kType || type == CControlTextList::kQRCodeType || type == CControlDDList::kType;
  return list ? static_cast<CControlTextListBase*>(control) : nullptr;
}

CControlTextListBase* FirstTargetList(CAttributeBase* attribute) {
  const auto* targets = attribute->GetLinkedAttributes();
  const auto* node = targets ? targets->GetHead() : nullptr;
  return node && node->pItem ? ListOf(node->pItem->GetOwnerControl()) : nullptr;
}

}  // namespace

CTextListDispStatusDspF* CTextListDispStatusDspF::GetInstance() {
  static CTextListDispStatusDspF instance;
  return &instance;
}

int CTextListDispStatusDspF::EntryCount(CAttributeBase* attribute) {
  if (!attribute) return 0;
  int count = 0;
  if (CControlBase* owner = attribute->GetOwnerControl()) {
    CControlTextListBase* list = ListOf(owner);
    if (!list) return 0;
    count = list->GetListItemCount();
  } else {
    const auto* targets = attribute->GetLinkedAttributes();
    bool first = true;
    for (const auto* node = targets ? targets->GetHead() : nullptr; node; node = node->pNext) {
      CControlTextListBase* list = ListOf(node->pItem ? node->pItem->GetOwnerControl() : nullptr);
      if (!list) return 0;
      count = first ? list->GetListItemCount() : std::min(count, list->GetListItemCount());
      first = false;
    }
    if (first) return 0;
  }
  return count > 0 ? count : 1;
}

// A stored choice past the entries goes back to the first, on the control as well.
int CTextListDispStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  CComboBox* combo = option_filler::AsComboBox(window);
  const int count = EntryCount(attribute);
  if (!combo || count <= 0) return 0;
  option_filler::FillCounting(*combo, count);
  const int value = attribute->ToInt();
  if (value >= 0 && value < count) {
    combo->SetCurSel(value);
    return 0;
  }
  CControlTextListBase* list = ListOf(attribute->GetOwnerControl());
  if (!list && !attribute->GetOwnerControl()) list = FirstTargetList(attribute);
  if (list) list->SetDisplayStatus(0);
  combo->SetCurSel(0);
  return 0;
}
