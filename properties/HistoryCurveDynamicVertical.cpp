/*
 * Supplies two choices as text ids in a constant table and lets the shared option filler do the
 * rest.
 */
#include "properties/HistoryCurveDynamicVertical.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Both rows leave the number field at 0, so only their text and their order tell them apart; a
// swap would put the other text at each position.
constexpr option_filler::tagOptionEntry kHistoryCurveDynamicVerticalEntries[] = {
    {EntryKind::kText, 7892, nullptr, 0},
    {EntryKind::kText, 7893, nullptr, 0},
};

}  // namespace

CHistoryCurveDynamicVertical* CHistoryCurveDynamicVertical::GetInstance() {
  static CHistoryCurveDynamicVertical instance;
  return &instance;
}

int CHistoryCurveDynamicVertical::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kHistoryCurveDynamicVerticalEntries, static_cast<int>(std::size(kHistoryCurveDynamicVerticalEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
