// Model 2040, 480 x 272 landscape.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneJVQ2020_043 : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2040;

  CDeviceCorvaneJVQ2020_043();
};
