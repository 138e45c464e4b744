/*
 * Gives the shared option filler a constant table of five text entries and leaves the work on the
 * combo to it.
 */
#include "properties/HistoryCurveCursorDisplayDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kHistoryCurveCursorDisplayEntries[] = {
    {EntryKind::kText, 7887, nullptr, 0},
    {EntryKind::kText, 7888, nullptr, 0},
    {EntryKind::kText, 7889, nullptr, 0},
    {EntryKind::kText, 7890, nullptr, 0},
    {EntryKind::kText, 7891, nullptr, 0},
};

}  // namespace

CHistoryCurveCursorDisplayDspF* CHistoryCurveCursorDisplayDspF::GetInstance() {
  static CHistoryCurveCursorDisplayDspF instance;
  return &instance;
}

int CHistoryCurveCursorDisplayDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The row count comes from the array itself, so a new row needs no second change. The entries
  // must keep static storage, because a constexpr table can only hold the address of such an
  // object.
  static constexpr option_filler::tagOptionTable kTable = {kHistoryCurveCursorDisplayEntries, static_cast<int>(std::size(kHistoryCurveCursorDisplayEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
