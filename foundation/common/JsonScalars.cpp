#include "foundation/common/JsonScalars.h"

#include <cctype>
#include <algorithm>
#include <climits>

namespace {

// The leading decimal integer, as the C library's strtol reads one ("12.7" gives 12, "1e3"
// gives 1, leading white space and a sign allowed, no digits give 0). A reply may hold any
// number of digits, so a value beyond int is held at its nearest end rather than wrapped.
int ReadDecimalInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr long long kBeyondInt = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kBeyondInt);
  if (negative) return static_cast<int>(-magnitude);
  return static_cast<int>(std::min(magnitude, static_cast<long long>(INT_MAX)));
}

// A parsed value's text is copied out; a made one shares its block.
JsonText TextOf(const JsonText& owned, std::string_view text) {
  if (text.data() == owned.GetText()) return owned;
  return JsonText(text.data(), text.size());
}

}  // namespace

void JsonNull::Write(JsonText& out) const {
  StartWriting(out);
  out.Append("null", 4);
}

void JsonBoolean::Write(JsonText& out) const {
  StartWriting(out);
  if (m_value)
    out.Append("true", 4);
  else
    out.Append("false", 5);
}

void JsonNumber::Write(JsonText& out) const {
  StartWriting(out);
  out.Append(m_text.data(), m_text.size());
}

JsonText JsonNumber::AsString() const { return TextOf(m_owned, m_text); }

int JsonNumber::AsInt() const { return ReadDecimalInt(m_text); }

void JsonString::Write(JsonText& out) const {
  StartWriting(out);
  WriteQuoted(out, m_text);
}

JsonText JsonString::AsString() const { return TextOf(m_owned, m_text); }

int JsonString::AsInt() const { return ReadDecimalInt(m_text); }
