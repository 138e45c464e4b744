#include "properties/CtrlDisplayVisibleDsp.h"

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"

void CCtrlDisplayVisibleDsp::FormatCoilAddress(CDeviceBase* device, const BYTE* record, CString& text, int withPort) {
  if (!device || !record) return;
  const int port = record[1];
  CPLCBase* plc = device->GetPLC(port);
  if (!plc) return;
  const int station = record[2];
  const int address = record[4] | (record[5] << 8);
  CString typeName;
  plc->GetCoilTypeName(record[3], typeName);
  if (withPort) {
    text.Format("COM%d:%d@%s%d", port + 1, station, typeName.GetString(), address);
  } else {
    text.Format("%s%d", typeName.GetString(), address);
  }
}
