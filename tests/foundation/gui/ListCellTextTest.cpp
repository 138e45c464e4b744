// How the report list reads cell texts as UTF-16 (string-table references resolved within
// the text's own bounds) and fits pictures into cells.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/ListCellText.h"

namespace {

using COM_GUI_EX::ConvertCellTextReferenceAware;
using COM_GUI_EX::DecodeCellText;
using COM_GUI_EX::FitImageInCell;

// The text in a heap block of exactly its length, so that any read past it is caught.
std::unique_ptr<char[]> Exact(const std::string& text) {
  auto block = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(block.get(), text.c_str(), text.size() + 1);
  return block;
}

TEST(ListCellTextTest, ReferencesResolveWithinTheTextsBounds) {
  const CStringW thai(u"\u0E01\u0E02");  // not in the system code page: kept in the table
  CString reference;
  ASSERT_NE(CUnicodeStringMG::GetInstance().EncodeText(thai, reference, FALSE), 0);
  ASSERT_EQ(reference.GetLength(), 20);
  const std::string marker(reference);
  CString inlineForm;
  CUnicodeStringMG::GetInstance().EncodeText(thai, inlineForm, TRUE);
  const std::string prefix = marker.substr(0, 12);
  struct Case {
    std::string text;
    CStringW expected;
  } const cases[] = {
      {"", CStringW()},
      {"Pump 1", CStringW(u"Pump 1")},
      {marker, thai},
      {marker + " on", thai + CStringW(u" on")},
      {std::string(inlineForm), thai},          // no reference: the inline form is decoded
      // A cut reference is no marker: its characters show as they are.
      {prefix, CStringW(prefix.c_str())},
      {marker.substr(0, 17), CStringW(marker.substr(0, 17).c_str())},
      {marker.substr(0, 19), CStringW(marker.substr(0, 19).c_str())},
      {prefix + "FFFFFFFF", CStringW()},        // an unknown id
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const auto text = Exact(c.text);
    EXPECT_TRUE(ConvertCellTextReferenceAware(text.get()) == c.expected);
  }
  EXPECT_TRUE(ConvertCellTextReferenceAware(nullptr).IsEmpty());
  EXPECT_TRUE(DecodeCellText(Exact(marker).get()) == thai);
  EXPECT_TRUE(DecodeCellText(Exact(std::string(inlineForm)).get()) == thai);
}

TEST(ListCellTextTest, PicturesFitTheirCellCentred) {
  struct Case {
    int width, height;
    CRect cell, expected;
  } const cases[] = {
      {8, 8, CRect(60, 0, 120, 20), CRect(80, 0, 100, 20)},     // square into wide: by height
      {40, 10, CRect(0, 0, 20, 20), CRect(0, 7, 20, 13)},       // wide into square: 5 high, (20 − 5) >> 1
      {10, 40, CRect(0, 0, 20, 20), CRect(7, 0, 13, 20)},
      {3, 3, CRect(0, 0, 10, 5), CRect(2, 0, 8, 5)},            // (10 − 5) >> 1 = 2 on each side
      {7, 2, CRect(0, 0, 10, 10), CRect(0, 4, 10, 6)},          // 10 · 2 / 7 = 2 high, (10 − 2) >> 1 = 4
      {16, 16, CRect(0, 0, 16, 16), CRect(0, 0, 16, 16)},
      {0, 5, CRect(0, 0, 10, 10), CRect()},
      {5, 0, CRect(0, 0, 10, 10), CRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(FitImageInCell(c.width, c.height, c.cell), c.expected);
  }
}

}  // namespace
