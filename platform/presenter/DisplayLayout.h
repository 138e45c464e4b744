// The display's monitors as the layer's display model sees them.
#pragma once

#include <vector>

#include "platform/win/DisplayModel.h"

namespace platform::presenter {

struct DisplayLayout {
  std::vector<DisplayMonitor> monitors;
  // Where the primary monitor's top left corner is on the display: the layer's desktop
  // has it at (0, 0), so points on the display are this much off the layer's.
  POINT origin{};
};

// Reads the displays (the first one is the primary); an empty list when none answers.
DisplayLayout ReadDisplayLayout();
// A reported DPI as the layer keeps it: rounded, and 96 where the display gives none or
// an implausible one.
UINT PlausibleDpi(float reported);

}  // namespace platform::presenter
