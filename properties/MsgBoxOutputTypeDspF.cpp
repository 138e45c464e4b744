/*
 * Offers two output kinds from a fixed table of string ids; FillTable rebuilds the list only on a
 * refill, but sets the selection on other fills too.
 */
#include "properties/MsgBoxOutputTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Position is the stored value: 0 stands for text 9310, 1 for 9311, so new entries belong at the
// end.
constexpr option_filler::tagOptionEntry kMsgBoxOutputTypeEntries[] = {
    {EntryKind::kText, 9310, nullptr, 0},
    {EntryKind::kText, 9311, nullptr, 0},
};

}  // namespace

CMsgBoxOutputTypeDspF* CMsgBoxOutputTypeDspF::GetInstance() {
  static CMsgBoxOutputTypeDspF instance;
  return &instance;
}

int CMsgBoxOutputTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kMsgBoxOutputTypeEntries, static_cast<int>(std::size(kMsgBoxOutputTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
