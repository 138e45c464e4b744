// Model 2110, 800 x 480 landscape. An all-in-one model: panel and PLC in one unit, so the port choice is fixed and the
// built-in PLC keeps the clock registers.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneZUQ2020_70 : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2110;

  CDeviceCorvaneZUQ2020_70();

  int HasExternalPLC() override { return 0; }
  int IsAllInOne() override { return 1; }
  int HasBuiltInClockRegisters() override { return 1; }
};
