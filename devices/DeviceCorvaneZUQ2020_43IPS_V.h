// Model 2141, 480 x 800 upright.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneZUQ2020_70_V.h"

class CDeviceCorvaneZUQ2020_43IPS_V : public CDeviceCorvaneZUQ2020_70_V {
 public:
  static constexpr int kType = 2141;

  CDeviceCorvaneZUQ2020_43IPS_V();
};
