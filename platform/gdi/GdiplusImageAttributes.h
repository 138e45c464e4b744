// Gdiplus::ImageAttributes: how DrawImage recolours a picture, as one exact per-pixel pass
// over the source pixels before they are composited:
//  1. the colour key: a pixel whose red, green and blue each lie within the key's range
//     (inclusive) becomes fully transparent;
//  2. the colour matrix: [r g b a 1] (each 0…1) times the 5×5 matrix, clamped and rounded to
//     the nearest byte (ColorMatrixFlagsSkipGrays leaves pixels with r = g = b alone).
// Settings for ColorAdjustTypeBitmap take the place of the default ones for pictures; the
// other adjust types are kept but do not apply to DrawImage.
//
// The wrap mode says what lies around the source rectangle when it is scaled or filtered:
// WrapModeTileFlipXY mirrors the edge pixels outwards (so edges do not fade), WrapModeClamp
// with a border colour puts that colour around it; without it, transparency.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

class ImageAttributes {
 public:
  ImageAttributes() = default;
  ImageAttributes* Clone() const { return new ImageAttributes(*this); }

  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE);
  Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
  Status GetLastStatus() const;

  // The layer's own: whether DrawImage has a pixel pass to make, and the pass for one
  // straight 0xAARRGGBB pixel.
  bool ChangesPixels() const;
  std::uint32_t Apply(std::uint32_t straight) const;
  WrapMode GetWrapMode() const { return m_wrap; }
  Color GetWrapColor() const { return m_wrapColor; }

 private:
  struct Adjustment {
    bool hasMatrix = false;
    ColorMatrix matrix{};
    ColorMatrixFlags flags = ColorMatrixFlagsDefault;
    bool hasKey = false;
    ARGB low = 0;
    ARGB high = 0;
  };
  static constexpr int kTypes = 5;

  Status SetStatus(Status status) const;
  bool ValidType(ColorAdjustType type) const { return type >= ColorAdjustTypeDefault && type < kTypes; }
  const Adjustment& ForPictures() const;

  Adjustment m_adjust[kTypes];
  WrapMode m_wrap = WrapModeClamp;
  Color m_wrapColor = Color(0);
  bool m_wrapSet = false;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
