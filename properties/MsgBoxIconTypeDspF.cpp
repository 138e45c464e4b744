/*
 * Offers the two icon kinds as a fixed table of string ids, which FillTable loads into the combo
 * box on a refill before it selects the stored value.
 */
#include "properties/MsgBoxIconTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// An entry's position is the stored value, so 1 selects text 9304; reordering would change what
// saved values mean.
constexpr option_filler::tagOptionEntry kMsgBoxIconTypeEntries[] = {
    {EntryKind::kText, 9303, nullptr, 0},
    {EntryKind::kText, 9304, nullptr, 0},
};

}  // namespace

CMsgBoxIconTypeDspF* CMsgBoxIconTypeDspF::GetInstance() {
  static CMsgBoxIconTypeDspF instance;
  return &instance;
}

int CMsgBoxIconTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kMsgBoxIconTypeEntries, static_cast<int>(std::size(kMsgBoxIconTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
