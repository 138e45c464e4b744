/*
 * Offers two fixed texts as a choice through a constant table given to option_filler::FillTable.
 */
#include "properties/RegisterOrCoilSelDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The text numbers run downwards on purpose of position: 13505 is entry 0 and 13504 entry 1.
// Sorting them by number would swap the two choices.
constexpr option_filler::tagOptionEntry kRegisterOrCoilSelEntries[] = {
    {EntryKind::kText, 13505, nullptr, 0},
    {EntryKind::kText, 13504, nullptr, 0},
};

}  // namespace

CRegisterOrCoilSelDspF* CRegisterOrCoilSelDspF::GetInstance() {
  static CRegisterOrCoilSelDspF instance;
  return &instance;
}

int CRegisterOrCoilSelDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kRegisterOrCoilSelEntries, static_cast<int>(std::size(kRegisterOrCoilSelEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
