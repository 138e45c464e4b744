/*
 * Offers four fixed texts as a light style choice through a constant table given to
 * option_filler::FillTable.
 */
#include "properties/SLightModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The numbers skip 7591, so position 2 is 7592 and position 3 is 7593; a position cannot be worked
// out by subtracting 7589.
constexpr option_filler::tagOptionEntry kSLightModeEntries[] = {
    {EntryKind::kText, 7589, nullptr, 0},
    {EntryKind::kText, 7590, nullptr, 0},
    {EntryKind::kText, 7592, nullptr, 0},
    {EntryKind::kText, 7593, nullptr, 0},
};

}  // namespace

CSLightModeDspF* CSLightModeDspF::GetInstance() {
  static CSLightModeDspF instance;
  return &instance;
}

int CSLightModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kSLightModeEntries, static_cast<int>(std::size(kSLightModeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
