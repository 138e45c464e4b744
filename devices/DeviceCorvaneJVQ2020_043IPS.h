// Model 2060, 800 x 480 landscape.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneJVQ2020_043IPS : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2060;

  CDeviceCorvaneJVQ2020_043IPS();
};
