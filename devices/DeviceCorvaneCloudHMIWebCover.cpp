/*
 * Describes a 240 x 325 panel whose placement area and status frame are the same rectangle.
 */
#include "devices/DeviceCorvaneCloudHMIWebCover.h"

CDeviceCorvaneCloudHMIWebCover::CDeviceCorvaneCloudHMIWebCover() {
  SetIdentity(kType, 240, 325, FALSE);
}

// Returns 1 even for a null area, so callers can just ask whether a limit exists.
int CDeviceCorvaneCloudHMIWebCover::GetPlacementArea(RECT* area) {
  if (area) *area = RECT{0, 25, 239, 244};
  return 1;
}

int CDeviceCorvaneCloudHMIWebCover::GetStatusFrameRect(RECT* frame) {
  if (frame) *frame = RECT{0, 25, 239, 244};
  return 1;
}

int CDeviceCorvaneCloudHMIWebCover::GetCoverParameter(int* value) {
  if (value) *value = 40;
  return 1;
}
