/*
 * Keeps colour adjustments per adjust type and applies the one that holds for pictures to single
 * pixels. Setters check the type before using it as an index into m_adjust, then store a matrix or
 * key together with a flag that switches it on. ForPictures chooses the set, ChangesPixels tells
 * whether it has anything to do, and Apply runs it on one pixel with straight alpha.
 */
#include "platform/gdi/GdiplusImageAttributes.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

// Bounds are inclusive, alpha is ignored and all three channels must fit. With low 0x102030 and
// high 0x203040, 0x182838 matches but 0x182850 does not, its blue being above 0x40.
bool InKeyRange(std::uint32_t pixel, ARGB low, ARGB high) {
  for (int shift : {16, 8, 0}) {
    std::uint32_t value = (pixel >> shift) & 0xFF;
    if (value < ((low >> shift) & 0xFF) || value > ((high >> shift) & 0xFF)) return false;
  }
  return true;
}

// Multiplies the row (r, g, b, a, 1) by the matrix, so the fifth row adds a constant and the fifth
// column is not read. A red of 255 with a factor of 0.5 alone gives 127.5, rounded to 128.
std::uint32_t ApplyMatrix(std::uint32_t pixel, const ColorMatrix& matrix) {
  const double in[5] = {((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0,
                        (pixel >> 24) / 255.0, 1.0};
  std::uint32_t out[4];
  for (int column = 0; column < 4; ++column) {
    double sum = 0;
    for (int row = 0; row < 5; ++row) sum += in[row] * matrix.m[row][column];
    out[column] = static_cast<std::uint32_t>(std::lround(std::clamp(sum, 0.0, 1.0) * 255));
  }
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

}  // namespace

Status ImageAttributes::SetStatus(Status status) const {
  if (status != Ok) m_lastStatus = status;
  return status;
}

Status ImageAttributes::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags, ColorAdjustType type) {
  if (!matrix || !ValidType(type) || flags == ColorMatrixFlagsAltGray) return SetStatus(InvalidParameter);
  Adjustment& adjust = m_adjust[type];
  adjust.hasMatrix = true;
  adjust.matrix = *matrix;
  adjust.flags = flags;
  return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType type) {
  if (!ValidType(type)) return SetStatus(InvalidParameter);
  m_adjust[type].hasMatrix = false;
  return Ok;
}

Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType type) {
  if (!ValidType(type)) return SetStatus(InvalidParameter);
  m_adjust[type].hasKey = true;
  m_adjust[type].low = low.GetValue();
  m_adjust[type].high = high.GetValue();
  return Ok;
}

Status ImageAttributes::ClearColorKey(ColorAdjustType type) {
  if (!ValidType(type)) return SetStatus(InvalidParameter);
  m_adjust[type].hasKey = false;
  return Ok;
}

Status ImageAttributes::SetWrapMode(WrapMode wrap, const Color& color, BOOL) {
  if (wrap < WrapModeTile || wrap > WrapModeClamp) return SetStatus(InvalidParameter);
  m_wrap = wrap;
  m_wrapColor = color;
  m_wrapSet = true;
  return Ok;
}

Status ImageAttributes::Reset(ColorAdjustType type) {
  if (!ValidType(type)) return SetStatus(InvalidParameter);
  m_adjust[type] = Adjustment{};
  return Ok;
}

// The sets are not merged: a bitmap set with only a key hides the default set's matrix as well.
const ImageAttributes::Adjustment& ImageAttributes::ForPictures() const {
  const Adjustment& bitmap = m_adjust[ColorAdjustTypeBitmap];
  return bitmap.hasMatrix || bitmap.hasKey ? bitmap : m_adjust[ColorAdjustTypeDefault];
}

bool ImageAttributes::ChangesPixels() const {
  const Adjustment& adjust = ForPictures();
  return adjust.hasMatrix || adjust.hasKey;
}

std::uint32_t ImageAttributes::Apply(std::uint32_t straight) const {
  const Adjustment& adjust = ForPictures();
  // The key is tested on the original colour, before the matrix can shift it; a match becomes
  // fully transparent.
  if (adjust.hasKey && InKeyRange(straight, adjust.low, adjust.high)) return 0;
  if (!adjust.hasMatrix) return straight;
  const std::uint32_t r = (straight >> 16) & 0xFF, g = (straight >> 8) & 0xFF, b = straight & 0xFF;
  if (adjust.flags == ColorMatrixFlagsSkipGrays && r == g && g == b) return straight;
  return ApplyMatrix(straight, adjust.matrix);
}

}  // namespace Gdiplus
