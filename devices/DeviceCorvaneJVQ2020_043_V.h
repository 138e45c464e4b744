// Model 2041, 272 x 480 upright.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneJVQ2020_043.h"

class CDeviceCorvaneJVQ2020_043_V : public CDeviceCorvaneJVQ2020_043 {
 public:
  static constexpr int kType = 2041;

  CDeviceCorvaneJVQ2020_043_V();
};
