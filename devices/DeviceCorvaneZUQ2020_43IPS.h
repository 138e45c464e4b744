// Model 2140, 800 x 480 landscape.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneZUQ2020_70.h"

class CDeviceCorvaneZUQ2020_43IPS : public CDeviceCorvaneZUQ2020_70 {
 public:
  static constexpr int kType = 2140;

  CDeviceCorvaneZUQ2020_43IPS();
};
