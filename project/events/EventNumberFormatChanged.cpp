/*
 * Derives a number control's minimum and maximum from two bounds: what its digits can show and
 * what its value type can hold. Execute takes the tighter bound on each side, so it needs the type
 * and both counts to be set already.
 */
#include "project/events/EventNumberFormatChanged.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kEventNumberFormatChangedRealVarType = 5;
// More nines than this no longer fit 64 bits, and no value type's range needs them.
constexpr int kMostNines = 18;

struct tagRange {
  double low, high;
};

tagRange RangeOf(int varType) {
  switch (varType) {
    case 0: return {0, 1};
    case 1: return {-32768, 32767};
    case 2: return {0, 65535};
    case 3:
    case 5: return {-2147483648.0, 2147483647.0};
    case 4: return {0, 4294967295.0};
    // Types without a range here get 0 for both limits, whatever their digit counts are.
    default: return {0, 0};
  }
}

// The largest value the digits can show: "999" or, for reals, "999.99".
double LargestShown(int integerCount, int floatCount, int varType) {
  // The number is built as text and then parsed, so counts of 5 and 2 for a real give 99999.99;
  // for other types the decimals are ignored.
  std::string nines(static_cast<std::size_t>(std::clamp(integerCount, 0, kMostNines)), '9');
  if (varType == kEventNumberFormatChangedRealVarType) nines += '.' + std::string(static_cast<std::size_t>(std::clamp(floatCount, 0, kMostNines)), '9');
  return nines.empty() ? 0.0 : std::strtod(nines.c_str(), nullptr);
}
}  // namespace

CEventNumberFormatChanged* CEventNumberFormatChanged::GetInstance() {
  static CEventNumberFormatChanged instance;
  return &instance;
}

int CEventNumberFormatChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || !EventAttributes::IsNumberLike(control->GetType())) return 0;
  // Controls that are number-like but not number controls count as handled, with their limits left
  // alone.
  if (!EventAttributes::IsNumberControl(control->GetType())) return 1;
  const int varType = EventAttributes::GetInt(control, EventNames::kVarType);
  const double largest = LargestShown(EventAttributes::GetInt(control, EventNames::kIntegerCount),
                                      EventAttributes::GetInt(control, EventNames::kFloatCount), varType);
  const tagRange range = RangeOf(varType);
  // Type 1 with 5 digits could show 99999 but stops at 32767; with 3 digits the limits are 999 and
  // -999. An unsigned type keeps 0 as its minimum.
  EventAttributes::SetDouble(control, EventNames::kMax, std::min(range.high, largest));
  EventAttributes::SetDouble(control, EventNames::kMin, std::max(range.low, -largest));
  return 1;
}
