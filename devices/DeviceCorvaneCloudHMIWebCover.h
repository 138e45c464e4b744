// Model 3010, 240 x 325: the cover page of a cloud project: controls stay inside the placement area
// below the status strip.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

class CDeviceCorvaneCloudHMIWebCover : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 3010;

  CDeviceCorvaneCloudHMIWebCover();

  int HasExternalPLC() override { return 0; }
  int IsCloudCover() override { return 1; }
  int GetPlacementArea(RECT* area) override;
  int GetCoverParameter(int* value) override;
  int HasStatusFrame() override { return 1; }
  int GetStatusFrameRect(RECT* frame) override;
};
