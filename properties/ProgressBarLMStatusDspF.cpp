/*
 * Offers three fixed texts for a limit display choice; Fill only passes the constant table on to
 * option_filler::FillTable.
 */
#include "properties/ProgressBarLMStatusDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kProgressBarLMStatusEntries[] = {
    {EntryKind::kText, 7512, nullptr, 0},
    {EntryKind::kText, 7513, nullptr, 0},
    {EntryKind::kText, 7514, nullptr, 0},
};

}  // namespace

CProgressBarLMStatusDspF* CProgressBarLMStatusDspF::GetInstance() {
  static CProgressBarLMStatusDspF instance;
  return &instance;
}

int CProgressBarLMStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // Selection::kAny is passed here, while the similar mode and process tables pass kWithin, so
  // copying a table between them changes this argument too.
  static constexpr option_filler::tagOptionTable kTable = {kProgressBarLMStatusEntries, static_cast<int>(std::size(kProgressBarLMStatusEntries)),
                                                          option_filler::Selection::kAny, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
