/*
 * Runs the image codecs over memory and files. A computed picture is encoded, decoded and
 * compared, exactly for the lossless formats and within a tolerance for JPEG, while GIF frames and
 * a TIFF from disk are held against fixed values. The last test passes damaged or oversized input
 * to the raw decoder, which must report a particular status, and then to the bitmap class, which
 * must end with an error and no width.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "GdiplusTestSupport.h"
#include "TempFolder.h"
#include "platform/gdi/GifCodec.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/TiffCodec.h"
#include "platform/win/CodePage.h"

namespace {

using namespace Gdiplus;

// Red follows x, green follows y and blue their sum, so shifted rows or swapped channels change
// the values. The remainder is at most 199, which keeps the alpha passed in between 56 and 255: no
// pixel is fully transparent, where its colour could get lost.
std::unique_ptr<Bitmap> Pattern(int width, int height, PixelFormat format) {
  auto bitmap = std::make_unique<Bitmap>(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y, Color(static_cast<BYTE>(255 - (x * 7 + y) % 200), static_cast<BYTE>(x * 255 / width),
                                   static_cast<BYTE>(y * 255 / height), static_cast<BYTE>((x + y) * 2)));
  return bitmap;
}

// A file that cannot be opened gives an empty vector and no error, so the caller has to check the
// size before it decodes.
std::vector<BYTE> ReadFixture(const char* name) {
  std::ifstream file(std::string(TAVOLEX_TEST_FIXTURES) + "/images/" + name, std::ios::binary);
  std::istreambuf_iterator<char> begin(file), end;
  return std::vector<BYTE>(begin, end);
}

TEST(GdiplusCodec, PngRoundTripIsExactWithAlpha) {
  auto original = Pattern(13, 7, PixelFormat32bppARGB);
  std::vector<BYTE> png = test::Encode(*original, EncoderClsidPNG);
  ASSERT_GT(png.size(), 8u);
  auto decoded = test::Decode(png);
  ASSERT_EQ(decoded->GetLastStatus(), Ok);
  EXPECT_EQ(decoded->GetPixelFormat(), PixelFormat32bppARGB);
  GUID format{};
  decoded->GetRawFormat(&format);
  EXPECT_TRUE(format == ImageFormatPNG);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(test::PixelOf(*decoded, x, y), test::PixelOf(*original, x, y)) << x << "," << y;
  // Encoding the decoded picture again must give the same bytes, which also shows that the
  // encoder's output depends on the picture alone.
  EXPECT_EQ(test::Encode(*decoded, EncoderClsidPNG), png);

  auto opaque = Pattern(5, 5, PixelFormat24bppRGB);
  auto back = test::Decode(test::Encode(*opaque, EncoderClsidPNG));
  // A picture without alpha must come back in a format without alpha.
  EXPECT_EQ(back->GetPixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(test::PixelOf(*back, 4, 4), test::PixelOf(*opaque, 4, 4));
}

TEST(GdiplusCodec, JpegKeepsThePictureAndQualityChangesTheSize) {
  auto original = Pattern(64, 48, PixelFormat24bppRGB);
  ULONG quality = 90;
  // The parameter block holds a pointer to quality, not its value. Assigning 20 below is therefore
  // enough to change the second encoding.
  EncoderParameters parameters{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
  std::vector<BYTE> high = test::Encode(*original, EncoderClsidJPEG, &parameters);
  quality = 20;
  std::vector<BYTE> low = test::Encode(*original, EncoderClsidJPEG, &parameters);
  ASSERT_FALSE(high.empty());
  EXPECT_LT(low.size(), high.size());
  auto decoded = test::Decode(high);
  ASSERT_EQ(decoded->GetLastStatus(), Ok);
  EXPECT_EQ(decoded->GetPixelFormat(), PixelFormat24bppRGB);
  long total = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      ARGB a = test::PixelOf(*decoded, x, y), b = test::PixelOf(*original, x, y);
      for (int shift : {16, 8, 0}) {
        int difference = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        // A single channel may be off by 40, but the mean below must stay under 4. Over 64 × 48 ×
        // 3 = 9216 values that allows a total of less than 36864.
        EXPECT_LE(difference, 40);
        total += difference;
      }
    }
  EXPECT_LT(total / (64 * 48 * 3), 4);
}

TEST(GdiplusCodec, GifFramesDelaysAndTransparencyComposeAsBrowsersDo) {
  auto gif = test::Decode(test::TwoFrameGif());
  ASSERT_EQ(gif->GetLastStatus(), Ok);
  ASSERT_EQ(gif->GetFrameDimensionsCount(), 1u);
  GUID dimension{};
  ASSERT_EQ(gif->GetFrameDimensionsList(&dimension, 1), Ok);
  EXPECT_TRUE(dimension == FrameDimensionTime);
  ASSERT_EQ(gif->GetFrameCount(&dimension), 2u);
  // The frames of a GIF follow each other in time, so asking for pages finds none.
  EXPECT_EQ(gif->GetFrameCount(&FrameDimensionPage), 0u);

  UINT size = gif->GetPropertyItemSize(PropertyTagFrameDelay);
  // The item header is followed by one 32-bit delay for each of the two frames, 2 × 4 = 8 bytes,
  // and value points at them.
  ASSERT_EQ(size, sizeof(PropertyItem) + 8);
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  ASSERT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  EXPECT_EQ(item->length, 8u);
  // GIF delays count hundredths of a second, so the frames last 100 and 250 milliseconds.
  EXPECT_EQ(static_cast<const std::uint32_t*>(item->value)[0], 10u);
  EXPECT_EQ(static_cast<const std::uint32_t*>(item->value)[1], 25u);
  EXPECT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), InvalidParameter);
  // The loop count is a single 16-bit number, hence 2 bytes.
  EXPECT_EQ(gif->GetPropertyItemSize(PropertyTagLoopCount), sizeof(PropertyItem) + 2);

  EXPECT_EQ(test::PixelOf(*gif, 3, 1), 0xFFFF0000u);
  ASSERT_EQ(gif->SelectActiveFrame(&dimension, 1), Ok);
  EXPECT_EQ(test::PixelOf(*gif, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(test::PixelOf(*gif, 3, 1), 0xFFFF0000u);  // the transparent index shows frame 1
  // Frame indexes start at 0, so 2 is the first one beyond a GIF of two frames.
  EXPECT_EQ(gif->SelectActiveFrame(&dimension, 2), InvalidParameter);
}

TEST(GdiplusCodec, BmpGifAndTiffDecodeTheirPictures) {
  auto original = Pattern(6, 3, PixelFormat24bppRGB);
  auto bmp = test::Decode(test::Encode(*original, EncoderClsidBMP));
  ASSERT_EQ(bmp->GetLastStatus(), Ok);
  EXPECT_EQ(test::PixelOf(*bmp, 5, 2), test::PixelOf(*original, 5, 2));
  EXPECT_EQ(test::PixelOf(*bmp, 0, 0), test::PixelOf(*original, 0, 0));

  // Three colours fit a GIF palette without loss. GIF knows only transparent or opaque, so just
  // the alpha of the middle pixel is checked and not its colour.
  Bitmap few(3, 1, PixelFormat32bppARGB);
  few.SetPixel(0, 0, Color(0xFF102030));
  few.SetPixel(1, 0, Color(0x00000000));
  few.SetPixel(2, 0, Color(0xFFFFFFFF));
  auto gif = test::Decode(test::Encode(few, EncoderClsidGIF));
  ASSERT_EQ(gif->GetLastStatus(), Ok);
  EXPECT_EQ(test::PixelOf(*gif, 0, 0), 0xFF102030u);
  EXPECT_EQ(test::PixelOf(*gif, 1, 0) >> 24, 0u);

  std::vector<BYTE> tiffBytes = ReadFixture("rgb.tif");
  // Stops at a missing or changed fixture here, before it could look like a fault of the decoder.
  ASSERT_EQ(tiffBytes.size(), 164u);
  auto tiff = test::Decode(tiffBytes);
  ASSERT_EQ(tiff->GetLastStatus(), Ok);
  ASSERT_EQ(tiff->GetWidth(), 4u);
  EXPECT_EQ(test::PixelOf(*tiff, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(test::PixelOf(*tiff, 3, 1), 0xFF0000FFu);
}

TEST(GdiplusCodec, FilesLoadAndSaveByWidePath) {
  test::TempFolder folder;
  std::u16string path = platform::AnsiToWide(folder.Path() + "/picture.png");
  auto original = Pattern(4, 4, PixelFormat32bppARGB);
  ASSERT_EQ(original->Save(path.c_str(), &EncoderClsidPNG), Ok);
  std::unique_ptr<Image> loaded(Image::FromFile(path.c_str()));
  ASSERT_EQ(loaded->GetLastStatus(), Ok);
  EXPECT_EQ(loaded->GetWidth(), 4u);
  // A missing file also yields an object whose status tells the reason, so the pointer can be used
  // without a null check.
  std::unique_ptr<Bitmap> missing(Bitmap::FromFile(u"/no/such/picture.png"));
  EXPECT_EQ(missing->GetLastStatus(), FileNotFound);
  EXPECT_EQ(original->Save(path.c_str(), &FrameDimensionTime), FileNotFound);  // not an encoder
}

// Works on its own copy, so one encoded picture serves several cases. The minimum keeps resize
// from lengthening a short input with zeros.
std::vector<BYTE> Truncated(std::vector<BYTE> bytes, std::size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// A PNG header claiming a huge picture, with a correct checksum so that only the size is wrong.
std::vector<BYTE> HugePng() {
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                           0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 6, 0, 0, 0};
  std::uint32_t crc = 0xFFFFFFFFu;
  // A PNG checksum covers the chunk type and data but not the signature or the length field, so it
  // starts at byte 12 with "IHDR".
  for (std::size_t i = 12; i < png.size(); ++i) {
    crc ^= png[i];
    // The subtraction gives a mask of all ones when the low bit is set and 0 otherwise, so the
    // polynomial is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFFu;
  // PNG stores its numbers with the highest byte first.
  for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<BYTE>(crc >> shift));
  return png;
}

TEST(GdiplusCodec, DecodersRefuseTruncatedAndHostileInput) {
  auto picture = Pattern(16, 16, PixelFormat32bppARGB);
  std::vector<BYTE> png = test::Encode(*picture, EncoderClsidPNG);
  std::vector<BYTE> jpeg = test::Encode(*picture, EncoderClsidJPEG);
  std::vector<BYTE> gif = test::TwoFrameGif();
  std::vector<BYTE> hugeGif = gif;
  // Bytes 6 to 9 follow the 6-byte signature and hold the screen's width and height, two bytes
  // each.
  hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;  // a 65535 × 65535 screen
  // The expected status separates two kinds of refusal: UnknownImageFormat for data that is
  // unreadable or ends too early, and OutOfMemory for a header that reads well but claims too
  // large a picture.
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    Status expected;
  } cases[] = {
      {"empty", {}, UnknownImageFormat},
      {"unknown", {'h', 'e', 'l', 'l', 'o'}, UnknownImageFormat},
      {"png cut in the data", Truncated(png, png.size() / 2), UnknownImageFormat},
      {"png cut in the header", Truncated(png, 20), UnknownImageFormat},
      {"png of 16384 x 16384 in 45 bytes", HugePng(), OutOfMemory},
      {"jpeg cut", Truncated(jpeg, jpeg.size() / 2), UnknownImageFormat},
      {"jpeg marker only", Truncated(jpeg, 4), UnknownImageFormat},
      {"gif cut in the first frame", Truncated(gif, 40), UnknownImageFormat},
      {"gif with a huge screen", hugeGif, OutOfMemory},
      {"bmp header only", {'B', 'M', 0, 0, 0, 0}, UnknownImageFormat},
      {"tiff header only", {'I', 'I', 42, 0, 8, 0, 0, 0}, UnknownImageFormat},
  };
  for (const auto& c : cases) {
    // A fresh result for each case, so nothing left by an earlier one can affect the next.
    platform::DecodedImage decoded;
    EXPECT_EQ(platform::DecodeImage(c.bytes.data(), c.bytes.size(), &decoded), c.expected) << c.name;
    // The empty case is checked with the raw decoder only.
    if (c.bytes.empty()) continue;
    auto bitmap = test::Decode(c.bytes);
    EXPECT_NE(bitmap->GetLastStatus(), Ok) << c.name;
    EXPECT_EQ(bitmap->GetWidth(), 0u) << c.name;
  }
  // A GIF whose second frame is cut keeps the first.
  platform::DecodedImage partial;
  // Losing 6 bytes at the end damages only the second frame, so decoding succeeds with one. The
  // cut at 40 bytes above hits the first frame and leaves nothing to show.
  EXPECT_EQ(platform::DecodeGif(gif.data(), gif.size() - 6, &partial), Ok);
  EXPECT_EQ(partial.frames.size(), 1u);
}

}  // namespace
