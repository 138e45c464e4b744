#include "ivrana/HexConverter.h"

#include <cstring>

namespace ivrana {

namespace {

constexpr BYTE kData = 0x00;
constexpr BYTE kEndOfFile = 0x01;
constexpr BYTE kExtendedSegment = 0x02;
constexpr BYTE kExtendedLinear = 0x04;
constexpr BYTE kStartLinear = 0x05;

// Characters of a record after its ':' with c data bytes: count, address, type, data, checksum.
std::size_t RecordCharacters(std::size_t count) { return 2 * (count + 5); }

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
  failure.clear();
  std::size_t line = 1;
  std::size_t counted = 0;  // the text up to here has been searched for line ends
  const auto fail = [&](const char* cause, std::size_t at) -> DWORD {
    for (; counted < at; ++counted) line += text[counted] == '\n' ? 1 : 0;
    failure = "line " + std::to_string(line) + ": " + cause;
    return 0;
  };
  if (size > 0) std::memset(output, 0, size);
  std::size_t segmentPart = 0;
  std::size_t linearPart = 0;
  std::size_t index = 0;
  std::size_t base = 0;
  bool first = true;
  for (std::size_t at = 0; at < size; ++at) {
    if (text[at] != ':') continue;
    const char* record = text + at + 1;
    const std::size_t available = size - at - 1;
    if (!CheckRecord(record, available))
      return fail(available < 2 || available < RecordCharacters(ParseHex(record, 2)) ? "record cut short" : "bad checksum",
                  at);
    const std::size_t count = ParseHex(record, 2);
    const std::size_t address = ParseHex(record + 2, 4);
    const BYTE type = static_cast<BYTE>(ParseHex(record + 6, 2));
    const char* data = record + 8;
    switch (type) {
      case kData: {
        const std::size_t full = address + linearPart + segmentPart;
        if (first) {
          base = full;
          first = false;
        }
        // A record below the base or past the area has no place in the image.
        if (full < base) return fail("data below the first record's address", at);
        if (full - base > size || count > size - (full - base)) return fail("data too far above the first record", at);
        index = full - base;
        for (std::size_t i = 0; i < count; ++i) output[index++] = static_cast<BYTE>(ParseHex(data + 2 * i, 2));
        break;
      }
      case kEndOfFile:
        if (first) return fail("no data before the end record", at);
        length = static_cast<DWORD>(base);
        return static_cast<DWORD>(index);
      case kExtendedSegment:
        if (address != 0 || count != 2) return fail("bad extended segment address record", at);
        segmentPart = static_cast<std::size_t>(ParseHex(data, 4)) * 16;
        break;
      case kExtendedLinear:
        if (address != 0 || count != 2) return fail("bad extended linear address record", at);
        linearPart = static_cast<std::size_t>(ParseHex(data, 4)) * 65536;
        break;
      case kStartLinear:
        break;
      default: {
        const std::string cause = "unsupported record type " + std::string(record + 6, 2);
        return fail(cause.c_str(), at);
      }
    }
    at += RecordCharacters(count);
  }
  failure = "no end record";
  return 0;
}

}  // namespace ivrana
