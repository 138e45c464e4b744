/*
 * Offers three numbered choices and leaves filling the list and selecting the current one to
 * option_filler::FillTable.
 */
#include "properties/DataLinkTypeDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The entries share one text and differ only in their last field, the number 1 to 3.
constexpr option_filler::tagOptionEntry kDataLinkTypeEntries[] = {
    {EntryKind::kTextFormatsNumber, 10114, nullptr, 1},
    {EntryKind::kTextFormatsNumber, 10114, nullptr, 2},
    {EntryKind::kTextFormatsNumber, 10114, nullptr, 3},
};

}  // namespace

CDataLinkTypeDspF* CDataLinkTypeDspF::GetInstance() {
  static CDataLinkTypeDspF instance;
  return &instance;
}

int CDataLinkTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  // The count is taken from the array, so an added entry is included without a second edit.
  static constexpr option_filler::tagOptionTable kTable = {kDataLinkTypeEntries, static_cast<int>(std::size(kDataLinkTypeEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
