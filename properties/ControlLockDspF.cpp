/*
 * Offers two language texts as list entries by passing a constant table, with the caller's
 * attribute, window and refill flag, to the shared FillTable routine.
 */
#include "properties/ControlLockDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kControlLockEntries[] = {
    {EntryKind::kText, 8280, nullptr, 0},
    {EntryKind::kText, 8281, nullptr, 0},
};

}  // namespace

CControlLockDspF* CControlLockDspF::GetInstance() {
  static CControlLockDspF instance;
  return &instance;
}

int CControlLockDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // Built at compile time and shared by all calls, so filling a list changes nothing here.
  static constexpr option_filler::tagOptionTable kTable = {kControlLockEntries, static_cast<int>(std::size(kControlLockEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
