/*
 * Offers the widths 1 to 9 as plain numbers, so no string is loaded for them; FillTable selects by
 * position and not by the number shown.
 */
#include "properties/PenWidthDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Position and width differ by one: a stored 4 selects the entry "5". The numbers must stay
// consecutive from 1 for that relation to hold.
constexpr option_filler::tagOptionEntry kPenWidthEntries[] = {
    {EntryKind::kNumber, 0, nullptr, 1},
    {EntryKind::kNumber, 0, nullptr, 2},
    {EntryKind::kNumber, 0, nullptr, 3},
    {EntryKind::kNumber, 0, nullptr, 4},
    {EntryKind::kNumber, 0, nullptr, 5},
    {EntryKind::kNumber, 0, nullptr, 6},
    {EntryKind::kNumber, 0, nullptr, 7},
    {EntryKind::kNumber, 0, nullptr, 8},
    {EntryKind::kNumber, 0, nullptr, 9},
};

}  // namespace

CPenWidthDspF* CPenWidthDspF::GetInstance() {
  static CPenWidthDspF instance;
  return &instance;
}

int CPenWidthDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kPenWidthEntries, static_cast<int>(std::size(kPenWidthEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
