/*
 * Converts clipboard blocks between ANSI and UTF-16 text and between bitmaps with short and long
 * headers. The functions share no state: each takes the bytes of one block and builds a new one.
 * The bitmap pair rewrites only the header and moves the colour masks in or out of it; whatever
 * follows is copied as it stands.
 */
#include "platform/ui/ClipboardConversions.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/CodePage.h"

namespace platform::ui {

namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kV5HeaderSize = 124;
constexpr DWORD kBitFields = 3;
constexpr std::size_t kCompressionOffset = 16;
constexpr std::size_t kMasksOffset = 40;
constexpr std::size_t kMasksSize = 12;  // red, green and blue
constexpr std::size_t kColourSpaceOffset = 56;
constexpr std::size_t kIntentOffset = 108;
constexpr DWORD kColourSpaceSrgb = 0x73524742;  // 'sRGB'
constexpr DWORD kIntentImages = 4;

// Builds the value from its lowest byte up, so neither alignment nor the host's byte order
// matters: 28 00 00 00 in hex reads as 40. The caller must make sure that four bytes exist at
// `offset`.
DWORD ReadDword(const std::vector<BYTE>& bytes, std::size_t offset) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

void WriteDword(std::vector<BYTE>& bytes, std::size_t offset, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// The header's own size, when the block holds at least that much and it is a known header.
DWORD HeaderSize(const std::vector<BYTE>& dib) {
  if (dib.size() < kInfoHeaderSize) return 0;
  const DWORD size = ReadDword(dib, 0);
  if (size < kInfoHeaderSize || size > dib.size()) return 0;
  return size;
}

}  // namespace

std::vector<BYTE> AnsiTextToUnicodeText(const std::vector<BYTE>& ansi) {
  std::string_view text(reinterpret_cast<const char*>(ansi.data()), ansi.size());
  // Without a terminator find gives npos, and substr then keeps the whole block.
  text = text.substr(0, text.find('\0'));
  const std::u16string wide = AnsiToWide(text);
  // The extra zeroed unit is the terminator: two letters make 6 bytes. Empty text therefore still
  // gives a block that is not empty, which the store would take for a failed conversion.
  std::vector<BYTE> out((wide.size() + 1) * sizeof(WCHAR), 0);
  std::memcpy(out.data(), wide.data(), wide.size() * sizeof(WCHAR));
  return out;
}

std::vector<BYTE> UnicodeTextToAnsiText(const std::vector<BYTE>& unicode) {
  // The division drops an odd last byte, so 5 bytes give two units.
  std::u16string wide(unicode.size() / sizeof(WCHAR), u'\0');
  std::memcpy(wide.data(), unicode.data(), wide.size() * sizeof(WCHAR));
  wide.resize(wide.find(u'\0') == std::u16string::npos ? wide.size() : wide.find(u'\0'));
  const std::string ansi = WideToAnsi(wide);
  std::vector<BYTE> out(ansi.begin(), ansi.end());
  out.push_back(0);
  return out;
}

std::vector<BYTE> DibToDibV5(const std::vector<BYTE>& dib) {
  const DWORD headerSize = HeaderSize(dib);
  // Only the plain 40-byte header is accepted; a longer one gives an empty result.
  if (headerSize != kInfoHeaderSize) return {};
  std::size_t rest = headerSize;
  std::vector<BYTE> out(kV5HeaderSize, 0);
  std::memcpy(out.data(), dib.data(), kInfoHeaderSize);
  WriteDword(out, 0, kV5HeaderSize);
  // With bit fields the three masks follow the short header, but in the long one they are part of
  // it. They are copied in and skipped in the source, so the rest starts at 52 instead of 40.
  if (ReadDword(dib, kCompressionOffset) == kBitFields) {
    if (dib.size() < rest + kMasksSize) return {};
    std::memcpy(out.data() + kMasksOffset, dib.data() + rest, kMasksSize);
    rest += kMasksSize;
  }
  WriteDword(out, kColourSpaceOffset, kColourSpaceSrgb);
  WriteDword(out, kIntentOffset, kIntentImages);
  out.insert(out.end(), dib.begin() + static_cast<std::ptrdiff_t>(rest), dib.end());
  return out;
}

std::vector<BYTE> DibV5ToDib(const std::vector<BYTE>& dibV5) {
  const DWORD headerSize = HeaderSize(dibV5);
  // Takes any header long enough to hold the masks, 52 bytes or more, not just the 124-byte one.
  if (headerSize < kMasksOffset + kMasksSize) return {};
  std::vector<BYTE> out(dibV5.begin(), dibV5.begin() + kInfoHeaderSize);
  WriteDword(out, 0, kInfoHeaderSize);
  // The masks go back behind the short header, so with bit fields the colour data starts at byte
  // 52 of the result, otherwise at 40.
  if (ReadDword(dibV5, kCompressionOffset) == kBitFields)
    out.insert(out.end(), dibV5.begin() + kMasksOffset, dibV5.begin() + kMasksOffset + kMasksSize);
  out.insert(out.end(), dibV5.begin() + headerSize, dibV5.end());
  return out;
}

}  // namespace platform::ui
