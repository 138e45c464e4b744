/*
 * Holds the selection and state logic behind a DC handle. Select and Restore swap objects in and
 * out of the state and keep a count on each non-stock object of how many current selections hold
 * it; that count is what stops one bitmap from being drawn on through two memory DCs. Surface and
 * DeviceClip then tell where drawing lands and how far it may reach, and LookupDeviceContext turns
 * a handle into the object.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace platform {

std::shared_ptr<CSurface> CDeviceContext::Surface() const {
  if (kind == Kind::Memory) return state.bitmap ? state.bitmap->surface : nullptr;
  return ownSurface;
}

RECT CDeviceContext::DeviceClip() const {
  std::shared_ptr<CSurface> surface = Surface();
  if (!surface) return {0, 0, 0, 0};
  RECT bounds{0, 0, surface->Width(), surface->Height()};
  // An empty clip means no clip. A clip lying wholly off the surface comes back with right below
  // left (or bottom below top), not as zeros.
  if (clip.right <= clip.left || clip.bottom <= clip.top) return bounds;
  return {std::max(bounds.left, clip.left), std::max(bounds.top, clip.top), std::min(bounds.right, clip.right),
          std::min(bounds.bottom, clip.bottom)};
}

namespace {

void CountSelection(const std::shared_ptr<CGdiObjectData>& object, int change) {
  if (object && !object->stock) object->selections += change;
}

// Reads the old handle before overwriting it. Putting the same object back lowers and raises its
// count, so the net change is zero.
template <typename T>
HGDIOBJ Replace(std::shared_ptr<T>& slot, HGDIOBJ& slotHandle, HGDIOBJ handle, std::shared_ptr<T> object) {
  HGDIOBJ previous = slotHandle;
  CountSelection(slot, -1);
  CountSelection(object, +1);
  slot = std::move(object);
  slotHandle = handle;
  return previous;
}

}  // namespace

HGDIOBJ CDeviceContext::Select(HGDIOBJ handle, const std::shared_ptr<CGdiObjectData>& object) {
  switch (object->Type()) {
    case OBJ_PEN:
      return Replace(state.pen, state.penHandle, handle, std::static_pointer_cast<CPenData>(object));
    case OBJ_BRUSH:
      return Replace(state.brush, state.brushHandle, handle, std::static_pointer_cast<CBrushData>(object));
    case OBJ_FONT:
      return Replace(state.font, state.fontHandle, handle, std::static_pointer_cast<CFontData>(object));
    case OBJ_BITMAP:
      if (kind != Kind::Memory) return nullptr;
      // Must come before the count test: the bitmap's own selection here already makes its count
      // 1, and the next line would refuse it.
      if (object.get() == state.bitmap.get()) return handle;
      // Stock bitmaps are not counted, so they pass this test in several DCs at once.
      if (!object->stock && object->selections > 0) return nullptr;
      return Replace(state.bitmap, state.bitmapHandle, handle, std::static_pointer_cast<CBitmapData>(object));
    default:
      return nullptr;
  }
}

void CDeviceContext::Restore(const DcState& restored) {
  CountSelection(restored.pen, +1);
  CountSelection(restored.brush, +1);
  CountSelection(restored.font, +1);
  CountSelection(restored.bitmap, +1);
  ReleaseSelections();
  // Only the viewport's share of the origin changes. With origin 35, of which 30 is viewport,
  // restoring a viewport of 10 gives 15, and the other 5 stays.
  origin.x += restored.viewportOrigin.x - state.viewportOrigin.x;
  origin.y += restored.viewportOrigin.y - state.viewportOrigin.y;
  state = restored;
}

void CDeviceContext::ReleaseSelections() {
  CountSelection(state.pen, -1);
  CountSelection(state.brush, -1);
  CountSelection(state.font, -1);
  CountSelection(state.bitmap, -1);
}

std::shared_ptr<CDeviceContext> LookupDeviceContext(HDC dc) {
  std::shared_ptr<CGdiObjectData> object = LookupGdiObject(dc);
  if (!object) return nullptr;
  // Only device contexts are made with these types.
  if (object->Type() != OBJ_DC && object->Type() != OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return std::static_pointer_cast<CDeviceContext>(std::move(object));
}

}  // namespace platform
