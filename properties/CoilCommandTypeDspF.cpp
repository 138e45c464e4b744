/*
 * Offers four language texts as list entries through a constant table that the shared FillTable
 * routine reads.
 */
#include "properties/CoilCommandTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The first three rows match those of the derived class's shorter table; keep them in step, so
// that one position names the same text in both lists.
constexpr option_filler::tagOptionEntry kCoilCommandTypeEntries[] = {
    {EntryKind::kText, 8220, nullptr, 0},
    {EntryKind::kText, 8221, nullptr, 0},
    {EntryKind::kText, 8222, nullptr, 0},
    {EntryKind::kText, 8223, nullptr, 0},
};

}  // namespace

CCoilCommandTypeDspF* CCoilCommandTypeDspF::GetInstance() {
  static CCoilCommandTypeDspF instance;
  return &instance;
}

int CCoilCommandTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kCoilCommandTypeEntries, static_cast<int>(std::size(kCoilCommandTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
