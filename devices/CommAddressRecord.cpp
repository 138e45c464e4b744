/*
 * Reads and writes one communication address record field by field; both functions must keep the
 * same field order and widths.
 */
#include "devices/CommAddressRecord.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

bool ReadCommAddressRecord(COMMON_EX::CByteReader& reader, tagCommAddressRecord& record) {
  // Five 4-byte numbers and two 2-byte ones make the 24 bytes. A shorter rest is refused before a
  // field is touched.
  if (!reader.CanRead(tagCommAddressRecord::kSize)) return false;
  reader.ReadI32(record.kind);
  reader.ReadI32(record.port);
  reader.ReadI32(record.station);
  reader.ReadI32(record.type);
  reader.ReadI32(record.index);
  reader.ReadU16(record.protocolId);
  reader.ReadU16(record.padding);
  return !reader.Failed();
}

void WriteCommAddressRecord(COMMON_EX::CByteWriter& writer, const tagCommAddressRecord& record) {
  writer.WriteI32(record.kind);
  writer.WriteI32(record.port);
  writer.WriteI32(record.station);
  writer.WriteI32(record.type);
  writer.WriteI32(record.index);
  writer.WriteU16(record.protocolId);
  writer.WriteU16(record.padding);
}
