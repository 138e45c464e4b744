#include "foundation/common/JsonParser.h"

#include <cctype>
#include <cstring>

#include "foundation/common/JsonArray.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonScalars.h"

namespace {

// The replies come from a network service, so every step checks the end of the text: an
// escape, a \u sequence or a value may run up to the end and must stop there.
class JsonReader {
 public:
  JsonReader(const char* data, std::size_t length) : m_data(data), m_length(data ? length : 0) {}

  JsonValue ReadRoot() {
    SkipWhiteSpace();
    if (Peek() == '{') return ReadObject(1);
    if (Peek() == '[') return ReadArray(1);
    return JsonValue(new JsonNull);
  }

 private:
  bool AtEnd() const { return m_position >= m_length || m_data[m_position] == '\0'; }
  char Peek() const { return AtEnd() ? '\0' : m_data[m_position]; }
  void Step() {
    if (!AtEnd()) ++m_position;
  }
  void SkipWhiteSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(m_data[m_position]))) ++m_position;
  }
  // Nothing after this point is read: every open object and array ends where it stands.
  void Stop() { m_length = m_position; }

  JsonValue ReadObject(int depth);
  JsonValue ReadArray(int depth);
  JsonValue ReadValue(int depth);
  JsonValue ReadNested(int depth);
  JsonValue ReadBareValue();
  // From the opening quote to the closing quote (left under the cursor) or the end.
  JsonText ReadString();
  void ReadEscape(JsonText& text);

  const char* m_data;
  std::size_t m_length;
  std::size_t m_position = 0;
};

JsonValue JsonReader::ReadObject(int depth) {
  auto* object = new JsonObject;
  JsonValue result(object);
  Step();
  while (!AtEnd()) {
    SkipWhiteSpace();
    if (Peek() != '"') break;
    const JsonText name = ReadString();
    Step();
    if (AtEnd()) break;
    SkipWhiteSpace();
    if (Peek() != ':') break;
    Step();
    SkipWhiteSpace();
    if (AtEnd()) break;
    object->SetMember(name, ReadValue(depth));
    SkipWhiteSpace();
    const char next = Peek();
    if (next == ',') Step();
    if (next == '}' || next == ']') break;
  }
  return result;
}

JsonValue JsonReader::ReadArray(int depth) {
  auto* array = new JsonArray;
  JsonValue result(array);
  Step();
  while (!AtEnd()) {
    SkipWhiteSpace();
    if (AtEnd() || Peek() == ']') break;
    array->Append(ReadValue(depth));
    SkipWhiteSpace();
    const char next = Peek();
    if (next == ',') Step();
    if (next == ']' || next == '}') break;
  }
  return result;
}

JsonValue JsonReader::ReadValue(int depth) {
  const char first = Peek();
  if (first == '"') {
    JsonValue text(new JsonString(ReadString()));
    Step();
    return text;
  }
  if (first == '[' || first == '{') return ReadNested(depth + 1);
  return ReadBareValue();
}

JsonValue JsonReader::ReadNested(int depth) {
  if (depth > kMaxJsonDepth) {
    Stop();
    return JsonValue(new JsonNull);
  }
  JsonValue nested = Peek() == '[' ? ReadArray(depth) : ReadObject(depth);
  Step();
  return nested;
}

JsonValue JsonReader::ReadBareValue() {
  const std::size_t start = m_position;
  while (!AtEnd() && !std::strchr(",}]", m_data[m_position])) ++m_position;
  JsonText text(m_data + start, m_position - start);
  text.TrimWhiteSpace();
  const std::string_view word = text.View();
  if (word == "true") return JsonValue(new JsonBoolean(true));
  if (word == "false") return JsonValue(new JsonBoolean(false));
  if (word == "null") return JsonValue(new JsonNull);
  return JsonValue(new JsonNumber(text));
}

JsonText JsonReader::ReadString() {
  JsonText text;
  Step();
  while (!AtEnd()) {
    const std::size_t runStart = m_position;
    while (!AtEnd() && m_data[m_position] != '"' && m_data[m_position] != '\\') ++m_position;
    text.Append(m_data + runStart, m_position - runStart);
    if (Peek() != '\\') break;
    ReadEscape(text);
  }
  return text;
}

void JsonReader::ReadEscape(JsonText& text) {
  Step();
  if (AtEnd()) return;
  const char escaped = m_data[m_position];
  Step();
  switch (escaped) {
    case '"': case '\\': case '/': text.Append(escaped); return;
    case 'b': text.Append('\b'); return;
    case 'f': text.Append('\f'); return;
    case 'n': text.Append('\n'); return;
    case 'r': text.Append('\r'); return;
    case 't': text.Append('\t'); return;
    case 'u': break;
    default: return;
  }
  // No code point is decoded: the sequence stays as written, six characters, or as many as
  // the text still holds.
  text.Append("\\u", 2);
  for (int i = 0; i < 4 && !AtEnd(); ++i) {
    text.Append(m_data[m_position]);
    Step();
  }
}

}  // namespace

JsonValue ParseJson(const char* text) { return ParseJson(text, text ? std::strlen(text) : 0); }

JsonValue ParseJson(const char* data, std::size_t length) { return JsonReader(data, length).ReadRoot(); }
