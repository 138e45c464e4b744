#include "datafeatures/FormulaDataNode.h"

#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/win/String.h"

namespace {

constexpr UINT kPortTextId = 10114;  // "COM%d"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

void ReadRecord(CByteReader& reader, tagFormulaVariable& record) {
  reader.ReadU32(record.number);
  reader.ReadBytes(record.name, sizeof(record.name));
  reader.ReadU32(record.port);
  reader.ReadU32(record.station);
  reader.ReadU32(record.dataType);
  reader.ReadU32(record.addressType);
  reader.ReadU32(record.address);
  reader.ReadU32(record.integerPlaces);
  reader.ReadU32(record.decimalPlaces);
  reader.ReadU32(record.color);
  reader.ReadBytes(record.reserved1, sizeof(record.reserved1));
  reader.ReadDouble(record.defaultValue);
  reader.ReadU32(record.id);
  reader.ReadBytes(record.reserved2, sizeof(record.reserved2));
}

void WriteRecord(CByteWriter& writer, const tagFormulaVariable& record) {
  writer.WriteU32(record.number);
  writer.WriteBytes(record.name, sizeof(record.name));
  writer.WriteU32(record.port);
  writer.WriteU32(record.station);
  writer.WriteU32(record.dataType);
  writer.WriteU32(record.addressType);
  writer.WriteU32(record.address);
  writer.WriteU32(record.integerPlaces);
  writer.WriteU32(record.decimalPlaces);
  writer.WriteU32(record.color);
  writer.WriteBytes(record.reserved1, sizeof(record.reserved1));
  writer.WriteDouble(record.defaultValue);
  writer.WriteU32(record.id);
  writer.WriteBytes(record.reserved2, sizeof(record.reserved2));
}

void FormatPlcAddress(const tagFormulaVariable& record, const CDeviceBase* device, CString& out) {
  out.Empty();
  CPLCBase* plc = device ? device->GetPLC(static_cast<int>(record.port)) : nullptr;
  if (!plc) return;
  const int type = static_cast<int>(record.addressType);
  CString typeName;
  if (!record.IsBit()) {
    plc->GetRegisterTypeName(type, typeName);
    out.Format("%s%d", typeName.GetString(), static_cast<int>(record.address));
    return;
  }
  plc->GetCoilTypeName(type, typeName);
  if (plc->IsOctalCoilType(type)) {
    out.Format("%s%o", typeName.GetString(), record.address);
  } else {
    out.Format("%s%d", typeName.GetString(), static_cast<int>(record.address));
  }
}

}  // namespace

int tagFormulaVariable::GetWordCount() const {
  switch (dataType) {
    case kFormulaBit:
      return 0;
    case kFormulaSignedDoubleWord:
    case kFormulaUnsignedDoubleWord:
    case kFormulaFloat:
      return 2;
    default:
      return 1;
  }
}

int CFormulaDataNode::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  if (!reader.CanRead(kRecordSize)) return 0;
  tagFormulaVariable record;
  ReadRecord(reader, record);
  m_record = record;
  return static_cast<int>(kRecordSize);
}

int CFormulaDataNode::Save(BYTE* out, UINT capacity) {
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  CByteWriter writer(out, capacity);
  WriteRecord(writer, m_record);
  return static_cast<int>(writer.Size());
}

CFormulaDataNode* CFormulaDataNode::Clone() const { return new CFormulaDataNode(m_record); }

void FormatFormulaVariableAddress(const tagFormulaVariable& record, CString& text, BOOL withName,
                                  const CDeviceBase* device) {
  CString portFormat;
  CLanguage::GetInstance().LoadString(portFormat, kPortTextId);
  CString portText;
  portText.Format(portFormat, static_cast<int>(record.port) + 1);
  CString address;
  FormatPlcAddress(record, device, address);
  char name[tagFormulaVariable::kNameSize + 1] = {};
  memcpy(name, record.name, tagFormulaVariable::kNameSize);
  const int station = static_cast<int>(record.station);
  if (withName) {
    text.Format("%s [%s:%d@%s]", name, portText.GetString(), station, address.GetString());
  } else {
    text.Format("%s:%d@%s", portText.GetString(), station, address.GetString());
  }
}
