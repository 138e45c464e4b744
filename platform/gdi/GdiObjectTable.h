// The process's table of GDI handles: pens, brushes, fonts, bitmaps and DCs. Handle values are
// never reused, so a deleted handle stays invalid. Safe on several threads at once.
#pragma once

#include <memory>

#include "platform/gdi/GdiObjectData.h"

namespace platform {

HGDIOBJ RegisterGdiObject(std::shared_ptr<CGdiObjectData> object);
// The object, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<CGdiObjectData> LookupGdiObject(HGDIOBJ handle);
bool RemoveGdiObject(HGDIOBJ handle);

template <typename T>
std::shared_ptr<T> LookupGdiObjectAs(HGDIOBJ handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(LookupGdiObject(handle));
  return object;
}

}  // namespace platform
