// Model 2121, 600 x 1024 upright.
#pragma once

#include "devices/DeviceCorvaneZUQ2020_70IPS.h"

// Inherits the all-in-one answers, such as no external PLC, from the landscape parent.
class CDeviceCorvaneZUQ2020_70IPS_V : public CDeviceCorvaneZUQ2020_70IPS {
 public:
  static constexpr int kType = 2121;

  CDeviceCorvaneZUQ2020_70IPS_V();
};
