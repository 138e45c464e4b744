/*
 * Converts between the bytes of a resource image and a list of entries. Parsing checks the header,
 * then each index entry, and leaves the entries pointing into the caller's buffer. Building sorts
 * the entries, works out where each text and data block goes, and only then allocates and fills
 * the result. Numbers are read and written byte by byte, so neither the host's byte order nor the
 * alignment of a field matters.
 */
#include "platform/win/ResourceImage.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'R', 'I'};
constexpr WORD kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kIndexEntrySize = 20;
constexpr DWORD kTextFlag = 0x80000000u;
constexpr std::size_t kMaxImageSize = 0x7FFFFFF0u;  // offsets must stay below the text flag

// Rounds up to a multiple of 4: 5 gives 8, while 8 stays 8.
std::size_t Align4(std::size_t value) { return (value + 3) & ~static_cast<std::size_t>(3); }

WORD ReadU16(const std::uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

DWORD ReadU32(const std::uint8_t* at) {
  return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
         (static_cast<DWORD>(at[3]) << 24);
}

void WriteU16(std::vector<BYTE>& out, std::size_t at, WORD value) {
  out[at] = static_cast<BYTE>(value);
  out[at + 1] = static_cast<BYTE>(value >> 8);
}

void WriteU32(std::vector<BYTE>& out, std::size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// Without the top bit the field is the number itself. With it, the other 31 bits are an offset:
// 0x80000040 means a length at byte 64 and the characters from byte 66.
bool ParseName(const std::uint8_t* data, std::size_t size, DWORD field, CResourceName& name, std::string& problem) {
  if ((field & kTextFlag) == 0) {
    if (field == 0 || field > 0xFFFF) {
      problem = "a resource number outside 1..65535";
      return false;
    }
    name = CResourceName(static_cast<WORD>(field));
    return true;
  }
  const std::size_t offset = field & ~kTextFlag;
  // The offset is compared first because the subtraction is unsigned and would wrap for an offset
  // beyond the end.
  if (offset > size || size - offset < 2) {
    problem = "a resource name outside the image";
    return false;
  }
  const WORD length = ReadU16(data + offset);
  // An empty text is refused because CResourceName treats a name without text as a number.
  if (length == 0 || size - offset - 2 < length) {
    problem = "a resource name outside the image";
    return false;
  }
  name = CResourceName(std::string_view(reinterpret_cast<const char*>(data + offset + 2), length));
  return true;
}

// Type and name are parsed before the data range is checked, so that the message about a bad range
// can name the resource.
bool ParseIndexEntry(const std::uint8_t* data, std::size_t size, const std::uint8_t* at, ResourceImageEntry& entry,
                     std::string& problem) {
  if (!ParseName(data, size, ReadU32(at), entry.type, problem)) return false;
  if (!ParseName(data, size, ReadU32(at + 4), entry.name, problem)) return false;
  entry.language = ReadU16(at + 8);
  entry.flags = ReadU16(at + 10);
  const DWORD offset = ReadU32(at + 12);
  const DWORD length = ReadU32(at + 16);
  // The same wrap-free order as in ParseName. An entry of length 0 may sit exactly at the end of
  // the image.
  if (offset % 4 != 0 || offset > size || size - offset < length) {
    problem = "resource " + entry.type.ToString() + "/" + entry.name.ToString() + " points outside the image";
    return false;
  }
  // Nothing is copied: the image bytes must outlive the entry.
  entry.data = data + offset;
  entry.size = length;
  return true;
}

// Each distinct text once; texts[i] is placed at offsets[i]. The offsets are filled in only after
// all texts are collected.
struct TextPlacement {
  std::vector<std::string> texts;
  std::vector<std::size_t> offsets;
};

void CollectText(const CResourceName& name, TextPlacement& placement) {
  if (name.IsNumber()) return;
  if (std::find(placement.texts.begin(), placement.texts.end(), name.Text()) != placement.texts.end()) return;
  placement.texts.push_back(name.Text());
}

// The name must have gone through CollectText, or the search ends past the last offset. A text at
// offset 76 gives 0x8000004C.
DWORD NameField(const CResourceName& name, const TextPlacement& placement) {
  if (name.IsNumber()) return name.Number();
  const auto found = std::find(placement.texts.begin(), placement.texts.end(), name.Text());
  return kTextFlag | static_cast<DWORD>(placement.offsets[found - placement.texts.begin()]);
}

bool EntryLess(const ResourceImageEntry& a, const ResourceImageEntry& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.name != b.name) return a.name < b.name;
  return a.language < b.language;
}

}  // namespace

// The image is reset first and its entries are cleared on a bad entry, so a failure never leaves a
// partly filled list.
bool ParseResourceImage(const std::uint8_t* data, std::size_t size, ResourceImage& image, std::string& problem) {
  image = ResourceImage();
  if (!data || size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    problem = "not a resource image (no magic)";
    return false;
  }
  if (ReadU16(data + 4) != kVersion) {
    problem = "resource image version " + std::to_string(ReadU16(data + 4)) + " is not known";
    return false;
  }
  const DWORD count = ReadU32(data + 8);
  if (ReadU32(data + 12) != size) {
    problem = "the resource image's size field does not match its length";
    return false;
  }
  // Dividing avoids an overflow in count * 20 and bounds the resize below: an image of 56 bytes
  // can hold (56 - 16) / 20 = 2 entries.
  if (count > (size - kHeaderSize) / kIndexEntrySize) {
    problem = "the resource image claims more entries than it can hold";
    return false;
  }
  image.flags = ReadU16(data + 6);
  image.entries.resize(count);
  for (DWORD i = 0; i < count; ++i) {
    if (!ParseIndexEntry(data, size, data + kHeaderSize + i * kIndexEntrySize, image.entries[i], problem)) {
      image.entries.clear();
      return false;
    }
  }
  return true;
}

std::vector<BYTE> BuildResourceImage(const ResourceImage& image) {
  std::vector<ResourceImageEntry> entries = image.entries;
  // Entries with equal keys are all written, in the order they were given.
  std::stable_sort(entries.begin(), entries.end(), EntryLess);

  TextPlacement placement;
  for (const ResourceImageEntry& entry : entries) {
    CollectText(entry.type, placement);
    CollectText(entry.name, placement);
  }
  // Header and index come to a multiple of 4 already. With one entry of type "LAYOUT" and a
  // numeric name, the text starts at 16 + 20 = 36, takes 2 + 6 bytes, and the data starts at 44.
  std::size_t end = kHeaderSize + entries.size() * kIndexEntrySize;
  for (const std::string& text : placement.texts) {
    if (text.size() > 0xFFFF) return {};
    placement.offsets.push_back(end);
    end = Align4(end + 2 + text.size());
  }
  std::vector<std::size_t> dataOffsets;
  for (const ResourceImageEntry& entry : entries) {
    dataOffsets.push_back(end);
    end = Align4(end + entry.size);
    if (end > kMaxImageSize) return {};
  }

  // The zero fill also supplies the padding after texts and data.
  std::vector<BYTE> out(end, 0);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  WriteU16(out, 4, kVersion);
  WriteU16(out, 6, image.flags);
  WriteU32(out, 8, static_cast<DWORD>(entries.size()));
  WriteU32(out, 12, static_cast<DWORD>(end));
  for (std::size_t i = 0; i < placement.texts.size(); ++i) {
    const std::string& text = placement.texts[i];
    WriteU16(out, placement.offsets[i], static_cast<WORD>(text.size()));
    std::memcpy(out.data() + placement.offsets[i] + 2, text.data(), text.size());
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = kHeaderSize + i * kIndexEntrySize;
    WriteU32(out, at, NameField(entries[i].type, placement));
    WriteU32(out, at + 4, NameField(entries[i].name, placement));
    WriteU16(out, at + 8, entries[i].language);
    WriteU16(out, at + 10, entries[i].flags);
    WriteU32(out, at + 12, static_cast<DWORD>(dataOffsets[i]));
    WriteU32(out, at + 16, static_cast<DWORD>(entries[i].size));
    // An entry without bytes may have a null pointer, which memcpy must not be given even for size
    // 0.
    if (entries[i].size) std::memcpy(out.data() + dataOffsets[i], entries[i].data, entries[i].size);
  }
  return out;
}

}  // namespace platform
