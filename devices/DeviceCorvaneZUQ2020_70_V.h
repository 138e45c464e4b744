// Model 2111, 480 x 800 upright.
#pragma once

#include "devices/DeviceCorvaneZUQ2020_70.h"

// Keeps the parent's all-in-one behaviour and is itself the base of model 2141.
class CDeviceCorvaneZUQ2020_70_V : public CDeviceCorvaneZUQ2020_70 {
 public:
  static constexpr int kType = 2111;

  CDeviceCorvaneZUQ2020_70_V();
};
