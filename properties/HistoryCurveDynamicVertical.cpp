#include "properties/HistoryCurveDynamicVertical.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kEntries[] = {
    {EntryKind::kText, 7892, nullptr, 0},
    {EntryKind::kText, 7893, nullptr, 0},
};

}  // namespace

CHistoryCurveDynamicVertical* CHistoryCurveDynamicVertical::GetInstance() {
  static CHistoryCurveDynamicVertical instance;
  return &instance;
}

int CHistoryCurveDynamicVertical::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kEntries, static_cast<int>(std::size(kEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
