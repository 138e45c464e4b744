// Blits of GdiDraw.h: BitBlt, PatBlt, StretchBlt, TransparentBlt.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/PixelPainter.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace {

using namespace platform;

// Bits 16 to 23 of a raster operation are a truth table with the result for each mix of pattern
// (bit 2 of the index), source (bit 1) and destination (bit 0). SRCCOPY, 0x00CC0020, gives 0xCC.
BYTE RopTable(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
// The source matters if two entries that differ only in the source bit, two places apart, are
// unequal. For 0xCC the sides are 0x33 and 0, so it does; for PATCOPY's 0xF0 both are 0x30, so it
// does not.
bool UsesSource(BYTE table) { return ((table >> 2) & 0x33) != (table & 0x33); }
// The same test for entries four places apart: 0xF0 compares 0x0F with 0 and uses the pattern,
// while 0xCC compares 0x0C with 0x0C and does not.
bool UsesPattern(BYTE table) { return ((table >> 4) & 0x0F) != (table & 0x0F); }

// Holding shared pointers keeps the context and its surface alive until the blit is done.
struct BlitEnd {
  std::shared_ptr<CDeviceContext> dc;
  std::shared_ptr<CSurface> surface;
};

bool OpenEnd(HDC dc, BlitEnd& end) {
  end.dc = LookupDeviceContext(dc);
  if (!end.dc) return false;
  end.surface = end.dc->Surface();
  return end.surface != nullptr;
}

// A source pixel as the destination takes it (monochrome translation, GdiDraw.h).
struct SourceTranslation {
  // At most one of the two flags is set; between contexts of the same kind both stay false and the
  // pixel passes through opaque.
  bool toColour = false;
  bool toMonochrome = false;
  std::uint32_t black = 0, white = 0, sourceBackground = 0;

  SourceTranslation(const CDeviceContext& source, const CDeviceContext& dest) {
    toColour = source.Monochrome() && !dest.Monochrome();
    toMonochrome = !source.Monochrome() && dest.Monochrome();
    // From monochrome to colour, black takes the destination's text colour and white its
    // background colour. The colours are read once here, so a translation serves only the blit it
    // was made for.
    black = PixelFromColor(dest.state.textColor);
    white = PixelFromColor(dest.state.bkColor);
    sourceBackground = PixelFromColor(source.state.bkColor) & 0x00FFFFFFu;
  }
  std::uint32_t operator()(std::uint32_t pixel) const {
    if (toColour) return (pixel & 0x00FFFFFFu) ? white : black;
    // From colour to monochrome, only pixels equal to the source's background colour become white.
    // Alpha is left out on both sides of the comparison.
    if (toMonochrome) return (pixel & 0x00FFFFFFu) == sourceBackground ? 0xFFFFFFFFu : 0xFF000000u;
    return pixel | 0xFF000000u;
  }
};

struct Mapping {
  // A negative size runs to the left or upwards and excludes the start: destLeft 10 with destWidth
  // -4 covers the columns 6 to 9.
  LONG destLeft, destTop, destWidth, destHeight;        // device, may be mirrored by sign
  LONG sourceLeft, sourceTop, sourceWidth, sourceHeight;  // device
};

// Along one axis a blit runs from `start` in the direction of its size's sign: logical index 0
// is the device pixel `start` for a positive size and `start - 1` for a negative one.
LONG LogicalIndex(LONG device, LONG start, LONG size) { return size > 0 ? device - start : start - 1 - device; }

// The nearest source pixel (device) of destination index k: centre sampling.
LONG NearestSource(LONG k, LONG destSize, LONG start, LONG size) {
  // Shrinking 6 source pixels to 2 picks 1 * 6 / 4 = 1 and 3 * 6 / 4 = 4, the middle of each half.
  // The long long factors keep the product from overflowing a LONG.
  LONG logical = static_cast<LONG>((2LL * k + 1) * std::labs(size) / (2LL * std::labs(destSize)));
  return size > 0 ? start + logical : start - 1 - logical;
}

// The source pixels (device, [from, to)) that destination index k covers; at least one.
void SourceRange(LONG k, LONG destSize, LONG start, LONG size, LONG* from, LONG* to) {
  LONG length = std::labs(destSize), sourceLength = std::labs(size);
  // Neighbouring indices meet without gap or overlap when shrinking: 10 source pixels over 3 give
  // [0, 3), [3, 6) and [6, 10).
  LONG a = static_cast<LONG>(static_cast<long long>(k) * sourceLength / length);
  // One axis may grow while the other shrinks. With 2 source pixels over 4, index 0 would get the
  // empty range [0, 0), so the end is raised to 1.
  LONG b = std::max(a + 1, static_cast<LONG>((static_cast<long long>(k) + 1) * sourceLength / length));
  *from = size > 0 ? start + a : start - b;
  *to = size > 0 ? start + b : start - a;
}

// Merges a block of source pixels as the stretch mode asks: the mean for HALFTONE, a bitwise AND
// for BLACKONWHITE, and OR for the other modes that get here. Pixels outside the surface are
// skipped, and if none is left inside is false and the result must not be used.
std::uint32_t Average(const CSurface& source, LONG left, LONG top, LONG right, LONG bottom, int mode, bool* inside) {
  std::uint64_t sums[3] = {0, 0, 0};
  // The start value is neutral for the operation: all ones for AND, zero for OR.
  std::uint32_t combined = mode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
  std::uint64_t count = 0;
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) {
      if (!source.Contains(x, y)) continue;
      std::uint32_t pixel = source.Row(y)[x];
      sums[0] += (pixel >> 16) & 0xFF, sums[1] += (pixel >> 8) & 0xFF, sums[2] += pixel & 0xFF;
      combined = mode == BLACKONWHITE ? (combined & pixel) : (combined | pixel);
      ++count;
    }
  }
  *inside = count > 0;
  if (!count) return 0;
  if (mode != HALFTONE) return combined | 0xFF000000u;
  // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives 6 / 2 = 3.
  auto channel = [&](int i) { return static_cast<std::uint32_t>((sums[i] + count / 2) / count); };
  return 0xFF000000u | (channel(0) << 16) | (channel(1) << 8) | channel(2);
}

struct StretchJob {
  BlitEnd dest;
  BlitEnd source;  // empty for pattern-only blits
  Mapping map;
  BYTE table;
  int mode;
  bool keyed = false;
  // The transparent colour without alpha, in the surface's channel order; it is looked at only
  // when keyed is set.
  std::uint32_t key = 0;
};

// Requires positive destination sizes, so mirrored blits take the general path even when the sizes
// match.
bool IsOneToOne(const Mapping& map) {
  return map.destWidth > 0 && map.destHeight > 0 && map.sourceWidth == map.destWidth &&
         map.sourceHeight == map.destHeight;
}

constexpr BYTE kSourceCopy = 0xCC;

// The unscaled blit, the common case (double-buffered painting, pixel export): the same
// pixels as the general path without its per-pixel sampling arithmetic. Between two surfaces
// it goes row by row straight into the destination; within one surface the source rows are
// copied out first, so that no pixel is read after it was written.
bool RunCopy(const StretchJob& job, SourceTranslation& translate, std::uint32_t pattern, LONG left, LONG top,
             LONG right, LONG bottom) {
  const Mapping& map = job.map;
  const CSurface& from = *job.source.surface;
  CSurface& to = *job.dest.surface;
  // Added to a destination position these give the source position: with sourceLeft 5 and destLeft
  // 20, dx is -15 and column 20 reads column 5.
  const LONG dx = map.sourceLeft - map.destLeft, dy = map.sourceTop - map.destTop;
  // The columns whose source lies inside the source surface.
  const LONG first = std::max(left, -dx), last = std::min(right, static_cast<LONG>(from.Width()) - dx);
  if (first >= last) return true;
  const std::size_t width = static_cast<std::size_t>(last - first);
  std::vector<std::uint32_t> copied;
  // Whether this buffer is empty also selects the mode below: it is filled only for a blit within
  // one surface. It cannot come out empty then, since the width and the row count are both above
  // zero here.
  if (&from == &to) copied.resize(width * static_cast<std::size_t>(bottom - top));
  // Gives the source pixels for destination row y, starting at column first, or null if that row
  // lies outside the source. Such rows leave the destination as it is.
  auto sourceRow = [&](LONG y) -> const std::uint32_t* {
    const LONG sy = y + dy;
    if (sy < 0 || sy >= from.Height()) return nullptr;
    if (copied.empty()) return from.Row(sy) + (first + dx);
    return copied.data() + static_cast<std::size_t>(y - top) * width;
  };
  if (!copied.empty()) {
    for (LONG y = top; y < bottom; ++y) {
      const LONG sy = y + dy;
      // The buffer rows skipped here are never read, because sourceRow returns null for the same
      // values of y.
      if (sy < 0 || sy >= from.Height()) continue;
      std::copy_n(from.Row(sy) + (first + dx), width, copied.data() + static_cast<std::size_t>(y - top) * width);
    }
  }
  // With these conditions the result is simply the opaque source pixel, so the raster operation
  // and the translation can be left out.
  const bool plain = job.table == kSourceCopy && !job.keyed && !translate.toColour && !translate.toMonochrome;
  for (LONG y = top; y < bottom; ++y) {
    const std::uint32_t* source = sourceRow(y);
    if (!source) continue;
    std::uint32_t* target = to.Row(y) + first;
    if (plain) {
      for (std::size_t i = 0; i < width; ++i) target[i] = source[i] | 0xFF000000u;
      continue;
    }
    for (std::size_t i = 0; i < width; ++i) {
      // The key is compared with the untranslated source pixel, as in the general path.
      if (job.keyed && (source[i] & 0x00FFFFFFu) == job.key) continue;
      target[i] = RasterPixel(job.table, pattern, translate(source[i]), target[i]);
    }
  }
  return true;
}

// Reads every source pixel before writing, so a blit within one surface is safe.
bool RunStretch(const StretchJob& job) {
  const Mapping& map = job.map;
  RECT clip = job.dest.dc->DeviceClip();
  // The minimum and maximum of the two edges put a mirrored destination in order before clipping:
  // destLeft 10 with destWidth -4 gives 6 and 10.
  LONG left = std::max(clip.left, std::min(map.destLeft, map.destLeft + map.destWidth));
  LONG right = std::min(clip.right, std::max(map.destLeft, map.destLeft + map.destWidth));
  LONG top = std::max(clip.top, std::min(map.destTop, map.destTop + map.destHeight));
  LONG bottom = std::min(clip.bottom, std::max(map.destTop, map.destTop + map.destHeight));
  // A blit that is clipped away entirely still counts as a success.
  if (left >= right || top >= bottom) return true;
  // The fallback colour for a missing brush has no effect: BitBlt and StretchBlt return before
  // this point when the operation needs a pattern and there is no brush, and SRCCOPY uses none.
  COLORREF brush = job.dest.dc->state.brush ? job.dest.dc->state.brush->logBrush.lbColor : 0;
  std::uint32_t pattern = PixelFromColor(brush);
  if (job.dest.dc->Monochrome()) pattern = MonochromePixel(pattern);
  bool shrinks = job.source.surface && (std::labs(map.sourceWidth) > std::labs(map.destWidth) ||
                                        std::labs(map.sourceHeight) > std::labs(map.destHeight));
  // The stretch mode only matters when an axis shrinks. Enlarging repeats source pixels in every
  // mode.
  bool nearest = !shrinks || job.mode == COLORONCOLOR;
  std::optional<SourceTranslation> translate;
  if (job.source.surface) translate.emplace(*job.source.dc, *job.dest.dc);

  // Clipping has been applied already, and the translation is set because a source exists.
  if (job.source.surface && IsOneToOne(map)) return RunCopy(job, *translate, pattern, left, top, right, bottom);

  struct Pending {
    LONG x, y;
    std::uint32_t source;
  };
  // Results are gathered here and written in a second pass. Writing at once would let an
  // overlapping blit within one surface read pixels it had already changed.
  std::vector<Pending> pending;
  pending.reserve(static_cast<std::size_t>(right - left) * (bottom - top));
  for (LONG y = top; y < bottom; ++y) {
    LONG jj = LogicalIndex(y, map.destTop, map.destHeight);
    for (LONG x = left; x < right; ++x) {
      std::uint32_t source = 0;
      if (job.source.surface) {
        LONG ii = LogicalIndex(x, map.destLeft, map.destWidth);
        const CSurface& from = *job.source.surface;
        if (nearest) {
          LONG sx = NearestSource(ii, map.destWidth, map.sourceLeft, map.sourceWidth);
          LONG sy = NearestSource(jj, map.destHeight, map.sourceTop, map.sourceHeight);
          // Destination pixels whose source falls outside the source surface are left untouched.
          if (!from.Contains(sx, sy)) continue;
          source = from.Row(sy)[sx];
        } else {
          LONG x0, x1, y0, y1;
          SourceRange(ii, map.destWidth, map.sourceLeft, map.sourceWidth, &x0, &x1);
          SourceRange(jj, map.destHeight, map.sourceTop, map.sourceHeight, &y0, &y1);
          bool inside = false;
          source = Average(from, x0, y0, x1, y1, job.mode, &inside);
          if (!inside) continue;
        }
        if (job.keyed && (source & 0x00FFFFFFu) == job.key) continue;
        source = (*translate)(source);
      }
      // For a pattern-only blit the source stays 0, which the raster operation ignores.
      pending.push_back({x, y, source});
    }
  }
  CSurface& to = *job.dest.surface;
  for (const Pending& p : pending) {
    std::uint32_t& pixel = to.Row(p.y)[p.x];
    pixel = RasterPixel(job.table, pattern, p.source, pixel);
  }
  return true;
}

// Opens the contexts the operation needs and moves the rectangles into device coordinates. The
// source handle is opened only if the truth table uses it, so it may be null for operations such
// as PATCOPY. The sizes are taken as given; the callers check them.
bool PrepareJob(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop, StretchJob& job) {
  if (!OpenEnd(dest, job.dest)) return false;
  job.table = RopTable(rop);
  job.mode = job.dest.dc->state.stretchMode;
  if (UsesSource(job.table) && !OpenEnd(source, job.source)) return false;
  if (!UsesSource(job.table)) job.source = BlitEnd{};
  POINT destOrigin = job.dest.dc->origin;
  POINT sourceOrigin = job.source.dc ? job.source.dc->origin : POINT{0, 0};
  // With an origin of 100, a logical x of 5 becomes device column 105.
  job.map = {x + destOrigin.x, y + destOrigin.y, width, height,
             sourceX + sourceOrigin.x, sourceY + sourceOrigin.y, sourceWidth, sourceHeight};
  return true;
}

// True when the operation needs a pattern but no solid brush is selected. The callers then succeed
// without drawing.
bool PatternIsNull(const StretchJob& job) {
  const DcState& state = job.dest.dc->state;
  return UsesPattern(job.table) && (!state.brush || state.brush->logBrush.lbStyle != BS_SOLID);
}

}  // namespace

// Zero and negative sizes draw nothing and still succeed, but only after the contexts were opened,
// so a bad handle fails first. Source and destination sizes are equal, so a blit with a source
// goes through RunCopy.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  StretchJob job;
  if (!PrepareJob(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop, job)) return FALSE;
  if (width <= 0 || height <= 0 || PatternIsNull(job)) return TRUE;
  job.mode = COLORONCOLOR;
  return RunStretch(job) ? TRUE : FALSE;
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
  // Refusing these operations here ensures that BitBlt never tries to open the null source passed
  // below.
  if (UsesSource(RopTable(rop))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return BitBlt(dest, x, y, width, height, nullptr, 0, 0, rop);
}

// Negative sizes are allowed and mirror the image; the destination context's stretch mode decides
// how pixels merge when it shrinks.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  StretchJob job;
  if (!PrepareJob(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop, job)) return FALSE;
  if (width == 0 || height == 0 || (job.source.surface && (sourceWidth == 0 || sourceHeight == 0)) || PatternIsNull(job))
    return TRUE;
  return RunStretch(job) ? TRUE : FALSE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, UINT transparentColor) {
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  StretchJob job;
  if (!PrepareJob(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY, job))
    return FALSE;
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  // Nearest sampling keeps the source colours exact. Merged pixels would no longer equal the key
  // along the edges of transparent areas.
  job.mode = COLORONCOLOR;
  job.keyed = true;
  job.key = PixelFromColor(transparentColor) & 0x00FFFFFFu;
  return RunStretch(job) ? TRUE : FALSE;
}
