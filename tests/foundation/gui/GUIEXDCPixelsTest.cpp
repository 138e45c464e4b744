// The surface's own pixel members: the panel's pixel and glyph routines reached through the
// surface's DC, bitmap and font.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/LastError.h"

using namespace COM_GUI_EX;

TEST(GUIEXDCPixels, ExportCaptureGlyphsAndBitsGoThroughTheSurface) {
  kit_test::DesktopDC reference;
  CGUIEXDC surface(reference.get(), 4, 2);
  surface.Clear(RGB(255, 255, 255));
  surface.GetDC()->SetPixel(0, 0, RGB(255, 0, 0));

  BYTE* data = nullptr;
  int size = 0;
  ASSERT_TRUE(surface.ExportRGB565(&data, &size, 0, 0, 2, 1, 0, 0));
  ASSERT_EQ(size, 4);
  EXPECT_EQ(data[0] | (data[1] << 8), 0xF800);  // red in the high bits
  EXPECT_EQ(data[2] | (data[3] << 8), 0xFFFF);
  delete[] data;

  WORD small[3] = {};
  EXPECT_FALSE(surface.CapturePixels565(small, sizeof small, 0, 0));  // nothing open
  ASSERT_TRUE(surface.BeginPixelCapture(2, 2, 0, 0));
  EXPECT_FALSE(surface.CapturePixels565(small, sizeof small, 0, 0));  // 3 values for a 2 x 2 region
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WORD region[4] = {};
  EXPECT_TRUE(surface.CapturePixels565(region, sizeof region, 0, 0));
  EXPECT_EQ(region[0], 0xF800);
  surface.EndPixelCapture();

  surface.SetDefaultFont();
  data = nullptr;
  ASSERT_TRUE(surface.RenderGlyphs("ab", 12, 16, &data, &size, false));
  EXPECT_EQ(size, 2 * 16 * 2);
  delete[] data;

  surface.GetDC()->SetPixel(0, 0, RGB(255, 0, 0));  // the glyphs leave their last cell drawn
  BYTE* bits = nullptr;
  surface.GetBits(&bits, &size);
  ASSERT_NE(bits, nullptr);
  surface.Clear(RGB(0, 0, 0));
  EXPECT_EQ(surface.SetBits(bits, size), 1);
  EXPECT_EQ(surface.GetDC()->GetPixel(0, 0), RGB(255, 0, 0));
  delete[] bits;
}
