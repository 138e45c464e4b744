/*
 * Supplies the two choices of a page attribute by handing a constant table to the shared
 * FillTable, which does the work for both first fill and refill. The single instance is created on
 * first use and belongs to GetInstance, so callers must not delete it.
 */
#include "properties/SystemEditUILangDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kSystemEditUILangEntries[] = {
    {EntryKind::kText, 7298, nullptr, 0},
    {EntryKind::kText, 7299, nullptr, 0},
};

}  // namespace

CSystemEditUILangDspF* CSystemEditUILangDspF::GetInstance() {
  static CSystemEditUILangDspF instance;
  return &instance;
}

int CSystemEditUILangDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kSystemEditUILangEntries, static_cast<int>(std::size(kSystemEditUILangEntries)),
                                                          option_filler::Selection::kWithinElseFirst, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
