/*
 * Holds the custom print events with one shared block of printer settings, stores them in the
 * project file, checks their addresses and compiles them for the panel. The table owns the events;
 * the settings carry their own event count and enabled flag, which adding and removing leave
 * alone. UpdateHeaderCount therefore has to run after such a change and before Save, because Save
 * writes the settings as they stand and Load reads as many events as they announce. Compile counts
 * the table itself instead.
 */
#include "datafeatures/CustomPrintMG.h"

#include "project/Project.h"

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// Takes twelve bytes in the order WriteSettings writes them. Load checks beforehand that the rest
// of the header is there, so no read is tested here.
void ReadSettings(CByteReader& reader, CCustomPrintMG::tagPrintSettings& settings) {
  reader.ReadU8(settings.enabled);
  reader.ReadU8(settings.eventCount);
  reader.ReadU8(settings.printerType);
  reader.ReadU8(settings.port);
  reader.ReadU32(settings.baudRate);
  reader.ReadU8(settings.dataBits);
  reader.ReadU8(settings.parity);
  reader.ReadU8(settings.stopBits);
  reader.ReadU8(settings.reserved);
}

void WriteSettings(CByteWriter& writer, const CCustomPrintMG::tagPrintSettings& settings) {
  writer.WriteU8(settings.enabled);
  writer.WriteU8(settings.eventCount);
  writer.WriteU8(settings.printerType);
  writer.WriteU8(settings.port);
  writer.WriteU32(settings.baudRate);
  writer.WriteU8(settings.dataBits);
  writer.WriteU8(settings.parity);
  writer.WriteU8(settings.stopBits);
  writer.WriteU8(settings.reserved);
}

// Bits and registers have separate address checks on the device; callers pass data type 0 as the
// bit case.
BOOL CheckAddress(const CDeviceBase& device, BOOL isBit, int port, int type, int address) {
  return isBit ? device.CheckCoilAddress(port, type, address, nullptr)
               : device.CheckRegisterAddress(port, type, address, nullptr);
}

}  // namespace

CCustomPrintMG::CCustomPrintMG(CProject* project) : m_pProject(project) {}

CCustomPrintMG::~CCustomPrintMG() = default;

int CCustomPrintMG::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  DWORD tag = 0;
  // Until the tag and the whole header are confirmed nothing is changed, so a foreign or short
  // section leaves the present events and settings in place.
  if (!reader.ReadU32(tag) || tag != kTag || !reader.CanRead(kHeaderSize - sizeof(tag))) return 0;
  ReadSettings(reader, m_settings);
  m_events.DeleteAll();
  // Events after a damaged block cannot be found again: the block's own length is not
  // trusted, so reading stops rather than read every later event from the same place.
  m_events.LoadRecords(reader, m_settings.eventCount,
                       [this] { return std::make_unique<CCustomPrintNode>(m_pProject, nullptr); });
  return static_cast<int>(reader.Position());
}

int CCustomPrintMG::Save(BYTE* out, UINT capacity) {
  // Without events the settings are not stored either, and the size query answers 0 as well.
  if (GetCount() == 0) return 0;
  const std::size_t size = kHeaderSize + m_events.GetStoredSize();
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  WriteSettings(writer, m_settings);
  m_events.WriteRecords(writer);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

CCustomPrintNode* CCustomPrintMG::GetNode(int index) const { return m_events.At(index); }

// A negative index appends. On TRUE the table owns the event; on FALSE the caller still has to
// free it.
BOOL CCustomPrintMG::InsertNode(CCustomPrintNode* node, int index) {
  std::unique_ptr<CCustomPrintNode> offered(node);
  const CCustomPrintNode* added = index < 0 ? m_events.Append(offered) : m_events.Insert(offered, index);
  (void)offered.release();  // a refused event stays the caller's
  return added ? TRUE : FALSE;
}

BOOL CCustomPrintMG::DuplicateNode(int index, BOOL append) {
  const CCustomPrintNode* source = GetNode(index);
  if (!source) return FALSE;
  // Unlike in InsertNode, the copy belongs to this method, so one the table refuses is freed on
  // return.
  std::unique_ptr<CCustomPrintNode> copy(source->Clone());
  const CCustomPrintNode* added = append ? m_events.Append(copy) : m_events.Insert(copy, index);
  return added ? TRUE : FALSE;
}

void CCustomPrintMG::RemoveNode(int index) { m_events.Remove(index); }

void CCustomPrintMG::UpdateHeaderCount() {
  const int count = GetCount();
  m_settings.eventCount = static_cast<BYTE>(count);
  m_settings.enabled = count > 0 ? 1 : 0;
}

// Goes through all events and reports each bad address instead of stopping at the first. Without a
// device there is nothing to check and the result is 1.
int CCustomPrintMG::CheckAddresses(CCompileError* errors, const CDeviceBase* device) const {
  if (!device) return 1;
  int result = 1;
  for (int i = 0; i < GetCount(); ++i) {
    const CCustomPrintNode::tagPrintEvent& event = m_events.At(i)->GetRecord();
    if (!CheckAddress(*device, event.dataType == 0, event.port, event.addressType, event.address)) {
      result = 0;
      if (errors) errors->AddItem(CCompileError::kCustomPrintTrigger, i, nullptr, nullptr);
    }
    for (int j = 0; j < CCustomPrintNode::kLineCount; ++j) {
      const CCustomPrintNode::tagPrintLine& line = event.lines[j];
      // A line without a variable has no address in use, so its address fields are not checked.
      if (!(line.flags & CCustomPrintNode::kHasVariable)) continue;
      if (CheckAddress(*device, line.dataType == 0, line.port, line.addressType, line.address)) continue;
      result = 0;
      if (errors) errors->AddItem(CCompileError::kCustomPrintDetail, (j << 16) | i, nullptr, nullptr);
    }
  }
  return result;
}

int CCustomPrintMG::Check(CCompileError* errors) const {
  return CheckAddresses(errors, m_pProject ? m_pProject->GetDevice() : nullptr);
}

// Returns 0 with `buffer` and `length` untouched when there is nothing to compile or the records
// are too large, so callers go by the return value. On success the caller owns the buffer,
// allocated with new[].
int CCustomPrintMG::Compile(BYTE** buffer, UINT* length, int* tooLarge) {
  if (tooLarge) *tooLarge = 0;
  if (m_events.GetCount() == 0) return 0;
  // Events and lines are gathered apart because the payload holds all events first and all lines
  // after them.
  std::vector<BYTE> events;
  std::vector<BYTE> lines;
  for (int i = 0; i < m_events.GetCount(); ++i)
    if (const CCustomPrintNode* node = m_events.At(i)) node->CompileInto(events, lines);
  if (events.empty()) return 0;
  const size_t lineCount = lines.size() / kCompiledLineSize;
  // The panel addresses the records in 16 bits: a last record beginning beyond that would be
  // read from a wrapped position.
  const size_t lastRecord = lineCount ? events.size() + lines.size() - kCompiledLineSize : events.size() - kCompiledEventSize;
  if (lastRecord >= 0x10000 || lineCount > 0xFFFF) {
    if (tooLarge) *tooLarge = 1;
    return 0;
  }
  const UINT total = kCompiledHeaderSize + static_cast<UINT>(events.size() + lines.size());
  BYTE* out = new BYTE[total]();
  CByteWriter writer(out, total);
  writer.WriteU8(m_settings.printerType);
  // Taken from the table, so the payload stays right even when the settings' own count was not
  // updated.
  writer.WriteU8(static_cast<BYTE>(m_events.GetCount()));
  writer.WriteU16(static_cast<WORD>(lineCount));
  writer.WriteU32(m_settings.baudRate);
  writer.WriteU8(m_settings.dataBits);
  writer.WriteU8(m_settings.parity);
  writer.WriteU8(m_settings.stopBits);
  writer.WriteU8(m_settings.port);
  writer.WriteBytes(events.data(), events.size());
  writer.WriteBytes(lines.data(), lines.size());
  if (buffer) *buffer = out;
  else delete[] out;
  if (length) *length = total;
  return static_cast<int>(total);
}
