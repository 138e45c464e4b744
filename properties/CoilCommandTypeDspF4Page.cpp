/*
 * Offers three texts where its base class offers four: Fill is overridden to hand FillTable a
 * table of its own, and the base class's Fill is not called.
 */
#include "properties/CoilCommandTypeDspF4Page.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Leaving out just the last text, 8223, keeps positions 0 to 2 the same as in the base class's
// list.
constexpr option_filler::tagOptionEntry kCoilCommandTypeDspF4PageEntries[] = {
    {EntryKind::kText, 8220, nullptr, 0},
    {EntryKind::kText, 8221, nullptr, 0},
    {EntryKind::kText, 8222, nullptr, 0},
};

}  // namespace

CCoilCommandTypeDspF4Page* CCoilCommandTypeDspF4Page::GetInstance() {
  static CCoilCommandTypeDspF4Page instance;
  return &instance;
}

int CCoilCommandTypeDspF4Page::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kCoilCommandTypeDspF4PageEntries, static_cast<int>(std::size(kCoilCommandTypeDspF4PageEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
