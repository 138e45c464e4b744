/*
 * Offers three fixed texts as a choice for register commands, passing a constant table to
 * option_filler::FillTable.
 */
#include "properties/RegisterCommandTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// Position follows row order: 8226 is 0, 8227 is 1, 8228 is 2. Inserting a row in the middle
// shifts the positions of those after it.
constexpr option_filler::tagOptionEntry kRegisterCommandTypeEntries[] = {
    {EntryKind::kText, 8226, nullptr, 0},
    {EntryKind::kText, 8227, nullptr, 0},
    {EntryKind::kText, 8228, nullptr, 0},
};

}  // namespace

CRegisterCommandTypeDspF* CRegisterCommandTypeDspF::GetInstance() {
  static CRegisterCommandTypeDspF instance;
  return &instance;
}

int CRegisterCommandTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kRegisterCommandTypeEntries, static_cast<int>(std::size(kRegisterCommandTypeEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
