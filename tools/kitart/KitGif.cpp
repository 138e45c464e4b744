/*
 * Renders an animation frame by frame and encodes it in memory with giflib. AnimatedGif writes the
 * screen description with one shared palette, then the loop extension, then a control block and
 * the pixel lines of each frame; this call order is the block order in the file. PaletteIndex and
 * the palette loop must agree on the order of the colour cube, or the colours come out wrong.
 */
#include "tools/kitart/KitGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {

// A 6 x 6 x 6 colour cube: every picture maps to it without a per-file palette.
constexpr int kLevels = 6;
constexpr int kPaletteSize = 256;

// Rounds to the nearest of the levels 0 to 5: 127 gives 2, 128 gives 3 and 255 gives 5.
int Level(int value) { return (value * (kLevels - 1) + 127) / 255; }

GifByteType PaletteIndex(const Gdiplus::Color& colour) {
  // Over white, as the window shows it.
  const int alpha = colour.GetA();
  auto over = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
  // Red counts 36, green 6 and blue 1, so white is 5 * 36 + 5 * 6 + 5 = 215.
  return static_cast<GifByteType>(Level(over(colour.GetR())) * kLevels * kLevels + Level(over(colour.GetG())) * kLevels +
                                  Level(over(colour.GetB())));
}

int WriteToVector(GifFileType* file, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<BYTE>*>(file->UserData);
  out->insert(out->end(), data, data + length);
  // giflib takes any other count as a failed write.
  return length;
}

}  // namespace

std::vector<BYTE> AnimatedGif(const KitAnimation& animation) {
  std::vector<BYTE> bytes;
  int error = 0;
  GifFileType* file = EGifOpen(&bytes, WriteToVector, &error);
  if (file == nullptr) return {};
  ColorMapObject* palette = GifMakeMapObject(kPaletteSize, nullptr);
  for (int index = 0; index < kPaletteSize; ++index) {
    // The cube fills entries 0 to 215; the rest repeat its last colour, white.
    const int level = std::min(index, kLevels * kLevels * kLevels - 1);
    palette->Colors[index].Red = static_cast<GifByteType>(level / (kLevels * kLevels) * 255 / (kLevels - 1));
    palette->Colors[index].Green = static_cast<GifByteType>(level / kLevels % kLevels * 255 / (kLevels - 1));
    palette->Colors[index].Blue = static_cast<GifByteType>(level % kLevels * 255 / (kLevels - 1));
  }
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, animation.width, animation.height, 8, 0, palette);
  // The application extension that makes the animation loop for ever.
  const GifByteType loopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loopForever[] = {1, 0, 0};
  EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(file, sizeof loopName, loopName);
  EGifPutExtensionBlock(file, sizeof loopForever, loopForever);
  EGifPutExtensionTrailer(file);
  std::vector<GifByteType> line(static_cast<std::size_t>(animation.width));
  for (int frame = 0; frame < animation.frames; ++frame) {
    // A new canvas starts transparent, so nothing of the previous frame remains.
    CKitCanvas canvas(animation.width, animation.height);
    animation.draw(canvas, frame);
    canvas.Graphics().Flush();
    GraphicsControlBlock control{};
    control.DelayTime = animation.delay;
    // Every frame covers the whole picture with opaque pixels and so fully replaces the one
    // before.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension);
    EGifPutImageDesc(file, 0, 0, animation.width, animation.height, false, nullptr);
    for (int y = 0; y < animation.height; ++y) {
      for (int x = 0; x < animation.width; ++x) {
        Gdiplus::Color colour;
        canvas.Bitmap().GetPixel(x, y, &colour);
        line[static_cast<std::size_t>(x)] = PaletteIndex(colour);
      }
      EGifPutLine(file, line.data(), animation.width);
    }
  }
  GifFreeMapObject(palette);
  // Closing writes the final byte through WriteToVector, so `bytes` must still exist here and is
  // complete only afterwards.
  EGifCloseFile(file, &error);
  return bytes;
}
