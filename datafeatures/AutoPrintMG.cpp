#include "datafeatures/AutoPrintMG.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

void ReadSet(CByteReader& reader, CAutoPrintMG::tagAutoPrintNode& set) {
  reader.ReadU32(set.key);
  reader.ReadU32(set.port);
  reader.ReadU32(set.baudRate);
  reader.ReadU32(set.dataBits);
  reader.ReadU32(set.parity);
  reader.ReadU32(set.stopBits);
  reader.ReadU32(set.printerType);
  reader.ReadU32(set.reserved1);
  reader.ReadU8(set.firstAlarmType);
  reader.ReadU8(set.lastAlarmType);
  reader.ReadBytes(set.reserved2, sizeof(set.reserved2));
  reader.ReadBytes(set.title, sizeof(set.title));
}

void WriteSet(CByteWriter& writer, const CAutoPrintMG::tagAutoPrintNode& set) {
  writer.WriteU32(set.key);
  writer.WriteU32(set.port);
  writer.WriteU32(set.baudRate);
  writer.WriteU32(set.dataBits);
  writer.WriteU32(set.parity);
  writer.WriteU32(set.stopBits);
  writer.WriteU32(set.printerType);
  writer.WriteU32(set.reserved1);
  writer.WriteU8(set.firstAlarmType);
  writer.WriteU8(set.lastAlarmType);
  writer.WriteBytes(set.reserved2, sizeof(set.reserved2));
  writer.WriteBytes(set.title, sizeof(set.title));
}

}  // namespace

int CAutoPrintMG::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  DWORD tag = 0;
  DWORD count = 0;
  DWORD size = 0;
  if (!reader.ReadU32(tag) || tag != kTag || !reader.ReadU32(count) || !reader.ReadU32(size)) return 0;
  m_sets.clear();
  // Counted wide: in 32 bits a huge count could wrap 128 × count onto the size field.
  const ULONGLONG expected = static_cast<ULONGLONG>(kSetSize) * count;
  if (size != expected || expected > reader.Remaining()) return static_cast<int>(kHeaderSize);
  m_sets.resize(count);
  for (tagAutoPrintNode& set : m_sets) ReadSet(reader, set);
  return static_cast<int>(reader.Position());
}

int CAutoPrintMG::Save(BYTE* out, UINT capacity) {
  if (m_sets.empty()) return 0;
  const std::size_t size = kHeaderSize + kSetSize * m_sets.size();
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  writer.WriteU32(static_cast<DWORD>(m_sets.size()));
  writer.WriteU32(static_cast<DWORD>(kSetSize * m_sets.size()));
  for (const tagAutoPrintNode& set : m_sets) WriteSet(writer, set);
  return static_cast<int>(writer.Size());
}

CAutoPrintMG::tagAutoPrintNode* CAutoPrintMG::FindSet(DWORD key) {
  for (tagAutoPrintNode& set : m_sets) {
    if (set.key == key) return &set;
  }
  return nullptr;
}

BOOL CAutoPrintMG::GetSet(DWORD key, tagAutoPrintNode* out) const {
  for (const tagAutoPrintNode& set : m_sets) {
    if (set.key != key) continue;
    if (out) *out = set;
    return TRUE;
  }
  return FALSE;
}

void CAutoPrintMG::SetSet(DWORD key, const tagAutoPrintNode& record) {
  tagAutoPrintNode* set = FindSet(key);
  if (set) {
    *set = record;
  } else {
    m_sets.push_back(record);
  }
}

void CAutoPrintMG::RemoveSet(DWORD key) {
  for (auto it = m_sets.begin(); it != m_sets.end(); ++it) {
    if (it->key != key) continue;
    m_sets.erase(it);
    return;
  }
}
