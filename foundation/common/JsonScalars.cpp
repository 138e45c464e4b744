#include "foundation/common/JsonScalars.h"

#include <climits>
#include <cstdlib>

namespace {

// The leading decimal integer, as the C library reads one ("12.7" gives 12, "1e3" gives 1,
// no digits give 0). A reply may hold any number of digits, so a value beyond int is held at
// its nearest end rather than wrapped.
int ReadDecimalInt(const JsonText& text) {
  const long value = std::strtol(text.GetText(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

void JsonNull::Write(JsonText& out) const {
  StartWriting(out);
  out.Append("null", 4);
}

void JsonBoolean::Write(JsonText& out) const {
  StartWriting(out);
  out.Append(AsString());
}

void JsonNumber::Write(JsonText& out) const {
  StartWriting(out);
  out.Append(m_text);
}

int JsonNumber::AsInt() const { return ReadDecimalInt(m_text); }

void JsonString::Write(JsonText& out) const {
  StartWriting(out);
  WriteQuoted(out, m_text);
}

int JsonString::AsInt() const { return ReadDecimalInt(m_text); }
