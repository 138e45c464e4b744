// A picture that keeps its drawing copy must draw exactly as one copied afresh for each draw,
// and must drop the copy when its pixels change; locked rows of the 32-bit formats must hold
// what pixel-by-pixel access reads and writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "GdiplusTestSupport.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"

namespace {

using namespace Gdiplus;

// Deterministic pixels with every kind of alpha: clear, full and in between.
std::uint32_t Noise(std::uint32_t& state) {
  // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on every
  // platform. The caller's state advances with each call.
  state = state * 1664525u + 1013904223u;
  return state;
}

// The seed is taken by value, so equal arguments give equal pixels again; the tests rely on this
// to rebuild the same picture or background. Each pixel takes two steps of the sequence, with or
// without alpha, so the flag changes the alpha bytes but not the colours.
std::vector<ARGB> Straight(int width, int height, bool alpha, std::uint32_t seed) {
  std::vector<ARGB> pixels(static_cast<std::size_t>(width) * height);
  for (ARGB& pixel : pixels) {
    const std::uint32_t value = Noise(seed);
    ARGB a = 0xFF;
    if (alpha) {
      const std::uint32_t pick = (value >> 8) % 4;
      // A pick of 2 or 3 takes the top byte with its lowest bit set, for instance 0x40 becomes
      // 0x41, so these pixels cannot turn out fully clear.
      a = pick == 0 ? 0 : pick == 1 ? 0xFF : (value >> 24) | 1;
    }
    pixel = (a << 24) | (Noise(seed) & 0xFFFFFF);
  }
  return pixels;
}

// A bitmap of `format` whose pixels are the straight words written as 32bppARGB rows.
std::unique_ptr<Bitmap> BitmapOf(const std::vector<ARGB>& pixels, int width, int height, PixelFormat format) {
  auto bitmap = std::make_unique<Bitmap>(width, height, format);
  BitmapData rows{};
  rows.Width = static_cast<UINT>(width);
  rows.Height = static_cast<UINT>(height);
  rows.Stride = width * 4;
  rows.PixelFormat = PixelFormat32bppARGB;
  // The cast is needed because Scan0 is not const. A write-only lock with a user buffer reads from
  // that buffer, so the caller's pixels stay as they are.
  rows.Scan0 = const_cast<ARGB*>(pixels.data());
  Rect all(0, 0, width, height);
  EXPECT_EQ(bitmap->LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &rows), Ok);
  // The write is completed here: the rows are converted to the bitmap's own format when the lock
  // ends, so the buffer has to live until then.
  bitmap->UnlockBits(&rows);
  return bitmap;
}

// Lists pixels row by row from the top, so pixel (x, y) is at y * width + x, the same layout that
// Straight produces.
std::vector<ARGB> PixelsOf(const Bitmap& bitmap) {
  std::vector<ARGB> out;
  for (UINT y = 0; y < bitmap.GetHeight(); ++y)
    for (UINT x = 0; x < bitmap.GetWidth(); ++x) out.push_back(test::PixelOf(bitmap, static_cast<int>(x), static_cast<int>(y)));
  return out;
}

// How the destination stores its pixels. Draw turns the first three into bitmap formats and the
// last into a DIB section behind a memory DC.
enum class Target { Opaque24, Straight32, Premultiplied32, BottomUpDib };

// One row of the drawing table. The rows are filled by position, so a field added or moved here
// has to be matched in each initialiser.
struct DrawCase {
  const char* name;
  int width, height;  // the picture
  bool alpha;
  Target target;
  float x, y, w, h;  // where it goes
  InterpolationMode interpolation;
  float turn;  // degrees of the world transform, about the target's centre
  bool clip;
};

constexpr int kSide = 37;

// The target's pixels after drawing `picture` on a patterned background.
std::vector<ARGB> Draw(const DrawCase& c, Bitmap* picture) {
  // The straight-alpha target alone gets a translucent background; the others start opaque. The
  // check for an empty drawing regenerates this background, so size, alpha choice and seed 99 must
  // agree with it.
  const std::vector<ARGB> background = Straight(kSide, kSide, c.target == Target::Straight32, 99);
  auto paint = [&](Graphics& g) {
    g.SetInterpolationMode(c.interpolation);
    if (c.turn != 0) {
      // Read these from the last call to the first: a point moves by -18.5, turns about the
      // origin, and moves back, so the centre (18.5, 18.5) stays in place.
      g.TranslateTransform(kSide / 2.0f, kSide / 2.0f);
      g.RotateTransform(c.turn);
      g.TranslateTransform(-kSide / 2.0f, -kSide / 2.0f);
    }
    // Set after the transform, so the clip rectangle is in world coordinates and turns with the
    // picture.
    if (c.clip) g.SetClip(Rect(5, 3, 17, 23));
    EXPECT_EQ(g.DrawImage(picture, RectF(c.x, c.y, c.w, c.h)), Ok);
  };
  if (c.target == Target::BottomUpDib) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = kSide;  // rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, dib);
    // SetPixel and GetPixel address rows from the top of the DC, so the bottom-up storage is seen
    // by the drawing code but not by this comparison.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) SetPixel(dc, x, y, platform::ColorFromPixel(background[y * kSide + x]));
    {
      // The inner scope ends the Graphics before the pixels are read back.
      Graphics g(dc);
      paint(g);
    }
    std::vector<ARGB> out;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) out.push_back(platform::PixelFromColor(GetPixel(dc, x, y)));
    // The DIB has to leave the DC before it can be deleted, so the old bitmap goes back in first.
    SelectObject(dc, previous);
    DeleteObject(dib);
    DeleteDC(dc);
    return out;
  }
  const PixelFormat format = c.target == Target::Opaque24     ? PixelFormat24bppRGB
                             : c.target == Target::Straight32 ? PixelFormat32bppARGB
                                                              : PixelFormat32bppPARGB;
  std::unique_ptr<Bitmap> target = BitmapOf(background, kSide, kSide, format);
  {
    Graphics g(target.get());
    paint(g);
  }
  return PixelsOf(*target);
}

TEST(GdiplusImageRows, APictureKeepingItsCopyDrawsAsAFreshCopy) {
  const InterpolationMode bilinear = InterpolationModeBilinear;
  // The sizes pick out edges of a 37-pixel target. "Partly outside" starts at x -6 and would end
  // at row 44, so it is cut on the left and at the bottom; "half-pixel place" has fractional
  // edges; "one pixel" enlarges a source without neighbours to blend.
  const DrawCase cases[] = {
      {"unscaled opaque", 13, 11, false, Target::Opaque24, 3, 4, 13, 11, bilinear, 0, false},
      {"unscaled alpha", 13, 11, true, Target::Opaque24, 3, 4, 13, 11, bilinear, 0, false},
      {"alpha onto straight alpha", 9, 7, true, Target::Straight32, 2, 5, 9, 7, bilinear, 0, false},
      {"alpha onto premultiplied", 9, 7, true, Target::Premultiplied32, 2, 5, 9, 7, bilinear, 0, false},
      {"shrunk", 61, 23, true, Target::Opaque24, 1, 2, 17, 9, bilinear, 0, false},
      {"enlarged", 5, 3, true, Target::Opaque24, 0, 1, 31, 29, bilinear, 0, false},
      {"enlarged nearest", 5, 3, true, Target::Opaque24, 0, 1, 31, 29, InterpolationModeNearestNeighbor, 0, false},
      {"shrunk high quality", 61, 23, true, Target::Opaque24, 1, 2, 17, 9, InterpolationModeHighQualityBicubic, 0,
       false},
      {"half-pixel place", 7, 7, true, Target::Opaque24, 2.5f, 3.25f, 11.5f, 9.75f, bilinear, 0, false},
      {"partly outside", 21, 19, true, Target::Opaque24, -6, 25, 21, 19, bilinear, 0, false},
      {"clipped", 21, 19, true, Target::Opaque24, 1, 1, 33, 33, bilinear, 0, true},
      {"turned", 11, 5, true, Target::Opaque24, 4, 6, 22, 15, bilinear, 90, false},
      {"turned and clipped", 11, 5, true, Target::Straight32, 4, 6, 22, 15, bilinear, 30, true},
      {"bottom-up target", 11, 9, true, Target::BottomUpDib, 3, 7, 15, 20, bilinear, 0, false},
      {"one pixel", 1, 1, true, Target::Opaque24, 8, 8, 6, 4, bilinear, 0, false},
  };
  for (const DrawCase& c : cases) {
    const std::vector<ARGB> pixels = Straight(c.width, c.height, c.alpha, 7);
    // The straight bitmap is copied for each draw; the other, stored premultiplied or opaque,
    // makes its copy at the first draw and draws the second from it.
    std::unique_ptr<Bitmap> copied = BitmapOf(pixels, c.width, c.height, PixelFormat32bppARGB);
    std::unique_ptr<Bitmap> kept =
        BitmapOf(pixels, c.width, c.height, c.alpha ? PixelFormat32bppPARGB : PixelFormat32bppRGB);
    // Switched on before the first draw, because that draw is the one expected to create the copy.
    kept->KeepDrawingCopy(true);
    const std::vector<ARGB> expected = Draw(c, copied.get());
    // Guards the comparisons below: two draws that both did nothing would also be equal.
    EXPECT_NE(expected, Straight(kSide, kSide, c.target == Target::Straight32, 99)) << c.name << ": nothing drawn";
    EXPECT_EQ(Draw(c, kept.get()), expected) << c.name;
    // Checked between the two draws: the copy must exist after the first, so that the second
    // exercises drawing from it.
    EXPECT_NE(kept->KeptDrawingCopy(), nullptr) << c.name;
    EXPECT_EQ(Draw(c, kept.get()), expected) << c.name << ", from the kept copy";
  }
}

TEST(GdiplusImageRows, AKeptCopyGoesWhenThePixelsChange) {
  const DrawCase c{"changed", 6, 4, true, Target::Opaque24, 2, 3, 12, 8, InterpolationModeBilinear, 0, false};
  std::vector<ARGB> pixels = Straight(c.width, c.height, true, 21);
  std::unique_ptr<Bitmap> kept = BitmapOf(pixels, c.width, c.height, PixelFormat32bppARGB);
  kept->KeepDrawingCopy(true);
  // This draw creates the kept copy; without it there would be nothing stale for the SetPixel
  // below to expose.
  const std::vector<ARGB> before = Draw(c, kept.get());
  kept->SetPixel(1, 1, Color(0xFF00FF00));
  // The plain vector receives the same change as the bitmap, so a fresh bitmap built from it shows
  // the right result.
  pixels[1 * c.width + 1] = 0xFF00FF00;
  // Drawing the kept picture here also builds its copy anew, which gives the LockBits write below
  // a copy to invalidate in its turn.
  EXPECT_EQ(Draw(c, BitmapOf(pixels, c.width, c.height, PixelFormat32bppARGB).get()), Draw(c, kept.get()));
  BitmapData rows{};
  Rect corner(4, 2, 1, 1);
  ARGB red = 0xFFFF0000;
  // The lock covers a single 32-bit pixel, so a row is 4 bytes and one ARGB variable serves as the
  // whole buffer.
  rows.Stride = 4;
  rows.Scan0 = &red;
  ASSERT_EQ(kept->LockBits(&corner, ImageLockModeWrite | ImageLockModeUserInputBuf, PixelFormat32bppARGB, &rows), Ok);
  kept->UnlockBits(&rows);
  pixels[2 * c.width + 4] = red;
  const std::vector<ARGB> after = Draw(c, kept.get());
  EXPECT_EQ(Draw(c, BitmapOf(pixels, c.width, c.height, PixelFormat32bppARGB).get()), after);
  EXPECT_NE(before, after);
  {
    Graphics g(kept.get());  // a picture drawn on keeps no copy any more
  }
  EXPECT_FALSE(kept->KeepsDrawingCopy());
  // Creating the Graphics is enough to end the keeping, even though nothing was drawn through it.
  EXPECT_EQ(kept->KeptDrawingCopy(), nullptr);
}

// A picture drawn onto itself is read whole before it changes.
TEST(GdiplusImageRows, APictureDrawnOntoItselfReadsItsPixelsFirst) {
  const std::vector<ARGB> pixels = Straight(8, 8, true, 3);
  std::unique_ptr<Bitmap> own = BitmapOf(pixels, 8, 8, PixelFormat32bppPARGB);
  own->KeepDrawingCopy(true);
  std::unique_ptr<Bitmap> straight = BitmapOf(pixels, 8, 8, PixelFormat32bppARGB);
  // The reference has the same start pixels and storage as the picture under test, but draws from
  // a separate source, so overlap cannot affect it.
  std::unique_ptr<Bitmap> target = BitmapOf(pixels, 8, 8, PixelFormat32bppPARGB);
  {
    Graphics g(own.get());
    // Source and destination overlap by an offset of (2, 1). Pixel (2, 1) receives source (0, 0)
    // but is itself the source for (4, 2), so copying in place from the top would spread changed
    // pixels.
    g.DrawImage(own.get(), RectF(2, 1, 8, 8));
    Graphics reference(target.get());
    reference.DrawImage(straight.get(), RectF(2, 1, 8, 8));
  }
  EXPECT_EQ(PixelsOf(*own), PixelsOf(*target));
}

TEST(GdiplusImageRows, LockedRowsHoldWhatPixelAccessReadsAndWrites) {
  const PixelFormat storages[] = {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppARGB,
                                  PixelFormat32bppPARGB};
  const PixelFormat formats[] = {PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat32bppRGB};
  constexpr int kWidth = 7, kHeight = 5;
  const Rect part(2, 1, 4, 3);  // a lock that starts inside the bitmap
  const std::vector<ARGB> straight = Straight(part.Width, part.Height, true, 11);
  for (PixelFormat storage : storages) {
    for (PixelFormat format : formats) {
      // Rows with a wider stride than the pixels need; premultiplied rows hold premultiplied
      // words, the others any word (the alpha byte of 32bppRGB is not read).
      const INT stride = part.Width * 4 + 8;
      // The stride is 4 * 4 + 8 = 24 bytes. The 0xEE filling also covers the 8 spare bytes of each
      // row, so a lock that ignored the stride would pull them in as pixels.
      std::vector<BYTE> rows(static_cast<std::size_t>(stride) * part.Height, 0xEE);
      for (int y = 0; y < part.Height; ++y)
        for (int x = 0; x < part.Width; ++x) {
          ARGB word = straight[y * part.Width + x];
          if (format == PixelFormat32bppPARGB) word = platform::PremultiplyPixel(word);
          // The buffer is bytes, so words go in by memcpy; pixel (1, 2) starts at 2 * 24 + 4 =
          // byte 52.
          std::memcpy(rows.data() + y * stride + x * 4, &word, 4);
        }
      // Both start blank with the same storage; one is written through locked rows and the other
      // through SetPixel.
      Bitmap locked(kWidth, kHeight, storage), set(kWidth, kHeight, storage);
      BitmapData data{};
      data.Stride = stride;
      data.Scan0 = rows.data();
      ASSERT_EQ(locked.LockBits(&part, ImageLockModeWrite | ImageLockModeUserInputBuf, format, &data), Ok);
      locked.UnlockBits(&data);
      for (int y = 0; y < part.Height; ++y)
        for (int x = 0; x < part.Width; ++x) {
          ARGB word = straight[y * part.Width + x];
          if (format == PixelFormat32bppRGB) word |= 0xFF000000u;
          // Premultiplied words hold fewer colour levels at low alpha, and none at zero, so the
          // expected colour takes the same round trip before it is set.
          if (format == PixelFormat32bppPARGB) word = platform::UnpremultiplyPixel(platform::PremultiplyPixel(word));
          set.SetPixel(part.X + x, part.Y + y, Color(word));
        }
      // Compares the whole bitmaps, so a lock that wrote outside columns 2 to 5 or rows 1 to 3
      // fails too.
      EXPECT_EQ(PixelsOf(locked), PixelsOf(set)) << std::hex << storage << " written as " << format;

      std::vector<BYTE> read(static_cast<std::size_t>(stride) * part.Height, 0);
      // The same struct serves the second lock, so its buffer and stride are set again.
      data.Scan0 = read.data();
      data.Stride = stride;
      ASSERT_EQ(set.LockBits(&part, ImageLockModeRead | ImageLockModeUserInputBuf, format, &data), Ok);
      set.UnlockBits(&data);
      for (int y = 0; y < part.Height; ++y)
        for (int x = 0; x < part.Width; ++x) {
          // Expected words come from pixel access on the very bitmap that was locked, so losses in
          // the storage format affect both sides alike.
          ARGB expected = test::PixelOf(set, part.X + x, part.Y + y);
          if (format == PixelFormat32bppRGB) expected |= 0xFF000000u;
          if (format == PixelFormat32bppPARGB) expected = platform::PremultiplyPixel(expected);
          ARGB word = 0;
          std::memcpy(&word, read.data() + y * stride + x * 4, 4);
          EXPECT_EQ(word, expected) << std::hex << storage << " read as " << format << " at " << x << "," << y;
        }
    }
  }
}

}  // namespace
