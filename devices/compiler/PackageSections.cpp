/*
 * Turns the tables and sections of a raw package into text lines, and can also test their bounds
 * without decoding them. Both entry points read from the system block at offset 0, which holds the
 * offset and length of three tables and the start of a linked chain of sections.
 * ReadPackageSections hands each table to its own Report function, then walks the chain and passes
 * each whole payload to ReportPayload, which picks a layout by tag. PackageTablesInside makes the
 * same walk but only tests bounds. Nothing is kept between calls: results are appended to the
 * caller's report.
 */
#include "devices/compiler/PackageSections.h"

#include <cstring>
#include <string>

#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/PackageBytes.h"

namespace {

using Device = CDeviceCorvaneJVQ2020;

// The payload starts right after this head. Within the head, the tag is at 4, the next section's
// offset at 8, the entry count at 16 and the payload length at 20.
constexpr UINT kSectionHead = Device::kSectionHeadSize;
// Both walks of the chain stop at this limit: 64 sections pass, and a 65th is reported as an
// error.
constexpr int kMostSections = 64;

// Stops at the first zero byte or at length, so a fixed field filled to its end needs no
// terminator. Bytes outside printable ASCII become '?', which keeps control characters out of the
// report: 41 07 42 00 gives "A?B".
std::string Text(const BYTE* at, UINT length) {
  std::string text;
  for (UINT i = 0; i < length && at[i]; ++i) text += (at[i] >= 0x20 && at[i] < 0x7F) ? static_cast<char>(at[i]) : '?';
  return text;
}

// A table the system block points to: absent (length 0), or whole inside the package.
bool TableInside(UINT size, DWORD offset, DWORD length, DWORD least) {
  // A zero length passes whatever the offset holds. The least size lets callers read the table's
  // header fields without testing each one.
  return length == 0 || (length >= least && Within(size, offset, length));
}

// The 4-byte head (magic and count) plus one 4-byte record offset.
constexpr DWORD kRecipeTableLeast = 8;

// Relies on the caller having checked that the whole system block is present, as do the recipe and
// history reports.
void ReportAlarms(const BYTE* data, UINT size, CString& report) {
  const BYTE* block = data;
  const DWORD offset = GetPackageU32(block + Device::kAlarmTableOffset);
  const DWORD length = GetPackageU32(block + Device::kAlarmLengthOffset);
  if (!length) return;
  if (!TableInside(size, offset, length, Device::kAlarmHeaderSize)) {
    report.AppendFormat("alarm table: %u bytes at 0x%08X lie outside the package\n", length, offset);
    return;
  }
  const BYTE* table = data + offset;
  const UINT count = GetPackageU16(table + 2);
  report.AppendFormat("alarm table at 0x%08X: %u bytes, magic 0x%04X, %u alarms, backlight %u\n", offset, length,
                      GetPackageU16(table), count, GetPackageU16(table + 4));
  // The count is the table's own claim, so each entry must also end within length. The heading
  // prints the claimed count, so a cut table shows fewer lines than it announces.
  for (UINT i = 0; i < count && Device::kAlarmHeaderSize + Device::kAlarmEntrySize * (i + 1) <= length; ++i) {
    const BYTE* entry = table + Device::kAlarmHeaderSize + Device::kAlarmEntrySize * i;
    report.AppendFormat("  alarm %u: type %u, priority %u, condition %u, data type 0x%02X, position %u, value 0x%08X\n", i,
                        entry[0], entry[1], entry[2], entry[3], GetPackageU16(entry + 6), GetPackageU32(entry + 8));
  }
}

void ReportHistory(const BYTE* data, UINT size, CString& report) {
  const DWORD offset = GetPackageU32(data + Device::kHistoryTableOffset);
  const DWORD length = GetPackageU32(data + Device::kHistoryLengthOffset);
  if (!length) return;
  if (!TableInside(size, offset, length, Device::kHistoryHeaderSize)) {
    report.AppendFormat("data saving table: %u bytes at 0x%08X lie outside the package\n", length, offset);
    return;
  }
  const BYTE* table = data + offset;
  const UINT count = GetPackageU16(table + 18);
  report.AppendFormat("data saving table at 0x%08X: %u bytes, interval %u, list 0x%08X, storage at 0x%08X, record %u bytes, %u items\n",
                      offset, length, GetPackageU16(table + 2), GetPackageU32(table + 4), GetPackageU32(table + 8),
                      GetPackageU16(table + 16), count);
  // The trigger's last field is two bytes at 0x2C, hence 0x2E. The length is tested first because
  // a shorter table may end before byte 0x24; a zero kind prints no trigger.
  if (length >= 0x2E && table[0x24])
    report.AppendFormat("  trigger: kind %u, condition %u, data type 0x%02X, value 0x%08X, position %u\n", table[0x24],
                        table[0x25], table[0x26], GetPackageU32(table + 0x28), GetPackageU16(table + 0x2C));
  for (UINT k = 0; k < count && Device::kHistoryHeaderSize + Device::kHistoryEntrySize * (k + 1) <= length; ++k) {
    const BYTE* entry = table + Device::kHistoryHeaderSize + Device::kHistoryEntrySize * k;
    // Byte 31 packs two digit counts, the low half printed before the point and the high half
    // after it: 0x25 prints as "5.2".
    report.AppendFormat("  item %u: \"%s\", position %u in record %u, data type 0x%02X, places %u.%u%s\n", k,
                        Text(entry, 16).c_str(), GetPackageU16(entry + 26), GetPackageU16(entry + 28), entry[30],
                        entry[31] & 0x0F, entry[31] >> 4, (entry[16] & 0x02) ? ", not exported" : "");
  }
}

void ReportRecipes(const BYTE* data, UINT size, CString& report) {
  const DWORD offset = GetPackageU32(data + Device::kRecipeTableOffset);
  // This length is a 16-bit field, unlike the 32-bit lengths of the other two tables.
  const DWORD length = GetPackageU16(data + Device::kRecipeLengthOffset);
  if (!length) return;
  if (!TableInside(size, offset, length, kRecipeTableLeast)) {
    report.AppendFormat("recipe table: %u bytes at 0x%08X lie outside the package\n", length, offset);
    return;
  }
  const BYTE* table = data + offset;
  const UINT count = GetPackageU16(table + 2);
  report.AppendFormat("recipe table at 0x%08X: %u bytes, magic 0x%04X, %u recipes\n", offset, length, GetPackageU16(table),
                      count);
  // Record offsets start at byte 4. With length 12 and a claimed count of 5, only two are read,
  // since the third would end at 16.
  for (UINT n = 0; n < count && 4 + 4 * (n + 1) <= length; ++n) {
    const DWORD at = GetPackageU32(table + 4 + 4 * n);
    // Record offsets count from the table's start, not the package's, so they are checked against
    // the table's length. A bad one is reported and skipped, and later recipes are still listed.
    if (!Within(length, at, Device::kRecipeListHeadSize)) {
      report.AppendFormat("  recipe %u: record at %u lies outside the table\n", n, at);
      continue;
    }
    const BYTE* record = table + at;
    const UINT variables = GetPackageU16(record + 8);
    const DWORD recordLength = GetPackageU32(record + 12);
    report.AppendFormat("  recipe %u at %u: register %u, row %u words x %u rows, %u variables, row number %u, record %u bytes\n",
                        n, at, GetPackageU16(record + 2), GetPackageU16(record + 4), GetPackageU16(record + 6), variables,
                        GetPackageU16(record + 10), recordLength);
    // Variables follow the record: one at 16 with length 40 puts them at 56. The sum is 64-bit
    // because recordLength is an unchecked 32-bit value that could wrap a narrower sum to a small
    // offset.
    const ULONGLONG first = static_cast<ULONGLONG>(at) + recordLength;
    for (UINT v = 0; v < variables && Within(length, first + Device::kRecipeVariableSize * v, Device::kRecipeVariableSize); ++v) {
      const BYTE* entry = table + first + Device::kRecipeVariableSize * v;
      report.AppendFormat("    variable %u: port %u, station %u, function %u, words %u, address %u, position %u\n", v,
                          entry[0], entry[1], entry[2], entry[3], GetPackageU16(entry + 4), GetPackageU16(entry + 8));
    }
  }
}

// Expects a payload already checked to lie inside the package; length is the only bound here. A
// payload too short for its layout, or a tag not listed, adds nothing under the section's line.
void ReportPayload(const std::string& tag, const BYTE* payload, UINT length, DWORD entries, CString& report) {
  if (tag == "DLON" || tag == "EUTE") {
    // A 4-byte count and 32 bytes of bits, one for each of 256 screens. Screen 10 is bit 2 of byte
    // 5.
    if (length < 36) return;
    report.AppendFormat("    %u screens:", GetPackageU32(payload));
    for (UINT i = 0; i < 256; ++i)
      if (payload[4 + i / 8] & (1u << (i % 8))) report.AppendFormat(" %u", i);
    report += "\n";
  } else if (tag == "RATC") {
    // Two 8-byte records, screen saver first; a payload of 8 bytes prints only that one.
    for (UINT r = 0; r < 2 && 8 * (r + 1) <= length; ++r) {
      const BYTE* at = payload + 8 * r;
      report.AppendFormat("    %s: position %u, address %u, port %u, station %u, kind 0x%02X, set %u\n",
                          r ? "dynamic password" : "screen saver", GetPackageU16(at), GetPackageU16(at + 2), at[4], at[5],
                          at[6], at[7]);
    }
  } else if (tag == "spjp") {
    if (length < 72) return;
    // Four page bytes come first, then four 16-byte passwords. A zero page means no line. strnlen
    // stops at 16 because a full field has no terminator, and only the password's length shows, as
    // asterisks.
    for (UINT k = 0; k < 4; ++k)
      if (payload[k])
        report.AppendFormat("    jump %u: page %u, password %s\n", k, payload[k],
                            std::string(strnlen(reinterpret_cast<const char*>(payload + 4 + 16 * k), 16), '*').c_str());
  } else if (tag == "wdgU") {
    // One asterisk for each payload byte; the bytes themselves are not read.
    report.AppendFormat("    password %s\n", std::string(length, '*').c_str());
  } else if (tag == "KSPA") {
    if (length < 12) return;
    report.AppendFormat("    %u sets, %u details\n", payload[0], GetPackageU16(payload + 2));
  } else if (tag == "dipC") {
    if (length < 12) return;
    report.AppendFormat("    printer %u on port %u at %u baud, %u events, %u lines\n", payload[0], payload[11],
                        GetPackageU32(payload + 4), payload[1], GetPackageU16(payload + 2));
  } else if (tag == "TSXG") {
    // A 4-byte start and eight 16-byte links: 4 + 8 * 16 = 132.
    if (length < 132) return;
    report.AppendFormat("    enabled %u\n", payload[0]);
    for (UINT i = 0; i < 8; ++i) {
      const BYTE* link = payload + 4 + 16 * i;
      // A link with both low flag bits clear is left out, even if higher bits are set.
      if (!(link[0] & 3)) continue;
      report.AppendFormat("    link %u: flags %u, port %u/%u position %u (0x%02X) -> port %u/%u position %u (0x%02X)\n", i,
                          link[0], link[2], link[3], GetPackageU16(link + 4), link[14], link[8], link[9],
                          GetPackageU16(link + 10), link[15]);
    }
  } else if (tag == "dteH") {
    // The entry count comes from the section head, so the payload length limits it too.
    for (UINT i = 0; i < entries && 12 * (i + 1) <= length; ++i) {
      const BYTE* at = payload + 12 * i;
      report.AppendFormat("    title %u: item %u, port %u, station %u, data type 0x%02X, position %u\n", i, at[0], at[1],
                          at[2], at[3], GetPackageU16(at + 4));
    }
  } else if (tag == "WRTS") {
    if (length >= 8) report.AppendFormat("    mode %u, picture %u bytes packed\n", GetPackageU32(payload), GetPackageU32(payload + 4));
  }
}

}  // namespace

// Null data or a package shorter than the system block gives false with no line in the report.
bool PackageTablesInside(const BYTE* data, UINT size, CString& report) {
  if (!data || size < Device::kSystemBlockSize) return false;
  const struct {
    const char* name;
    DWORD offset;
    DWORD length;
    DWORD least;
  } tables[] = {
      {"alarm", GetPackageU32(data + Device::kAlarmTableOffset), GetPackageU32(data + Device::kAlarmLengthOffset),
       Device::kAlarmHeaderSize},
      {"data saving", GetPackageU32(data + Device::kHistoryTableOffset),
       GetPackageU32(data + Device::kHistoryLengthOffset), Device::kHistoryHeaderSize},
      {"recipe", GetPackageU32(data + Device::kRecipeTableOffset), GetPackageU16(data + Device::kRecipeLengthOffset),
       kRecipeTableLeast},
  };
  bool inside = true;
  for (const auto& table : tables) {
    // The loop goes on after a failure, so one call names every bad table.
    if (TableInside(size, table.offset, table.length, table.least)) continue;
    report.AppendFormat("%s table: %u bytes at 0x%08X lie outside the package\n", table.name, table.length, table.offset);
    inside = false;
  }
  if (std::memcmp(data + Device::kExtensionTagOffset, "EXSK", 4) != 0) return inside;
  DWORD at = GetPackageU32(data + Device::kExtensionFirstOffset);
  DWORD previous = 0;
  for (int sections = 0; at; ++sections) {
    // The order of tests matters: the head must be inside before its mark and length are read.
    // Offsets must strictly rise, so a chain 0x400, 0x900, 0x400 ends at the third step instead of
    // looping.
    const bool whole = at > previous && sections < kMostSections && Within(size, at, kSectionHead) &&
                       std::memcmp(data + at, "EXSK", 4) == 0 &&
                       Within(size, at + kSectionHead, GetPackageU32(data + at + 20));
    if (!whole) {
      report.AppendFormat("section at 0x%08X: outside the package, out of order or damaged\n", at);
      // Unlike the tables, the chain ends at its first bad section, whose next offset is not
      // followed.
      return false;
    }
    previous = at;
    at = GetPackageU32(data + at + 8);
  }
  return inside;
}

// Returns 0 both for unusable input and for a package without extension sections, so 0 alone
// doesn't tell them apart.
int ReadPackageSections(const BYTE* data, UINT size, CString& report) {
  if (!data || size < Device::kSystemBlockSize) return 0;
  ReportAlarms(data, size, report);
  ReportRecipes(data, size, report);
  ReportHistory(data, size, report);
  if (std::memcmp(data + Device::kExtensionTagOffset, "EXSK", 4) != 0) return 0;
  int sections = 0;
  DWORD at = GetPackageU32(data + Device::kExtensionFirstOffset);
  DWORD previous = 0;
  while (at) {
    // Sections follow one another: a next offset that goes back would loop.
    if (at <= previous || !Within(size, at, kSectionHead) || sections >= kMostSections) {
      report.AppendFormat("section at 0x%08X: outside the package or out of order\n", at);
      break;
    }
    const BYTE* section = data + at;
    const std::string tag = Text(section + 4, 4);
    const DWORD length = GetPackageU32(section + 20);
    const DWORD entries = GetPackageU32(section + 16);
    // Worked out before printing, so a damaged section still gets its line, marked as such, but
    // its payload is not decoded.
    const bool whole = std::memcmp(section, "EXSK", 4) == 0 && Within(size, at + kSectionHead, length);
    report.AppendFormat("section \"%s\" at 0x%08X: payload %u bytes, entries %u, next 0x%08X%s\n", tag.c_str(), at, length,
                        entries, GetPackageU32(section + 8), whole ? "" : " (damaged)");
    if (!whole) break;
    ReportPayload(tag, section + kSectionHead, length, entries, report);
    // Counted only after its payload is reported: two whole sections followed by a damaged one
    // return 2.
    ++sections;
    previous = at;
    at = GetPackageU32(section + 8);
  }
  return sections;
}
