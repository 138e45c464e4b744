/*
 * Stores one item as a fixed 64-byte record, reading and writing it field by field. Load and Save
 * must go through the fields in the same order, because nothing in the record marks where a field
 * starts.
 */
#include "datafeatures/HistoryDataNode.h"

#include <cstring>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

// Two 2-byte fields, the 28-byte name and eight 4-byte fields: 4 + 28 + 32 = 64.
static_assert(sizeof(tagHistoryDataNode) == CHistoryDataNode::kRecordSize, "the item record is stored as is");

int CHistoryDataNode::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  // This one test covers the whole record, so the reads below go unchecked.
  if (!reader.CanRead(kRecordSize)) return 0;
  tagHistoryDataNode info;
  reader.ReadI16(info.number);
  reader.ReadU16(info.flags);
  reader.ReadBytes(info.name, sizeof(info.name));
  reader.ReadI32(info.port);
  reader.ReadI32(info.station);
  reader.ReadI32(info.dataType);
  reader.ReadI32(info.addressType);
  reader.ReadI32(info.address);
  reader.ReadI32(info.integerPlaces);
  reader.ReadI32(info.decimalPlaces);
  reader.ReadI32(info.nodeId);
  // A damaged file may fill the name field to its end; every reader of the name expects a
  // terminator inside it.
  info.name[tagHistoryDataNode::kNameSize - 1] = '\0';
  m_info = info;
  return static_cast<int>(kRecordSize);
}

int CHistoryDataNode::Save(BYTE* out, UINT capacity) {
  // A null buffer is a size query.
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteI16(m_info.number);
  writer.WriteU16(m_info.flags);
  writer.WriteBytes(m_info.name, sizeof(m_info.name));
  writer.WriteI32(m_info.port);
  writer.WriteI32(m_info.station);
  writer.WriteI32(m_info.dataType);
  writer.WriteI32(m_info.addressType);
  writer.WriteI32(m_info.address);
  writer.WriteI32(m_info.integerPlaces);
  writer.WriteI32(m_info.decimalPlaces);
  writer.WriteI32(m_info.nodeId);
  return static_cast<int>(writer.Size());
}

std::unique_ptr<CHistoryDataNode> CHistoryDataNode::Clone() const {
  auto copy = std::make_unique<CHistoryDataNode>();
  copy->m_info = m_info;
  return copy;
}

void CHistoryDataNode::SetName(LPCSTR name) {
  std::memset(m_info.name, 0, sizeof(m_info.name));
  if (!name) return;
  // At most 27 characters are copied into the cleared 28-byte field, so the last byte stays zero.
  // A null name leaves the field empty.
  const std::size_t length = strnlen(name, tagHistoryDataNode::kNameSize - 1);
  std::memcpy(m_info.name, name, length);
}
