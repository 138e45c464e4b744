/*
 * Switches the cloud-cover settings of a page between register and coil, so that one group is
 * visible at a time. The status pictures follow the same choice, and the displayed status is then
 * brought back among those still shown.
 */
#include "project/events/EventScrRegCoilChanged.h"

#include "project/AttributeBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"

namespace {

void ShowSlot(CScrCloudCoverStyleAttributes* list, int slot, int shown) {
  // A slot may have no attribute bound to it, and is then passed over.
  if (CAttributeBase* attribute = list->GetBound(slot)) attribute->SetShown(shown);
}
}  // namespace

CEventScrRegCoilChanged* CEventScrRegCoilChanged::GetInstance() {
  static CEventScrRegCoilChanged instance;
  return &instance;
}

// A coil has two states, so only the first two status pictures mean anything for it.
int CEventScrRegCoilChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute || !attribute->GetOwnerScreen()) return 0;
  CScrCloudCoverStyleAttributes* list = attribute->GetOwnerScreen()->GetCloudCoverAttributes();
  if (!list) return 0;
  // Whatever is not the data register value is treated as a coil.
  const int isRegister = attribute->ToInt() == CScrCloudCoverStyleAttributes::kDataRegister ? 1 : 0;
  list->ShowRegister(isRegister);
  list->ShowRegisterAddr(isRegister);
  ShowSlot(list, CScrCloudCoverStyleAttributes::kCoil, !isRegister);
  ShowSlot(list, CScrCloudCoverStyleAttributes::kCoilAddr, !isRegister);
  for (int status = 2; status < CScrCloudCoverStyleAttributes::kStatusCount; ++status)
    list->ShowStatusImage(status, isRegister);
  // A displayed status of 3 would now be a hidden one, so it returns to 0; 0 and 1 stay.
  if (!isRegister && list->GetDisplayStatus() > 1) list->SetDisplayStatus(0);
  return 1;
}
