/*
 * Checks the pixel surface beneath the GDI bitmaps: its alpha forms, its row order in memory, its
 * pixel conversions and its PNG output. Pixels are 32-bit words with alpha in the top byte, then
 * red, green and blue. Rows are addressed from the top whatever their order in memory, so code
 * that walks the raw bits has to allow for the storage direction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "TempFolder.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfacePng.h"

namespace {

using platform::AlphaForm;
using platform::CSurface;

// A file that cannot be opened gives an empty vector, which the caller's size check catches.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first byte is widened before its shift, since 24 places could reach the sign bit of an int.
// The caller makes sure that `at + 3` lies inside.
std::uint32_t BigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

TEST(GdiSurface, FormsStartAsGdiAndGdiPlusExpect) {
  auto opaque = CSurface::Create(3, 2);
  auto straight = CSurface::Create(3, 2, AlphaForm::Straight);
  ASSERT_TRUE(opaque && straight);
  EXPECT_EQ(opaque->PixelAt(2, 1), 0xFF000000u);  // black, as a new compatible bitmap
  EXPECT_EQ(straight->PixelAt(2, 1), 0u);         // transparent, as a new ARGB bitmap
  EXPECT_EQ(opaque->Stride(), 12);
  EXPECT_EQ(opaque->PixelAt(3, 0), 0u);  // outside
  EXPECT_FALSE(CSurface::Create(0, 5));
  EXPECT_FALSE(CSurface::Create(40000, 1));
}

TEST(GdiSurface, BottomUpStorageKeepsRowsAddressedFromTheTop) {
  auto surface = CSurface::Create(2, 3, AlphaForm::Opaque, true);
  ASSERT_TRUE(surface);
  surface->Row(0)[1] = 0xFF112233u;
  // Memory holds the bottom row first, as a bottom-up DIB does.
  auto* words = reinterpret_cast<std::uint32_t*>(surface->Bits());
  // The top row is the last of three in memory, so its second pixel is word 2 × 2 + 1 = 5.
  EXPECT_EQ(words[2 * 2 + 1], 0xFF112233u);
  // One row down the picture is 2 × 4 bytes back in memory.
  EXPECT_EQ(surface->Pitch(), -8);
}

TEST(GdiSurface, PremultipliedScopeRestoresUntouchedStraightPixelsExactly) {
  auto surface = CSurface::Create(2, 1, AlphaForm::Straight);
  ASSERT_TRUE(surface);
  // Its blue of 1 at alpha 0x80 would premultiply to about a half, which no whole number holds.
  surface->Row(0)[0] = 0x80FF7F01u;  // a straight pixel premultiplying cannot keep
  surface->Row(0)[1] = 0x40102030u;
  {
    // The end of this block turns the surface back to straight form, so the checks must come after
    // it.
    platform::CPremultipliedScope scope(*surface);
    EXPECT_EQ(surface->Form(), AlphaForm::Premultiplied);
    surface->Row(0)[1] = 0xFF00FF00u;  // what drawing would write
  }
  EXPECT_EQ(surface->Form(), AlphaForm::Straight);
  EXPECT_EQ(surface->PixelAt(0, 0), 0x80FF7F01u);
  EXPECT_EQ(surface->PixelAt(1, 0), 0xFF00FF00u);
}

TEST(GdiSurface, PixelConversions) {
  // A COLORREF has red in its lowest byte, a pixel has blue there, so the conversion swaps the
  // two.
  EXPECT_EQ(platform::PixelFromColor(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(platform::ColorFromPixel(0xFF123456u), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(platform::PremultiplyPixel(0x80FF0000u), 0x80800000u);
  EXPECT_EQ(platform::UnpremultiplyPixel(0x80800000u), 0x80FF0000u);
  // At alpha 0 the colour is lost.
  EXPECT_EQ(platform::PremultiplyPixel(0x00FFFFFFu), 0u);
}

TEST(GdiSurface, WritesPngOfItsSizeAndKind) {
  test::TempFolder folder;
  auto opaque = CSurface::Create(5, 3);
  auto straight = CSurface::Create(4, 7, AlphaForm::Straight, true);
  ASSERT_TRUE(opaque && straight);
  struct Case {
    const CSurface& surface;
    const char* name;
    unsigned char colourType;  // 2 RGB, 6 RGBA
  } cases[] = {{*opaque, "/opaque.png", 2}, {*straight, "/straight.png", 6}};
  for (const Case& c : cases) {
    std::string path = folder.Path() + c.name;
    ASSERT_TRUE(platform::WriteSurfacePng(c.surface, path)) << c.name;
    std::vector<unsigned char> bytes = ReadFile(path);
    // The PNG signature and header chunk take 33 bytes; the offsets read below, 16, 20 and 25, lie
    // within them.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_EQ(BigEndian32(bytes, 16), static_cast<std::uint32_t>(c.surface.Width()));
    EXPECT_EQ(BigEndian32(bytes, 20), static_cast<std::uint32_t>(c.surface.Height()));
    EXPECT_EQ(bytes[25], c.colourType);
  }
  // The folder is not there, and the writer reports that by returning false.
  EXPECT_FALSE(platform::WriteSurfacePng(*opaque, folder.Path() + "/missing/folder.png"));
}

}  // namespace
