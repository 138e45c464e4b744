#include "properties/HistoryCurveDayDspModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kEntries[] = {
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
  static constexpr option_filler::tagOptionTable kTable = {kEntries, static_cast<int>(std::size(kEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
