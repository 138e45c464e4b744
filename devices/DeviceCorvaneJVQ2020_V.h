// Model 2021, 480 x 800 upright.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

// Also the base of model 2061, which inherits the upright setting and changes pixel order.
class CDeviceCorvaneJVQ2020_V : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2021;

  CDeviceCorvaneJVQ2020_V();
};
