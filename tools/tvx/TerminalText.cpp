/*
 * Converts between UTF-8, as the terminal uses it, and the project's texts, which are in the
 * system code page with "@" markers for what it cannot hold. Output is formatted first and
 * converted afterwards, so markers inside printed arguments are decoded too. Arguments go the
 * other way through SystemTextFromArgument. Both directions share the entries of the one
 * CUnicodeStringMG instance.
 */
#include "tools/tvx/TerminalText.h"

#include <cstdarg>
#include <vector>

#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

std::string Format(const char* format, va_list arguments) {
  va_list measure;
  // The first vsnprintf only measures and uses up its argument list, so it gets a copy and the
  // second pass the original.
  va_copy(measure, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Returns the bytes written after conversion, which can differ from the length of the formatted
// text.
int Write(std::FILE* stream, const std::string& systemText) {
  const std::string shown = TerminalText(systemText);
  return static_cast<int>(std::fwrite(shown.data(), 1, shown.size(), stream));
}

// The units of the character at `at`: two for a surrogate pair.
std::size_t UnitsAt(const std::u16string& text, std::size_t at) {
  const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
                    text[at + 1] <= 0xDFFF;
  return pair ? 2 : 1;
}

}  // namespace

std::string TerminalText(const std::string& systemText) {
  std::string shown;
  // Start of the text not yet copied. An "@" that opens no marker moves only the search, so "a@b"
  // is converted in one piece at the end.
  std::size_t plain = 0;
  for (std::size_t at = systemText.find('@'); at != std::string::npos; at = systemText.find('@', at)) {
    const int length = CUnicodeStringMG::MarkerLength(systemText.c_str() + at);
    if (length <= 0) {
      ++at;
      continue;
    }
    shown += platform::AnsiToUtf8(std::string_view(systemText).substr(plain, at - plain));
    const std::string marker = systemText.substr(at, static_cast<std::size_t>(length));
    // A reference to an entry the project does not hold shows nothing, as in the editor's lists.
    if (LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(marker.c_str(), FALSE))
      shown += platform::WideToUtf8(decoded);
    at += static_cast<std::size_t>(length);
    plain = at;
  }
  shown += platform::AnsiToUtf8(std::string_view(systemText).substr(plain));
  return shown;
}

int PrintText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = Format(format, arguments);
  va_end(arguments);
  return Write(stdout, text);
}

int PrintTextTo(std::FILE* stream, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = Format(format, arguments);
  va_end(arguments);
  return Write(stream, text);
}

bool SystemTextFromArgument(const char* argument, bool allowMarker, std::string& text, std::string& refused) {
  refused.clear();
  const std::u16string wide = platform::Utf8ToWide(argument ? argument : "");
  bool lost = false;
  text = platform::WideToAnsi(wide, CP_ACP, &lost);
  if (!lost) return true;
  if (allowMarker) {
    CString marked;
    // Encodes the whole text from its UTF-16 form, since the code page version has already lost
    // characters.
    CUnicodeStringMG::GetInstance().EncodeText(wide.c_str(), marked, TRUE);
    text = marked.GetString();
    return true;
  }
  // Finds the first character the code page lacks, stepping over surrogate pairs as one so that
  // the refused text is a whole character.
  for (std::size_t at = 0; at < wide.size();) {
    const std::u16string_view one = std::u16string_view(wide).substr(at, UnitsAt(wide, at));
    bool missing = false;
    platform::WideToAnsi(one, CP_ACP, &missing);
    if (missing) {
      refused = platform::WideToUtf8(one);
      break;
    }
    at += one.size();
  }
  return false;
}
