/*
 * Offers six line styles as texts from a fixed table, loaded by FillTable on a refill and selected
 * by the stored value.
 */
#include "properties/PenStyleDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The stored style is the position here, so 5 shows text 8245. A stored 6 lies past the end and
// leaves the current selection unchanged.
constexpr option_filler::tagOptionEntry kPenStyleEntries[] = {
    {EntryKind::kText, 8240, nullptr, 0},
    {EntryKind::kText, 8241, nullptr, 0},
    {EntryKind::kText, 8242, nullptr, 0},
    {EntryKind::kText, 8243, nullptr, 0},
    {EntryKind::kText, 8244, nullptr, 0},
    {EntryKind::kText, 8245, nullptr, 0},
};

}  // namespace

CPenStyleDspF* CPenStyleDspF::GetInstance() {
  static CPenStyleDspF instance;
  return &instance;
}

int CPenStyleDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kPenStyleEntries, static_cast<int>(std::size(kPenStyleEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
