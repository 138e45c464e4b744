/*
 * Offers the numbers 0 and 1 as list entries by handing a constant table to the shared FillTable
 * routine, to which the attribute, window and refill flag pass unchanged.
 */
#include "properties/BitStatusDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kBitStatusEntries[] = {
    {EntryKind::kNumber, 0, nullptr, 0},
    {EntryKind::kNumber, 0, nullptr, 1},
};

}  // namespace

CBitStatusDspF* CBitStatusDspF::GetInstance() {
  static CBitStatusDspF instance;
  return &instance;
}

int CBitStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The count is taken from the array, so it follows added rows.
  static constexpr option_filler::tagOptionTable kTable = {kBitStatusEntries, static_cast<int>(std::size(kBitStatusEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
