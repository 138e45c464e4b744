// The surface's own pixel members: the panel's pixel and glyph routines reached through the
// surface's DC, bitmap and font.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/LastError.h"

using namespace COM_GUI_EX;

namespace {

using Block = std::unique_ptr<BYTE[]>;

// Takes over a block the surface allocated, so that a failed assertion frees it too.
Block Owned(BYTE* data) { return Block(data); }

std::vector<BYTE> Glyphs(CGUIEXDC& surface, const char* text) {
  BYTE* data = nullptr;
  int size = 0;
  if (!surface.RenderGlyphs(text, 12, 16, &data, &size, false)) return {};
  const Block owned = Owned(data);
  return std::vector<BYTE>(owned.get(), owned.get() + size);
}

class GUIEXDCPixels : public ::testing::Test {
 protected:
  kit_test::DesktopDC reference;
  CGUIEXDC surface{reference.get(), 4, 2};
};

}  // namespace

TEST_F(GUIEXDCPixels, ExportAndCaptureReadTheSurfacesPixels) {
  surface.Clear(RGB(255, 255, 255));
  surface.GetDC()->SetPixel(0, 0, RGB(255, 0, 0));

  BYTE* data = nullptr;
  int size = 0;
  ASSERT_TRUE(surface.ExportRGB565(&data, &size, 0, 0, 2, 1, 0, 0));
  const Block exported = Owned(data);
  ASSERT_EQ(size, 4);
  EXPECT_EQ(exported[0] | (exported[1] << 8), 0xF800);  // red in the high bits
  EXPECT_EQ(exported[2] | (exported[3] << 8), 0xFFFF);

  WORD small[3] = {};
  EXPECT_FALSE(surface.CapturePixels565(small, sizeof small, 0, 0));  // nothing open
  ASSERT_TRUE(surface.BeginPixelCapture(2, 2, 0, 0));
  EXPECT_FALSE(surface.CapturePixels565(small, sizeof small, 0, 0));  // 3 values for a 2 x 2 region
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WORD region[4] = {};
  EXPECT_TRUE(surface.CapturePixels565(region, sizeof region, 0, 0));
  EXPECT_EQ(region[0], 0xF800);
  EXPECT_EQ(region[1], 0xFFFF);
  surface.EndPixelCapture();
}

// One 12 x 16 cell per character, two bytes a row: a letter leaves ink in its own cell, a
// space none, and a text's cells are those of its characters drawn alone.
TEST_F(GUIEXDCPixels, GlyphCellsHoldEachCharactersInk) {
  CGUIEXDC surface(reference.get(), 48, 32);  // room for the cells the glyphs are drawn in
  surface.SetDefaultFont();
  constexpr std::size_t kCell = 16 * 2;
  const std::vector<BYTE> a = Glyphs(surface, "a");
  const std::vector<BYTE> b = Glyphs(surface, "b");
  const std::vector<BYTE> space = Glyphs(surface, " ");
  const std::vector<BYTE> both = Glyphs(surface, "ab");
  ASSERT_EQ(a.size(), kCell);
  ASSERT_EQ(both.size(), 2 * kCell);
  auto inked = [](const std::vector<BYTE>& cell) { return std::any_of(cell.begin(), cell.end(), [](BYTE v) { return v; }); };
  EXPECT_TRUE(inked(a));
  EXPECT_TRUE(inked(b));
  EXPECT_FALSE(inked(space));
  EXPECT_NE(a, b);
  EXPECT_EQ(std::vector<BYTE>(both.begin(), both.begin() + kCell), a);
  EXPECT_EQ(std::vector<BYTE>(both.begin() + kCell, both.end()), b);
}

TEST_F(GUIEXDCPixels, BitsSavedAndRestoredBringThePixelsBack) {
  surface.Clear(RGB(255, 255, 255));
  surface.GetDC()->SetPixel(0, 0, RGB(255, 0, 0));
  BYTE* bits = nullptr;
  int size = 0;
  surface.GetBits(&bits, &size);
  const Block saved = Owned(bits);
  ASSERT_NE(saved, nullptr);
  surface.Clear(RGB(0, 0, 0));
  EXPECT_EQ(surface.SetBits(saved.get(), size), 1);
  EXPECT_EQ(surface.GetDC()->GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(surface.GetDC()->GetPixel(1, 0), RGB(255, 255, 255));
}
