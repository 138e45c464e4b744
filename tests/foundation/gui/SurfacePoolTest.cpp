// Kept surfaces: a restarted surface draws exactly what a new one draws, whatever the drawing
// before it left behind; a copy holds its source's pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/SurfacePool.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"

using namespace COM_GUI_EX;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 24;

// What a control's drawing does with the DC's and the surface's defaults: GDI shapes and text
// in the selected pen, brush, font and modes, and kit text in the default font and brush.
void DrawWithDefaults(CGUIEXDC& surface) {
  CDC* dc = surface.GetDC();
  dc->Rectangle(2, 2, 20, 14);
  dc->Ellipse(18, 4, 36, 20);
  dc->TextOut(3, 12, "Ab", 2);
  const RECT text{0, 0, kWidth, kHeight};
  surface.DrawText("Tv", &text, GUIEX_ALIGN_RIGHT | GUIEX_ALIGN_BOTTOM, true);
}

// Leaves every piece of state a drawing may change changed.
void MessUp(CGUIEXDC& surface, CPen& pen, CBrush& brush) {
  CDC* dc = surface.GetDC();
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 255, 0));
  dc->SetBkColor(RGB(9, 9, 9));
  dc->SetROP2(R2_XORPEN);
  dc->SetViewportOrg(5, 3);
  dc->SaveDC();  // a state saved and never restored
  surface.SetBrushColor(RGB(255, 0, 255));
  surface.SetFont("Sans", 20);
  surface.SetGrayMode(true);
  surface.SetColorKey(true, RGB(255, 255, 255));
  surface.FillRect(0, 0, kWidth, kHeight, RGB(1, 2, 3));
}

class SurfacePool : public ::testing::Test {
 protected:
  kit_test::DesktopDC m_reference;
  CPen m_pen{PS_DASH, 1, RGB(200, 0, 0)};
  CBrush m_brush{RGB(0, 0, 200)};
  CSurfacePool m_pool;
};

}  // namespace

TEST_F(SurfacePool, ARestartedSurfaceStartsBlackAndDrawsAsANewOne) {
  CGUIEXDC fresh(m_reference.get(), kWidth, kHeight);
  DrawWithDefaults(fresh);

  std::unique_ptr<CGUIEXDC> used = m_pool.Take(m_reference.get(), kWidth, kHeight);
  ASSERT_NE(used, nullptr);
  MessUp(*used, m_pen, m_brush);
  CGUIEXDC* kept = used.get();
  m_pool.Give(std::move(used));
  ASSERT_EQ(m_pool.GetCount(), 1u);

  std::unique_ptr<CGUIEXDC> again = m_pool.Take(m_reference.get(), kWidth, kHeight);
  ASSERT_EQ(again.get(), kept);  // the kept one, not a new one
  EXPECT_EQ(m_pool.GetCount(), 0u);
  EXPECT_EQ(kit_test::SurfacePixels(*again), std::vector<COLORREF>(kWidth * kHeight, RGB(0, 0, 0)));
  DrawWithDefaults(*again);
  EXPECT_EQ(kit_test::SurfacePixels(*again), kit_test::SurfacePixels(fresh));
}

TEST_F(SurfacePool, OnlyASurfaceOfTheSameSizeAndDepthIsReused) {
  std::unique_ptr<CGUIEXDC> colour = m_pool.Take(m_reference.get(), kWidth, kHeight);
  CGUIEXDC* kept = colour.get();
  m_pool.Give(std::move(colour));
  struct {
    CDC* reference;
    int width, height;
  } const others[] = {{m_reference.get(), kWidth + 1, kHeight}, {m_reference.get(), kWidth, kHeight - 1},
                      {nullptr, kWidth, kHeight}};  // a memory DC made from nothing is monochrome
  for (const auto& other : others) {
    std::unique_ptr<CGUIEXDC> taken = m_pool.Take(other.reference, other.width, other.height);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken.get(), kept);
    EXPECT_EQ(taken->GetBitsPerPixel(), other.reference ? 32 : 1);
  }
  EXPECT_EQ(m_pool.GetCount(), 1u);
}

TEST_F(SurfacePool, ASurfaceWhoseFirstStateWasRestoredAwayIsNotReused) {
  std::unique_ptr<CGUIEXDC> used = m_pool.Take(m_reference.get(), kWidth, kHeight);
  used->GetDC()->RestoreDC(1);
  CGUIEXDC* dropped = used.get();
  EXPECT_FALSE(used->Restart());
  m_pool.Give(std::move(used));
  std::unique_ptr<CGUIEXDC> taken = m_pool.Take(m_reference.get(), kWidth, kHeight);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken.get(), dropped);
  EXPECT_TRUE(taken->Restart());
}

TEST_F(SurfacePool, KeepsAtMostItsCountAndBytes) {
  for (std::size_t i = 0; i < CSurfacePool::kMostSurfaces + 5; ++i)
    m_pool.Give(std::make_unique<CGUIEXDC>(m_reference.get(), 2, 2));
  EXPECT_EQ(m_pool.GetCount(), CSurfacePool::kMostSurfaces);
  m_pool.Clear();
  // 1024 × 1024 × 4 bytes each: the pool holds what its bytes allow.
  const std::size_t fits = CSurfacePool::kMostBytes / (1024u * 1024 * 4);
  for (std::size_t i = 0; i < fits + 2; ++i) m_pool.Give(std::make_unique<CGUIEXDC>(m_reference.get(), 1024, 1024));
  EXPECT_EQ(m_pool.GetCount(), fits);
}

TEST_F(SurfacePool, ACopyHoldsTheSourcesPixelsAndAnUnpaintedSurfaceItsSize) {
  CGUIEXDC source(m_reference.get(), kWidth, kHeight);
  source.Clear(RGB(255, 255, 255));
  DrawWithDefaults(source);
  CGUIEXDC copy(m_reference.get(), source);
  EXPECT_EQ(copy.GetSize(), source.GetSize());
  EXPECT_EQ(kit_test::SurfacePixels(copy), kit_test::SurfacePixels(source));

  CGUIEXDC unpainted(m_reference.get(), kWidth, kHeight, CGUIEXDC::Start::kUnpainted);
  ASSERT_NE(unpainted.GetDC(), nullptr);
  EXPECT_EQ(unpainted.GetSize(), CSize(kWidth, kHeight));
  EXPECT_EQ(unpainted.GetBitsPerPixel(), 32);
  unpainted.Clear(RGB(7, 8, 9));
  EXPECT_EQ(kit_test::SurfacePixels(unpainted), std::vector<COLORREF>(kWidth * kHeight, RGB(7, 8, 9)));
}
