#include "project/events/EventTextListValueChanged.h"

#include <vector>

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

namespace {

// The texts are stored back to back, each ended by a zero byte; a last text without its
// zero still counts.
int CountTexts(CAttributeBase* listValue) {
  UINT length = static_cast<UINT>(listValue->GetBytesLength());
  std::vector<BYTE> bytes(length);
  listValue->GetBytes(bytes.data(), length);
  int count = 0;
  for (BYTE byte : bytes) count += byte == 0;
  if (!bytes.empty() && bytes.back() != 0) ++count;
  return count;
}
}  // namespace

CEventTextListValueChanged* CEventTextListValueChanged::GetInstance() {
  static CEventTextListValueChanged instance;
  return &instance;
}

int CEventTextListValueChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  EventAttributes::SetInt(attribute->GetOwnerControl(), EventNames::kListItemCount, CountTexts(attribute) - 1);
  return 1;
}
