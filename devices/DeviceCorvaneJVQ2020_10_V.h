// Model 2031, 600 x 1024 upright.
#pragma once

#include "devices/DeviceCorvaneJVQ2020_10.h"

// Derives from the landscape model, whose constructor runs first and is then overridden.
class CDeviceCorvaneJVQ2020_10_V : public CDeviceCorvaneJVQ2020_10 {
 public:
  static constexpr int kType = 2031;

  CDeviceCorvaneJVQ2020_10_V();
};
