// Records of the data displays: live curves, alarm bar and list, history curve and list and
// the one-day curve. Their channels refer to PLC addresses (live curves) or to data saving
// items by number.
#include "devices/DeviceCorvaneJVQ2020.h"
#include "project/ControlBase.h"

CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildCurveRecord(CControlBase* /*control*/) { return {}; }

int CDeviceCorvaneJVQ2020::CollectCurveComm(CControlBase* /*control*/) { return 0; }
