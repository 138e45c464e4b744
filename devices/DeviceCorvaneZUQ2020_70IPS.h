// Model 2120, 1024 x 600 landscape. An all-in-one model: panel and PLC in one unit, so the port choice is fixed and the
// built-in PLC keeps the clock registers.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneZUQ2020_70IPS : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2120;

  CDeviceCorvaneZUQ2020_70IPS();

  int HasExternalPLC() override { return 0; }
  int IsAllInOne() override { return 1; }
  int HasBuiltInClockRegisters() override { return 1; }
};
