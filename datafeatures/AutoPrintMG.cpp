/*
 * Keeps the automatic print sets in a vector, moves them to and from their project file section,
 * and compiles the alarm printer's sets for the panel. Compile builds two byte areas, one of set
 * records and one of detail records, and writes them behind a 12-byte header. CollectDetails fills
 * the second area by walking the project's alarm table, so the payload depends on the alarms and
 * their numbers at the time of the call. Load and Save use the wider 128-byte form, which also
 * carries the reserved bytes.
 */
#include "datafeatures/AutoPrintMG.h"

#include <cstring>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// Consumes exactly 128 bytes: eight 32-bit values, two alarm types, 62 reserved bytes and a
// 32-byte title. The reads go unchecked because Load has already made sure that all sets fit the
// data. WriteSet has to keep the same order.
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
  // Two sets need a size field of 256. A count of 0x02000000 gives 2^32, which cut to 32 bits
  // would match a size field of 0. The test against the remaining bytes also keeps the resize
  // below from allocating more than the data can fill.
  if (size != expected || expected > reader.Remaining()) return static_cast<int>(kHeaderSize);
  m_sets.resize(count);
  for (tagAutoPrintNode& set : m_sets) ReadSet(reader, set);
  return static_cast<int>(reader.Position());
}

int CAutoPrintMG::Save(BYTE* out, UINT capacity) {
  // Comes before the size query, so an empty table answers 0 there too. With two sets the query
  // answers 12 + 256 = 268.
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

// The pointer leads into the vector and holds only until a set is added or removed.
CAutoPrintMG::tagAutoPrintNode* CAutoPrintMG::FindSet(DWORD key) {
  for (tagAutoPrintNode& set : m_sets) {
    if (set.key == key) return &set;
  }
  return nullptr;
}

BOOL CAutoPrintMG::GetSet(DWORD key, tagAutoPrintNode* out) const {
  for (const tagAutoPrintNode& set : m_sets) {
    if (set.key != key) continue;
    // A null `out` turns the call into a plain test for the key.
    if (out) *out = set;
    return TRUE;
  }
  return FALSE;
}

// `key` only selects the set to replace, while later lookups go by the key inside `record`;
// callers therefore pass the same value in both.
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
    // Erasing invalidates the iterator, so the loop must end here. A further set with the same
    // key, which a loaded file can bring, stays in the table.
    return;
  }
}

namespace {

// The panel keeps its position in the records in 16 bits.
constexpr UINT kRecordAreaLimit = 0x10000;

}  // namespace

void CAutoPrintMG::CollectDetails(std::vector<BYTE>& details, const tagAutoPrintNode& set) const {
  CAlarmDataMG* alarms = m_pProject ? m_pProject->GetAlarmDataMG() : nullptr;
  if (!alarms) return;
  for (int i = 0; i < alarms->GetCount(); ++i) {
    const CAlarmDataNode* alarm = alarms->GetNodeAt(i);
    if (!alarm) continue;
    const tagAlarmInfoNode& info = alarm->Info();
    // Both ends of the range are included; a first type above the last one selects no alarm.
    if (info.type < set.firstAlarmType || info.type > set.lastAlarmType) continue;
    // Settings 1 to 4 print and are stored below as 0 to 3; an alarm with another value gets no
    // detail record.
    if (info.printSetting < 1 || info.printSetting > 4) continue;
    const size_t at = details.size();
    details.resize(at + kCompiledDetailSize, 0);
    // Taken after the resize, which may move the bytes to new memory.
    BYTE* detail = details.data() + at;
    // The panel gets a zero-based position made from the alarm's stored number, not from the loop
    // index. Number 300 becomes 299, or 0x012B, stored as 2B 01.
    const WORD position = static_cast<WORD>((static_cast<DWORD>(info.number) & 0xFFFF) - 1);
    detail[0] = static_cast<BYTE>(position);
    detail[1] = static_cast<BYTE>(position >> 8);
    detail[2] = static_cast<BYTE>(set.key);
    detail[3] = static_cast<BYTE>(info.printSetting - 1);
    // Only the first 72 of the 320 text bytes travel; a text that long or longer fills the field
    // without a terminator.
    std::memcpy(detail + 4, info.text, kDetailTextSize);
  }
}

// Clears both results first, so every early return leaves a length of 0. Sets with another key
// than the alarm printer's are passed over.
int CAutoPrintMG::Compile(BYTE** buffer, UINT* length, int* tooLarge) {
  if (length) *length = 0;
  if (tooLarge) *tooLarge = 0;
  std::vector<BYTE> sets;
  std::vector<BYTE> details;
  for (const tagAutoPrintNode& set : m_sets) {
    if (set.key != kAlarmPrinterKey) continue;
    std::vector<BYTE> record(kCompiledSetSize, 0);
    CByteWriter writer(record.data(), kCompiledSetSize);
    // The same low byte of the key stands in each detail record and ties it to its set.
    writer.WriteU8(static_cast<BYTE>(set.key));
    writer.WriteU8(static_cast<BYTE>(set.port));
    writer.WriteU16(0);
    writer.WriteU32(set.baudRate);
    writer.WriteU8(static_cast<BYTE>(set.dataBits));
    writer.WriteU8(static_cast<BYTE>(set.parity));
    writer.WriteU8(static_cast<BYTE>(set.stopBits));
    writer.WriteU8(static_cast<BYTE>(set.printerType));
    writer.WriteU32(0);
    writer.WriteBytes(set.title, sizeof(set.title));
    sets.insert(sets.end(), record.begin(), record.end());
    CollectDetails(details, set);
    if (!details.empty()) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(216, 1);
  }
  if (sets.empty() || details.empty()) return 0;
  const UINT setCount = static_cast<UINT>(sets.size() / kCompiledSetSize);
  const UINT detailCount = static_cast<UINT>(details.size() / kCompiledDetailSize);
  // Only the start of the last detail counts, not its end. With one set, 862 details put that
  // start at 48 + 861 × 76 = 65,484, which fits; one more moves it to 65,560 and is refused. The
  // set count must also fit one byte.
  if (sets.size() + details.size() - kCompiledDetailSize >= kRecordAreaLimit || setCount > 0xFF || detailCount > 0xFFFF) {
    if (tooLarge) *tooLarge = 1;
    return 0;
  }
  const UINT total = kCompiledHeaderSize + static_cast<UINT>(sets.size() + details.size());
  BYTE* out = new BYTE[total]();
  CByteWriter writer(out, total);
  writer.WriteU8(static_cast<BYTE>(setCount));
  // The bitwise complement of the byte before it: one set gives 01 FE.
  writer.WriteU8(static_cast<BYTE>(~setCount));
  writer.WriteU16(static_cast<WORD>(detailCount));
  // Where the details begin and where they end, both counted from the end of the header. One set
  // with two details gives 48 and 200, in a payload of 212 bytes.
  writer.WriteU32(static_cast<DWORD>(sets.size()));
  writer.WriteU32(static_cast<DWORD>(sets.size() + details.size()));
  writer.WriteBytes(sets.data(), static_cast<UINT>(sets.size()));
  writer.WriteBytes(details.data(), static_cast<UINT>(details.size()));
  // Without a place for the buffer it is freed at once, and the call still reports the size.
  if (buffer) *buffer = out;
  else delete[] out;
  if (length) *length = total;
  return static_cast<int>(total);
}
