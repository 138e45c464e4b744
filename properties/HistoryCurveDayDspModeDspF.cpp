/*
 * Describes the day curve modes as a constant table and leaves the work on the combo to the shared
 * option filler.
 */
#include "properties/HistoryCurveDayDspModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Each row carries its own number beside its text, 0 to 2, equal to its position. When a row is
// moved or inserted, the numbers must be changed with it, or number and position part.
constexpr option_filler::tagOptionEntry kHistoryCurveDayDspModeEntries[] = {
    {EntryKind::kIndexAndText, 8080, nullptr, 0},
    {EntryKind::kIndexAndText, 8081, nullptr, 1},
    {EntryKind::kIndexAndText, 8082, nullptr, 2},
};

}  // namespace

CHistoryCurveDayDspModeDspF* CHistoryCurveDayDspModeDspF::GetInstance() {
  static CHistoryCurveDayDspModeDspF instance;
  return &instance;
}

int CHistoryCurveDayDspModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kHistoryCurveDayDspModeEntries, static_cast<int>(std::size(kHistoryCurveDayDspModeEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
