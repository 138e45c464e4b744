/*
 * Offers seven numbered modes by passing a constant table, with the attribute and the window, to
 * the shared option filler.
 */
#include "properties/HistoryCurveDspModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The last field repeats the row's position counted from 0, so text 7818 in the fourth row carries
// 3. Nothing checks this at compile time; keep the two in step when rows change.
constexpr option_filler::tagOptionEntry kHistoryCurveDspModeEntries[] = {
    {EntryKind::kIndexAndText, 7815, nullptr, 0},
    {EntryKind::kIndexAndText, 7816, nullptr, 1},
    {EntryKind::kIndexAndText, 7817, nullptr, 2},
    {EntryKind::kIndexAndText, 7818, nullptr, 3},
    {EntryKind::kIndexAndText, 7819, nullptr, 4},
    {EntryKind::kIndexAndText, 7820, nullptr, 5},
    {EntryKind::kIndexAndText, 7821, nullptr, 6},
};

}  // namespace

CHistoryCurveDspModeDspF* CHistoryCurveDspModeDspF::GetInstance() {
  static CHistoryCurveDspModeDspF instance;
  return &instance;
}

int CHistoryCurveDspModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kHistoryCurveDspModeEntries, static_cast<int>(std::size(kHistoryCurveDspModeEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
