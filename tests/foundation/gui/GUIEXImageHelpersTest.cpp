/*
 * Checks the free functions that convert pictures between bitmaps, PNG bytes, memory streams, DIBs
 * and files. Most tests build a small picture or byte block, run one helper and decode the result
 * again to compare pixels, so they depend on encoder and decoder together. Buffers handed out
 * through a pointer belong to the caller and are released with delete[]. The conversions to PNG
 * return the byte count, or 0 on failure, while the pointer form of EncodeImage returns 0 on
 * success and an error code otherwise.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "KitImageSupport.h"
#include "platform/win/LastError.h"
#include "platform/win/Stream.h"

using namespace COM_GUI_EX;
using namespace kit_test;
using namespace Gdiplus;

namespace {

// Decodes PNG bytes handed out by the helpers and frees them.
std::unique_ptr<Bitmap> DecodeAndFree(BYTE* bytes, int size) {
  Bitmap* bitmap = nullptr;
  EXPECT_TRUE(LoadBitmapFromMemory(bytes, size, &bitmap));
  // The bytes go before any pixel is read, so the loaded bitmap must not depend on the caller's
  // buffer.
  delete[] bytes;
  return std::unique_ptr<Bitmap>(bitmap);
}

// The value reads as 0xAARRGGBB, so 0x80FF0000 is half-transparent red.
ARGB PixelOf(Bitmap& bitmap, int x, int y) {
  Color colour;
  bitmap.GetPixel(x, y, &colour);
  return colour.GetValue();
}

std::string WriteTempFile(const char* name, const std::vector<BYTE>& bytes) {
  std::string path = std::string(::testing::TempDir()) + name;
  // Binary mode keeps Windows from turning a 0x0A byte in the picture into two bytes.
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

}  // namespace

TEST(GUIEXImageHelpers, DepthAndPixelFormat) {
  // The two directions do not mirror each other: the 16-bit formats all report 16, but 16 maps
  // back to RGB565 alone. 48-bit pictures count as 32, and depths without a format of their own,
  // such as 15 or 0, become ARGB.
  const struct {
    PixelFormat format;
    int bits;
  } formats[] = {{PixelFormat16bppRGB555, 16}, {PixelFormat16bppRGB565, 16}, {PixelFormat16bppARGB1555, 16},
                 {PixelFormat16bppGrayScale, 16}, {PixelFormat24bppRGB, 24}, {PixelFormat1bppIndexed, 1},
                 {PixelFormat4bppIndexed, 4}, {PixelFormat8bppIndexed, 8}, {PixelFormat48bppRGB, 32},
                 {PixelFormat32bppPARGB, 32}};
  for (const auto& f : formats) EXPECT_EQ(BitsFromPixelFormat(f.format), f.bits) << f.format;
  const struct {
    int bits;
    PixelFormat format;
  } depths[] = {{1, PixelFormat1bppIndexed}, {4, PixelFormat4bppIndexed}, {8, PixelFormat8bppIndexed},
                {16, PixelFormat16bppRGB565}, {24, PixelFormat24bppRGB}, {32, PixelFormat32bppARGB},
                {15, PixelFormat32bppARGB}, {0, PixelFormat32bppARGB}};
  for (const auto& d : depths) EXPECT_EQ(PixelFormatFromBits(d.bits), d.format) << d.bits;
}

TEST(GUIEXImageHelpers, LimitImageSizeFitsThePanelScreen) {
  const SIZE panel{480, 272};
  const SIZE large{1024, 768};
  // Without a screen the limit is 800 x 480, and the tighter side sets the scale: 1600x600 is
  // halved for its width, 1000x1000 becomes 480x480 for its height. A smaller screen lowers the
  // limit, while the 1024x768 one does not raise it above 800. With halve, 1000x500 on the panel
  // goes to 240x120 instead of 480x240, but a picture that already fits is left alone.
  const struct {
    int w, h;
    const SIZE* screen;
    bool halve;
    int ew, eh;
    bool changed;
  } cases[] = {
      {1600, 600, nullptr, false, 800, 300, true},
      {1000, 1000, nullptr, false, 480, 480, true},
      {640, 480, nullptr, false, 640, 480, false},
      {1000, 500, &panel, true, 240, 120, true},
      {1000, 500, &panel, false, 480, 240, true},
      {1000, 500, &large, false, 800, 400, true},
      {200, 100, &panel, true, 200, 100, false},
  };
  for (const auto& c : cases) {
    int w = c.w, h = c.h;
    EXPECT_EQ(LimitImageSize(&w, &h, c.halve, c.screen), c.changed) << c.w << "x" << c.h;
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST(GUIEXImageHelpers, EncoderFoundByExactMimeType) {
  CLSID clsid{};
  EXPECT_TRUE(GetEncoderClsid(u"image/jpeg", &clsid));
  EXPECT_EQ(std::memcmp(&clsid, &EncoderClsidJPEG, sizeof(CLSID)), 0);
  EXPECT_TRUE(GetEncoderClsid(u"image/png", &clsid));
  EXPECT_EQ(std::memcmp(&clsid, &EncoderClsidPNG, sizeof(CLSID)), 0);
  // The comparison is case-sensitive, so callers must pass the type in lower case.
  EXPECT_FALSE(GetEncoderClsid(u"image/JPEG", &clsid));
  EXPECT_FALSE(GetEncoderClsid(u"image/tga", &clsid));
}

TEST(GUIEXImageHelpers, EncodedImageDecodesToItsPixelsAndFailuresHandOutNothing) {
  auto picture = Picture(3, 2, {0xFF102030, 0x80FFFFFF, 0xFF00FF00});
  BYTE* bytes = nullptr;
  int size = 0;
  ASSERT_EQ(EncodeImage(picture.get(), u"image/png", nullptr, &bytes, &size), 0u);
  auto decoded = DecodeAndFree(bytes, size);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelOf(*decoded, 0, 0), 0xFF102030u);
  EXPECT_EQ(PixelOf(*decoded, 1, 0), 0x80FFFFFFu);
  EXPECT_EQ(PixelOf(*decoded, 2, 1), 0xFF00FF00u);
  EXPECT_EQ(EncodeImage(picture.get(), u"image/png").size(), static_cast<size_t>(size));

  bytes = reinterpret_cast<BYTE*>(&size);  // whatever the caller had is not kept
  // The old pointer leads to a local variable, so the failure path must overwrite it and never
  // free it.
  EXPECT_EQ(EncodeImage(picture.get(), u"image/tga", nullptr, &bytes, &size), ERROR_GEN_FAILURE);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(EncodeImage(nullptr, u"image/png", nullptr, &bytes, &size), ERROR_GEN_FAILURE);
  EXPECT_TRUE(EncodeImage(picture.get(), u"image/tga").empty());
}

TEST(GUIEXImageHelpers, MemoryStreamsCopyInAndOut) {
  const BYTE bytes[] = {1, 2, 3, 4, 5};
  IStream* stream = CreateStreamFromMemory(bytes, 5);
  ASSERT_NE(stream, nullptr);
  BYTE* out = nullptr;
  int size = 0;
  // The stream is copied into a separate buffer, so the two are released separately, each in its
  // own way.
  CopyStreamToBuffer(stream, &out, &size);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::memcmp(out, bytes, 5), 0);
  delete[] out;
  ReleaseMemoryStream(stream);

  IStream* growing = CreateMemoryStream(0);
  ULONG written = 0;
  growing->Write(bytes, 3, &written);
  // Writing leaves the stream position at the end, yet the copy must still cover all 3 bytes from
  // the start.
  CopyStreamToBuffer(growing, &out, &size);
  EXPECT_EQ(size, 3);
  delete[] out;
  ReleaseMemoryStream(growing);
}

TEST(GUIEXImageHelpers, GreyCopyOfKnownColours) {
  auto source = Picture(4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  // The grey bitmap is a new object that the caller owns. Halves round up, so 76.5 becomes 77,
  // which is 0x4D.
  std::unique_ptr<Bitmap> grey(MakeGrayBitmap(source.get()));
  // 0.3 R + 0.59 G + 0.11 B in every channel.
  EXPECT_EQ(PixelOf(*grey, 0, 0), 0xFF4D4D4Du);  // 76.5
  EXPECT_EQ(PixelOf(*grey, 1, 0), 0xFF969696u);  // 150.45
  EXPECT_EQ(PixelOf(*grey, 2, 0), 0xFF1C1C1Cu);  // 28.05
  EXPECT_EQ(PixelOf(*grey, 3, 0), 0xFFFFFFFFu);
  // The source must stay red, because the conversion works on a copy.
  EXPECT_EQ(PixelOf(*source, 0, 0), 0xFFFF0000u);
}

// A 32-bit DIB with the usual masks keeps its fourth byte as alpha; its rows run from the
// bottom.
TEST(GUIEXImageHelpers, ArgbDibBecomesPngWithAlphaTheRightWayUp) {
  std::vector<BYTE> dib;
  PutU32(dib, 40);
  PutU32(dib, 2);
  PutU32(dib, 2);
  PutU16(dib, 1);
  PutU16(dib, 32);
  PutU32(dib, BI_BITFIELDS);
  PutU32(dib, 16);
  // The four header fields left at zero complete the 40 bytes.
  for (int i = 0; i < 4; ++i) PutU32(dib, 0);
  // With BI_BITFIELDS and a 40-byte header, the red, green and blue masks stand between header and
  // pixels, so the pixels start at 40 + 12 = 52. No mask names the alpha byte.
  PutU32(dib, 0x00FF0000);
  PutU32(dib, 0x0000FF00);
  PutU32(dib, 0x000000FF);
  PutU32(dib, 0x80FF0000);  // bottom row
  PutU32(dib, 0xFF00FF00);
  PutU32(dib, 0xFF0000FF);  // top row
  PutU32(dib, 0x40FFFFFF);
  BYTE* png = nullptr;
  int size = 0;
  int result = ConvertDibToPng(reinterpret_cast<const BITMAPINFO*>(dib.data()), static_cast<int>(dib.size()), &png, &size);
  ASSERT_GT(result, 0);
  EXPECT_EQ(result, size);
  auto bitmap = DecodeAndFree(png, size);
  // The row stored last is the top of the picture, so its first pixel must come out at (0, 0).
  EXPECT_EQ(PixelOf(*bitmap, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(PixelOf(*bitmap, 1, 0), 0x40FFFFFFu);
  EXPECT_EQ(PixelOf(*bitmap, 0, 1), 0x80FF0000u);
}

TEST(GUIEXImageHelpers, RgbDibBecomesPngAndShortDibsAreRefused) {
  std::vector<BYTE> dib;
  PutU32(dib, 40);
  PutU32(dib, 1);
  PutU32(dib, 2);
  PutU16(dib, 1);
  PutU16(dib, 24);
  PutU32(dib, BI_RGB);
  // The first of these zeros is the image size, which may be 0 for BI_RGB; the converter has to
  // work it out from width, height and depth.
  for (int i = 0; i < 5; ++i) PutU32(dib, 0);
  // One 24-bit pixel takes 3 bytes and each row is padded to 4, so two rows make 8 bytes and the
  // whole DIB 48.
  dib.insert(dib.end(), {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00});  // red, then green, padded
  BYTE* png = nullptr;
  int size = 0;
  ASSERT_GT(ConvertDibToPng(reinterpret_cast<const BITMAPINFO*>(dib.data()), static_cast<int>(dib.size()), &png, &size), 0);
  auto bitmap = DecodeAndFree(png, size);
  EXPECT_EQ(PixelOf(*bitmap, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelOf(*bitmap, 0, 1), 0xFFFF0000u);
  // The cuts leave 47 bytes (one padding byte short), the header without pixels, and a part of the
  // header. The pointer still holds the freed address at first, so the null check shows that
  // failure resets it.
  for (size_t cut : {dib.size() - 1, size_t{40}, size_t{12}}) {
    EXPECT_EQ(ConvertDibToPng(reinterpret_cast<const BITMAPINFO*>(dib.data()), static_cast<int>(cut), &png, &size), 0);
    EXPECT_EQ(png, nullptr);
  }
}

TEST(GUIEXImageHelpers, ImageFilesBecomePngLimitedOnlyWhenTrueColour) {
  auto photo = Picture(1000, 500, {0xFF336699});
  std::string photoPath = WriteTempFile("kit-photo.png", COM_GUI_EX::EncodeImage(photo.get(), u"image/png"));
  std::string gifPath = WriteTempFile("kit-indexed.gif", Gif(1000, 600, {{1, 0}}));
  const SIZE panel{480, 272};
  // Zero width and height ask for the automatic limit, which turns 1000x500 into 800x400. A given
  // size is used as it is, even when 10x20 changes the proportions. The indexed GIF keeps 1000x600
  // although that is beyond 800x480.
  const struct {
    const std::string* path;
    bool halve;
    int w, h;
    const SIZE* screen;
    int ew, eh;
  } cases[] = {
      {&photoPath, false, 0, 0, nullptr, 800, 400},
      {&photoPath, true, 0, 0, &panel, 240, 120},
      {&photoPath, false, 10, 20, nullptr, 10, 20},
      {&gifPath, false, 0, 0, nullptr, 1000, 600},
  };
  for (const auto& c : cases) {
    BYTE* png = nullptr;
    int size = 0;
    ASSERT_GT(ConvertImageToPng(c.path->c_str(), &png, &size, c.halve, c.w, c.h, c.screen), 0);
    auto bitmap = DecodeAndFree(png, size);
    EXPECT_EQ(static_cast<int>(bitmap->GetWidth()), c.ew) << *c.path;
    EXPECT_EQ(static_cast<int>(bitmap->GetHeight()), c.eh) << *c.path;
    // Setting the alpha bits on the decoded pixel limits the comparison to colour. Point (5, 5)
    // lies inside even the 10x20 result.
    EXPECT_EQ(PixelOf(*bitmap, 5, 5) | 0xFF000000u, c.path == &gifPath ? 0xFF00FF00u : 0xFF336699u);
  }
  BYTE* png = nullptr;
  int size = 0;
  EXPECT_EQ(ConvertImageToPng("/nonexistent/picture.png", &png, &size, false, 0, 0), 0);
  std::remove(photoPath.c_str());
  std::remove(gifPath.c_str());
}
