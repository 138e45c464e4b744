// Model 3101, 1080 x 1920 upright.
#pragma once

#include "devices/DeviceCorvaneLargeDspHMI.h"

// Adds no overrides, so limits and storage estimate match those of the landscape model.
class CDeviceCorvaneLargeDspHMI_V : public CDeviceCorvaneLargeDspHMI {
 public:
  static constexpr int kType = 3101;

  CDeviceCorvaneLargeDspHMI_V();
};
