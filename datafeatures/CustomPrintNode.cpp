/*
 * Moves one custom print event between its record in memory, its block in the project file and the
 * panel's compiled tables. The field-by-field helpers must list the fields in the same order for
 * reading and for writing. Compiling leaves the record unchanged: it appends one fixed-size event
 * entry and one entry per line in use to the caller's tables, and turns PLC addresses into
 * positions through the communication factory. The device addresses must be in the record by then,
 * because nothing here derives them.
 */
#include "datafeatures/CustomPrintNode.h"

#include <cstring>

#include "datafeatures/CustomPrintMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/PrintDataVarTypeDspF.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// Takes 12 bytes of fields and two texts of 32 bytes, 76 in all. The results of the reads are not
// looked at, so the caller must first make sure that the bytes are there, as Load does with
// CanRead.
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

// 16 bytes before the lines and 5 times 76 for them make the 396 of kRecordSize; a field added
// here needs the same change in WriteEvent and in that constant.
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
  // Without a buffer the call only tells the size needed, so a caller can measure first and write
  // in a second call.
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

namespace {

// A print address's position in the panel's global reads, or the device address itself when
// no read block holds it.
WORD DataPosition(CProject* project, BYTE port, BYTE station, WORD deviceAddress, int words, BOOL isWord) {
  CDeviceBase* device = project ? project->GetDevice() : nullptr;
  // A port that does not use station numbers is looked up under station 0, whatever the record
  // holds.
  const WORD usedStation = static_cast<WORD>(device && device->IsPLCStationUsed(port) ? station : 0);
  const WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kDataLinks, port, usedStation, deviceAddress, static_cast<WORD>(words), isWord);
  return position == 0xFFFF ? deviceAddress : position;
}

void PutU16(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

void CCustomPrintNode::CompileInto(std::vector<BYTE>& events, std::vector<BYTE>& lines) const {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  const size_t eventAt = events.size();
  events.resize(eventAt + CCustomPrintMG::kCompiledEventSize, 0);
  int words = 1;
  const int code = CNumberVarTypeDspF::ToDataTypeCode(m_record.dataType, words);
  {
    BYTE* event = events.data() + eventAt;
    event[1] = m_record.condition;
    event[2] = static_cast<BYTE>(code | m_record.addressFlags);
    std::memcpy(event + 4, m_record.value, sizeof m_record.value);
    // Pseudo addresses go in as they are, without a lookup. For the others a nonzero type code
    // asks for a word address.
    const WORD position = (m_record.addressFlags & kPseudoAddress)
                              ? m_record.deviceAddress
                              : DataPosition(m_pProject, m_record.port, m_record.station, m_record.deviceAddress, words,
                                             code != 0);
    PutU16(event + 8, position);
    // Index of this event's first line entry, so it has to be taken before the loop appends any:
    // with 216 bytes in the table it is 216 / 72 = 3. Together with the count in byte 0 it tells
    // which entries belong to the event.
    PutU16(event + 10, static_cast<WORD>(lines.size() / CCustomPrintMG::kCompiledLineSize));
  }
  BYTE count = 0;
  for (const tagPrintLine& line : m_record.lines) {
    if (!line.flags) continue;
    const size_t at = lines.size();
    lines.resize(at + CCustomPrintMG::kCompiledLineSize, 0);
    BYTE* out = lines.data() + at;
    out[0] = line.flags;
    // The print flags belong to the event but travel in its first line entry. The test is on
    // count, not on the line's place, because unused lines before it are skipped.
    if (count == 0) {
      out[1] = m_record.printFlags;
      if (m_record.printFlags) defaults.RaiseRequiredFirmware(212, 11);
    }
    int lineWords = 1;
    const int lineCode = CPrintDataVarTypeDspF::ToDataTypeCode(line.dataType, lineWords);
    const bool isString = line.dataType == kStringType;
    if (isString) {
      // Two characters share a word, rounded up: a string of 5 takes 3 words.
      lineWords = (line.integerPlaces + 1) / 2;
      defaults.RaiseRequiredFirmware(212, 11);
    }
    if (line.flags & kHasVariable) {
      const WORD position = (line.addressFlags & kPseudoAddress)
                                ? line.deviceAddress
                                : DataPosition(m_pProject, line.port, line.station, line.deviceAddress, lineWords,
                                               lineCode != 0);
      PutU16(out + 2, position);
    }
    out[4] = static_cast<BYTE>(lineCode | line.addressFlags);
    // One byte holds either the string length or two nibbles: 5 integer and 2 decimal places give
    // 0x52.
    out[5] = isString ? line.integerPlaces
                      : static_cast<BYTE>(((line.integerPlaces & 0x0F) << 4) | (line.decimalPlaces & 0x0F));
    // Both texts are copied at full width whatever the flags say; 8 + 32 = 40 and 40 + 32 = 72,
    // the entry size.
    std::memcpy(out + 8, line.preamble, kTextSize);
    std::memcpy(out + 40, line.postfix, kTextSize);
    ++count;
  }
  // Known only after the loop, because lines without flags have no entry; 0 when the event has no
  // line in use.
  events[eventAt] = count;
}
