// The memo of drawings: the same key over the same pixels takes the pixels the first drawing
// left, without drawing; any other key, pixels or size draws; off, it always draws. Equal
// descriptions share a number, made once a subject until the subjects are forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/DrawingMemo.h"
#include "foundation/gui/GUIEXDC.h"

using namespace COM_GUI_EX;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 24;
constexpr COLORREF kBackground = RGB(30, 60, 90);

// Anti-aliased shapes and text: pixels that blend with what lies beneath.
void DrawShapes(CGUIEXDC& surface) {
  surface.DrawShadowRoundRect(2, 2, kWidth - 5, kHeight - 5, RGB(200, 0, 0), RGB(0, 200, 0), 80, 3);
  const RECT text{0, 0, kWidth, kHeight};
  surface.DrawText("Ab", &text, 0, true);
}

std::vector<BYTE> Key(BYTE value) { return {value, 1, 2, 3}; }

class DrawingMemo : public ::testing::Test {
 protected:
  void SetUp() override { m_memo.Start(); }

  // A new surface of the size with the background, drawn through the memo.
  std::vector<COLORREF> DrawThrough(const std::vector<BYTE>& key, int width = kWidth, COLORREF corner = kBackground) {
    CGUIEXDC surface(m_reference.get(), width, kHeight);
    surface.FillRect(0, 0, width, kHeight, kBackground);
    surface.FillRect(0, 0, 1, 1, corner);
    m_memo.Draw(surface, key, [&] {
      ++m_drawn;
      DrawShapes(surface);
    });
    return kit_test::SurfacePixels(surface);
  }

  kit_test::DesktopDC m_reference;
  CDrawingMemo m_memo;
  int m_drawn = 0;
};

}  // namespace

TEST_F(DrawingMemo, TheSameKeyOverTheSamePixelsIsRecalledWithTheDrawnPixels) {
  const std::vector<COLORREF> first = DrawThrough(Key(1));
  ASSERT_EQ(m_drawn, 1);
  EXPECT_EQ(DrawThrough(Key(1)), first);
  EXPECT_EQ(m_drawn, 1);
  EXPECT_EQ(m_memo.GetRecalled(), 1u);

  CGUIEXDC plain(m_reference.get(), kWidth, kHeight);
  plain.FillRect(0, 0, kWidth, kHeight, kBackground);
  DrawShapes(plain);
  EXPECT_EQ(first, kit_test::SurfacePixels(plain));
}

TEST_F(DrawingMemo, AnotherKeySizeOrPixelBeneathDraws) {
  DrawThrough(Key(1));
  DrawThrough(Key(2));
  EXPECT_EQ(m_drawn, 2);
  DrawThrough(Key(1), kWidth + 1);
  EXPECT_EQ(m_drawn, 3);
  const std::vector<COLORREF> cornered = DrawThrough(Key(1), kWidth, RGB(255, 255, 255));
  EXPECT_EQ(m_drawn, 4);
  EXPECT_EQ(cornered[0], RGB(255, 255, 255));
  EXPECT_EQ(m_memo.GetRecalled(), 0u);
}

TEST_F(DrawingMemo, OffOrStoppedItAlwaysDraws) {
  DrawThrough(Key(1));
  m_memo.Stop();
  EXPECT_FALSE(m_memo.IsOn());
  DrawThrough(Key(1));
  DrawThrough(Key(1));
  EXPECT_EQ(m_drawn, 3);
  m_memo.Start();
  DrawThrough(Key(1));  // the drawings before the stop are forgotten
  EXPECT_EQ(m_drawn, 4);
  DrawThrough(Key(1));
  EXPECT_EQ(m_drawn, 4);
}

TEST_F(DrawingMemo, EqualDescriptionsShareANumberMadeOnceASubject) {
  int described = 0;
  auto describing = [&described](std::vector<BYTE> bytes) {
    return [&described, bytes](std::vector<BYTE>& out) {
      ++described;
      out.insert(out.end(), bytes.begin(), bytes.end());
      return true;
    };
  };
  const int first = 0, second = 0, third = 0;
  const std::uint32_t a = m_memo.DescriptionOf(&first, describing({1, 2}));
  const std::uint32_t b = m_memo.DescriptionOf(&second, describing({1, 2}));
  const std::uint32_t c = m_memo.DescriptionOf(&third, describing({1, 3}));
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(m_memo.DescriptionOf(&first, describing({9})), a);
  EXPECT_EQ(described, 3);
  m_memo.ForgetSubjects();
  EXPECT_EQ(m_memo.DescriptionOf(&first, describing({1, 3})), c);
  EXPECT_EQ(described, 4);

  const int refusing = 0;
  EXPECT_EQ(m_memo.DescriptionOf(&refusing, [](std::vector<BYTE>&) { return false; }), 0u);
  m_memo.Stop();
  EXPECT_EQ(m_memo.DescriptionOf(&second, describing({1, 2})), 0u);
}
