/*
 * Offers two fixed text choices for an attribute and leaves the filling of the list and the
 * selection to the shared FillTable.
 */
#include "properties/AlarmBarDspModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kAlarmBarDspModeEntries[] = {
    {EntryKind::kText, 7767, nullptr, 0},
    {EntryKind::kText, 7768, nullptr, 0},
};

}  // namespace

CAlarmBarDspModeDspF* CAlarmBarDspModeDspF::GetInstance() {
  static CAlarmBarDspModeDspF instance;
  return &instance;
}

int CAlarmBarDspModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The count comes from the array, 2 at present, so a further entry needs no second edit here.
  static constexpr option_filler::tagOptionTable kTable = {kAlarmBarDspModeEntries, static_cast<int>(std::size(kAlarmBarDspModeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
