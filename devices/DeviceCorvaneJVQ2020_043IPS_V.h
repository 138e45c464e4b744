// Model 2061, 480 x 800 upright.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneJVQ2020_V.h"

class CDeviceCorvaneJVQ2020_043IPS_V : public CDeviceCorvaneJVQ2020_V {
 public:
  static constexpr int kType = 2061;

  CDeviceCorvaneJVQ2020_043IPS_V();
};
