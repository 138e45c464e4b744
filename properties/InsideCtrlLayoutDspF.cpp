/*
 * Lists four alignment texts from a constant table through the shared option filler.
 */
#include "properties/InsideCtrlLayoutDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// The rows do not follow the order of the text ids: 8291 comes last, after 8293. Sorting them by
// id would put a different text at positions 1 to 3.
constexpr option_filler::tagOptionEntry kInsideCtrlLayoutEntries[] = {
    {EntryKind::kText, 8290, nullptr, 0},
    {EntryKind::kText, 8292, nullptr, 0},
    {EntryKind::kText, 8293, nullptr, 0},
    {EntryKind::kText, 8291, nullptr, 0},
};

}  // namespace

CInsideCtrlLayoutDspF* CInsideCtrlLayoutDspF::GetInstance() {
  static CInsideCtrlLayoutDspF instance;
  return &instance;
}

int CInsideCtrlLayoutDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kInsideCtrlLayoutEntries, static_cast<int>(std::size(kInsideCtrlLayoutEntries)),
                                                          option_filler::Selection::kAny, true, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
