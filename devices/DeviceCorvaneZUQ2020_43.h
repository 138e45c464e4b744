// Model 2100, 480 x 272 landscape. An all-in-one model: panel and PLC in one unit, so the port choice is fixed and the
// built-in PLC keeps the clock registers.
// Its pictures are plain RGB565 (red in the high bits).
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneZUQ2020_43 : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 2100;

  CDeviceCorvaneZUQ2020_43();

  int HasExternalPLC() override { return 0; }
  int IsAllInOne() override { return 1; }
  int HasBuiltInClockRegisters() override { return 1; }
};
