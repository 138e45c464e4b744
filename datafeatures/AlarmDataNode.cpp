/*
 * Converts one alarm between memory and its fixed 360-byte record. Load and Save walk the fields
 * in the same order, so a field moved in one has to move in the other. Load and SetText both leave
 * a terminator inside the text field, which GetText depends on because it hands out the field
 * itself.
 */
#include "datafeatures/AlarmDataNode.h"

#include <cstring>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

// The fields add up without padding: 40 bytes before the text and 320 bytes of text.
static_assert(sizeof(tagAlarmInfoNode) == CAlarmDataNode::kRecordSize, "the alarm record is stored as is");

int CAlarmDataNode::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  // Tested once for the whole record, so the reads below need no checks of their own.
  if (!reader.CanRead(kRecordSize)) return 0;
  tagAlarmInfoNode info;
  reader.ReadI32(info.number);
  reader.ReadI32(info.type);
  reader.ReadU8(info.priority);
  reader.ReadU8(info.printSetting);
  reader.ReadBytes(info.reserved, sizeof(info.reserved));
  reader.ReadI32(info.port);
  reader.ReadI32(info.station);
  reader.ReadI32(info.dataType);
  reader.ReadI32(info.addressType);
  reader.ReadI32(info.address);
  reader.ReadI32(info.condition);
  reader.ReadBytes(info.triggerValue, sizeof(info.triggerValue));
  reader.ReadBytes(info.text, sizeof(info.text));
  // A damaged file may fill the text field to its end; every reader of the text expects a
  // terminator inside it.
  info.text[tagAlarmInfoNode::kTextSize - 1] = '\0';
  m_info = info;
  return static_cast<int>(kRecordSize);
}

int CAlarmDataNode::Save(BYTE* out, UINT capacity) {
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteI32(m_info.number);
  writer.WriteI32(m_info.type);
  writer.WriteU8(m_info.priority);
  writer.WriteU8(m_info.printSetting);
  writer.WriteBytes(m_info.reserved, sizeof(m_info.reserved));
  writer.WriteI32(m_info.port);
  writer.WriteI32(m_info.station);
  writer.WriteI32(m_info.dataType);
  writer.WriteI32(m_info.addressType);
  writer.WriteI32(m_info.address);
  writer.WriteI32(m_info.condition);
  writer.WriteBytes(m_info.triggerValue, sizeof(m_info.triggerValue));
  writer.WriteBytes(m_info.text, sizeof(m_info.text));
  return static_cast<int>(writer.Size());
}

std::unique_ptr<CAlarmDataNode> CAlarmDataNode::Clone() const {
  auto copy = std::make_unique<CAlarmDataNode>();
  // The number is copied as well, so source and copy share it until a table renumbers.
  copy->m_info = m_info;
  return copy;
}

void CAlarmDataNode::SetText(LPCSTR text) {
  // Clearing the whole field first keeps the tail of a longer old text out of the stored record,
  // so the text passed in must not point into this field. A 400-character text keeps its first 319
  // characters.
  std::memset(m_info.text, 0, sizeof(m_info.text));
  if (!text) return;
  const std::size_t length = strnlen(text, tagAlarmInfoNode::kTextSize - 1);
  std::memcpy(m_info.text, text, length);
}
