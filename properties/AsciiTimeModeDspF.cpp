/*
 * Offers four fixed text choices for an attribute and leaves the filling of the list and the
 * selection to the shared FillTable.
 */
#include "properties/AsciiTimeModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kAsciiTimeModeEntries[] = {
    {EntryKind::kText, 8300, nullptr, 0},
    {EntryKind::kText, 8301, nullptr, 0},
    {EntryKind::kText, 8302, nullptr, 0},
    {EntryKind::kText, 8303, nullptr, 0},
};

}  // namespace

CAsciiTimeModeDspF* CAsciiTimeModeDspF::GetInstance() {
  static CAsciiTimeModeDspF instance;
  return &instance;
}

int CAsciiTimeModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The count comes from the array, 4 at present. The last flag is true here, unlike in the table
  // of CAlarmBarDspModeDspF.
  static constexpr option_filler::tagOptionTable kTable = {kAsciiTimeModeEntries, static_cast<int>(std::size(kAsciiTimeModeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, true};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
