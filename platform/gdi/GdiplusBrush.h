// Gdiplus::Brush, the base of the brushes: what fills shapes and text. Each brush makes a
// Cairo pattern in world coordinates for the Graphics that paints with it.
#pragma once

#include "platform/gdi/GdiplusTypes.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace Gdiplus {

class Brush {
 public:
  virtual ~Brush() = default;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;

  virtual Brush* Clone() const = 0;
  BrushType GetType() const { return m_type; }
  Status GetLastStatus() const;

  // The layer's own: a new pattern (the caller destroys it). `halfPixel` tells that world
  // coordinates are pixel centres (PixelOffsetModeNone), so image texels must be moved half
  // a pixel to land on whole pixels.
  virtual cairo_pattern_t* CreatePattern(bool halfPixel) const = 0;

 protected:
  explicit Brush(BrushType type) : m_type(type) {}
  Status SetStatus(Status status) const;

 private:
  BrushType m_type;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
