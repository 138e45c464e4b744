/*
 * Tests the GDI+ Bitmap class and, at the end, library startup and the encoder list. Known ARGB
 * values go in through SetPixel, a locked buffer or a DIB and are compared after coming back by
 * another route, so a swapped channel, a wrong stride or lost alpha shows up as a wrong number. A
 * successful LockBits holds the bitmap until UnlockBits, and the tests pair the two calls before
 * they lock again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestCanvas.h"
#include "GdiplusTestSupport.h"

namespace {

using namespace Gdiplus;

TEST(GdiplusBitmap, PixelFormatCodesAreThePlatformsNumbers) {
  // Bits 8 to 15 of a code hold the bits per pixel: 0x00021808 has 0x18 there, which is 24. The
  // numbers are spelled out so that a changed constant cannot pass by being compared with itself.
  const struct {
    PixelFormat format;
    INT code;
  } table[] = {
      {PixelFormat1bppIndexed, 0x00030101},   {PixelFormat4bppIndexed, 0x00030402},
      {PixelFormat8bppIndexed, 0x00030803},   {PixelFormat16bppGrayScale, 0x00101004},
      {PixelFormat16bppRGB555, 0x00021005},   {PixelFormat16bppRGB565, 0x00021006},
      {PixelFormat16bppARGB1555, 0x00061007}, {PixelFormat24bppRGB, 0x00021808},
      {PixelFormat32bppRGB, 0x00022009},      {PixelFormat32bppARGB, 0x0026200A},
      {PixelFormat32bppPARGB, 0x000E200B},    {PixelFormat48bppRGB, 0x0010300C},
      {PixelFormat64bppARGB, 0x0034400D},     {PixelFormat64bppPARGB, 0x001C400E},
      {PixelFormat32bppCMYK, 0x0000200F},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.format, row.code);
    Bitmap bitmap(2, 2, row.format);
    EXPECT_EQ(bitmap.GetPixelFormat(), row.code);
  }
}

TEST(GdiplusBitmap, LockBitsRoundTripsExactlyInEveryFormatItsStorageHolds) {
  // Storage and lock format are the same in each row, so no conversion may change a value.
  // 0x00FFFFFF is fully transparent yet must keep its colour, which a detour through premultiplied
  // storage would lose. The premultiplied values keep each channel at or below alpha.
  const struct {
    PixelFormat storage;
    PixelFormat locked;
    ARGB pixels[3];
  } cases[] = {
      {PixelFormat32bppARGB, PixelFormat32bppARGB, {0x80123456, 0x00FFFFFF, 0x01020304}},
      {PixelFormat32bppPARGB, PixelFormat32bppPARGB, {0x80402010, 0x00000000, 0xFFABCDEF}},
      {PixelFormat24bppRGB, PixelFormat24bppRGB, {0xFF123456, 0xFF000000, 0xFFFEDCBA}},
      {PixelFormat32bppRGB, PixelFormat32bppRGB, {0xFF123456, 0xFFFFFFFF, 0xFF010203}},
      {PixelFormat16bppRGB565, PixelFormat16bppRGB565, {0xFF84C6E7, 0xFFFFFFFF, 0xFF000000}},
  };
  for (const auto& c : cases) {
    Bitmap bitmap(3, 2, c.storage);
    BitmapData data{};
    Rect all(0, 0, 3, 2);
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeWrite, c.locked, &data), Ok);
    // Rows are padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes, so a row cannot
    // end right after them.
    EXPECT_EQ(data.Stride % 4, 0);
    std::vector<BYTE> written(static_cast<std::size_t>(data.Stride) * 2);
    const int bytes = static_cast<int>(GetPixelFormatSize(c.locked) / 8);
    for (int x = 0; x < 3; ++x) {
      ARGB value = c.pixels[x];
      // Packs the top 5, 6 and 5 bits of red, green and blue. 0xFF84C6E7 gives 0x8000 | 0x0620 |
      // 0x001C = 0x863C.
      if (c.locked == PixelFormat16bppRGB565)
        value = ((value >> 8) & 0xF800) | ((value >> 5) & 0x07E0) | ((value >> 3) & 0x001F);
      // Copies the low bytes of the value, which on a little-endian machine are blue, green, red
      // and alpha in that order. With 3 bytes the alpha drops out.
      std::memcpy(static_cast<BYTE*>(data.Scan0) + x * bytes, &value, bytes);
      std::memcpy(static_cast<BYTE*>(data.Scan0) + data.Stride + x * bytes, &value, bytes);
    }
    // The copy is taken before UnlockBits, because Scan0 may be used only while the lock is held.
    std::memcpy(written.data(), data.Scan0, written.size());
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead, c.locked, &data), Ok);
    // Compares row by row and only the bytes of the pixels, since the padding is not part of the
    // picture.
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(std::memcmp(static_cast<BYTE*>(data.Scan0) + y * data.Stride, written.data() + y * data.Stride, 3 * bytes), 0)
          << "format " << std::hex << c.locked;
    bitmap.UnlockBits(&data);
  }
}

TEST(GdiplusBitmap, LockBitsConvertsBetweenStraightAndPremultipliedAndPacks565) {
  Bitmap bitmap(2, 1, PixelFormat32bppARGB);
  bitmap.SetPixel(0, 0, Color(0x80FF0000));
  bitmap.SetPixel(1, 0, Color(0xFF84C6E7));
  BitmapData data{};
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  // Premultiplying scales each channel by alpha: 255 × 128 / 255 = 128, so red 0xFF becomes 0x80.
  EXPECT_EQ(static_cast<const std::uint32_t*>(data.Scan0)[0], 0x80800000u);
  // A second lock is refused while the first is held. It gets the same data structure, which the
  // UnlockBits below still needs for the first lock.
  EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &data), WrongState);
  bitmap.UnlockBits(&data);
  ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat16bppRGB565, &data), Ok);
  const auto* words = static_cast<const WORD*>(data.Scan0);
  EXPECT_EQ(words[1], (0x84 >> 3) << 11 | (0xC6 >> 2) << 5 | (0xE7 >> 3));
  bitmap.UnlockBits(&data);

  // A caller's buffer, and a lock of part of the bitmap.
  std::uint32_t mine[1] = {0xFF0000FF};
  // With ImageLockModeUserInputBuf the caller sets Scan0 and Stride before locking. The buffer
  // begins at the corner of the locked rectangle, so mine[0] is pixel (1, 0) of the bitmap and
  // pixel (0, 0) has to stay as it was.
  data.Scan0 = mine;
  data.Stride = 4;
  Rect one(1, 0, 1, 1);
  ASSERT_EQ(bitmap.LockBits(&one, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data), Ok);
  bitmap.UnlockBits(&data);
  EXPECT_EQ(test::PixelOf(bitmap, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(test::PixelOf(bitmap, 0, 0), 0x80FF0000u);
  // Ends at column 1 + 2 = 3 in a bitmap 2 pixels wide.
  Rect outside(1, 0, 2, 1);
  EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
  EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &data), InvalidParameter);
}

TEST(GdiplusBitmap, RotateFlipMovesEveryPixelAsTheTypeSays) {
  // 3 × 2 labelled a…f row by row; expected pictures row by row.
  const struct {
    // The rotation is clockwise and comes before the flip. The rows abc, def turn by 90 degrees
    // into da, eb, fc, read as "daebfc"; flipping that in X gives ad, be, cf, read as "adbecf".
    RotateFlipType type;
    int width;
    const char* picture;
  } table[] = {
      {RotateNoneFlipNone, 3, "abcdef"}, {Rotate90FlipNone, 2, "daebfc"}, {Rotate180FlipNone, 3, "fedcba"},
      {Rotate270FlipNone, 2, "cfbead"},  {RotateNoneFlipX, 3, "cbafed"},  {Rotate90FlipX, 2, "adbecf"},
      {RotateNoneFlipY, 3, "defabc"},    {Rotate270FlipX, 2, "fcebda"},
  };
  for (const auto& row : table) {
    Bitmap bitmap(3, 2, PixelFormat32bppARGB);
    // The letter travels in the blue byte, and the reading loop takes it out again with & 0xFF.
    for (int i = 0; i < 6; ++i) bitmap.SetPixel(i % 3, i / 3, Color(static_cast<ARGB>(0xFF000000u | ('a' + i))));
    ASSERT_EQ(bitmap.RotateFlip(row.type), Ok);
    ASSERT_EQ(static_cast<int>(bitmap.GetWidth()), row.width);
    std::string picture;
    for (UINT y = 0; y < bitmap.GetHeight(); ++y)
      for (UINT x = 0; x < bitmap.GetWidth(); ++x) picture += static_cast<char>(test::PixelOf(bitmap, x, y) & 0xFF);
    EXPECT_EQ(picture, row.picture) << "type " << row.type;
  }
}

TEST(GdiplusBitmap, ClonesAndGdiBitmapsCarryThePixels) {
  Bitmap bitmap(4, 4, PixelFormat32bppARGB);
  bitmap.SetPixel(2, 1, Color(0x80FF0000));
  bitmap.SetPixel(3, 3, Color(0xFF00FF00));
  std::unique_ptr<Bitmap> part(bitmap.Clone(Rect(2, 1, 2, 3), PixelFormat24bppRGB));
  ASSERT_EQ(part->GetLastStatus(), Ok);
  EXPECT_EQ(part->GetPixelFormat(), PixelFormat24bppRGB);
  // The part starts at (2, 1), so the pixel at (3, 3) is found at (1, 2).
  EXPECT_EQ(test::PixelOf(*part, 1, 2), 0xFF00FF00u);
  // The rectangle would end at 5 in a bitmap of 4. The failure arrives as an object with an error
  // status, not as a null pointer.
  std::unique_ptr<Bitmap> bad(bitmap.Clone(Rect(3, 3, 2, 2), PixelFormat24bppRGB));
  EXPECT_EQ(bad->GetLastStatus(), InvalidParameter);

  HBITMAP gdi = nullptr;
  ASSERT_EQ(bitmap.GetHBITMAP(Color(Color::White), &gdi), Ok);
  std::unique_ptr<Bitmap> back(Bitmap::FromHBITMAP(gdi, nullptr));
  EXPECT_EQ(back->GetPixelFormat(), PixelFormat32bppRGB);
  // Alpha 0x80 leaves 255 - 128 = 127 parts of the white, so green and blue become 0x7F while red
  // stays full.
  EXPECT_EQ(test::PixelOf(*back, 2, 1), 0xFFFF7F7Fu);  // half red over white
  EXPECT_EQ(test::PixelOf(*back, 0, 0), 0xFFFFFFFFu);  // transparent shows the background
  DeleteObject(gdi);

  // A bottom-up 24-bit DIB given as header and bits.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // The height is positive, so the first 8 bytes are the lower row, y = 1. Each row has 6 bytes of
  // pixels and 2 of padding, in the order blue, green, red: 1, 2, 3 reads as 0xFF030201.
  BYTE bits[16] = {0, 0, 255, 0, 255, 0, 0, 0, /* bottom row */ 255, 0, 0, 1, 2, 3, 0, 0};
  std::unique_ptr<Bitmap> dib(Bitmap::FromBITMAPINFO(&info, bits));
  ASSERT_EQ(dib->GetLastStatus(), Ok);
  EXPECT_EQ(test::PixelOf(*dib, 0, 1), 0xFFFF0000u);
  EXPECT_EQ(test::PixelOf(*dib, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(test::PixelOf(*dib, 1, 0), 0xFF030201u);
}

TEST(GdiplusBitmap, StartupKeepsTokensAndHooks) {
  GdiplusStartupInput input;
  // Without the background thread the library returns its hook functions through output. That
  // makes output mandatory, and the later call with a null one must fail.
  input.SuppressBackgroundThread = TRUE;
  GdiplusStartupOutput output;
  ULONG_PTR token = 0;
  ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
  EXPECT_TRUE(platform::IsGdiplusStarted());
  ASSERT_NE(output.NotificationHook, nullptr);
  ULONG_PTR hook = 0;
  EXPECT_EQ(output.NotificationHook(&hook), Ok);
  EXPECT_EQ(platform::GdiplusHookCount(), 1);
  output.NotificationUnhook(hook);
  EXPECT_EQ(platform::GdiplusHookCount(), 0);
  GdiplusShutdown(token);
  EXPECT_FALSE(platform::IsGdiplusStarted());
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, &output), UnsupportedGdiplusVersion);
}

TEST(GdiplusBitmap, EncodersAreListedWithExactMimeTypes) {
  UINT count = 0, size = 0;
  // The size covers more than count structures, because the strings they point to are stored in
  // the same buffer.
  ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
  ASSERT_EQ(count, 4u);
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  EXPECT_EQ(GetImageEncoders(count, size - 1, codecs), InsufficientBuffer);
  ASSERT_EQ(GetImageEncoders(count, size, codecs), Ok);
  std::vector<std::u16string> mimes;
  for (UINT i = 0; i < count; ++i) {
    mimes.emplace_back(codecs[i].MimeType);
    // The text must lie behind the array and before the end of the buffer, so the pointers are
    // good only as long as the buffer lives.
    EXPECT_GE(reinterpret_cast<const BYTE*>(codecs[i].MimeType), buffer.data() + count * sizeof(ImageCodecInfo));
    EXPECT_LT(reinterpret_cast<const BYTE*>(codecs[i].MimeType), buffer.data() + size);
  }
  EXPECT_EQ(mimes, (std::vector<std::u16string>{u"image/bmp", u"image/jpeg", u"image/gif", u"image/png"}));
  EXPECT_TRUE(codecs[3].Clsid == EncoderClsidPNG);
}

}  // namespace
