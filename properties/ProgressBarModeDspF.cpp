/*
 * Offers two fixed texts as a choice, with option_filler::FillTable doing the work on a constant
 * table.
 */
#include "properties/ProgressBarModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kProgressBarModeEntries[] = {
    {EntryKind::kText, 7504, nullptr, 0},
    {EntryKind::kText, 7505, nullptr, 0},
};

}  // namespace

CProgressBarModeDspF* CProgressBarModeDspF::GetInstance() {
  static CProgressBarModeDspF instance;
  return &instance;
}

int CProgressBarModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // Being static constexpr, the table is built at compile time and keeps its address after Fill
  // returns; its count follows the entries array.
  static constexpr option_filler::tagOptionTable kTable = {kProgressBarModeEntries, static_cast<int>(std::size(kProgressBarModeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
