// Model 3100, 1920 x 1080 landscape.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

// Unlike model 3200, its size is fixed and does not depend on the PC's screen.
class CDeviceCorvaneLargeDspHMI : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 3100;

  CDeviceCorvaneLargeDspHMI();
};
