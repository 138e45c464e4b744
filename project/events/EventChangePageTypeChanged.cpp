/*
 * Shows the target page attribute for type 0, hides it for type 1, and leaves it as it is for
 * other types.
 */
#include "project/events/EventChangePageTypeChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kJumpToPage = 0;
constexpr int kJumpBack = 1;
}  // namespace

CEventChangePageTypeChanged* CEventChangePageTypeChanged::GetInstance() {
  static CEventChangePageTypeChanged instance;
  return &instance;
}

int CEventChangePageTypeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int type = attribute->ToInt();
  // An unknown type still counts as handled, so 1 is returned without touching the attribute.
  if (type != kJumpToPage && type != kJumpBack) return 1;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kJumpPage, type == kJumpToPage);
  return 1;
}
