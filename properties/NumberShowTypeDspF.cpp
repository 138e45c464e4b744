/*
 * Offers four display modes from a fixed table of string ids, with FillTable doing the loading and
 * the selecting.
 */
#include "properties/NumberShowTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The stored value indexes this table, so 2 shows text 8209. A value outside 0 to 3 is not
// selected, and the combo box keeps the selection it had.
constexpr option_filler::tagOptionEntry kNumberShowTypeEntries[] = {
    {EntryKind::kText, 8207, nullptr, 0},
    {EntryKind::kText, 8208, nullptr, 0},
    {EntryKind::kText, 8209, nullptr, 0},
    {EntryKind::kText, 8210, nullptr, 0},
};

}  // namespace

CNumberShowTypeDspF* CNumberShowTypeDspF::GetInstance() {
  static CNumberShowTypeDspF instance;
  return &instance;
}

int CNumberShowTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kNumberShowTypeEntries, static_cast<int>(std::size(kNumberShowTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
