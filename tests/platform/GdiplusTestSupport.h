// Helpers for the Gdiplus tests: pixels of a bitmap, pictures encoded to and decoded from
// memory streams, and a two-frame GIF made with giflib.
#pragma once

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/Gdiplus.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"

namespace test {

// Gives the pixel as one 0xAARRGGBB word with straight alpha, whatever the bitmap's storage, so
// tests can compare it with plain constants.
inline Gdiplus::ARGB PixelOf(const Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color color;
  bitmap.GetPixel(x, y, &color);
  return color.GetValue();
}

// Returns an empty vector when saving fails. The stream owns its memory block, so the bytes are
// copied out before the stream is released.
inline std::vector<BYTE> Encode(Gdiplus::Image& image, const CLSID& clsid, const Gdiplus::EncoderParameters* parameters = nullptr) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  std::vector<BYTE> bytes;
  if (image.Save(stream, &clsid, parameters) == Gdiplus::Ok) {
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(stream, &block);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
  }
  stream->Release();
  return bytes;
}

inline std::unique_ptr<Gdiplus::Bitmap> Decode(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // An empty vector may have a null data pointer, so nothing is copied in that case.
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it with its last reference; that is why there
  // is no GlobalFree here.
  CreateStreamOnHGlobal(block, TRUE, &stream);
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  return bitmap;
}

// Output callback for giflib: UserData is the pointer given to EGifOpen. Returning the full length
// reports success, since giflib treats a short count as a write error.
inline int WriteGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A 4 × 2 GIF: frame 1 all red (delay 10), frame 2 blue in the left half and the
// transparent index in the right half (delay 25), looping for ever.
inline std::vector<BYTE> TwoFrameGif() {
  std::vector<BYTE> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGifBytes, &error);
  GifColorType colours[4] = {{255, 0, 0}, {0, 0, 255}, {0, 0, 0}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // Has to come before the screen descriptor, which writes the version into the header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
  GifByteType loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // A sub-block number followed by a 16-bit repeat count, low byte first; a count of zero means
  // endless looping.
  GifByteType count[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof(loop), loop);
  EGifPutExtensionBlock(gif, sizeof(count), count);
  EGifPutExtensionTrailer(gif);
  struct Frame {
    int delay;
    int transparent;
    GifPixelType rows[2][4];
  } frames[] = {{10, NO_TRANSPARENT_COLOR, {{0, 0, 0, 0}, {0, 0, 0, 0}}}, {25, 2, {{1, 1, 2, 2}, {1, 1, 2, 2}}}};
  for (Frame& frame : frames) {
    // Applies to the image that follows, so it is written before each descriptor. Frame 1 is left
    // in place, so its red shows through the transparent half of frame 2.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.delay, frame.transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
    for (auto& row : frame.rows) EGifPutLine(gif, row, 4);
  }
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the colour map, so this one is still ours to free.
  GifFreeMapObject(map);
  return out;
}

}  // namespace test
