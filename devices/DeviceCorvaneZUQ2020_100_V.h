// Model 2131, 600 x 1024 upright.
#pragma once

#include "devices/DeviceCorvaneZUQ2020_100.h"

// Only type, size and orientation change; the remaining behaviour is the landscape parent's.
class CDeviceCorvaneZUQ2020_100_V : public CDeviceCorvaneZUQ2020_100 {
 public:
  static constexpr int kType = 2131;

  CDeviceCorvaneZUQ2020_100_V();
};
