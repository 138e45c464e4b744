/*
 * Offers seven list entries, one plain text and six made from a common text and a number, through
 * a constant table that the shared FillTable routine reads.
 */
#include "properties/ControlPermissionDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Each row's position equals its number: position 0 is the plain text 7017, and position 3 uses
// text 8901 with 3. Inserting a row in the middle would break this match.
constexpr option_filler::tagOptionEntry kControlPermissionEntries[] = {
    {EntryKind::kText, 7017, nullptr, 0},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 1},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 2},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 3},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 4},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 5},
    {EntryKind::kTextFormatsNumber, 8901, nullptr, 6},
};

}  // namespace

CControlPermissionDspF* CControlPermissionDspF::GetInstance() {
  static CControlPermissionDspF instance;
  return &instance;
}

int CControlPermissionDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kControlPermissionEntries, static_cast<int>(std::size(kControlPermissionEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
