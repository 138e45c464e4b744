/*
 * Builds a counting list whose end is the room left beside the integer digits, using the limit
 * search and filling of CNumberIntCountDspF.
 */
#include "properties/NumberFloatCountDspF.h"

#include "project/events/EventAttributes.h"
#include "properties/NumberIntCountDspF.h"

namespace {

// With a maximum of 10 and 4 integer digits the list ends at 6.
int DecimalRoomOf(CControlBase* control) {
  return EventAttributes::GetInt(control, EventNames::kMaxCount) -
         EventAttributes::GetInt(control, EventNames::kIntegerCount);
}

}  // namespace

CNumberFloatCountDspF* CNumberFloatCountDspF::GetInstance() {
  static CNumberFloatCountDspF instance;
  return &instance;
}

int CNumberFloatCountDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  return CNumberIntCountDspF::FillUpTo(attribute, window, CNumberIntCountDspF::LargestCount(attribute, DecimalRoomOf));
}
