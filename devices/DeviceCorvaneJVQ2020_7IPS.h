// Model 2050, 1024 x 600 landscape.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

// A sibling of model 2030, not derived from it, despite the equal size.
class CDeviceCorvaneJVQ2020_7IPS : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2050;

  CDeviceCorvaneJVQ2020_7IPS();
};
