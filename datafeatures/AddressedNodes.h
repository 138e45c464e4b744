// Operations shared by the tables whose entries each read one PLC address (alarms, data
// saving items): address checks against the device, the station query and the conversion
// of addresses after the port's PLC changed. A node type gives IsCoil() and Info() with
// port, addressType, address, station and number.
#pragma once

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/PList.h"

namespace addressed_nodes {

// A panel keeps a station in one byte; a file may bring a larger one.
constexpr int kHighestStation = 255;

inline bool IsStationKept(long long station) { return station >= 0 && station <= kHighestStation; }

// 1 when every address is valid on the device and every station one a panel can keep;
// otherwise reports the first bad entry under `errorCode` with its number and returns 0.
// No device: nothing to check.
template <typename Node>
int CheckAddresses(const CPList<Node>& nodes, const CDeviceBase* device, CCompileError* errors, int errorCode) {
  if (!device) return 1;
  for (auto* node = nodes.GetHead(); node; node = node->pNext) {
    const auto& info = node->pItem->Info();
    const BOOL valid = node->pItem->IsCoil()
                           ? device->CheckCoilAddress(info.port, info.addressType, info.address, nullptr)
                           : device->CheckRegisterAddress(info.port, info.addressType, info.address, nullptr);
    if (valid && IsStationKept(info.station)) continue;
    if (errors) errors->AddItem(errorCode, info.number, nullptr, nullptr);
    return 0;
  }
  return 1;
}

// 1 when an entry uses another station than `*station` (-1: the first entry's), which is
// left holding that station.
template <typename Node>
int HasOtherStation(const CPList<Node>& nodes, int* station) {
  if (!station) return 0;
  auto* node = nodes.GetHead();
  if (!node) return 0;
  const int reference = *station == -1 ? node->pItem->Info().station : *station;
  for (; node; node = node->pNext) {
    *station = node->pItem->Info().station;
    if (*station != reference) return 1;
  }
  return 0;
}

// Maps every address from the port's previous PLC protocol to its current one; an address
// the new protocol has no counterpart for stays as it was.
template <typename Node>
void ConvertAddresses(CPList<Node>& nodes, const CDeviceBase* device) {
  if (!device) return;
  for (auto* node = nodes.GetHead(); node; node = node->pNext) {
    auto& info = node->pItem->Info();
    const CPLCBase* plc = device->GetPLC(info.port);
    if (!plc) continue;
    const int from = plc->GetPreviousProtocolId();
    const int to = plc->GetProtocolId();
    if (from == 0 || from == to) continue;
    int type = info.addressType;
    int address = info.address;
    if (!CPLCAddressConvert::GetInstance().Convert(!node->pItem->IsCoil(), from, info.addressType, info.address, to,
                                                   &type, &address))
      continue;
    info.addressType = type;
    info.address = address;
  }
}

}  // namespace addressed_nodes
