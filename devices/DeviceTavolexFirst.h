// The first-generation panel, 480 x 272: no compile operations and no download logic of its
// own; the project compiles it in its own image format.
#pragma once

#include "devices/DeviceBase.h"

class CDeviceTavolexFirst : public CDeviceBase {
 public:
  static constexpr int kType = 100;

  CDeviceTavolexFirst();
};
