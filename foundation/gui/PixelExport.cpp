#include "foundation/gui/PixelExport.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

namespace {

using Gdiplus::Bitmap;

void ClearResult(BYTE** data, int* size) {
  if (data) *data = nullptr;
  if (size) *size = 0;
}

// Picture sizes whose 5-6-5 bytes fit the int the callers keep them in.
bool PictureFits(int w, int h) {
  return w > 0 && h > 0 && static_cast<long long>(w) * h * 2 <= INT_MAX;
}

Gdiplus::RotateFlipType TurnOf(int rotation) {
  switch (rotation % 360) {
    case 90: return Gdiplus::Rotate90FlipNone;
    case 180: return Gdiplus::Rotate180FlipNone;
    case 270: return Gdiplus::Rotate270FlipNone;
    default: return Gdiplus::RotateNoneFlipNone;
  }
}

std::unique_ptr<Bitmap> CopyRegionTurned(HDC surface, int x, int y, int w, int h, int rotation) {
  auto bitmap = std::make_unique<Bitmap>(w, h, Gdiplus::PixelFormat32bppARGB);
  {
    Gdiplus::Graphics graphics(bitmap.get());
    HDC dc = graphics.GetHDC();
    if (!dc) return nullptr;
    BitBlt(dc, 0, 0, w, h, surface, x, y, SRCCOPY);
    graphics.ReleaseHDC(dc);
  }
  const Gdiplus::RotateFlipType turn = TurnOf(rotation);
  if (turn != Gdiplus::RotateNoneFlipNone) bitmap->RotateFlip(turn);
  return bitmap;
}

// The opaque surface a DC draws on, when the region (moved to device pixels) lies wholly
// inside it: its pixels are read in place, without a copy. Null otherwise.
std::shared_ptr<platform::CSurface> OpaqueRegion(HDC dc, int& x, int& y, int w, int h) {
  platform::DcTarget target{};
  if (!platform::GetDcTarget(dc, &target) || !target.surface || target.monochrome) return nullptr;
  const platform::CSurface& surface = *target.surface;
  const long long left = static_cast<long long>(x) + target.origin.x;
  const long long top = static_cast<long long>(y) + target.origin.y;
  if (surface.Form() != platform::AlphaForm::Opaque || left < 0 || top < 0 || left + w > surface.Width() ||
      top + h > surface.Height())
    return nullptr;
  x = static_cast<int>(left);
  y = static_cast<int>(top);
  return target.surface;
}

// What a pixel walk writes per surface word (0x00RRGGBB): 5-6-5 with red or blue in the
// high bits, little-endian as the panel reads it, or the word itself as the JPEG compressor
// takes it.
template <bool kBlueHigh>
struct To565 {
  using Value = std::uint16_t;
  static Value Convert(std::uint32_t word) {
    if constexpr (kBlueHigh)
      return static_cast<Value>(((word << 8) & 0xF800) | ((word >> 5) & 0x07E0) | ((word >> 19) & 0x001F));
    else
      return static_cast<Value>(((word >> 8) & 0xF800) | ((word >> 5) & 0x07E0) | ((word >> 3) & 0x001F));
  }
  static void Store(BYTE* out, Value value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &value, sizeof value);
    } else {
      out[0] = static_cast<BYTE>(value);
      out[1] = static_cast<BYTE>(value >> 8);
    }
  }
};

struct ToSurfaceWord {
  using Value = std::uint32_t;
  static Value Convert(std::uint32_t word) { return word; }
  static void Store(BYTE* out, Value value) { std::memcpy(out, &value, sizeof value); }
};

// A quarter turn turns the region's rows into the output's columns. It is walked in bands of
// kTurnBand source rows, and each band in blocks of kTurnBlock columns: a block's rows are
// read in order, and each of its columns is one run of an output row, so neither side is
// walked across rows pixel by pixel.
constexpr int kTurnBand = 16;
constexpr int kTurnBlock = 8;

// One block of a band: `rows` source rows from `top`, `columns` columns from `left`,
// converted row by row into a small buffer, then written out column by column. Inlined into
// the full-block case with constant sizes, so the compiler unrolls both walks.
template <class Pixel, int kTurn>
[[gnu::always_inline]] inline void TurnBlock(const std::uint32_t* const* band, int rows, int columns, int left, int top,
                                             int w, int h, BYTE* out) {
  constexpr std::ptrdiff_t kSize = sizeof(typename Pixel::Value);
  typename Pixel::Value block[kTurnBand][kTurnBlock];
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < columns; ++k) block[i][k] = Pixel::Convert(band[i][left + k]);
  const std::ptrdiff_t outRow = h * kSize;  // bytes per row when turned
  // Either way the output rows are written in order, top to bottom.
  if constexpr (kTurn == 90) {  // source (column, row) goes to output row column, column h - 1 - row
    for (int k = 0; k < columns; ++k) {
      BYTE* o = out + (left + k) * outRow + (h - 1 - top) * kSize;
      for (int i = 0; i < rows; ++i, o -= kSize) Pixel::Store(o, block[i][k]);
    }
  } else {  // source (column, row) goes to output row w - 1 - column, column row
    for (int k = columns - 1; k >= 0; --k) {
      BYTE* o = out + (w - 1 - left - k) * outRow + top * kSize;
      for (int i = 0; i < rows; ++i, o += kSize) Pixel::Store(o, block[i][k]);
    }
  }
}

#if defined(__SSE2__)
// 5-6-5 of eight surface words, as eight 16-bit lanes.
template <bool kBlueHigh>
inline __m128i Pack565x8(const std::uint32_t* words) {
  auto pack4 = [](__m128i p) {
    const __m128i high = kBlueHigh ? _mm_and_si128(_mm_slli_epi32(p, 8), _mm_set1_epi32(0xF800))
                                   : _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
    const __m128i low = kBlueHigh ? _mm_and_si128(_mm_srli_epi32(p, 19), _mm_set1_epi32(0x001F))
                                  : _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
    // Sign-extended from 16 bits, so that the saturating pack below keeps every value as it is.
    return _mm_srai_epi32(_mm_slli_epi32(_mm_or_si128(_mm_or_si128(high, green), low), 16), 16);
  };
  const __m128i first = pack4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)));
  const __m128i second = pack4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4)));
  return _mm_packs_epi32(first, second);
}

// An 8 x 8 block of a quarter turn in registers: eight source rows converted, transposed so
// that each register holds one source column, and each column stored as one run of 16 bytes
// of its output row. For 90 degrees the rows go in bottom first, which is the order they take
// along the output row.
template <bool kBlueHigh, int kTurn>
inline void TurnBlock565x8(const std::uint32_t* const* band, int left, int top, int w, int h, BYTE* out) {
  __m128i r[8];
  for (int i = 0; i < 8; ++i) r[i] = Pack565x8<kBlueHigh>(band[kTurn == 90 ? 7 - i : i] + left);
  const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
  const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
  const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
  const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  const __m128i columns[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4), _mm_unpacklo_epi64(b1, b5),
                              _mm_unpackhi_epi64(b1, b5), _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                              _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
  const std::ptrdiff_t outRow = static_cast<std::ptrdiff_t>(h) * 2;
  for (int k = 0; k < 8; ++k) {
    BYTE* o = kTurn == 90 ? out + (left + k) * outRow + (h - 8 - top) * 2 : out + (w - 1 - left - k) * outRow + top * 2;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), columns[k]);
  }
}

// A 4 x 4 block of surface words turned a quarter in registers: four source rows in, each
// register then one source column, stored as one run of 16 bytes of its output row. For 90
// degrees the rows go in bottom first, the order they take along the output row.
template <int kTurn>
inline void TurnBlockWordsx4(const std::uint32_t* const* band, int left, int top, int w, int h, BYTE* out) {
  __m128i r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(band[kTurn == 90 ? 3 - i : i] + left));
  const __m128i a0 = _mm_unpacklo_epi32(r[0], r[1]), a1 = _mm_unpackhi_epi32(r[0], r[1]);
  const __m128i a2 = _mm_unpacklo_epi32(r[2], r[3]), a3 = _mm_unpackhi_epi32(r[2], r[3]);
  const __m128i columns[4] = {_mm_unpacklo_epi64(a0, a2), _mm_unpackhi_epi64(a0, a2), _mm_unpacklo_epi64(a1, a3),
                              _mm_unpackhi_epi64(a1, a3)};
  const std::ptrdiff_t outRow = static_cast<std::ptrdiff_t>(h) * 4;
  for (int k = 0; k < 4; ++k) {
    BYTE* o = kTurn == 90 ? out + (left + k) * outRow + (h - 4 - top) * 4 : out + (w - 1 - left - k) * outRow + top * 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), columns[k]);
  }
}

template <class Pixel>
constexpr bool kPacksInRegisters = std::is_same_v<Pixel, To565<false>> || std::is_same_v<Pixel, To565<true>>;
#else
template <class Pixel>
constexpr bool kPacksInRegisters = false;
#endif

// A quarter turn (90 or 270 degrees): the output is h wide and w high.
template <class Pixel, int kTurn>
void WriteTurned(const platform::CSurface& surface, int x, int y, int w, int h, BYTE* out) {
  for (int top = 0; top < h; top += kTurnBand) {
    const int rows = std::min(kTurnBand, h - top);
    const std::uint32_t* band[kTurnBand];
    for (int i = 0; i < rows; ++i) band[i] = surface.Row(y + top + i) + x;
    // Blocks from the left for 90 degrees, from the right for 270: the order the output rows
    // come in.
    for (int block = 0; block < w; block += kTurnBlock) {
      const int columns = std::min(kTurnBlock, w - block);
      const int left = kTurn == 90 ? block : w - block - columns;
      if (rows == kTurnBand && columns == kTurnBlock) {
#if defined(__SSE2__)
        if constexpr (kPacksInRegisters<Pixel>) {
          static_assert(kTurnBand == 16 && kTurnBlock == 8);
          constexpr bool kBlueHigh = std::is_same_v<Pixel, To565<true>>;
          TurnBlock565x8<kBlueHigh, kTurn>(band, left, top, w, h, out);
          TurnBlock565x8<kBlueHigh, kTurn>(band + 8, left, top + 8, w, h, out);
          continue;
        }
        if constexpr (std::is_same_v<Pixel, ToSurfaceWord>) {
          static_assert(kTurnBand % 4 == 0 && kTurnBlock % 4 == 0);
          for (int i = 0; i < kTurnBand; i += 4) {
            for (int k = 0; k < kTurnBlock; k += 4) TurnBlockWordsx4<kTurn>(band + i, left + k, top + i, w, h, out);
          }
          continue;
        }
#endif
        TurnBlock<Pixel, kTurn>(band, kTurnBand, kTurnBlock, left, top, w, h, out);
      } else
        TurnBlock<Pixel, kTurn>(band, rows, columns, left, top, w, h, out);
    }
  }
}

template <class Pixel>
void WriteRun(const std::uint32_t* pixel, int count, BYTE* out);

// The region at (x, y) turned clockwise by `turn` (0, 90, 180 or 270), row after row of the
// turned picture.
template <class Pixel>
void WriteSurfacePixels(const platform::CSurface& surface, int x, int y, int w, int h, int turn, BYTE* out) {
  constexpr std::ptrdiff_t kSize = sizeof(typename Pixel::Value);
  switch (turn) {
    case 90: WriteTurned<Pixel, 90>(surface, x, y, w, h, out); return;
    case 270: WriteTurned<Pixel, 270>(surface, x, y, w, h, out); return;
    case 180:
      for (int row = h - 1; row >= 0; --row) {
        const std::uint32_t* pixel = surface.Row(y + row) + x;
        for (int column = w - 1; column >= 0; --column, out += kSize) Pixel::Store(out, Pixel::Convert(pixel[column]));
      }
      return;
    default:
      for (int row = 0; row < h; ++row, out += w * kSize) WriteRun<Pixel>(surface.Row(y + row) + x, w, out);
      return;
  }
}

// One unturned run of `count` pixels, stored as they lie in the output row.
template <class Pixel>
void WriteRun(const std::uint32_t* pixel, int count, BYTE* out) {
  constexpr std::ptrdiff_t kSize = sizeof(typename Pixel::Value);
  int column = 0;
#if defined(__SSE2__)
  // Eight pixels per step.
  if constexpr (kPacksInRegisters<Pixel>) {
    constexpr bool kBlueHigh = std::is_same_v<Pixel, To565<true>>;
    for (; column + 8 <= count; column += 8, out += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Pack565x8<kBlueHigh>(pixel + column));
  }
#endif
  for (; column < count; ++column, out += kSize) Pixel::Store(out, Pixel::Convert(pixel[column]));
}

// The runs of each output row inside the areas: row r's are runs[first[r]] to
// runs[first[r + 1]] - 1, each [from, to) of the row, in order of their starts.
struct tagReadRuns {
  std::vector<int> first;
  std::vector<std::pair<int, int>> runs;
};

tagReadRuns RunsInside(const RECT* areas, int count, int x, int y, int w, int h) {
  struct tagClipped {
    int left, top, right, bottom;
  };
  std::vector<tagClipped> clipped;
  clipped.reserve(static_cast<std::size_t>(count));
  tagReadRuns read;
  read.first.assign(static_cast<std::size_t>(h) + 1, 0);
  for (int i = 0; i < count; ++i) {
    const long long left = std::max<long long>(areas[i].left, x), right = std::min<long long>(areas[i].right, 0LL + x + w);
    const long long top = std::max<long long>(areas[i].top, y), bottom = std::min<long long>(areas[i].bottom, 0LL + y + h);
    if (left >= right || top >= bottom) continue;
    clipped.push_back({static_cast<int>(left - x), static_cast<int>(top - y), static_cast<int>(right - x),
                       static_cast<int>(bottom - y)});
    for (int row = clipped.back().top; row < clipped.back().bottom; ++row) ++read.first[static_cast<std::size_t>(row) + 1];
  }
  for (int row = 0; row < h; ++row) read.first[static_cast<std::size_t>(row) + 1] += read.first[static_cast<std::size_t>(row)];
  read.runs.resize(static_cast<std::size_t>(read.first[static_cast<std::size_t>(h)]));
  std::vector<int> next(read.first.begin(), read.first.end() - 1);
  for (const tagClipped& area : clipped)
    for (int row = area.top; row < area.bottom; ++row) read.runs[static_cast<std::size_t>(next[static_cast<std::size_t>(row)]++)] = {area.left, area.right};
  for (int row = 0; row < h; ++row)
    std::sort(read.runs.begin() + read.first[static_cast<std::size_t>(row)], read.runs.begin() + read.first[static_cast<std::size_t>(row) + 1]);
  return read;
}

// The unturned region, reading the surface only in the runs; every other pixel is `plain`'s
// value.
template <class Pixel>
void WriteAroundPlain(const platform::CSurface& surface, int x, int y, int w, int h, const tagReadRuns& read,
                      std::uint32_t plain, BYTE* out) {
  constexpr std::ptrdiff_t kSize = sizeof(typename Pixel::Value);
  std::vector<BYTE> plainRow(static_cast<std::size_t>(w) * kSize);
  for (int column = 0; column < w; ++column) Pixel::Store(plainRow.data() + column * kSize, Pixel::Convert(plain));
  for (int row = 0; row < h; ++row) {
    BYTE* line = out + static_cast<std::ptrdiff_t>(row) * w * kSize;
    const std::uint32_t* pixel = surface.Row(y + row) + x;
    int done = 0;  // the row's pixels before this are written
    for (int i = read.first[static_cast<std::size_t>(row)]; i < read.first[static_cast<std::size_t>(row) + 1]; ++i) {
      const int from = std::max(read.runs[static_cast<std::size_t>(i)].first, done);
      const int to = read.runs[static_cast<std::size_t>(i)].second;
      if (from >= to) continue;
      std::memcpy(line + done * kSize, plainRow.data(), static_cast<std::size_t>(from - done) * kSize);
      WriteRun<Pixel>(pixel + from, to - from, line + from * kSize);
      done = to;
    }
    std::memcpy(line + done * kSize, plainRow.data(), static_cast<std::size_t>(w - done) * kSize);
  }
}

void WriteSurfaceRGB565(const platform::CSurface& surface, int x, int y, int w, int h, int turn, int blueHigh,
                        BYTE* out) {
  if (blueHigh)
    WriteSurfacePixels<To565<true>>(surface, x, y, w, h, turn, out);
  else
    WriteSurfacePixels<To565<false>>(surface, x, y, w, h, turn, out);
}

int TurnDegrees(int rotation) {
  switch (TurnOf(rotation)) {
    case Gdiplus::Rotate90FlipNone: return 90;
    case Gdiplus::Rotate180FlipNone: return 180;
    case Gdiplus::Rotate270FlipNone: return 270;
    default: return 0;
  }
}

BOOL HandOver(const std::vector<BYTE>& bytes, BYTE** data, int* size) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return FALSE;
  *data = new BYTE[bytes.size()];
  std::memcpy(*data, bytes.data(), bytes.size());
  *size = static_cast<int>(bytes.size());
  return TRUE;
}

}  // namespace

WORD PackRGB565(BYTE red, BYTE green, BYTE blue, int blueHigh) {
  const WORD high = blueHigh ? blue >> 3 : red >> 3;
  const WORD low = blueHigh ? red >> 3 : blue >> 3;
  return static_cast<WORD>((high << 11) | ((green >> 2) << 5) | low);
}

void WriteRGB565(const BYTE* rows, int stride, int width, int height, int blueHigh, BYTE* out) {
  for (int row = 0; row < height; ++row) {
    const BYTE* pixel = rows + static_cast<std::ptrdiff_t>(row) * stride;
    for (int column = 0; column < width; ++column, pixel += 3) {
      const WORD value = PackRGB565(pixel[2], pixel[1], pixel[0], blueHigh);
      *out++ = static_cast<BYTE>(value);
      *out++ = static_cast<BYTE>(value >> 8);
    }
  }
}

BOOL ReadSurfaceRGB565(HDC surface, int x, int y, int w, int h, int blueHigh, BYTE* out) {
  if (!out || w <= 0 || h <= 0) return FALSE;
  std::shared_ptr<platform::CSurface> pixels = OpaqueRegion(surface, x, y, w, h);
  if (!pixels) return FALSE;
  WriteSurfaceRGB565(*pixels, x, y, w, h, 0, blueHigh, out);
  return TRUE;
}

BOOL ExportRGB565(HDC surface, BYTE** data, int* size, int x, int y, int w, int h, int rotation, int blueHigh) {
  ClearResult(data, size);
  if (!data || !size || !PictureFits(w, h)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    int left = x;
    int top = y;
    if (std::shared_ptr<platform::CSurface> pixels = OpaqueRegion(surface, left, top, w, h)) {
      *size = w * h * 2;
      *data = new BYTE[static_cast<std::size_t>(*size)];
      WriteSurfaceRGB565(*pixels, left, top, w, h, TurnDegrees(rotation), blueHigh, *data);
      return TRUE;
    }
  }
  std::unique_ptr<Bitmap> bitmap = CopyRegionTurned(surface, x, y, w, h, rotation);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Gdiplus::BitmapData locked{};
  if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &locked) != Gdiplus::Ok) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const int width = static_cast<int>(locked.Width);
  const int height = static_cast<int>(locked.Height);
  *size = width * height * 2;
  *data = new BYTE[static_cast<std::size_t>(*size)];
  WriteRGB565(static_cast<const BYTE*>(locked.Scan0), locked.Stride, width, height, blueHigh, *data);
  bitmap->UnlockBits(&locked);
  return TRUE;
}

BOOL ExportRGB565AroundPlain(HDC surface, HDC plain, const RECT* areas, int areaCount, BYTE** data, int* size, int x,
                             int y, int w, int h, int blueHigh) {
  ClearResult(data, size);
  if (!data || !size || !PictureFits(w, h) || areaCount < 0 || (areaCount > 0 && !areas)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int left = x, top = y;
  int plainX = 0, plainY = 0;
  const std::shared_ptr<platform::CSurface> pixels = OpaqueRegion(surface, left, top, w, h);
  const std::shared_ptr<platform::CSurface> sample = OpaqueRegion(plain, plainX, plainY, 1, 1);
  if (!pixels || !sample) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const tagReadRuns read = RunsInside(areas, areaCount, x, y, w, h);
  const std::uint32_t plainWord = sample->Row(plainY)[plainX];
  *size = w * h * 2;
  *data = new BYTE[static_cast<std::size_t>(*size)];
  if (blueHigh)
    WriteAroundPlain<To565<true>>(*pixels, left, top, w, h, read, plainWord, *data);
  else
    WriteAroundPlain<To565<false>>(*pixels, left, top, w, h, read, plainWord, *data);
  return TRUE;
}

BOOL EncodeJpeg(HDC surface, BYTE** data, int* size, int x, int y, int w, int h, int quality, int rotation) {
  ClearResult(data, size);
  if (!data || !size || !PictureFits(w, h)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    int left = x;
    int top = y;
    if (std::shared_ptr<platform::CSurface> pixels = OpaqueRegion(surface, left, top, w, h)) {
      // Kept: the next picture of the compile reuses them.
      thread_local std::vector<BYTE> encoded;
      thread_local std::vector<std::uint32_t> turned;
      const int turn = TurnDegrees(rotation);
      Gdiplus::Status status = Gdiplus::Ok;
      if (turn == 0) {
        status = platform::EncodeJpegRegion(*pixels, left, top, w, h, quality, &encoded);
      } else {
        turned.resize(static_cast<std::size_t>(w) * h);
        WriteSurfacePixels<ToSurfaceWord>(*pixels, left, top, w, h, turn, reinterpret_cast<BYTE*>(turned.data()));
        const bool quarter = turn != 180;
        status = platform::EncodeJpegPixels(turned.data(), quarter ? h : w, quarter ? w : h, quality, &encoded);
      }
      if (status == Gdiplus::Ok && HandOver(encoded, data, size)) return TRUE;
      SetLastError(ERROR_GEN_FAILURE);
      return FALSE;
    }
  }
  std::unique_ptr<Bitmap> bitmap = CopyRegionTurned(surface, x, y, w, h, rotation);
  ULONG value = static_cast<ULONG>(quality);
  Gdiplus::EncoderParameters parameters{1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &value}}};
  const DWORD error = EncodeImage(bitmap.get(), u"image/jpeg", &parameters, data, size);
  if (error) SetLastError(error);
  return error ? FALSE : TRUE;
}

BOOL DrawPixels565(HDC surface, const WORD* pixels, int count, int x, int y, int w, int h, const COLORREF* key) {
  if (!pixels || w <= 0 || h <= 0 || static_cast<long long>(w) * h > count) {
    SetLastError(pixels && w > 0 && h > 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Bitmap bitmap(w, h, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::BitmapData locked{};
  if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat16bppRGB565, &locked) != Gdiplus::Ok) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 2;
  for (int row = 0; row < h; ++row)
    std::memcpy(static_cast<BYTE*>(locked.Scan0) + static_cast<std::ptrdiff_t>(row) * locked.Stride,
                pixels + static_cast<std::size_t>(row) * w, rowBytes);
  bitmap.UnlockBits(&locked);

  Gdiplus::ImageAttributes attributes;
  if (key) {
    const Gdiplus::Color keyColor(255, GetRValue(*key), GetGValue(*key), GetBValue(*key));
    attributes.SetColorKey(keyColor, keyColor);
  }
  Gdiplus::Graphics graphics(surface);
  const Gdiplus::Status drawn =
      graphics.DrawImage(&bitmap, Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel, key ? &attributes : nullptr);
  if (drawn != Gdiplus::Ok) SetLastError(ERROR_INVALID_HANDLE);
  return drawn == Gdiplus::Ok ? TRUE : FALSE;
}

}  // namespace COM_GUI_EX
