/*
 * Offers nine text positions as a list and turns a chosen position into drawing flags. Fill passes
 * the entry table to the shared option filler, and TextAlignToDrawFlags looks the stored index up
 * in a second table. The two tables are tied by position alone, so both must keep the same order.
 */
#include "properties/TextAlignDspF.h"

#include <iterator>

#include "properties/OptionFillerSupport.h"

namespace {

using option_filler::EntryKind;

constexpr option_filler::tagOptionEntry kTextAlignEntries[] = {
    {EntryKind::kText, 8260, nullptr, 0}, {EntryKind::kText, 8261, nullptr, 0}, {EntryKind::kText, 8262, nullptr, 0},
    {EntryKind::kText, 8263, nullptr, 0}, {EntryKind::kText, 8264, nullptr, 0}, {EntryKind::kText, 8265, nullptr, 0},
    {EntryKind::kText, 8266, nullptr, 0}, {EntryKind::kText, 8267, nullptr, 0}, {EntryKind::kText, 8268, nullptr, 0},
};

constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kCentred = 0;

// Laid out as the positions appear: index 2 is top right, 4 | 2 = 6, and index 4 in the middle is
// 0.
constexpr int kDrawFlags[] = {
    kTop | kLeft,    kTop,     kTop | kRight,     //
    kLeft,           kCentred, kRight,            //
    kBottom | kLeft, kBottom,  kBottom | kRight,  //
};

}  // namespace

CTextAlignDspF* CTextAlignDspF::GetInstance() {
  static CTextAlignDspF instance;
  return &instance;
}

int CTextAlignDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  static constexpr option_filler::tagOptionTable kTable = {kTextAlignEntries, static_cast<int>(std::size(kTextAlignEntries)),
                                                          option_filler::Selection::kWithin, false, false};
  return option_filler::FillTable(attribute, window, refill, kTable);
}

int TextAlignToDrawFlags(int index) {
  // A stored index may lie outside the list, so it is checked before the lookup.
  if (index < 0 || index >= static_cast<int>(std::size(kDrawFlags))) return kCentred;
  return kDrawFlags[index];
}
