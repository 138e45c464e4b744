// Model 3200: A panel as large as the PC's desktop, measured when the object is made.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneFullScreenDspHMI : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 3200;

  CDeviceCorvaneFullScreenDspHMI();
};
