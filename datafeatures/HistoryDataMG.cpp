#include "datafeatures/HistoryDataMG.h"

#include "project/Project.h"

#include <algorithm>
#include <cstring>

#include "datafeatures/AddressedNodes.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemTime.h"

namespace {

constexpr UINT kHeaderSize = 4;
// Interval, list id, node id counter and the 28 reserved bytes.
constexpr UINT kTrailerSize = 40;
constexpr UINT kHistoryDataMGPortTextId = 10114;  // "COM%d"
constexpr char kSampleDigits[] = "12345678901234567890";
constexpr int kSampleDigitCount = sizeof(kSampleDigits) - 1;

// The counter skips 0 once it has wrapped, and stays within 31 bits.
DWORD NodeIdAfter(DWORD id) {
  const DWORD next = id + 1;
  return next > CHistoryDataMG::kMaxNodeId || next == 0 ? 1 : next;
}

bool IsSignedType(int dataType) { return dataType == 1 || dataType == 3 || dataType == 5; }

}  // namespace

CHistoryDataMG::CHistoryDataMG() { RenewListId(); }

CHistoryDataMG::~CHistoryDataMG() = default;

// Magic, count, the item records, the interval, and from version 2.12 on the list id, the
// node id counter and the reserved blocks. Fields are read only as far as the record
// reaches, so a record cut short keeps the values it does not hold. The count is bounded by
// the records the data holds.
int CHistoryDataMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  WORD magic = 0;
  WORD count = 0;
  if (!reader.ReadU16(magic) || magic != kMagic || !reader.ReadU16(count)) return 0;
  m_items.DeleteAll();
  const std::size_t records = m_items.LoadRecords(reader, count);
  // A count the data cannot hold means the record was cut inside the records: what would
  // follow them is not there.
  const bool whole = records == count;
  if (!whole || !LoadTrailer(reader)) RaiseNextNodeIdAboveIdsInUse();
  return static_cast<int>(reader.Position());
}

int CHistoryDataMG::Save(BYTE* out, UINT capacity) {
  // The string table keeps only the entries that are reported used; the size query reports
  // them too, since the table may be written first.
  m_items.ForEach([](const CHistoryDataNode& item) { CUnicodeStringMG::GetInstance().MarkTextUsed(item.GetName()); });
  const std::size_t needed = kHeaderSize + m_items.GetStoredSize() + kTrailerSize;
  if (!out) return static_cast<int>(needed);
  if (capacity < needed) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU16(kMagic);
  writer.WriteU16(static_cast<WORD>(GetCount()));
  m_items.WriteRecords(writer);
  writer.WriteU32(m_dwInterval);
  writer.WriteU32(m_dwListId);
  writer.WriteU32(m_dwNextNodeId);
  writer.WriteBytes(m_reservedA, sizeof(m_reservedA));
  writer.WriteBytes(m_reservedB, sizeof(m_reservedB));
  writer.WriteU32(m_dwReservedC);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

int CHistoryDataMG::Check(const CDeviceBase* device, CCompileError* errors) {
  return addressed_nodes::CheckAddresses(m_items.GetList(), device, errors, CCompileError::kSaveDataEntry);
}

int CHistoryDataMG::HasOtherStation(int* station) { return addressed_nodes::HasOtherStation(m_items.GetList(), station); }

void CHistoryDataMG::ConvertAddresses(const CDeviceBase* device) { addressed_nodes::ConvertAddresses(m_items.GetList(), device); }

BOOL CHistoryDataMG::AppendNode(std::unique_ptr<CHistoryDataNode> node) {
  const CHistoryDataNode* last = m_items.Last();
  const SHORT number = static_cast<SHORT>(last ? last->Info().number + 1 : 1);
  CHistoryDataNode* added = m_items.Append(node);
  if (!added) return FALSE;
  added->Info().number = number;
  RenewListId();
  AssignNodeId(*added);
  return TRUE;
}

BOOL CHistoryDataMG::InsertNode(std::unique_ptr<CHistoryDataNode> node, int position) {
  CHistoryDataNode* added = m_items.Insert(node, position);
  if (!added) return FALSE;
  Renumber();
  RenewListId();
  AssignNodeId(*added);
  return TRUE;
}

BOOL CHistoryDataMG::CopyNode(int position, BOOL toEnd) {
  CHistoryDataNode* copy = m_items.Copy(position, toEnd != FALSE);
  RenewListId();
  if (!copy) return FALSE;
  Renumber();
  AssignNodeId(*copy);
  return TRUE;
}

BOOL CHistoryDataMG::RemoveNodeAt(int position) {
  const bool removed = m_items.Remove(position) != nullptr;
  Renumber();
  if (removed) RenewListId();
  return removed ? TRUE : FALSE;
}

// The runtime generator gives 15 bits per draw; two draws make the id, so bits 15 and 31
// are always clear, as the panel expects.
void CHistoryDataMG::RenewListId() {
  platform::SRand(GetTickCount());
  const DWORD high = static_cast<DWORD>(platform::Rand());
  const DWORD low = static_cast<DWORD>(platform::Rand());
  m_dwListId = (high << 16) | low;
}

void CHistoryDataMG::AssignNodeIds() {
  m_items.ForEach([this](CHistoryDataNode& item) { AssignNodeId(item); });
}

CHistoryDataNode* CHistoryDataMG::GetNodeAt(int position) const { return m_items.At(position); }

CHistoryDataNode* CHistoryDataMG::FindNode(int nodeId) const {
  int position = 0;
  return FindNodeIndex(nodeId, &position);
}

CHistoryDataNode* CHistoryDataMG::FindNodeIndex(int nodeId, int* position) const {
  int index = 0;
  CHistoryDataNode* found = nullptr;
  m_items.ForEach([&](CHistoryDataNode& item) {
    if (found) return;
    if (item.Info().nodeId == nodeId) found = &item; else ++index;
  });
  if (found && position) *position = index;
  return found;
}

void CHistoryDataMG::GetNodeName(int nodeId, CString& name) const {
  if (const CHistoryDataNode* node = FindNode(nodeId)) name = node->GetName();
}

void CHistoryDataMG::GetSampleText(int nodeId, CString& text, int* hasDecimals) const {
  if (const CHistoryDataNode* node = FindNode(nodeId)) FormatSampleValue(node->Info(), text, hasDecimals);
}

void CHistoryDataMG::FormatSampleValue(const tagHistoryDataNode& record, CString& text, int* hasDecimals) {
  // Places come from stored records: anything outside the digit string is clamped to it.
  const int integerPlaces = std::clamp(record.integerPlaces, 0, kSampleDigitCount);
  const int decimalPlaces = std::clamp(record.decimalPlaces, 0, kSampleDigitCount - integerPlaces);
  CString value(kSampleDigits, integerPlaces + decimalPlaces);
  const bool decimals = record.decimalPlaces > 0;
  if (decimals) value = value.Left(integerPlaces) + "." + value.Mid(integerPlaces);
  if (hasDecimals) *hasDecimals = decimals ? 1 : 0;
  if (integerPlaces == 0) value = "0" + value;
  if (IsSignedType(record.dataType)) value = "-" + value;
  text = value;
}

void CHistoryDataMG::FormatNodeAddress(const tagHistoryDataNode& record, CString& text, const CDeviceBase* device) {
  CString address;
  if (CPLCBase* plc = device ? device->GetPLC(record.port) : nullptr) {
    CString typeName;
    if (record.dataType != 0) {
      plc->GetRegisterTypeName(record.addressType, typeName);
      address.Format("%s%d", typeName.GetString(), record.address);
    } else {
      plc->GetCoilTypeName(record.addressType, typeName);
      if (plc->IsOctalCoilType(record.addressType)) {
        address.Format("%s%o", typeName.GetString(), static_cast<unsigned>(record.address));
      } else {
        address.Format("%s%d", typeName.GetString(), record.address);
      }
    }
  }
  CString portFormat;
  CString port;
  CLanguage::GetInstance().LoadString(portFormat, kHistoryDataMGPortTextId);
  // Stored ports are not trusted to stay below the top of the range.
  port.Format(portFormat, static_cast<int>(static_cast<unsigned>(record.port) + 1u));
  text.Format("%s:%d@%s", port.GetString(), record.station, address.GetString());
}

void CHistoryDataMG::Renumber() {
  SHORT number = 1;
  m_items.ForEach([&](CHistoryDataNode& item) { item.Info().number = number++; });
}

void CHistoryDataMG::AssignNodeId(CHistoryDataNode& node) {
  node.Info().nodeId = static_cast<INT>(m_dwNextNodeId);
  m_dwNextNodeId = NodeIdAfter(m_dwNextNodeId);
}

void CHistoryDataMG::RaiseNextNodeIdAboveIdsInUse() {
  bool any = false;
  DWORD highest = 0;
  m_items.ForEach([&](const CHistoryDataNode& item) {
    const DWORD id = static_cast<DWORD>(item.Info().nodeId);
    if (id > kMaxNodeId) return;  // outside the counter's range: never handed out again
    highest = any ? std::max(highest, id) : id;
    any = true;
  });
  if (!any || highest < m_dwNextNodeId) return;
  m_dwNextNodeId = NodeIdAfter(highest);
}

// The interval, then the fields of version 2.12 on; true when the node id counter was read.
bool CHistoryDataMG::LoadTrailer(COMMON_EX::CByteReader& reader) {
  DWORD interval = 0;
  if (!reader.ReadU32(interval)) return false;
  m_dwInterval = interval;
  DWORD nextNodeId = 0;
  if (!CGlobalAttributes::GetInstance().IsProjectVersionAbove(kIdsVersion) || !reader.ReadU32(m_dwListId) ||
      !reader.ReadU32(nextNodeId)) {
    return false;
  }
  m_dwNextNodeId = nextNodeId;
  if (m_dwNextNodeId == 0 && GetCount() > 0) AssignNodeIds();
  LoadReservedBlocks(reader);
  return true;
}

void CHistoryDataMG::LoadReservedBlocks(COMMON_EX::CByteReader& reader) {
  if (!reader.CanRead(kReservedASize + kReservedBSize + sizeof(DWORD))) return;
  reader.ReadBytes(m_reservedA, sizeof(m_reservedA));
  reader.ReadBytes(m_reservedB, sizeof(m_reservedB));
  reader.ReadU32(m_dwReservedC);
}

int CHistoryDataMG::Check(CProject* project, CCompileError* errors) {
  return Check(project ? static_cast<const CDeviceBase*>(project->GetDevice()) : nullptr, errors);
}

void CHistoryDataMG::ConvertAddresses(CProject* project) {
  if (project) ConvertAddresses(static_cast<const CDeviceBase*>(project->GetDevice()));
}
