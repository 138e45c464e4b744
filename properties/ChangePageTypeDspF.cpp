/*
 * Offers two texts, named by their language ids, as list entries: a constant table goes to the
 * shared FillTable routine with the caller's arguments.
 */
#include "properties/ChangePageTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The order of the rows is the order handed to FillTable, so moving one changes which position its
// text has.
constexpr option_filler::tagOptionEntry kChangePageTypeEntries[] = {
    {EntryKind::kText, 7444, nullptr, 0},
    {EntryKind::kText, 7445, nullptr, 0},
};

}  // namespace

CChangePageTypeDspF* CChangePageTypeDspF::GetInstance() {
  static CChangePageTypeDspF instance;
  return &instance;
}

int CChangePageTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kChangePageTypeEntries, static_cast<int>(std::size(kChangePageTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
