// The image codecs behind Bitmap::FromFile/FromStream and Image::Save: decoded pictures as
// surfaces, one per frame, with what the Gdiplus classes report about them.
//
// Every decoder takes outside input: it reads only the `size` bytes given, refuses sizes the
// bytes cannot hold (at most kMaxPixelsPerInputByte pixels per byte of input and
// kMaxImageSide × kMaxImageSide pixels), and reports failure as a Status, never by crashing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/GdiplusTypes.h"

namespace platform {

class CSurface;

constexpr long long kMaxImageSide = 16384;
constexpr long long kMaxPixelsPerInputByte = 16384;

struct DecodedFrame {
  std::shared_ptr<CSurface> surface;  // top-down; Straight when the picture has alpha, else Opaque
  UINT delay = 0;                     // hundredths of a second (GIF)
};

struct DecodedImage {
  std::vector<DecodedFrame> frames;  // at least one after a successful decode
  Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB;  // what GetPixelFormat reports
  GUID rawFormat{};
  double dpiX = 96;
  double dpiY = 96;
  bool hasLoopCount = false;  // GIF with a looping extension
  WORD loopCount = 0;         // 0: for ever
};

// Whether a picture of width × height may be decoded from `inputSize` bytes.
bool ImageSizeAllowed(long long width, long long height, std::size_t inputSize);
// A surface for a decoded picture: Straight when it has alpha, else Opaque.
std::shared_ptr<CSurface> CreateImageSurface(int width, int height, bool alpha);

// Picks the decoder by the leading bytes: PNG, JPEG, GIF, BMP or TIFF; UnknownImageFormat
// for anything else.
Gdiplus::Status DecodeImage(const BYTE* data, std::size_t size, DecodedImage* out);
Gdiplus::Status DecodeBmp(const BYTE* data, std::size_t size, DecodedImage* out);

}  // namespace platform
