/*
 * Offers the two yes/no texts from a fixed table and hands the stored value to the combo box
 * without a range check.
 */
#include "properties/NormalBoolDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The ids run downwards on purpose to keep: value 0 shows text 8206 and value 1 shows 8205.
constexpr option_filler::tagOptionEntry kNormalBoolEntries[] = {
    {EntryKind::kText, 8206, nullptr, 0},
    {EntryKind::kText, 8205, nullptr, 0},
};

}  // namespace

CNormalBoolDspF* CNormalBoolDspF::GetInstance() {
  static CNormalBoolDspF instance;
  return &instance;
}

int CNormalBoolDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kNormalBoolEntries, static_cast<int>(std::size(kNormalBoolEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
