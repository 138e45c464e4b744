#include "datafeatures/CustomPrintNode.h"

#include "devices/DeviceBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

void ReadLine(CByteReader& reader, CCustomPrintNode::tagPrintLine& line) {
  reader.ReadU8(line.flags);
  reader.ReadU8(line.port);
  reader.ReadU8(line.station);
  reader.ReadU8(line.dataType);
  reader.ReadU8(line.addressFlags);
  reader.ReadU8(line.addressType);
  reader.ReadU16(line.address);
  reader.ReadU8(line.integerPlaces);
  reader.ReadU8(line.decimalPlaces);
  reader.ReadU16(line.deviceAddress);
  reader.ReadBytes(line.preamble, sizeof(line.preamble));
  reader.ReadBytes(line.postfix, sizeof(line.postfix));
}

void WriteLine(CByteWriter& writer, const CCustomPrintNode::tagPrintLine& line) {
  writer.WriteU8(line.flags);
  writer.WriteU8(line.port);
  writer.WriteU8(line.station);
  writer.WriteU8(line.dataType);
  writer.WriteU8(line.addressFlags);
  writer.WriteU8(line.addressType);
  writer.WriteU16(line.address);
  writer.WriteU8(line.integerPlaces);
  writer.WriteU8(line.decimalPlaces);
  writer.WriteU16(line.deviceAddress);
  writer.WriteBytes(line.preamble, sizeof(line.preamble));
  writer.WriteBytes(line.postfix, sizeof(line.postfix));
}

void ReadEvent(CByteReader& reader, CCustomPrintNode::tagPrintEvent& event) {
  reader.ReadU8(event.port);
  reader.ReadU8(event.station);
  reader.ReadU8(event.dataType);
  reader.ReadU8(event.addressType);
  reader.ReadU16(event.address);
  reader.ReadU8(event.reserved);
  reader.ReadU8(event.condition);
  reader.ReadBytes(event.value, sizeof(event.value));
  reader.ReadU16(event.deviceAddress);
  reader.ReadU8(event.addressFlags);
  reader.ReadU8(event.printFlags);
  for (auto& line : event.lines) ReadLine(reader, line);
}

void WriteEvent(CByteWriter& writer, const CCustomPrintNode::tagPrintEvent& event) {
  writer.WriteU8(event.port);
  writer.WriteU8(event.station);
  writer.WriteU8(event.dataType);
  writer.WriteU8(event.addressType);
  writer.WriteU16(event.address);
  writer.WriteU8(event.reserved);
  writer.WriteU8(event.condition);
  writer.WriteBytes(event.value, sizeof(event.value));
  writer.WriteU16(event.deviceAddress);
  writer.WriteU8(event.addressFlags);
  writer.WriteU8(event.printFlags);
  for (const auto& line : event.lines) WriteLine(writer, line);
}

}  // namespace

CCustomPrintNode::CCustomPrintNode(CProject* project, const CDeviceBase* device) : m_pProject(project) {
  if (!project) return;
  const BYTE port = device ? static_cast<BYTE>(device->GetSysParam(CDeviceBase::kDefaultComParam)) : 0;
  const BYTE station = device ? static_cast<BYTE>(device->GetSysParam(CDeviceBase::kDefaultStationParam)) : 0;
  m_record.port = port;
  m_record.station = station;
  m_record.value[0] = 1;
  for (auto& line : m_record.lines) {
    line.port = port;
    line.station = station;
  }
}

int CCustomPrintNode::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  DWORD tag = 0;
  DWORD size = 0;
  if (!reader.ReadU32(tag) || tag != kTag || !reader.ReadU32(size) || size != kRecordSize) return 0;
  if (!reader.CanRead(kRecordSize)) return 0;
  tagPrintEvent record;
  ReadEvent(reader, record);
  m_record = record;
  return static_cast<int>(kBlockSize);
}

int CCustomPrintNode::Save(BYTE* out, UINT capacity) {
  if (!out) return static_cast<int>(kBlockSize);
  if (capacity < kBlockSize) return 0;
  CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  writer.WriteU32(kRecordSize);
  WriteEvent(writer, m_record);
  return static_cast<int>(writer.Size());
}

CCustomPrintNode* CCustomPrintNode::Clone() const {
  auto* clone = new CCustomPrintNode(nullptr, nullptr);
  clone->m_pProject = m_pProject;
  clone->m_record = m_record;
  return clone;
}
