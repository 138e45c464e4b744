/*
 * Converts the byte records of the curve and history controls to structures and back, field by
 * field, so that the padding a compiler puts into the structures never reaches the stored bytes.
 * Each Read and its Write walk the fields in the same order, so a change to one needs the same
 * change in the other. Records of one fixed size are accepted only at exactly that size, while
 * blocks with a header take their entry count from the bytes and cut it to what the length can
 * hold.
 */
#include "controls/CurveRecords.h"

#include <cstdlib>
#include <cstring>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "platform/win/SystemTime.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

// The length is checked before the first field is read, so a refused record leaves the defaults or
// earlier values in place.
bool tagCurveScale::Read(const BYTE* bytes, UINT length) {
  if (!bytes || length != kSize) return false;
  CByteReader reader(bytes, length);
  reader.ReadU32(shown);
  reader.ReadBytes(unit, kUnitSize);
  // The stored unit may fill all 36 bytes, so the last one is overwritten to keep the text
  // terminated; at most 35 characters survive.
  unit[kUnitSize - 1] = '\0';
  reader.ReadDouble(max);
  reader.ReadDouble(min);
  reader.ReadI32(main);
  // The reserved words are kept rather than skipped, so that loading and saving a record gives
  // them back unchanged.
  reader.ReadI32(reserved);
  reader.ReadI32(sub);
  reader.ReadI32(displaySub);
  reader.ReadI32(position);
  reader.ReadU32(reserved2);
  return true;
}

// The caller provides at least 80 bytes at `out`: 4 + 36 + 2 × 8 + 5 × 4 + 4.
void tagCurveScale::Write(BYTE* out) const {
  CByteWriter writer(out, kSize);
  writer.WriteU32(shown);
  writer.WriteBytes(unit, kUnitSize);
  writer.WriteDouble(max);
  writer.WriteDouble(min);
  writer.WriteI32(main);
  writer.WriteI32(reserved);
  writer.WriteI32(sub);
  writer.WriteI32(displaySub);
  writer.WriteI32(position);
  writer.WriteU32(reserved2);
}

namespace {

// Takes the next 96 bytes of the reader, which has to stand at the start of a channel: 32 of name,
// 2 × 2, 5 × 4, 2 × 8, 4, then 2 × 10 of preview points. All x values come before all y values,
// not in pairs.
void ReadChannel(CByteReader& reader, tagCurveChannel& channel) {
  reader.ReadBytes(channel.name, tagCurveChannel::kNameSize);
  reader.ReadU16(channel.port);
  reader.ReadU16(channel.station);
  reader.ReadU32(channel.dataType);
  reader.ReadU32(channel.address);
  reader.ReadU32(channel.varType);
  reader.ReadU32(channel.colour);
  reader.ReadU32(channel.reserved);
  reader.ReadDouble(channel.minValue);
  reader.ReadDouble(channel.maxValue);
  reader.ReadU32(channel.previewValid);
  for (SHORT& x : channel.previewX) reader.ReadI16(x);
  for (SHORT& y : channel.previewY) reader.ReadI16(y);
}

// Mirrors ReadChannel field for field; the order here is the stored layout.
void WriteChannel(CByteWriter& writer, const tagCurveChannel& channel) {
  writer.WriteBytes(channel.name, tagCurveChannel::kNameSize);
  writer.WriteU16(channel.port);
  writer.WriteU16(channel.station);
  writer.WriteU32(channel.dataType);
  writer.WriteU32(channel.address);
  writer.WriteU32(channel.varType);
  writer.WriteU32(channel.colour);
  writer.WriteU32(channel.reserved);
  writer.WriteDouble(channel.minValue);
  writer.WriteDouble(channel.maxValue);
  writer.WriteU32(channel.previewValid);
  for (SHORT x : channel.previewX) writer.WriteI16(x);
  for (SHORT y : channel.previewY) writer.WriteI16(y);
}

}  // namespace

// The stored count and size come from the file: only the channels the bytes hold are read.
bool tagCurveData::Read(const BYTE* bytes, UINT length) {
  if (!bytes || length < kHeaderSize) return false;
  CByteReader reader(bytes, length);
  // The stored size is read only to move past it; the limit comes from `length`.
  DWORD size = 0, count = 0;
  reader.ReadU32(size);
  reader.ReadU16(displayLabel);
  reader.ReadU16(version);
  reader.ReadU32(labelPos);
  reader.ReadU32(count);
  // Whole channels only: 250 bytes hold (250 - 16) / 96 = 2, and the 42 bytes left over are
  // ignored. The subtraction cannot wrap, as shorter input was refused above.
  const UINT held = (length - kHeaderSize) / tagCurveChannel::kSize;
  // Replaces whatever channels were there before. With a stored count of 5 and room for 2, two are
  // read; with a count of 1, one.
  channels.assign(count < held ? count : held, tagCurveChannel{});
  for (tagCurveChannel& channel : channels) ReadChannel(reader, channel);
  return true;
}

// Size() gives the buffer and the size word alike, so two channels make 16 + 2 × 96 = 208 bytes.
std::vector<BYTE> tagCurveData::Write() const {
  std::vector<BYTE> bytes(Size());
  CByteWriter writer(bytes.data(), bytes.size());
  writer.WriteU32(Size());
  writer.WriteU16(displayLabel);
  writer.WriteU16(version);
  writer.WriteU32(labelPos);
  writer.WriteU32(static_cast<DWORD>(channels.size()));
  for (const tagCurveChannel& channel : channels) WriteChannel(writer, channel);
  return bytes;
}

bool tagHistoryCurveData::Read(const BYTE* bytes, UINT length) {
  if (!bytes || length < kHeaderSize) return false;
  CByteReader reader(bytes, length);
  DWORD size = 0, count = 0;
  reader.ReadU32(size);
  reader.ReadU32(count);
  // A block padded to 80 bytes has room for one entry even when it was written with none; its
  // count of 0 then wins, and the list comes out empty.
  const UINT held = (length - kHeaderSize) / tagHistoryCurveEntry::kSize;
  entries.assign(count < held ? count : held, tagHistoryCurveEntry{});
  for (tagHistoryCurveEntry& entry : entries) {
    reader.ReadU32(entry.nodeId);
    reader.ReadU32(entry.colour);
    reader.ReadDouble(entry.max);
    reader.ReadDouble(entry.min);
    reader.ReadU32(entry.reserved);
    reader.ReadU32(entry.previewValid);
    for (INT& x : entry.previewX) reader.ReadI32(x);
    for (INT& y : entry.previewY) reader.ReadI32(y);
  }
  return true;
}

std::vector<BYTE> tagHistoryCurveData::Write() const {
  const UINT size = kHeaderSize + tagHistoryCurveEntry::kSize * static_cast<UINT>(entries.size());
  // The vector starts zeroed, so the padding of an empty block is 72 zero bytes after the header.
  std::vector<BYTE> bytes(size < kSmallestBlock ? kSmallestBlock : size);
  CByteWriter writer(bytes.data(), bytes.size());
  // The size word holds the padded size, 80 for no entry, and not the 8 bytes in use.
  writer.WriteU32(static_cast<DWORD>(bytes.size()));
  writer.WriteU32(static_cast<DWORD>(entries.size()));
  for (const tagHistoryCurveEntry& entry : entries) {
    writer.WriteU32(entry.nodeId);
    writer.WriteU32(entry.colour);
    writer.WriteDouble(entry.max);
    writer.WriteDouble(entry.min);
    writer.WriteU32(entry.reserved);
    writer.WriteU32(entry.previewValid);
    for (INT x : entry.previewX) writer.WriteI32(x);
    for (INT y : entry.previewY) writer.WriteI32(y);
  }
  return bytes;
}

// The search stops at 28 bytes, because a title that fills its field has no NUL and a plain string
// conversion would run on into the colour.
CString tagHistoryListEntry::Title() const {
  const void* end = std::memchr(title, '\0', kTitleSize);
  const int length = end ? static_cast<int>(static_cast<const char*>(end) - title) : static_cast<int>(kTitleSize);
  return CString(title, length);
}

bool tagHistoryListData::Read(const BYTE* bytes, UINT length) {
  if (!bytes || length < kHeaderSize) return false;
  CByteReader reader(bytes, length);
  DWORD size = 0, count = 0, reserved = 0;
  reader.ReadU32(size);
  reader.ReadU32(count);
  // The header's reserved word is not kept; Write stores 0 in its place.
  reader.ReadU32(reserved);
  // The stored count is not trusted: only the columns the bytes hold are read.
  const UINT held = (length - kHeaderSize) / tagHistoryListEntry::kSize;
  const UINT n = count < held ? static_cast<UINT>(count) : held;
  entries.assign(n, tagHistoryListEntry{});
  for (tagHistoryListEntry& entry : entries) {
    reader.ReadU32(entry.nodeId);
    reader.ReadBytes(entry.title, tagHistoryListEntry::kTitleSize);
    reader.ReadU32(entry.colour);
    reader.ReadU32(entry.reserved);
  }
  return true;
}

std::vector<BYTE> tagHistoryListData::Write() const {
  // One column gives 12 + 40 = 52 bytes, which is also the smallest block, so only an empty list
  // is padded.
  const UINT size = kHeaderSize + tagHistoryListEntry::kSize * static_cast<UINT>(entries.size());
  std::vector<BYTE> bytes(size < kSmallestBlock ? kSmallestBlock : size);
  CByteWriter writer(bytes.data(), bytes.size());
  writer.WriteU32(static_cast<DWORD>(bytes.size()));
  writer.WriteU32(static_cast<DWORD>(entries.size()));
  writer.WriteU32(0);
  for (const tagHistoryListEntry& entry : entries) {
    writer.WriteU32(entry.nodeId);
    writer.WriteBytes(entry.title, tagHistoryListEntry::kTitleSize);
    writer.WriteU32(entry.colour);
    writer.WriteU32(entry.reserved);
  }
  return bytes;
}

// Six words of 4 bytes; any other length is refused with the fields unchanged.
bool tagHistoryCurveLinkRegs::Read(const BYTE* bytes, UINT length) {
  if (!bytes || length != kSize) return false;
  CByteReader reader(bytes, length);
  reader.ReadI32(kind);
  reader.ReadI32(port);
  reader.ReadI32(station);
  reader.ReadI32(registerType);
  reader.ReadI32(address);
  reader.ReadU32(reserved);
  return true;
}

// `out` needs room for 24 bytes.
void tagHistoryCurveLinkRegs::Write(BYTE* out) const {
  CByteWriter writer(out, kSize);
  writer.WriteI32(kind);
  writer.WriteI32(port);
  writer.WriteI32(station);
  writer.WriteI32(registerType);
  writer.WriteI32(address);
  writer.WriteU32(reserved);
}

// Index 11 has no colour of its own in the older table; it takes a dark orange so that the
// first thirteen channels all look the same on every machine.
COLORREF GetCurveDefaultColor(int index) {
  // A COLORREF holds red in its lowest byte, so the first entry, 0x0000FF, is red and the second
  // blue.
  static constexpr COLORREF kColours[] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFF7F00,
                                          0x007FFF, 0xFF007F, 0x7FFF7F, 0x7F7FFF, 0x0060C0, 0xFF7F7F};
  // Indexes 0 to 12 have fixed colours; a negative or larger one falls through to a random colour.
  if (index >= 0 && index < static_cast<int>(sizeof kColours / sizeof kColours[0])) return kColours[index];
  std::srand(static_cast<unsigned>(GetTickCount()));
  const int r1 = std::rand() % 256, r2 = std::rand() % 256, r3 = std::rand() % 256;
  // Each part is 0 to 255 and fills one byte, which leaves the top byte 0 as a plain RGB colour
  // needs.
  return static_cast<COLORREF>((r1 << 16) | (r2 << 8) | r3);
}
