// Pens, brushes, selection, deletion and the object queries of GdiObjects.h.
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace {

using namespace platform;

// Serves both uses of the object queries: a null buffer asks for the full size, any other buffer
// gets the bytes that fit. A 16-byte buffer for a 60-byte LOGFONTA receives its first 16 bytes and
// the result is 16.
int CopyOut(LPVOID buffer, int size, const void* source, int sourceSize) {
  if (!buffer) return sourceSize;
  int copied = std::min(size, sourceSize);
  // Must come before the cast below: a negative size turned into std::size_t would be a huge
  // count.
  if (copied <= 0) return 0;
  std::memcpy(buffer, source, static_cast<std::size_t>(copied));
  return copied;
}

BITMAP BitmapInfoOf(const CBitmapData& bitmap) {
  const CSurface& surface = *bitmap.surface;
  BITMAP info{};
  info.bmWidth = surface.Width();
  info.bmHeight = surface.Height();
  info.bmPlanes = 1;
  info.bmBitsPixel = bitmap.bitsPerPixel;
  // Monochrome rows are rounded up to whole 16-bit words: 17 pixels give (17 + 15) / 16 * 2 = 4
  // bytes, where 32-bit pixels give 17 * 4 = 68.
  info.bmWidthBytes = bitmap.bitsPerPixel == 1 ? (surface.Width() + 15) / 16 * 2 : surface.Width() * 4;
  // The pointer leads into the surface's own memory, so it is only good while the bitmap's surface
  // lives. Other bitmaps leave it null.
  if (bitmap.dibSection) info.bmBits = const_cast<BYTE*>(surface.Bits());
  return info;
}

int GetBitmapObject(const CBitmapData& bitmap, int size, LPVOID buffer) {
  // A DIB section reports the DIBSECTION size for a null buffer, but a buffer too small for one
  // gets the plain BITMAP, so callers that know only BITMAP still work.
  if (!bitmap.dibSection || (buffer && size < static_cast<int>(sizeof(DIBSECTION)))) {
    BITMAP info = BitmapInfoOf(bitmap);
    return CopyOut(buffer, size, &info, sizeof(info));
  }
  DIBSECTION section{};
  section.dsBm = BitmapInfoOf(bitmap);
  section.dsBmih = bitmap.dibHeader;
  // The masks describe 0x00RRGGBB pixels, red first; for other compressions they stay zero.
  if (bitmap.dibHeader.biCompression == BI_BITFIELDS) {
    section.dsBitfields[0] = 0x00FF0000;
    section.dsBitfields[1] = 0x0000FF00;
    section.dsBitfields[2] = 0x000000FF;
  }
  return CopyOut(buffer, size, &section, sizeof(section));
}

// Refuses bits outside the style mask and styles above PS_NULL. A negative style becomes a large
// unsigned value and fails the first test.
bool ValidPenStyle(UINT style) { return (style & ~static_cast<UINT>(PS_STYLE_MASK)) == 0 && style <= PS_NULL; }

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN pen{static_cast<UINT>(style), {std::max(width, 0), 0}, color};
  return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || !ValidPenStyle(pen->lopnStyle)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The checks work on a copy, since the caller's LOGPEN is const; direct callers have not had
  // their width clamped yet.
  LOGPEN stored = *pen;
  stored.lopnWidth.x = std::max<LONG>(stored.lopnWidth.x, 0);
  stored.lopnWidth.y = 0;
  return static_cast<HPEN>(RegisterGdiObject(std::make_shared<CPenData>(stored)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush{BS_SOLID, color & 0x00FFFFFFu, 0};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HBRUSH>(RegisterGdiObject(std::make_shared<CBrushData>(*brush)));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return nullptr;
  // Holding the shared pointer keeps the object alive through Select, even if another thread
  // removes its handle meanwhile.
  std::shared_ptr<CGdiObjectData> data = LookupGdiObject(object);
  if (!data) return nullptr;
  HGDIOBJ previous = context->Select(object, data);
  if (!previous) SetLastError(ERROR_INVALID_PARAMETER);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  std::shared_ptr<CGdiObjectData> data = LookupGdiObject(object);
  if (!data) return FALSE;
  // DCs live in the same handle table, so the lookup finds them; they are refused here and go
  // through DeleteDC.
  if (data->Type() == OBJ_DC || data->Type() == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success but leaves the handle in the table, so it stays usable.
  if (data->stock) return TRUE;
  if (data->selections > 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  // The table is searched again under its lock: if two threads delete the same object, one gets
  // TRUE and the other FALSE.
  return RemoveGdiObject(object) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
  HGDIOBJ object = StockObjectHandle(index);
  if (!object) SetLastError(ERROR_INVALID_PARAMETER);
  return object;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  std::shared_ptr<CDeviceContext> context = LookupDeviceContext(dc);
  if (!context) return nullptr;
  switch (type) {
    case OBJ_PEN: return context->state.penHandle;
    case OBJ_BRUSH: return context->state.brushHandle;
    case OBJ_FONT: return context->state.fontHandle;
    case OBJ_BITMAP: return context->state.bitmapHandle;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  std::shared_ptr<CGdiObjectData> data = LookupGdiObject(object);
  return data ? data->Type() : 0;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  std::shared_ptr<CGdiObjectData> data = LookupGdiObject(object);
  if (!data) return 0;
  // Each record's constructor fixes its type, which is what makes the static casts below valid. A
  // new record type needs its own case; DCs end in the default.
  switch (data->Type()) {
    case OBJ_PEN: {
      const LOGPEN& pen = static_cast<CPenData&>(*data).logPen;
      return CopyOut(buffer, size, &pen, sizeof(pen));
    }
    case OBJ_BRUSH: {
      const LOGBRUSH& brush = static_cast<CBrushData&>(*data).logBrush;
      return CopyOut(buffer, size, &brush, sizeof(brush));
    }
    case OBJ_FONT: {
      const LOGFONTA& font = static_cast<CFontData&>(*data).logFont;
      return CopyOut(buffer, size, &font, sizeof(font));
    }
    case OBJ_BITMAP:
      return GetBitmapObject(static_cast<CBitmapData&>(*data), size, buffer);
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}
