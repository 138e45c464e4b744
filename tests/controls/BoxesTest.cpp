// QR code generator, table and message box: the sample code and its modules, the grid of
// whole rows, rescaling to another panel, and the message box's sample and its placement.
#include <gtest/gtest.h>

#include <string>

#include "ControlsTestSupport.h"
#include "controls/ControlMessageBox.h"
#include "controls/ControlQRCodeGenerate.h"
#include "controls/ControlTable.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GlobalSplitImageMG.h"

using namespace controls_test;

namespace {

class BoxesTest : public ControlsTest {};

using basic_colours::kWhite;
constexpr COLORREF kGrey = RGB(176, 176, 176);


}  // namespace

TEST_F(BoxesTest, SampleTextRepeatsToItsClampedLength) {
  const struct {
    int length;
    std::string text;
  } cases[] = {
      {0, "sample-q"},
      {30, "sample-qrcode-string-sample-qr"},
      {8, "sample-q"},
  };
  for (const auto& c : cases) {
    CString text;
    CControlQRCodeGenerate::GetSampleText(c.length, text);
    EXPECT_EQ(std::string(text.GetString()), c.text) << c.length;
  }
  CString longest;
  CControlQRCodeGenerate::GetSampleText(1000, longest);
  EXPECT_EQ(longest.GetLength(), 512);
  EXPECT_EQ(std::string(longest.GetString()).substr(504), "sample-q");  // 512 = 24 × 21 + 8
}

// A code's first module is always dark (its finder pattern): where it lands shows the
// placement and the module size.
TEST_F(BoxesTest, GeneratorCentresItsModulesOrStartsAtTheCorner) {
  const struct {
    int dotSize;
    int side;
    int origin;  // offset of the code in the control
    int module;
  } cases[] = {{3, 300, 50, 8}, {3, 20, 0, 8}, {0, 300, 125, 2}};  // 20 characters: 25 modules
  for (const auto& c : cases) {
    auto qr = Make<CControlQRCodeGenerate>(0, 0, c.side, c.side);
    SetNamed(*qr, "Display Dot Size", c.dotSize);
    EXPECT_EQ(qr->GetModuleSize(), c.module);
    qr->SetForeColor(RGB(0, 0, 0));
    CProbeSurface surface(320, 320);
    qr->DrawDesign(surface.get(), 5, 5);
    const int first = 5 + c.origin;
    EXPECT_EQ(surface.At(first, first), RGB(0, 0, 0)) << c.side;
    EXPECT_EQ(surface.At(first + c.module - 1, first + c.module - 1), RGB(0, 0, 0)) << c.side;
    if (c.origin > 0) {
      EXPECT_EQ(surface.At(first - 1, first - 1), kWhite) << c.side;
    }
  }
}

// Rows of 35 in a table 100 high: the fill and the vertical lines end at the third row line.
TEST_F(BoxesTest, TableDrawsWholeRowsOnly) {
  const struct {
    int colWidth;
    bool middleLine;
  } cases[] = {{100, true}, {0, false}};
  for (const auto& c : cases) {
    auto table = Make<CControlTable>(0, 0, 150, 100);
    SetNamed(*table, "Col Width", c.colWidth);
    table->SetLineColor(RGB(255, 0, 0));
    table->SetBackColor(RGB(0, 255, 0));
    CProbeSurface surface(200, 140);
    table->DrawDesign(surface.get(), 10, 10);
    for (int y : {0, 35, 70}) EXPECT_EQ(surface.At(10 + 50, 10 + y), RGB(255, 0, 0)) << y;
    EXPECT_EQ(surface.At(10 + 50, 10 + 20), RGB(204, 204, 204));  // the head row
    EXPECT_EQ(surface.At(10 + 50, 10 + 50), RGB(0, 255, 0));
    EXPECT_EQ(surface.At(10 + 50, 10 + 80), kWhite);
    EXPECT_EQ(surface.At(10, 10 + 50), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(10 + 149, 10 + 50), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(10 + 149, 10 + 85), kWhite);
    EXPECT_EQ(surface.At(10 + 100, 10 + 50) == RGB(255, 0, 0), c.middleLine) << c.colWidth;
  }
}

TEST_F(BoxesTest, TableRescalesToTheOtherPanel) {
  auto table = Make<CControlTable>(100, 48, 200, 100);
  table->Rescale(2020, 2030);  // 800 x 480 to 1024 x 600
  EXPECT_EQ(table->GetRowHeight(), 44);
  EXPECT_EQ(table->GetColWidth(), 128);
  EXPECT_EQ(table->GetX(), 128);
  EXPECT_EQ(table->GetY(), 60);
  EXPECT_EQ(table->GetWidth(), 256);
  EXPECT_EQ(table->GetHeight(), 125);
  table->Rescale(2020, 2020);
  EXPECT_EQ(table->GetRowHeight(), 44);
}

TEST_F(BoxesTest, MessageBoxIsPlacedByWhatItsTextsMeasure) {
  RECT out{};
  EXPECT_EQ(CGlobalSplitImageMG::PlaceMessageBox(480, 272, nullptr, nullptr, &out), 36);
  EXPECT_EQ(out.left, 96);
  EXPECT_EQ(out.top, 56);
  EXPECT_EQ(out.right - out.left, 288);
  EXPECT_EQ(out.bottom - out.top, 160);
  const SIZE title{300, 30};
  EXPECT_EQ(CGlobalSplitImageMG::PlaceMessageBox(480, 272, &title, nullptr, &out), 42);
  EXPECT_EQ(out.right - out.left, 360);
  EXPECT_EQ(out.bottom - out.top, 166);
  const SIZE huge{2000, 2000};
  CGlobalSplitImageMG::PlaceMessageBox(480, 272, nullptr, &huge, &out);
  EXPECT_EQ(out.right - out.left, 360);  // three quarters of the screen at most
  EXPECT_EQ(out.bottom - out.top, 204);
  EXPECT_EQ(CGlobalSplitImageMG::GetInstance()->MeasureMessageBox(nullptr, 0, 0, "", nullptr, &out), 36);
  EXPECT_EQ(out.left, 96);
}

TEST_F(BoxesTest, MessageBoxButtonsStandFromTheRight) {
  const int w = 288, h = 160;
  const struct {
    bool first, second;
    int firstRight, secondRight;
  } cases[] = {{true, true, w - 8, w - 92}, {false, true, 0, w - 8}, {true, false, w - 8, 0}};
  for (const auto& c : cases) {
    CProbeSurface surface(300, 200);
    CGlobalSplitImageMG::GetInstance()->DrawMessageBox(surface.get(), w, h, RGB(255, 0, 255), 0, 3, 0, "T", "I", 0,
                                                       c.second, "", c.first, "");
    for (int right : {c.firstRight, c.secondRight}) {
      if (!right) continue;
      EXPECT_EQ(surface.At(right - 80, h - 20), kGrey) << right;
      EXPECT_EQ(surface.At(right - 1, h - 20), kGrey) << right;
    }
    EXPECT_EQ(surface.At(w - 92 - 40, h - 32) == kGrey, c.first && c.second);
    EXPECT_EQ(surface.At(0, 0), RGB(255, 0, 255));  // a rounded corner shows the background
  }
}

// A text longer than the box holds is cut at the body's edges: the title bar with its close
// box and the button bar are drawn as with a short text.
TEST_F(BoxesTest, MessageBoxTextStaysInItsBody) {
  const int w = 288, h = 160;
  std::string longText;
  for (int word = 0; longText.size() < 500; ++word) longText += "Text" + std::to_string(word) + " ";
  CProbeSurface shortBox(300, 200), longBox(300, 200);
  const std::pair<CProbeSurface*, const char*> drawings[] = {{&shortBox, "I"}, {&longBox, longText.c_str()}};
  for (const auto& [surface, text] : drawings)
    CGlobalSplitImageMG::GetInstance()->DrawMessageBox(surface->get(), w, h, RGB(255, 0, 255), 0, 3, 0, "Title", text, 0,
                                                       false, "", true, "OK");
  EXPECT_GT(longBox.InkIn(RECT{74, 40, w - 12, h - 40}), shortBox.InkIn(RECT{74, 40, w - 12, h - 40}));
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool body = x >= 74 && x < w - 12 && y >= 36 && y < h - 36;
      if (!body && shortBox.At(x, y) != longBox.At(x, y)) ++differing;
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(BoxesTest, MessageBoxSampleKeepsItsTitleHeightAndHidesInTheSimulation) {
  auto box = Make<CControlMessageBox>(10, 10, 60, 60);
  // Made on the page: its sample is placed on the page's 800 x 480 screen.
  EXPECT_EQ(box->GetTitleHeight(), 0);
  EXPECT_EQ(box->GetItemCount(), 0);
  EXPECT_EQ(box->HasOverlay(), 0);
  RECT out{1, 2, 3, 4};
  box->LayoutOverlay(out, 0);
  EXPECT_EQ(out.left, 1);  // no sample asked for: nothing placed
  box->LayoutOverlay(out, 1);
  EXPECT_EQ(box->GetTitleHeight(), 36);
  EXPECT_EQ(out.left, 256);
  EXPECT_EQ(out.top, 160);
  SetNamed(*box, "Show sample msg box", 1);
  EXPECT_EQ(box->HasOverlay(), 1);

  CProbeSurface drawn, hidden;
  box->DrawDesign(drawn.get(), 0, 0);
  EXPECT_GT(drawn.InkIn(RECT{0, 0, 60, 60}), 100);  // the warning icon
  CLive<CControlMessageBox> live(Page(), 1);
  Place(live, 10, 10, 60, 60);
  SetNamed(live, "Show sample msg box", 1);
  EXPECT_EQ(live.HasOverlay(), 0);
  live.DrawDesign(hidden.get(), 0, 0);
  EXPECT_EQ(hidden.InkIn(RECT{0, 0, 60, 60}), 0);
}
