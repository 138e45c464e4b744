/*
 * Carries an address over from one PLC model to another by one of three routes. The panel's own
 * memory and pairs without a Modbus model go by type name; a pair with a Modbus model goes through
 * the device address that both sides share. ConvertRecord applies this to a stored record, using
 * the previous and current ids of its port's PLC. The model objects come from a cache that
 * GetPLCObject fills on demand and that keeps owning them.
 */
#include "devices/plc/PLCAddressConvert.h"

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCActAddress.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"

namespace {

// The panel's own memory: "$W" stays "$W" whatever the two models are.
BOOL ConvertPseudo(BOOL isRegister, CPLCBase& from, CPLCBase& to, int type, int index, int* outType,
                   int* outIndex) {
  CString name;
  if (isRegister) {
    from.GetRegisterTypeName(type, name);
    // The index of the panel's memory is the type count of the table, so it differs between
    // models: 3 with three types, 1 with one. That is why it is looked up by name and not copied.
    to.FindRegisterTypeByName(outType, name);
  } else {
    from.GetCoilTypeName(type, name);
    to.FindCoilTypeByName(outType, name);
  }
  *outIndex = index;
  return TRUE;
}

// Two families outside Modbus share area names: D100 stays D100.
BOOL ConvertByName(BOOL isRegister, CPLCBase& from, CPLCBase& to, int type, int index, int* outType,
                   int* outIndex) {
  CString name;
  int found = 0;
  if (isRegister) {
    from.GetRegisterTypeName(type, name);
    if (!to.FindRegisterTypeByName(&found, name)) return TRUE;
  } else {
    from.GetCoilTypeName(type, name);
    if (!to.FindCoilTypeByName(&found, name)) return TRUE;
  }
  *outType = found;
  *outIndex = index;
  return TRUE;
}

}  // namespace

CPLCAddressConvert& CPLCAddressConvert::GetInstance() {
  static CPLCAddressConvert instance;
  return instance;
}

CPLCAddressConvert::CPLCAddressConvert() = default;

CPLCAddressConvert::~CPLCAddressConvert() = default;

BOOL CPLCAddressConvert::Convert(BOOL isRegister, int fromId, int type, int index, int toId, int* outType,
                                 int* outIndex) {
  // Id 0 is what a PLC holds until an id is set, so a PLC without a previous id has nothing to
  // convert from.
  if (fromId == toId || fromId == 0 || toId == 0 || !outType || !outIndex) return FALSE;
  CPLCBase* from = nullptr;
  CPLCBase* to = nullptr;
  if (!GetPLCPair(fromId, toId, &from, &to)) return FALSE;

  // This test comes first because the panel's memory has no entry in the type table and must not
  // go through the device address maps.
  const BOOL pseudo = isRegister ? from->IsPseudoRegisterType(type) : from->IsPseudoCoilType(type);
  if (pseudo) return ConvertPseudo(isRegister, *from, *to, type, index, outType, outIndex);
  if (!CPLCActAddress::IsModbusId(fromId) && !CPLCActAddress::IsModbusId(toId)) {
    return ConvertByName(isRegister, *from, *to, type, index, outType, outIndex);
  }
  // Register 40011 under id 9002 gives device address 10, which id 9001 numbers as 11.
  const int address = isRegister ? from->RegisterToDeviceAddress(type, index)
                                 : from->CoilToDeviceAddress(type, index, FALSE);
  int newType = 0;
  int newIndex = 0;
  const BOOL mapped =
      isRegister ? to->DeviceToRegister(address, &newType, &newIndex) : to->DeviceToCoil(address, &newType, &newIndex);
  // The results go to locals first, so a refused address leaves the caller's outputs as they were.
  // The base class refuses every address, so a target model must override the reverse map to get
  // past this point.
  if (!mapped) return FALSE;
  *outType = newType;
  *outIndex = newIndex;
  return TRUE;
}

BOOL CPLCAddressConvert::ConvertRecord(CDeviceBase* device, tagCommAddressRecord* record) {
  if (!device || !record || record->port < 0) return FALSE;
  CPLCBase* plc = device->GetPLC(record->port);
  if (!plc) return FALSE;
  // Convert can return TRUE without writing its outputs, so they start with the record's own
  // values; the record then keeps its type and index and only takes the new protocol id.
  int type = record->type;
  int index = record->index;
  if (!Convert(TRUE, plc->GetPreviousProtocolId(), record->type, record->index, plc->GetProtocolId(), &type, &index)) {
    return FALSE;
  }
  record->type = type;
  record->index = index;
  record->protocolId = static_cast<WORD>(plc->GetProtocolId());
  return TRUE;
}

BOOL CPLCAddressConvert::GetPLCObject(int protocolId, CPLCBase** plc) {
  if (!plc) return FALSE;
  for (const auto& cached : m_cache) {
    if (cached->GetProtocolId() == protocolId) {
      *plc = cached.get();
      return TRUE;
    }
  }
  std::unique_ptr<CPLCBase> made = CPLCCollection::GetInstance().CreatePLC(protocolId);
  if (!made) {
    *plc = nullptr;
    return FALSE;
  }
  *plc = made.get();
  // The vector holds pointers to the objects, so its growth does not move them. GetPLCPair relies
  // on this: the second lookup may add an object while the first pointer is in use.
  m_cache.push_back(std::move(made));
  return TRUE;
}

BOOL CPLCAddressConvert::GetPLCPair(int fromId, int toId, CPLCBase** from, CPLCBase** to) {
  const BOOL haveFrom = GetPLCObject(fromId, from);
  const BOOL haveTo = GetPLCObject(toId, to);
  return haveFrom && haveTo ? TRUE : FALSE;
}
