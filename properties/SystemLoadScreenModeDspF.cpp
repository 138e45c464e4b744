/*
 * Supplies the three choices of a page attribute through the shared FillTable, driven by a
 * constant table of text ids. The entry count is taken from the array, so an added entry needs no
 * other change here. The single instance lives until the program ends and must not be deleted by
 * callers.
 */
#include "properties/SystemLoadScreenModeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kSystemLoadScreenModeEntries[] = {
    {EntryKind::kText, 7295, nullptr, 0},
    {EntryKind::kText, 7296, nullptr, 0},
    {EntryKind::kText, 7297, nullptr, 0},
};

}  // namespace

CSystemLoadScreenModeDspF* CSystemLoadScreenModeDspF::GetInstance() {
  static CSystemLoadScreenModeDspF instance;
  return &instance;
}

int CSystemLoadScreenModeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kSystemLoadScreenModeEntries, static_cast<int>(std::size(kSystemLoadScreenModeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
