// What stands behind a GDI handle. The handle is a number in the process's GDI table
// (GdiObjectTable.h), never a pointer to one of these, so a stale handle is refused rather than
// dereferenced. Objects are shared: a DC keeps what it has selected alive.
//
// The GDI+ layer reaches pixels and fonts through these records (and DcTarget in
// GdiObjects.h), never through a second copy.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace platform {

class CSurface;

class CGdiObjectData {
 public:
  explicit CGdiObjectData(DWORD type) : m_type(type) {}
  virtual ~CGdiObjectData() = default;

  DWORD Type() const { return m_type; }

  // Stock objects are never deleted and may be selected anywhere.
  bool stock = false;
  // The number of DCs that have the object selected now; a selected object is not deleted.
  std::atomic<int> selections{0};
  // Whether the process's GDI table still holds the object under its handle: the per-thread
  // lookup caches trust an entry only while this holds.
  std::atomic<bool> inTable{false};

 private:
  DWORD m_type;
};

class CPenData : public CGdiObjectData {
 public:
  explicit CPenData(const LOGPEN& pen) : CGdiObjectData(OBJ_PEN), logPen(pen) {}
  LOGPEN logPen;
};

class CBrushData : public CGdiObjectData {
 public:
  explicit CBrushData(const LOGBRUSH& brush) : CGdiObjectData(OBJ_BRUSH), logBrush(brush) {}
  LOGBRUSH logBrush;
};

class CFontData : public CGdiObjectData {
 public:
  explicit CFontData(const LOGFONTA& font) : CGdiObjectData(OBJ_FONT), logFont(font) {}
  LOGFONTA logFont;
};

// A bitmap's pixels are always a 32-bit surface. A monochrome bitmap (1 bit per pixel) keeps
// only black and white in it: drawing quantises, blits translate as GDI does.
class CBitmapData : public CGdiObjectData {
 public:
  CBitmapData(std::shared_ptr<CSurface> pixels, WORD bits) : CGdiObjectData(OBJ_BITMAP), surface(std::move(pixels)), bitsPerPixel(bits) {}
  std::shared_ptr<CSurface> surface;
  WORD bitsPerPixel;  // 1 or 32
  bool dibSection = false;
  BITMAPINFOHEADER dibHeader{};
};

}  // namespace platform
