/*
 * Offers three linked operations from a fixed table of string ids; FillTable loads them on a
 * refill and then selects the stored value.
 */
#include "properties/PageChangeLinkedOpeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The position is what gets stored: 0, 1 and 2 map to 7450, 7451 and 7452. Inserting an entry in
// the middle would shift saved choices.
constexpr option_filler::tagOptionEntry kPageChangeLinkedOpeEntries[] = {
    {EntryKind::kText, 7450, nullptr, 0},
    {EntryKind::kText, 7451, nullptr, 0},
    {EntryKind::kText, 7452, nullptr, 0},
};

}  // namespace

CPageChangeLinkedOpeDspF* CPageChangeLinkedOpeDspF::GetInstance() {
  static CPageChangeLinkedOpeDspF instance;
  return &instance;
}

int CPageChangeLinkedOpeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kPageChangeLinkedOpeEntries, static_cast<int>(std::size(kPageChangeLinkedOpeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
