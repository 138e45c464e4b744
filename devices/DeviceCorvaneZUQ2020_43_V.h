// Model 2101, 272 x 480 upright.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneZUQ2020_43.h"

class CDeviceCorvaneZUQ2020_43_V : public CDeviceCorvaneZUQ2020_43 {
 public:
  static constexpr int kType = 2101;

  CDeviceCorvaneZUQ2020_43_V();
};
