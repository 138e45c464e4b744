// The X display's own pixels: what the desktop shows, other programs' windows included, read
// from the root window on a connection of its own.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace platform {
class CSurface;
}

namespace platform::presenter {

// The root window's pixels of the display rectangle `area` as an opaque surface of its size;
// the part of it off the root window stays black. Null when the display does not open, the
// area is empty or its visual is not a true-colour one.
std::shared_ptr<CSurface> ReadX11Desktop(const RECT& area);

}  // namespace platform::presenter
