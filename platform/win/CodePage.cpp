/*
 * Converts text between the ANSI code page, UTF-16 and UTF-8 through iconv, and maps file names
 * between narrow paths and the file system's bytes. Text goes through MultiByteToWide or
 * WideToMultiByte, which skip iconv for plain ASCII and otherwise run Convert with a callback that
 * decides what becomes of a sequence iconv refuses. Paths in code page 936 are instead handled
 * character by character, so that names survive the way there and back. The code page override is
 * shared by the whole process, while iconv descriptors belong to one thread.
 */
#include "platform/win/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/win/LastError.h"

namespace {

// Zero means that nothing is overridden, and GetACP then takes the page from the environment.
std::atomic<UINT> g_codePageOverride{0};

UINT CodePageFromEnvironment() {
  // Read once, on the first call; a later change of the environment variable has no effect.
  static const UINT fromEnvironment = [] {
    const char* value = std::getenv("TAVOLEX_CODEPAGE");
    if (!value || !*value) return UINT{936};
    char* end = nullptr;
    const unsigned long number = std::strtoul(value, &end, 10);
    // The whole value must be a number from 1 to 65535, so "936x", "0" and "65536" all fall back
    // to 936.
    return (end && *end == '\0' && number > 0 && number < 65536) ? static_cast<UINT>(number) : UINT{936};
  }();
  return fromEnvironment;
}

// Turns the symbolic pages into an actual number, which IconvName and KeepsAscii need. The OEM and
// thread pages are not kept apart from the ANSI one.
UINT ResolveCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) return GetACP();
  return codePage;
}

std::string IconvName(UINT codePage) {
  switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 936: return "CP936";
    case 54936: return "GB18030";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    // 1252 becomes "CP1252". A name iconv does not know makes the open fail, which the conversions
    // report as ERROR_INVALID_PARAMETER.
    default: return "CP" + std::to_string(codePage);
  }
}

// One converter per direction and code page per thread: iconv descriptors keep state and
// are not shared between threads.
class Converters {
 public:
  ~Converters() {
    // Failed opens are in the map as well and must not be closed.
    for (auto& entry : m_open)
      if (entry.second != reinterpret_cast<iconv_t>(-1)) iconv_close(entry.second);
  }

  iconv_t Get(const std::string& to, const std::string& from) {
    auto key = std::make_pair(to, from);
    auto found = m_open.find(key);
    if (found != m_open.end()) {
      // Puts the descriptor back in its initial state, since the last conversion may have stopped
      // halfway. For the same reason a callback running inside Convert must not ask for the pair
      // that Convert is using.
      iconv(found->second, nullptr, nullptr, nullptr, nullptr);
      return found->second;
    }
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    // A failed open is kept too, so an unsupported pair is tried only once per thread.
    m_open.emplace(std::move(key), converter);
    return converter;
  }

 private:
  std::map<std::pair<std::string, std::string>, iconv_t> m_open;
};

iconv_t Converter(const std::string& to, const std::string& from) {
  // The destructor closes the descriptors when the thread ends.
  thread_local Converters converters;
  return converters.Get(to, from);
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Runs iconv over `size` bytes, calling `onInvalid` for a sequence it cannot convert; that
// callback returns how many input bytes to step over (0 stops the conversion as failed).
template <typename OnInvalid>
bool Convert(iconv_t converter, const char* input, std::size_t size, std::string& output, OnInvalid onInvalid) {
  char buffer[256];
  char* in = const_cast<char*>(input);
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Appended before the result is looked at, because iconv has already written what came before
    // the point where it stopped.
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    // The buffer was full, which is no error: `in` and `inLeft` have moved on, and the next round
    // starts with an empty buffer.
    if (errno == E2BIG) continue;
    // Reached for an invalid sequence and also for one cut off by the end of the input. The
    // callback may append a substitute to the output itself.
    const std::size_t skip = onInvalid(in, inLeft, output);
    // A step beyond the input would wrap `inLeft`. On failure the output still holds what was
    // converted so far, so callers have to discard it.
    if (skip == 0 || skip > inLeft) return false;
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

// Low byte first, to match the "UTF-16LE" name given to iconv whatever the byte order of the
// machine: 0x4E2D becomes 2D 4E.
void AppendUnit(std::string& output, char16_t unit) {
  output.push_back(static_cast<char>(unit & 0xFF));
  output.push_back(static_cast<char>(unit >> 8));
}

// The inverse of AppendUnit, pair by pair; a single byte left at the end would be dropped.
std::u16string FromUtf16Bytes(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

// Base letter and combining mark of the accented letters that the Latin and Chinese code
// pages hold, for MB_COMPOSITE.
struct Decomposition {
  char16_t composed;
  char16_t base;
  char16_t mark;
};

constexpr char16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kMacron = 0x0304,
                   kBreve = 0x0306, kDotAbove = 0x0307, kDiaeresis = 0x0308, kRingAbove = 0x030A,
                   kDoubleAcute = 0x030B, kCaron = 0x030C, kCedilla = 0x0327, kOgonek = 0x0328;

// Each entry splits off a single mark. Characters not listed here stay composed under
// MB_COMPOSITE.
constexpr Decomposition kDecompositions[] = {
    {0xC0, 'A', kGrave},      {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
    {0xC4, 'A', kDiaeresis},  {0xC5, 'A', kRingAbove},  {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},
    {0xC9, 'E', kAcute},      {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute},      {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},  {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave},      {0xD3, 'O', kAcute},      {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis},  {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis},  {0xDD, 'Y', kAcute},      {0xE0, 'a', kGrave},      {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde},      {0xE4, 'a', kDiaeresis},  {0xE5, 'a', kRingAbove},
    {0xE7, 'c', kCedilla},    {0xE8, 'e', kGrave},      {0xE9, 'e', kAcute},      {0xEA, 'e', kCircumflex},
    {0xEB, 'e', kDiaeresis},  {0xEC, 'i', kGrave},      {0xED, 'i', kAcute},      {0xEE, 'i', kCircumflex},
    {0xEF, 'i', kDiaeresis},  {0xF1, 'n', kTilde},      {0xF2, 'o', kGrave},      {0xF3, 'o', kAcute},
    {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde},      {0xF6, 'o', kDiaeresis},  {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute},      {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis},  {0xFD, 'y', kAcute},
    {0xFF, 'y', kDiaeresis},  {0x0100, 'A', kMacron},   {0x0101, 'a', kMacron},   {0x0102, 'A', kBreve},
    {0x0103, 'a', kBreve},    {0x0104, 'A', kOgonek},   {0x0105, 'a', kOgonek},   {0x0106, 'C', kAcute},
    {0x0107, 'c', kAcute},    {0x010C, 'C', kCaron},    {0x010D, 'c', kCaron},    {0x010E, 'D', kCaron},
    {0x010F, 'd', kCaron},    {0x0112, 'E', kMacron},   {0x0113, 'e', kMacron},   {0x0116, 'E', kDotAbove},
    {0x0117, 'e', kDotAbove}, {0x0118, 'E', kOgonek},   {0x0119, 'e', kOgonek},   {0x011A, 'E', kCaron},
    {0x011B, 'e', kCaron},    {0x012A, 'I', kMacron},   {0x012B, 'i', kMacron},   {0x0143, 'N', kAcute},
    {0x0144, 'n', kAcute},    {0x0147, 'N', kCaron},    {0x0148, 'n', kCaron},    {0x014C, 'O', kMacron},
    {0x014D, 'o', kMacron},   {0x0150, 'O', kDoubleAcute}, {0x0151, 'o', kDoubleAcute}, {0x0158, 'R', kCaron},
    {0x0159, 'r', kCaron},    {0x015A, 'S', kAcute},    {0x015B, 's', kAcute},    {0x0160, 'S', kCaron},
    {0x0161, 's', kCaron},    {0x0164, 'T', kCaron},    {0x0165, 't', kCaron},    {0x016A, 'U', kMacron},
    {0x016B, 'u', kMacron},   {0x016E, 'U', kRingAbove}, {0x016F, 'u', kRingAbove}, {0x0170, 'U', kDoubleAcute},
    {0x0171, 'u', kDoubleAcute}, {0x0178, 'Y', kDiaeresis}, {0x0179, 'Z', kAcute}, {0x017A, 'z', kAcute},
    {0x017B, 'Z', kDotAbove}, {0x017C, 'z', kDotAbove}, {0x017D, 'Z', kCaron},    {0x017E, 'z', kCaron},
    {0x01CD, 'A', kCaron},    {0x01CE, 'a', kCaron},    {0x01CF, 'I', kCaron},    {0x01D0, 'i', kCaron},
    {0x01D1, 'O', kCaron},    {0x01D2, 'o', kCaron},    {0x01D3, 'U', kCaron},    {0x01D4, 'u', kCaron},
};

// Makes the text longer, one unit for each character found: 0xC9 becomes 'E' followed by 0x0301.
// It must run before the result is counted, or a size query would come out too small.
std::u16string Decompose(const std::u16string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t unit : text) {
    const Decomposition* found = nullptr;
    for (const Decomposition& entry : kDecompositions)
      if (entry.composed == unit) found = &entry;
    if (!found) {
      result.push_back(unit);
      continue;
    }
    result.push_back(found->base);
    result.push_back(found->mark);
  }
  return result;
}

// Bytes that a multibyte sequence starting at `text` spans in the code page, for stepping
// over a sequence iconv refused.
std::size_t InvalidSequenceLength(UINT codePage, const char* text, std::size_t remaining) {
  // A double-byte lead takes its trail byte along, so the pair gives one replacement. UTF-8 goes
  // on byte by byte: E4 B8 at the end of a text gives two replacements.
  if (codePage != CP_UTF8 && remaining >= 2 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[0]))) return 2;
  return 1;
}

// Code pages whose first 128 byte values are ASCII, one byte a character both ways. Their
// ASCII texts (nearly every name and number of a project) skip iconv.
bool KeepsAscii(UINT codePage) {
  // Leaving a page out costs only speed, as its text then goes through iconv. Adding one that
  // gives a byte below 0x80 another meaning would change text.
  switch (codePage) {
    case CP_UTF8: case 936: case 54936: case 20127: case 28591: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
      return true;
    default:
      return false;
  }
}

// Plain char may be signed, so the comparison needs the cast to see bytes from 0x80 up as large
// values.
bool IsAsciiBytes(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

bool IsAsciiUnits(const char16_t* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] >= 0x80) return false;
  return true;
}

// A four-byte GB18030 sequence: the form a file name keeps a character that GBK lacks in
// (AnsiPathFromNative). GBK text never holds one (its trail bytes are 0x40 and above), so
// reading it as such only shows what would otherwise be "??".
bool IsFourByteSequence(const char* at, std::size_t left) {
  if (left < 4) return false;
  const auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
  const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  // Tests the form only. Whether the sequence names a character is left to iconv.
  return lead(byte(0)) && digit(byte(1)) && lead(byte(2)) && digit(byte(3));
}

// The UTF-16LE bytes of a four-byte sequence, or nothing when it names no character.
std::string FourByteSequenceUnits(const char* at) {
  // This runs inside a conversion from CP936, so it needs a descriptor of its own; the pair with
  // GB18030 gives it one.
  iconv_t converter = Converter("UTF-16LE", "GB18030");
  if (converter == kNoConverter) return {};
  std::string units;
  // Returning 0 turns any refusal into a failure of the whole sequence.
  if (!Convert(converter, at, 4, units, [](const char*, std::size_t, std::string&) { return std::size_t{0}; })) return {};
  return units;
}

// `bytes` converted whole, empty when any of them does not convert.
std::string ConvertWhole(const char* to, const char* from, std::string_view bytes) {
  iconv_t converter = Converter(to, from);
  if (converter == kNoConverter) return {};
  std::string out;
  if (!Convert(converter, bytes.data(), bytes.size(), out, [](const char*, std::size_t, std::string&) { return std::size_t{0}; }))
    return {};
  return out;
}

// Converts to UTF-16 and sets `result` only on success; otherwise it sets the last error and
// leaves `result` as it was. Expects a resolved code page.
bool MultiByteToWide(UINT codePage, DWORD flags, const char* text, std::size_t size, std::u16string& result) {
  if (KeepsAscii(codePage) && IsAsciiBytes(text, size)) {
    result.assign(text, text + size);
    return true;
  }
  iconv_t converter = Converter("UTF-16LE", IconvName(codePage));
  if (converter == kNoConverter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  const char16_t replacement = codePage == CP_UTF8 ? char16_t{0xFFFD} : u'?';
  std::string bytes;
  const bool converted =
      Convert(converter, text, size, bytes, [&](const char* at, std::size_t left, std::string& output) -> std::size_t {
        // The callback sees only bytes that CP936 has refused, so these two GB18030 readings
        // cannot change the meaning of valid GBK text.
        if (codePage == 936 && IsFourByteSequence(at, left)) {
          const std::string units = FourByteSequenceUnits(at);
          if (!units.empty()) {
            output += units;
            return std::size_t{4};
          }
        }
        // A character GBK lacks that a name keeps in GB18030's two bytes.
        if (codePage == 936 && left >= 2) {
          const std::string units = ConvertWhole("UTF-16LE", "GB18030", std::string_view(at, 2));
          if (!units.empty()) {
            output += units;
            return std::size_t{2};
          }
        }
        // Comes after the GB18030 readings, so strict mode accepts those sequences too. The 0
        // stops Convert and leads to ERROR_NO_UNICODE_TRANSLATION; without the strict flag at
        // least one byte is stepped over and the conversion goes on to the end.
        if (strict) return 0;
        AppendUnit(output, replacement);
        return InvalidSequenceLength(codePage, at, left);
      });
  if (!converted) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  result = FromUtf16Bytes(bytes);
  if (flags & MB_COMPOSITE) result = Decompose(result);
  return true;
}

// How a character the code page cannot hold is written: as the default character, or for a
// file name in GBK as its four-byte GB18030 sequence.
enum class Unheld { kDefaultChar, kFourByteSequence };

// Converts from UTF-16. `result` must arrive empty, because the iconv path appends to it, and
// `usedDefault` must arrive false, because it is only ever set here.
bool WideToMultiByte(UINT codePage, const char16_t* text, std::size_t length, const std::string& defaultChar,
                     std::string& result, bool& usedDefault, Unheld unheld = Unheld::kDefaultChar) {
  if (KeepsAscii(codePage) && IsAsciiUnits(text, length)) {
    result.assign(text, text + length);
    return true;
  }
  iconv_t converter = Converter(IconvName(codePage), "UTF-16LE");
  if (converter == kNoConverter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string units;
  units.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) AppendUnit(units, text[i]);
  // UTF-8 has room for every character, so its replacement is needed only for lone surrogates.
  const std::string replacement = codePage == CP_UTF8 ? std::string("\xEF\xBF\xBD") : defaultChar;
  // The callback returns 2 or 4 and never more than is left, so this conversion cannot fail and
  // its result needs no check.
  Convert(converter, units.data(), units.size(), result, [&](const char* at, std::size_t left, std::string& output) {
    // A whole surrogate pair is one character; a lone surrogate is one unit.
    std::size_t character = 2;
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(at[0]) | (static_cast<unsigned char>(at[1]) << 8));
    // D83D DE00 is stepped over as 4 bytes and gives one replacement. D83D before an ordinary
    // letter is stepped over as 2, and the letter is still converted.
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
      const auto next = static_cast<char16_t>(static_cast<unsigned char>(at[2]) | (static_cast<unsigned char>(at[3]) << 8));
      if (next >= 0xDC00 && next <= 0xDFFF) character = 4;
    }
    // Four bytes are taken as they are, since GBK text cannot contain that form. Two bytes are
    // taken only if CP936 cannot read them, or they would read back as a different character.
    // Neither case counts as use of the default character.
    if (unheld == Unheld::kFourByteSequence && codePage == 936) {
      iconv_t wide = Converter("GB18030", "UTF-16LE");
      std::string bytes;
      if (wide != kNoConverter &&
          Convert(wide, at, character, bytes, [](const char*, std::size_t, std::string&) { return std::size_t{0}; }) &&
          (bytes.size() == 4 || (bytes.size() == 2 && ConvertWhole("UTF-8", "CP936", bytes).empty()))) {
        output += bytes;
        return character;
      }
    }
    usedDefault = true;
    output += replacement;
    return character;
  });
  return true;
}

}  // namespace

UINT GetACP() {
  // Relaxed order is enough, as no other data is published along with this number.
  const UINT overridden = g_codePageOverride.load(std::memory_order_relaxed);
  return overridden ? overridden : CodePageFromEnvironment();
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  // Pages not listed, UTF-8 and 54936 among them, have no lead bytes here, so callers step through
  // their text byte by byte. Page 932 has two ranges because the bytes between them are not lead
  // bytes.
  switch (ResolveCodePage(codePage)) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return FALSE;
  }
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize) {
  if (!text || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is converted and counted, so "AB" gives 3. With an explicit length no
  // zero is added to the output.
  const std::size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
  std::u16string wide;
  if (!MultiByteToWide(ResolveCodePage(codePage), flags, text, size, wide)) return 0;
  // A size query runs the full conversion, so its count is what a second call with the same text
  // will write.
  if (outSize == 0) return static_cast<int>(wide.size());
  // When the buffer is too small nothing is written to it, not even the part that would fit.
  if (wide.size() > static_cast<std::size_t>(outSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  // Resolved before the checks, so the ban on default-character arguments also holds when the ANSI
  // page is itself UTF-8.
  const UINT resolved = ResolveCodePage(codePage);
  if (!text || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && !out) ||
      (resolved == CP_UTF8 && (defaultChar || usedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t size = length == -1 ? platform::WideLength(text) + 1 : static_cast<std::size_t>(length);
  std::string bytes;
  bool usedDefault = false;
  // Only the first byte of the caller's default is used; null or an empty text gives "?".
  const std::string replacement = defaultChar && *defaultChar ? std::string(defaultChar, 1) : std::string("?");
  if (!WideToMultiByte(resolved, text, size, replacement, bytes, usedDefault)) return 0;
  // Set before the size checks, so a size query or a buffer that is too small still reports it.
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  if (outSize == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<std::size_t>(outSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

namespace platform {

// Passing 0 removes the override. Text converted earlier keeps the bytes of the old page.
void SetAnsiCodePage(UINT codePage) { g_codePageOverride.store(codePage, std::memory_order_relaxed); }

std::size_t WideLength(LPCWSTR text) {
  if (!text) return 0;
  std::size_t length = 0;
  while (text[length]) ++length;
  return length;
}

// Never strict: bad bytes become replacements. An empty result for non-empty text means that iconv
// does not know the code page, and the last error is then set.
std::u16string AnsiToWide(std::string_view text, UINT codePage) {
  std::u16string wide;
  if (text.empty()) return wide;
  MultiByteToWide(ResolveCodePage(codePage), 0, text.data(), text.size(), wide);
  return wide;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage, bool* usedDefaultChar) {
  std::string bytes;
  bool usedDefault = false;
  if (!text.empty()) WideToMultiByte(ResolveCodePage(codePage), text.data(), text.size(), "?", bytes, usedDefault);
  // Written for empty text as well, so the caller need not initialise it.
  if (usedDefaultChar) *usedDefaultChar = usedDefault;
  return bytes;
}

std::string WideToUtf8(std::u16string_view text) { return WideToAnsi(text, CP_UTF8); }

std::u16string Utf8ToWide(std::string_view text) { return AnsiToWide(text, CP_UTF8); }

namespace {
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

std::string AnsiToUtf8(std::string_view text) {
  // ASCII is tested byte by byte, and text in a UTF-8 code page is returned unchanged without
  // being checked for malformed sequences.
  if (IsAscii(text) || GetACP() == CP_UTF8) return std::string(text);
  return WideToUtf8(AnsiToWide(text));
}

std::string Utf8ToAnsi(std::string_view text) {
  if (IsAscii(text) || GetACP() == CP_UTF8) return std::string(text);
  // Goes through UTF-16, and characters the ANSI page lacks become "?". File names therefore use
  // AnsiPathFromNative instead.
  return WideToAnsi(Utf8ToWide(text));
}

namespace {

// A name's byte that is no UTF-8 (a name from another system's encoding) is kept in a GBK
// path as a four-byte sequence beyond the last character GB18030 gives (FE 39 xx xx): no
// character reads so, and the path reads back to that very byte.
constexpr unsigned char kByteEscapeLead = 0xFE;
constexpr unsigned char kByteEscapeSecond = 0x39;

// Splits the byte into tens and units: 0xE9 is 233, so 23 and 3 give FE 39 98 33. The third byte
// reaches 0x9A at most, which keeps the four-byte form.
void AppendByteEscape(std::string& ansi, unsigned char byte) {
  ansi.push_back(static_cast<char>(kByteEscapeLead));
  ansi.push_back(static_cast<char>(kByteEscapeSecond));
  ansi.push_back(static_cast<char>(0x81 + byte / 10));
  ansi.push_back(static_cast<char>(0x30 + byte % 10));
}

bool ReadByteEscape(std::string_view ansi, std::size_t at, unsigned char& byte) {
  // `at` must not lie beyond the end, or the subtraction would wrap.
  if (ansi.size() - at < 4) return false;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(ansi[at + i]); };
  if (b(0) != kByteEscapeLead || b(1) != kByteEscapeSecond || b(2) < 0x81 || b(3) < 0x30 || b(3) > 0x39) return false;
  const unsigned value = (b(2) - 0x81u) * 10u + (b(3) - 0x30u);
  // FE 39 9A 36 would stand for 256, which is no byte, so it is left to the ordinary decoding.
  if (value > 0xFF) return false;
  byte = static_cast<unsigned char>(value);
  return true;
}

// The length of the well-formed UTF-8 character at `at` (no overlong form, no surrogate,
// nothing past U+10FFFF), 0 when the bytes there are none.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  // The first byte is read without a check, so `at` must lie inside the text; trail bytes are
  // checked against the end before they are read.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = b(0);
  const auto trail = [&](std::size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) return trail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!trail(1) || !trail(2)) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;
    // ED followed by A0 or more would be a surrogate. The 0 sends such bytes to the byte escapes,
    // one at a time.
    if (lead == 0xED && b(1) >= 0xA0) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!trail(1) || !trail(2) || !trail(3)) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;
    if (lead == 0xF4 && b(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// The GBK path's character at `at` as the file system's bytes, and how many bytes it spans
// (0: none starts there). GBK first; what GBK lacks, GB18030 gives in two or four bytes.
std::size_t NativeCharacterFromGbk(std::string_view ansi, std::size_t at, std::string& native) {
  unsigned char byte = 0;
  // Must come before the GB18030 reading, because an escape also has the form of a four-byte
  // sequence.
  if (ReadByteEscape(ansi, at, byte)) {
    native.push_back(static_cast<char>(byte));
    return 4;
  }
  const std::size_t left = ansi.size() - at;
  if (left >= 4 && IsFourByteSequence(ansi.data() + at, left)) {
    const std::string utf8 = ConvertWhole("UTF-8", "GB18030", ansi.substr(at, 4));
    if (!utf8.empty()) {
      native += utf8;
      return 4;
    }
  }
  // The longer form is tried first, so a lead byte is not read alone when it makes a character
  // with the next byte. CP936 comes before GB18030, so a pair known to both is read as GBK reads
  // it.
  for (std::size_t length : {std::size_t{2}, std::size_t{1}}) {
    if (length > left) continue;
    for (const char* codePage : {"CP936", "GB18030"}) {
      const std::string utf8 = ConvertWhole("UTF-8", codePage, ansi.substr(at, length));
      if (utf8.empty()) continue;
      native += utf8;
      return length;
    }
  }
  return 0;
}

std::string NativePathFromGbk(std::string_view ansi) {
  std::string native;
  // A two-byte GBK character usually takes three bytes in UTF-8.
  native.reserve(ansi.size() * 3 / 2);
  for (std::size_t at = 0; at < ansi.size();) {
    const unsigned char byte = static_cast<unsigned char>(ansi[at]);
    // Made only where a character starts. A trail byte such as 0x5C is consumed together with its
    // lead, so it is not taken for a backslash.
    if (byte < 0x80) {
      native.push_back(static_cast<char>(byte));
      ++at;
      continue;
    }
    const std::size_t used = NativeCharacterFromGbk(ansi, at, native);
    if (used > 0) {
      at += used;
      continue;
    }
    // A byte that starts no character stays the byte it is.
    native.push_back(static_cast<char>(byte));
    ++at;
  }
  return native;
}

// The bytes that hold one character in the GBK path: GBK's own, else GB18030's, each only
// where it reads back to that character; else each of its UTF-8 bytes kept as a byte.
std::string GbkCharacter(std::string_view utf8) {
  for (const char* codePage : {"CP936", "GB18030"}) {
    const std::string bytes = ConvertWhole(codePage, "UTF-8", utf8);
    if (bytes.empty()) continue;
    std::string back;
    // The check uses the same function that will later read the path. It turns down bytes that
    // would be taken for a byte escape or for another character.
    if (NativeCharacterFromGbk(bytes, 0, back) == bytes.size() && back == utf8) return bytes;
  }
  std::string escaped;
  // Costs four bytes for each UTF-8 byte, so a three-byte character takes 12. Reading the escapes
  // back in order restores it.
  for (char byte : utf8) AppendByteEscape(escaped, static_cast<unsigned char>(byte));
  return escaped;
}

std::string GbkPathFromNative(std::string_view native) {
  std::string ansi;
  ansi.reserve(native.size());
  for (std::size_t at = 0; at < native.size();) {
    const unsigned char byte = static_cast<unsigned char>(native[at]);
    if (byte < 0x80) {
      ansi.push_back(static_cast<char>(byte));
      ++at;
      continue;
    }
    const std::size_t length = Utf8CharacterLength(native, at);
    // A name ending in a lone E9 lands here, as no trail byte follows: E9 is written as FE 39 98
    // 33, and NativePathFromGbk turns that back into E9. Only one byte is consumed, so the search
    // for a valid character resumes right after it.
    if (length == 0) {
      AppendByteEscape(ansi, byte);
      ++at;
      continue;
    }
    ansi += GbkCharacter(native.substr(at, length));
    at += length;
  }
  return ansi;
}

}  // namespace

// In GBK every name the file system can hold keeps its bytes through the system's narrow
// paths, in both directions; other code pages convert as their text does.
std::string NativePath(LPCSTR ansiPath) {
  if (!ansiPath) return std::string();
  const std::string_view ansi(ansiPath);
  if (IsAscii(ansi) || GetACP() == CP_UTF8) return std::string(ansi);
  // Avoids AnsiToUtf8, which would put replacements where this path keeps the original bytes.
  if (GetACP() == 936) return NativePathFromGbk(ansi);
  return AnsiToUtf8(ansi);
}

std::string AnsiPathFromNative(std::string_view nativePath) {
  if (IsAscii(nativePath) || GetACP() == CP_UTF8) return std::string(nativePath);
  if (GetACP() == 936) return GbkPathFromNative(nativePath);
  // Page 936 has already returned, so a character that the page lacks becomes "?" here.
  return WideToAnsiKeepingNames(Utf8ToWide(nativePath));
}

// In page 936 a character that GBK lacks is written as its GB18030 bytes, which AnsiToWide reads
// back under the same page. A lone surrogate has no such form and becomes "?". The caller is not
// told when a replacement was used.
std::string WideToAnsiKeepingNames(std::u16string_view text) {
  std::string bytes;
  bool usedDefault = false;
  if (!text.empty())
    WideToMultiByte(ResolveCodePage(CP_ACP), text.data(), text.size(), "?", bytes, usedDefault, Unheld::kFourByteSequence);
  return bytes;
}

}  // namespace platform
