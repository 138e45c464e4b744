// The state behind an HDC: where it draws (a selected bitmap, or a surface of its own), what
// it has selected, its modes, and the states SaveDC put aside.
//
// Coordinates given to a DC are logical; the device position is logical + origin (a window's
// client area inside its window surface). Drawing is clipped to `clip` (device coordinates)
// and to the surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjectData.h"

namespace platform {

struct DcState {
  std::shared_ptr<CPenData> pen;
  std::shared_ptr<CBrushData> brush;
  std::shared_ptr<CFontData> font;
  std::shared_ptr<CBitmapData> bitmap;  // memory DCs only
  HGDIOBJ penHandle = nullptr;
  HGDIOBJ brushHandle = nullptr;
  HGDIOBJ fontHandle = nullptr;
  HGDIOBJ bitmapHandle = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  POINT viewportOrigin{0, 0};  // already added into CDeviceContext::origin
};

class CDeviceContext : public CGdiObjectData {
 public:
  enum class Kind { Memory, Display, Surface };

  CDeviceContext(Kind kind, std::shared_ptr<CSurface> surface)
      : CGdiObjectData(kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(kind), ownSurface(std::move(surface)) {}

  // Puts a pen, brush, font or (memory DCs) bitmap in place of the current one and returns the
  // handle it replaced; null when the object cannot be selected here (a bitmap in another DC,
  // a bitmap in a DC that is not a memory DC, any other kind).
  HGDIOBJ Select(HGDIOBJ handle, const std::shared_ptr<CGdiObjectData>& object);
  // Makes `restored` current, moving the selection counts from the current objects to it.
  void Restore(const DcState& restored);
  // Gives up the current selection (when the DC is deleted).
  void ReleaseSelections();

  // The surface drawing goes to: the selected bitmap's for memory DCs.
  std::shared_ptr<CSurface> Surface() const;
  bool Monochrome() const { return state.bitmap && state.bitmap->bitsPerPixel == 1; }
  // The clip rectangle in device coordinates, limited to the surface (empty without one).
  RECT DeviceClip() const;

  Kind kind;
  std::shared_ptr<CSurface> ownSurface;
  std::string deviceName;  // display DCs: "\\.\DISPLAYn"
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};  // empty: the whole surface
  DcState state;
  std::vector<DcState> saved;
};

// The DC behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<CDeviceContext> LookupDeviceContext(HDC dc);

}  // namespace platform
