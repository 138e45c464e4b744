// Model 2030, 1024 x 600 landscape.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

// Only identity differs from the base; parameters, passwords and compile steps are inherited.
class CDeviceCorvaneJVQ2020_10 : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2030;

  CDeviceCorvaneJVQ2020_10();
};
