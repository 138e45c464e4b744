/*
 * Passes a constant table of two text entries to the shared option filler, which works on the
 * combo for this attribute.
 */
#include "properties/HistoryCurveTimeModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kHistoryCurveTimeModeEntries[] = {
    {EntryKind::kText, 7884, nullptr, 0},
    {EntryKind::kText, 7885, nullptr, 0},
};

}  // namespace

CHistoryCurveTimeModeDspF* CHistoryCurveTimeModeDspF::GetInstance() {
  static CHistoryCurveTimeModeDspF instance;
  return &instance;
}

int CHistoryCurveTimeModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The table is fixed at compile time and shared by all calls, so a fill sets nothing up and
  // leaves no state behind in this class.
  static constexpr option_filler::tagOptionTable kTable = {kHistoryCurveTimeModeEntries, static_cast<int>(std::size(kHistoryCurveTimeModeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
