// Model 2051, 600 x 1024 upright.
#pragma once

#include "devices/DeviceCorvaneJVQ2020_7IPS.h"

// Its kType hides the parent's, so each constructor passes its own model number.
class CDeviceCorvaneJVQ2020_7IPS_V : public CDeviceCorvaneJVQ2020_7IPS {
 public:
  static constexpr int kType = 2051;

  CDeviceCorvaneJVQ2020_7IPS_V();
};
