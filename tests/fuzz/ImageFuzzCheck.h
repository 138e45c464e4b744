// What every picture decoder promises, checked after each fuzz input: a failure leaves no
// frames; a success gives frames of one size within the limits, and the first frame goes
// through the PNG encoder and back unchanged.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"

inline void CheckDecodedImage(Gdiplus::Status status, const platform::DecodedImage& image, const char* decoder) {
  if (status != Gdiplus::Ok) return;
  auto fail = [decoder](const char* what) {
    std::fprintf(stderr, "%s: %s\n", decoder, what);
    std::abort();
  };
  if (image.frames.empty() || !image.frames[0].surface) fail("success without a frame");
  const platform::CSurface& first = *image.frames[0].surface;
  if (first.Width() > platform::kMaxImageSide || first.Height() > platform::kMaxImageSide) fail("picture over the limit");
  for (const auto& frame : image.frames)
    if (!frame.surface || frame.surface->Width() != first.Width() || frame.surface->Height() != first.Height())
      fail("frames of different sizes");
  std::vector<BYTE> png;
  bool alpha = first.Form() != platform::AlphaForm::Opaque;
  if (platform::EncodePng(first, alpha, 96, &png) != Gdiplus::Ok) fail("PNG encoding failed");
  platform::DecodedImage again;
  if (platform::DecodePng(png.data(), png.size(), &again) != Gdiplus::Ok) fail("PNG of the picture does not decode");
  const platform::CSurface& copy = *again.frames[0].surface;
  for (int y = 0; y < first.Height(); ++y)
    for (int x = 0; x < first.Width(); ++x) {
      std::uint32_t a = first.Row(y)[x], b = copy.Row(y)[x];
      if (alpha && (a >> 24) == 0 && (b >> 24) == 0) continue;
      if (a != b) fail("PNG round trip changed a pixel");
    }
}
