/*
 * Offers four time modes through the shared option filler, which gets a fixed table of text
 * entries.
 */
#include "properties/TimeModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The choice is the position in this table, not the text id: the fourth entry has id 8310, so the
// index cannot be worked out from the id.
constexpr option_filler::tagOptionEntry kTimeModeEntries[] = {
    {EntryKind::kText, 8301, nullptr, 0},
    {EntryKind::kText, 8302, nullptr, 0},
    {EntryKind::kText, 8303, nullptr, 0},
    {EntryKind::kText, 8310, nullptr, 0},
};

}  // namespace

CTimeModeDspF* CTimeModeDspF::GetInstance() {
  static CTimeModeDspF instance;
  return &instance;
}

int CTimeModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kTimeModeEntries, static_cast<int>(std::size(kTimeModeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
