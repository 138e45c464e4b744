/*
 * Takes a download package apart and writes what it finds as text, while deciding whether the
 * package is whole. ReadPackage checks the system block, then walks the screen table, the font
 * section and the tables checked by PackageTablesInside; the helpers append to one shared report
 * and return a status that it gathers. The field readers check no bounds, so a size test or Within
 * has to come before them. Data without the system magic is tried as a first-generation image,
 * which is only named. The two Check functions run the same code and drop the report.
 */
#include "devices/compiler/PackageReader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/FirstGenerationImage.h"
#include "devices/compiler/LzoCodec.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/PackageSections.h"
#include "platform/win/AppendedResources.h"

namespace {

using Device = CDeviceCorvaneJVQ2020;

constexpr UINT kEntrySize = Device::kScreenEntrySize;
// A screen block unpacks to at most this: the panel's whole package area.
constexpr UINT kLargestBlock = 0x800000;
constexpr UINT kFontEntrySize = 16;
constexpr BYTE kGroupKind = 200;

// Reads at fixed offsets without checks of its own; ReadPackage calls it only once the data is
// known to hold a full system block.
void ReportSystemBlock(const BYTE* block, CString& report) {
  report.AppendFormat("system block: magic 0x%04X, crc 0x%04X, header %u bytes, version %u, type %u, vertical %u\n",
                      GetPackageU16(block), GetPackageU16(block + Device::kCrcOffset),
                      GetPackageU16(block + Device::kHeaderSizeOffset), GetPackageU16(block + Device::kVersionOffset),
                      GetPackageU16(block + Device::kTypeOffset), block[Device::kVerticalOffset]);
  // The asterisks are literal text: no password bytes are read for the report.
  report.AppendFormat("  startup 0x%02X, passwords ****, extension 0x%08X at 0x%08X\n", block[Device::kStartupOffset],
                      GetPackageU32(block + Device::kExtensionTagOffset), GetPackageU32(block + 0x50));
  // Each area takes 8 bytes, so area 2 begins 16 bytes after kAreasOffset.
  for (int area = 0; area < 5; ++area) {
    const BYTE* at = block + Device::kAreasOffset + 8 * area;
    report.AppendFormat("  area %d: position %u, address %u, port %u, station %u, kind 0x%02X, set %u\n", area,
                        GetPackageU16(at), GetPackageU16(at + 2), at[4], at[5], at[6], at[7]);
  }
  // Port records are 16 bytes apart, and the first 12 bytes of each are shown.
  for (int port = 0; port < 3; ++port) {
    const BYTE* at = block + Device::kPortsOffset + 16 * port;
    report.AppendFormat("  port %d: class 0x%02X, station %u, timeout %u, delay %u, stop %u, data %u, parity %u, baud %u\n",
                        port, at[0], at[1], GetPackageU16(at + 2), at[4], at[5], at[6], at[7], GetPackageU32(at + 8));
  }
  report.AppendFormat("  global comm %u bytes, comm error %u, display %u (%u, %u), loop %u, saver %u, bright %u, dim 0x%02X/%u\n",
                      block[Device::kGlobalCommOffset], block[Device::kCommErrorOffset],
                      block[Device::kScreenDisplayOffset], block[Device::kSaverFirstOffset],
                      block[Device::kSaverSecondOffset], block[Device::kLoopTimeOffset],
                      GetPackageU16(block + Device::kSaverTimeOffset), GetPackageU16(block + Device::kBrightOffset),
                      block[Device::kDimOffset], block[Device::kDimBrightOffset]);
  report.AppendFormat("  fonts at 0x%08X (%u packed, %u plain), startup screen %u, screens %u, table at %u\n",
                      GetPackageU32(block + Device::kFontOffset), GetPackageU32(block + Device::kFontPackedOffset),
                      GetPackageU32(block + Device::kFontLengthOffset),
                      GetPackageU16(block + Device::kStartupScreenOffset),
                      GetPackageU16(block + Device::kScreenCountOffset),
                      GetPackageU32(block + Device::kScreenTableOffset));
}

// A group record is a 16-byte head followed by one byte per member, the slot number; byte 15 holds
// the member count.
void ReportGroup(const BYTE* record, UINT length, CString& report) {
  if (length < 16 || record[0] != kGroupKind) {
    report += "    group: not a group record\n";
    return;
  }
  const UINT members = record[15];
  report.AppendFormat("    group: %u,%u %ux%u, %u bytes, flags 0x%02X, slots", GetPackageU16(record + 4),
                      GetPackageU16(record + 6), GetPackageU16(record + 8), GetPackageU16(record + 10),
                      GetPackageU16(record + 12), record[14]);
  // Bounded by the count and by the record's length: a record of 18 bytes that claims 5 members
  // lists two.
  for (UINT i = 0; i < members && 16 + i < length; ++i) report.AppendFormat(" %u", record[16 + i]);
  report += "\n";
}

// The bytes a record may take: up to the next record a slot names (`starts`, sorted), or the
// block's end.
UINT RecordRoom(const std::vector<UINT>& starts, UINT length, UINT record) {
  // upper_bound passes over equal starts, so slots that share a record get the same room. With
  // starts 0, 100 and 160 in a block of 400, record 100 has 60 bytes and record 160 has 240. A
  // next start beyond the block is replaced by the block's end, and the caller has already checked
  // that the record itself lies inside.
  const auto next = std::upper_bound(starts.begin(), starts.end(), record);
  return (next != starts.end() && *next < length ? *next : length) - record;
}

// The unpacked block: header, read blocks, record heads through the index, groups, pictures.
void ReportScreenBlock(const BYTE* block, UINT length, CString& report, RecordDescriber describe) {
  if (length < Device::kScreenHeaderSize) {
    report += "    header cut short\n";
    return;
  }
  const UINT slots = GetPackageU16(block + 16);
  const UINT indexOffset = GetPackageU32(block + 12);
  const UINT comms = GetPackageU16(block + 18);
  const UINT commOffset = GetPackageU32(block + 20);
  const UINT groups = GetPackageU16(block + 36);
  const UINT groupTable = GetPackageU32(block + 32);
  // The tag is four bytes without a terminator, hence the %.4s.
  report.AppendFormat("    header: magic 0x%04X, colour 0x%04X, picture %u+%u, slots %u at %u, comm %u at %u, tag %.4s, "
                      "groups %u at %u\n",
                      GetPackageU16(block), GetPackageU16(block + 2), GetPackageU32(block + 4),
                      GetPackageU32(block + 8), slots, indexOffset, comms, commOffset,
                      reinterpret_cast<const char*>(block + 24), groups, groupTable);
  // A table that does not fit in the block is left out whole, not listed up to the block's end.
  if (comms && Within(length, commOffset, 12ull * comms)) {
    for (UINT i = 0; i < comms; ++i) {
      const BYTE* at = block + commOffset + 12 * i;
      report.AppendFormat("    read: port %u station %u code %u count %u start %u at word %u\n", at[0], at[1], at[2],
                          at[3], GetPackageU16(at + 4), GetPackageU16(at + 8));
    }
  }
  if (slots && Within(length, indexOffset, 4ull * slots)) {
    // Sorting loses the slot order, so the loop below reads each offset from the index again. Zero
    // offsets of empty slots sort to the front and never limit another record's room.
    std::vector<UINT> starts(slots);
    for (UINT i = 0; i < slots; ++i) starts[i] = GetPackageU32(block + indexOffset + 4 * i);
    std::sort(starts.begin(), starts.end());
    for (UINT i = 0; i < slots; ++i) {
      const UINT record = GetPackageU32(block + indexOffset + 4 * i);
      // Offset 0 marks a slot without a record; a head that would run past the block is reported
      // the same way.
      if (!record || !Within(length, record, Device::kRecordHeadSize)) {
        report.AppendFormat("    slot %u: empty\n", i);
        continue;
      }
      const BYTE* at = block + record;
      report.AppendFormat("    slot %u at %u: kind %u, permissions %u, %u,%u %ux%u\n", i, record, at[0], at[1],
                          GetPackageU16(at + 4), GetPackageU16(at + 6), GetPackageU16(at + 8), GetPackageU16(at + 10));
      if (describe) describe(at, RecordRoom(starts, length, record), report);
    }
  }
  if (groups && Within(length, groupTable, 4ull * groups)) {
    for (UINT i = 0; i < groups; ++i) {
      const UINT record = GetPackageU32(block + groupTable + 4 * i);
      if (!Within(length, record, 16)) continue;
      const UINT recordLength = GetPackageU16(block + record + 12);
      // The record's stated length counts only if it fits. In a block of 1000, a record at 980
      // that claims 40 bytes is read as 20.
      ReportGroup(block + record, Within(length, record, recordLength) ? recordLength : length - record, report);
    }
  }
}

// One screen: 1 when its block was read and its checksum matched.
int ReportScreen(const BYTE* data, UINT size, const BYTE* entry, int index, CString& report, RecordDescriber describe) {
  const UINT offset = GetPackageU32(entry);
  const UINT plainLength = GetPackageU32(entry + 4);
  const UINT packedLength = GetPackageU32(entry + 8);
  const WORD crc = GetPackageU16(entry + 12);
  // A packed length of 0 means the block is stored plain: 5000 plain and 0 packed occupy 5000
  // bytes in the package, 5000 plain and 1800 packed occupy 1800.
  const UINT stored = packedLength ? packedLength : plainLength;
  report.AppendFormat("screen %d: at %u, %u bytes%s%u, crc 0x%04X, buffer %u words", index, offset, plainLength,
                      packedLength ? ", compressed " : ", stored", packedLength, crc, GetPackageU16(entry + 14));
  // The plain length comes from the data, so it is limited before it decides the size of the
  // buffer below.
  if (!Within(size, offset, stored) || plainLength > kLargestBlock) {
    report += ": outside the package\n";
    return 0;
  }
  std::unique_ptr<BYTE[]> unpacked;
  const BYTE* block = data + offset;
  if (packedLength) {
    unpacked = std::make_unique<BYTE[]>(plainLength ? plainLength : 1);
    // The output must be exactly the stated length; a shorter result fails just as the -1 of
    // damaged data does.
    if (CLzoCodec::Decompress(data + offset, packedLength, unpacked.get(), plainLength) != static_cast<int>(plainLength)) {
      report += ": does not unpack\n";
      return 0;
    }
    block = unpacked.get();
  }
  // The checksum is taken over the plain bytes, so it can be tested only after unpacking. A
  // mismatch still lets the contents be reported, but the screen counts as failed.
  const bool matches = ModbusCrc16(block, static_cast<int>(plainLength)) == crc;
  report += matches ? ", crc ok\n" : ", crc WRONG\n";
  ReportScreenBlock(block, plainLength, report, describe);
  return matches ? 1 : 0;
}

// The font table of the unpacked section; the number of fonts, -1 when it does not unpack.
int ReportFonts(const BYTE* data, UINT size, const BYTE* system, CString& report) {
  const UINT offset = GetPackageU32(system + Device::kFontOffset);
  const UINT packed = GetPackageU32(system + Device::kFontPackedOffset);
  const UINT plain = GetPackageU32(system + Device::kFontLengthOffset);
  // This offset marks a package without fonts, which is no failure: the result is 0, not -1.
  if (offset == 0xFFFFFFFF) {
    report += "fonts: none\n";
    return 0;
  }
  // At least 4 bytes are needed, because the section opens with its font count.
  if (!Within(size, offset, packed) || plain > kLargestBlock || plain < 4) {
    report += "fonts: outside the package\n";
    return -1;
  }
  auto section = std::make_unique<BYTE[]>(plain);
  if (CLzoCodec::Decompress(data + offset, packed, section.get(), plain) != static_cast<int>(plain)) {
    report += "fonts: do not unpack\n";
    return -1;
  }
  const UINT count = GetPackageU32(section.get());
  report.AppendFormat("fonts: %u\n", count);
  // The listing stops where the entries leave the section: 52 bytes hold (52 - 4) / 16 = 3
  // entries, even if the count says 10.
  for (UINT i = 0; i < count && Within(plain, 4 + kFontEntrySize * static_cast<ULONGLONG>(i), kFontEntrySize); ++i) {
    const BYTE* at = section.get() + 4 + kFontEntrySize * i;
    report.AppendFormat("  font %u: magic 0x%04X, cell %ux%u, %u bytes a glyph, %u glyphs, %u bytes at %u\n", i,
                        GetPackageU16(at), at[2], at[3], GetPackageU16(at + 4), GetPackageU16(at + 6),
                        GetPackageU32(at + 8), GetPackageU32(at + 12));
  }
  return static_cast<int>(count);
}

// A first-generation image is another format, which this reader does not unpack; it names
// it, with its screen count and whether its CRC matches, rather than calling it no package.
// False when the bytes do not have that image's frame (its own size first, whole words, a
// screen table inside the image that ends in 0).
bool ReportFirstGenerationImage(const BYTE* data, UINT size, CString& report, bool* crcMatches = nullptr) {
  using namespace first_generation;
  // The least size is 48 + 2 * 4 = 56 bytes: the header, the table's closing zero and the CRC.
  if (!data || size < kHeaderSize + 2 * kCrcSize || size % 4 != 0 || GetPackageU32(data) != size) return false;
  // The image holds addresses, not offsets. The port record's place is known, so its address less
  // 36 gives the address of the image's start: 0x1024 gives 0x1000, and a table address of 0x1060
  // then means offset 96. A wrong address may wrap around to a huge offset, which the range check
  // below rejects.
  const DWORD base = GetPackageU32(data + kPortRecordAddressOffset) - kPortRecordOffset;
  const DWORD table = GetPackageU32(data + kScreenTableAddressOffset) - base;
  const UINT tableEnd = size - kCrcSize;
  if (table < kHeaderSize || table > tableEnd - 4 || table % 4 != 0 || GetPackageU32(data + tableEnd - 4) != 0)
    return false;
  // The words between the table's start and its closing zero: an image of 120 bytes with its table
  // at 96 has (116 - 4 - 96) / 4 = 4 screens.
  const UINT screens = (tableEnd - 4 - table) / 4;
  // The CRC field has to be zero while the sum is taken, so this works on a copy and leaves the
  // caller's bytes alone.
  std::vector<BYTE> counted(data, data + size);
  std::fill(counted.end() - kCrcSize, counted.end(), BYTE{0});
  const bool crc = platform::Crc32(counted.data(), counted.size()) == GetPackageU32(data + tableEnd);
  // The return value speaks for the frame only; a wrong CRC still returns true and is told through
  // crcMatches.
  if (crcMatches) *crcMatches = crc;
  report.AppendFormat("first-generation image (panel model %d): %u bytes, %u screen%s, crc %s\n", kDeviceType, size,
                      screens, screens == 1 ? "" : "s", crc ? "ok" : "WRONG");
  report += "not read further: this reader unpacks 2020-generation packages only\n";
  return true;
}

}  // namespace

int ReadPackage(const BYTE* data, UINT size, CString& report, tagPackageSummary* summary, RecordDescriber describe) {
  tagPackageSummary local;
  tagPackageSummary& result = summary ? *summary : local;
  // Cleared first, so that an early return leaves no values from a previous package.
  result = tagPackageSummary{};
  if (!data || size < Device::kSystemBlockSize || GetPackageU16(data) != Device::kSystemMagic) {
    // A recognised first-generation image still returns 0, as it is not a package this function
    // reads.
    if (!ReportFirstGenerationImage(data, size, report)) report += "not a package: no system block\n";
    return 0;
  }
  ReportSystemBlock(data, report);
  // Falls to 0 at the first fault, while the reading goes on so that the report shows the other
  // parts too.
  int whole = 1;
  const UINT covered = GetPackageU16(data + Device::kHeaderSizeOffset);
  // The block states how many bytes its checksum covers, and the sum starts at byte 4: 512 covered
  // bytes give a sum over 508. The length is tested first, so the sum never runs past the data.
  if (covered < Device::kHeaderSizeOffset || covered > size ||
      ModbusCrc16(data + 4, static_cast<int>(covered - 4)) != GetPackageU16(data + Device::kCrcOffset)) {
    report += "system block crc WRONG\n";
    ++result.badChecksums;
    whole = 0;
  } else {
    report += "system block crc ok\n";
  }
  result.screens = GetPackageU16(data + Device::kScreenCountOffset);
  const UINT table = GetPackageU32(data + Device::kScreenTableOffset);
  // Without a table inside the data no screen can be found, so this ends the reading and leaves
  // the fonts unread.
  if (!Within(size, table, static_cast<ULONGLONG>(kEntrySize) * result.screens)) {
    report += "screen table outside the package\n";
    return 0;
  }
  for (int i = 0; i < result.screens; ++i) {
    if (ReportScreen(data, size, data + table + kEntrySize * i, i, report, describe)) {
      ++result.screensRead;
    } else {
      // Counts each screen that failed, including one that lies outside the package or does not
      // unpack, so screens equals screensRead plus the failed ones.
      ++result.badChecksums;
      whole = 0;
    }
  }
  result.fonts = ReportFonts(data, size, data, report);
  // Only -1 is a failure; 0 stands for a package without fonts.
  if (result.fonts < 0) whole = 0;
  // A package cut short loses its tail first: the tables the panel runs by itself.
  if (!PackageTablesInside(data, size, report)) whole = 0;
  return whole;
}

// model is written only on success and otherwise keeps the caller's value.
bool CheckPackage(const BYTE* data, UINT size, int& model) {
  CString report;
  if (ReadPackage(data, size, report) != 1) return false;
  model = GetPackageU16(data + Device::kTypeOffset);
  return true;
}

// Both are required: the frame from the return value and the matching CRC from the flag.
bool CheckFirstGenerationImage(const BYTE* data, UINT size) {
  CString report;
  bool crc = false;
  return ReportFirstGenerationImage(data, size, report, &crc) && crc;
}
