/*
 * Lists nine digit heights followed by one text entry, from a constant table handed to the shared
 * option filler.
 */
#include "properties/InsideFontDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The steps are uneven: 8 from 16 to 64, then 16 to 80 and 48 to 128, so a height cannot be worked
// out from its position by one formula. The text row has no height, and its number field stays 0.
constexpr option_filler::tagOptionEntry kInsideFontEntries[] = {
    {EntryKind::kNumber, 0, nullptr, 16},
    {EntryKind::kNumber, 0, nullptr, 24},
    {EntryKind::kNumber, 0, nullptr, 32},
    {EntryKind::kNumber, 0, nullptr, 40},
    {EntryKind::kNumber, 0, nullptr, 48},
    {EntryKind::kNumber, 0, nullptr, 56},
    {EntryKind::kNumber, 0, nullptr, 64},
    {EntryKind::kNumber, 0, nullptr, 80},
    {EntryKind::kNumber, 0, nullptr, 128},
    {EntryKind::kText, 8304, nullptr, 0},
};

}  // namespace

CInsideFontDspF* CInsideFontDspF::GetInstance() {
  static CInsideFontDspF instance;
  return &instance;
}

int CInsideFontDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kInsideFontEntries, static_cast<int>(std::size(kInsideFontEntries)),
                                                          option_filler::Selection::kAny, true, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
