#include "ivrana/HexConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ivrana/DeviceModels.h"

namespace ivrana {

namespace {

constexpr BYTE kData = 0x00;
constexpr BYTE kEndOfFile = 0x01;
constexpr BYTE kExtendedSegment = 0x02;
constexpr BYTE kStartSegment = 0x03;
constexpr BYTE kExtendedLinear = 0x04;
constexpr BYTE kStartLinear = 0x05;

// Characters of a record after its ':' with c data bytes: count, address, type, data, checksum.
std::size_t RecordCharacters(std::size_t count) { return 2 * (count + 5); }

constexpr std::uint64_t kAddressSpace = 1ull << 32;

// A record whose digits stop (at a line end, the next ':' or the text's end) before the length
// its count gives: read on as if whole, its checksum would be taken from the next line.
bool CutShort(const char* record, std::size_t available) {
  const auto ended = [&](std::size_t i) {
    return i >= available || record[i] == '\r' || record[i] == '\n' || record[i] == ':';
  };
  if (ended(0) || ended(1)) return true;
  const std::size_t needed = RecordCharacters(CHexConverter::ParseHex(record, 2));
  for (std::size_t i = 2; i < needed; ++i)
    if (ended(i)) return true;
  return false;
}

// A data record found on the first pass: its full address and where its digits begin.
struct DataRecord {
  std::uint64_t address;
  const char* digits;
  std::size_t count;
};

std::string SpanText(std::uint64_t lowest, std::uint64_t highest, std::size_t largest) {
  char text[160];
  std::snprintf(text, sizeof text,
                "the data span %llu bytes from 0x%08llX to 0x%08llX, larger than the device's flash (%zu bytes)",
                static_cast<unsigned long long>(highest - lowest), static_cast<unsigned long long>(lowest),
                static_cast<unsigned long long>(highest - 1), largest);
  return text;
}

}  // namespace

BYTE CHexConverter::HexDigit(char character) {
  if (character >= '0' && character <= '9') return static_cast<BYTE>(character - '0');
  if (character >= 'a' && character <= 'f') return static_cast<BYTE>(character - 'a' + 10);
  if (character >= 'A' && character <= 'F') return static_cast<BYTE>(character - 'A' + 10);
  return 0;
}

DWORD CHexConverter::ParseHex(const char* text, int digits) {
  DWORD value = 0;
  for (int i = 0; i < digits; ++i) value = (value << 4) | HexDigit(text[i]);
  return value;
}

bool CHexConverter::CheckRecord(const char* text, std::size_t available) {
  if (available < 2) return false;
  const std::size_t count = ParseHex(text, 2);
  if (available < RecordCharacters(count)) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i < count + 4; ++i) sum += ParseHex(text + 2 * i, 2);
  const unsigned checksum = ParseHex(text + 2 * (count + 4), 2);
  return ((0x100 - (sum & 0xFF)) & 0xFF) == checksum;
}

DWORD CHexConverter::HexToBin(BYTE* output, const char* text, DWORD& length) {
  std::string failure;
  return HexToBin(output, text, length, failure);
}

DWORD CHexConverter::HexToBin(BYTE* output, const char* text, DWORD& length, std::string& failure) {
  const std::size_t size = length;
  if (size > 0) std::memset(output, 0, size);
  HexImage image;
  if (!Convert(text, size, image)) {
    failure = image.failure;
    return 0;
  }
  if (image.bytes.size() > size) {
    failure = "the image (" + std::to_string(image.bytes.size()) + " bytes) is larger than the output area";
    return 0;
  }
  failure.clear();
  std::memcpy(output, image.bytes.data(), image.bytes.size());
  length = image.base;
  return static_cast<DWORD>(image.bytes.size());
}

bool CHexConverter::Convert(const char* text, std::size_t size, HexImage& image) {
  return Convert(text, size, image, LargestFlashBytes());
}

bool CHexConverter::TextSizeTaken(unsigned long long size, HexImage& image) {
  if (size <= kLargestText) return true;
  image.tooLarge = true;
  image.failure = "the file has " + std::to_string(size) + " bytes; a HEX file here has at most " +
                  std::to_string(kLargestText);
  return false;
}

bool CHexConverter::Convert(const char* text, std::size_t size, HexImage& image, std::size_t largest) {
  image = HexImage{};
  if (!TextSizeTaken(size, image)) return false;
  std::size_t line = 1;
  std::size_t counted = 0;  // the text up to here has been searched for line ends
  const auto fail = [&](const std::string& cause, std::size_t at) {
    for (; counted < at; ++counted) line += text[counted] == '\n' ? 1 : 0;
    image.failure = "line " + std::to_string(line) + ": " + cause;
    return false;
  };
  std::uint64_t segmentPart = 0;
  std::uint64_t linearPart = 0;
  std::vector<DataRecord> records;
  std::uint64_t lowest = ~0ull;
  std::uint64_t highest = 0;
  for (std::size_t at = 0; at < size; ++at) {
    if (text[at] != ':') continue;
    const char* record = text + at + 1;
    const std::size_t available = size - at - 1;
    if (CutShort(record, available)) return fail("record cut short", at);
    if (!CheckRecord(record, available)) return fail("bad checksum", at);
    const std::size_t count = ParseHex(record, 2);
    const std::size_t address = ParseHex(record + 2, 4);
    const BYTE type = static_cast<BYTE>(ParseHex(record + 6, 2));
    switch (type) {
      case kData: {
        const std::uint64_t full = address + linearPart + segmentPart;
        if (full + count > kAddressSpace) return fail("data past the 32-bit address space", at);
        if (count == 0) break;
        lowest = std::min(lowest, full);
        highest = std::max(highest, full + count);
        // Sized by the addresses, never by a guess: a file that spans more than any device's
        // flash is refused before anything is allocated for it.
        if (highest - lowest > largest) {
          image.tooLarge = true;
          return fail(SpanText(lowest, highest, largest), at);
        }
        records.push_back({full, record + 8, count});
        break;
      }
      case kEndOfFile:
        if (records.empty()) return fail("no data before the end record", at);
        image.base = static_cast<DWORD>(lowest);
        image.bytes.assign(static_cast<std::size_t>(highest - lowest), 0);
        // Later records overwrite earlier ones where they overlap, as they come in the file.
        for (const DataRecord& data : records)
          for (std::size_t i = 0; i < data.count; ++i)
            image.bytes[static_cast<std::size_t>(data.address - lowest) + i] = static_cast<BYTE>(ParseHex(data.digits + 2 * i, 2));
        return true;
      case kExtendedSegment:
        if (address != 0 || count != 2) return fail("bad extended segment address record", at);
        segmentPart = static_cast<std::uint64_t>(ParseHex(record + 8, 4)) * 16;
        break;
      case kExtendedLinear:
        if (address != 0 || count != 2) return fail("bad extended linear address record", at);
        linearPart = static_cast<std::uint64_t>(ParseHex(record + 8, 4)) * 65536;
        break;
      case kStartLinear:
        break;
      case kStartSegment:
        // Other tools take it and ignore it; the panel's loader has no use for an 8086 start
        // address, and a file that gives one was not made for it.
        return fail("record type 03 (start segment address) is not taken", at);
      default:
        return fail("unsupported record type " + std::string(record + 6, 2), at);
    }
    at += RecordCharacters(count);
  }
  image.failure = "no end record";
  return false;
}

}  // namespace ivrana
