/*
 * Turns a digit limit read from the edited controls into a list of counts. LargestCount finds the
 * limit through a callback, so another filler can supply its own, and FillUpTo builds the list and
 * selects the value.
 */
#include "properties/NumberIntCountDspF.h"

#include <algorithm>

#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "properties/OptionFillerSupport.h"

namespace {

int MaxCountOf(CControlBase* control) { return EventAttributes::GetInt(control, EventNames::kMaxCount); }

bool ShowsNumber(CControlBase* control) { return control && EventAttributes::IsNumberLike(control->GetType()); }

}  // namespace

CNumberIntCountDspF* CNumberIntCountDspF::GetInstance() {
  static CNumberIntCountDspF instance;
  return &instance;
}

// Limits of 8, 5 and 6 give 5. One target that shows no number ends the search with -1, as does an
// empty target list.
int CNumberIntCountDspF::LargestCount(CAttributeBase* attribute, int (*limitOf)(CControlBase*)) {
  if (!attribute) return -1;
  if (CControlBase* owner = attribute->GetOwnerControl()) return ShowsNumber(owner) ? limitOf(owner) : -1;
  const auto* targets = attribute->GetLinkedAttributes();
  int largest = -1;
  bool first = true;
  for (const auto* node = targets ? targets->GetHead() : nullptr; node; node = node->pNext) {
    CControlBase* control = node->pItem ? node->pItem->GetOwnerControl() : nullptr;
    if (!ShowsNumber(control)) return -1;
    // The first limit is taken as it is; a minimum with the initial -1 would stay -1.
    largest = first ? limitOf(control) : std::min(largest, limitOf(control));
    first = false;
  }
  return largest;
}

int CNumberIntCountDspF::FillUpTo(CAttributeBase* attribute, CWnd* window, int largest) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo || !attribute || largest < 0) return 0;
  option_filler::FillCounting(*combo, largest + 1);
  // Only the selection is capped: a stored 7 with a largest of 5 shows "5", while the attribute
  // keeps 7.
  combo->SetCurSel(std::min(attribute->ToInt(), largest));
  return 0;
}

int CNumberIntCountDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  return FillUpTo(attribute, window, LargestCount(attribute, MaxCountOf));
}
