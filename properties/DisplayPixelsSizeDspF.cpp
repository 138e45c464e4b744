/*
 * Offers four fixed texts and leaves filling the list and selecting the current one to
 * option_filler::FillTable.
 */
#include "properties/DisplayPixelsSizeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The number field is 0 in each entry, so the choices differ by their text and their place in the
// table; keep the order when adding one.
constexpr option_filler::tagOptionEntry kDisplayPixelsSizeEntries[] = {
    {EntryKind::kText, 8315, nullptr, 0},
    {EntryKind::kText, 8316, nullptr, 0},
    {EntryKind::kText, 8317, nullptr, 0},
    {EntryKind::kText, 8318, nullptr, 0},
};

}  // namespace

CDisplayPixelsSizeDspF* CDisplayPixelsSizeDspF::GetInstance() {
  static CDisplayPixelsSizeDspF instance;
  return &instance;
}

int CDisplayPixelsSizeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kDisplayPixelsSizeEntries, static_cast<int>(std::size(kDisplayPixelsSizeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
