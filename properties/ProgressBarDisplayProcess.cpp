/*
 * Offers three fixed texts as a choice by handing a constant table to option_filler::FillTable,
 * which does the filling for the attribute's window.
 */
#include "properties/ProgressBarDisplayProcess.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Row order is entry order, with 7516 at position 0. The table takes its count from std::size, so
// a new row needs no other change.
constexpr option_filler::tagOptionEntry kProgressBarDisplayProcessEntries[] = {
    {EntryKind::kText, 7516, nullptr, 0},
    {EntryKind::kText, 7517, nullptr, 0},
    {EntryKind::kText, 7518, nullptr, 0},
};

}  // namespace

CProgressBarDisplayProcess* CProgressBarDisplayProcess::GetInstance() {
  static CProgressBarDisplayProcess instance;
  return &instance;
}

int CProgressBarDisplayProcess::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kProgressBarDisplayProcessEntries, static_cast<int>(std::size(kProgressBarDisplayProcessEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
