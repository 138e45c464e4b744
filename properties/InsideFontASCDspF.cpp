/*
 * Feeds the shared option filler a two-row table that mixes a literal name with a text given by
 * id.
 */
#include "properties/InsideFontASCDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

// A literal row has its string in the third field and leaves the text id at 0; a text row has the
// id and a null string.
constexpr option_filler::tagOptionEntry kInsideFontASCEntries[] = {
    {EntryKind::kLiteral, 0, "ASC 16", 0},
    {EntryKind::kText, 8304, nullptr, 0},
};

}  // namespace

CInsideFontASCDspF* CInsideFontASCDspF::GetInstance() {
  static CInsideFontASCDspF instance;
  return &instance;
}

int CInsideFontASCDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kInsideFontASCEntries, static_cast<int>(std::size(kInsideFontASCEntries)),
                                                          option_filler::Selection::kWithinElseFirst, true, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}
