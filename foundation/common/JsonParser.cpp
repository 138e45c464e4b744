#include "foundation/common/JsonParser.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/common/JsonDocument.h"
#include "foundation/common/JsonScalars.h"

namespace {

// White space as the C library's isspace sees it; the common ASCII bytes are answered without
// the call.
bool IsSpace(char character) {
  const auto byte = static_cast<unsigned char>(character);
  if (byte == ' ' || (byte >= '\t' && byte <= '\r')) return true;
  return byte >= 0x80 && std::isspace(byte);
}

// Reads the document's own copy of the reply. The replies come from a network service, so
// every step checks the end of the text: an escape, a \u sequence or a value may run up to
// the end and must stop there. Strings are unescaped in place (an escape never grows), so a
// string's value is a view into the copy.
class JsonReader {
 public:
  JsonReader(JsonDocument& document, char* text, std::size_t length)
      : m_document(document), m_data(text), m_length(length) {}

  IJsonValue* ReadRoot(char first) { return first == '{' ? ReadObject(1) : ReadArray(1); }
  void SkipWhiteSpace() {
    while (m_position < m_length && IsSpace(m_data[m_position])) ++m_position;
  }

 private:
  bool AtEnd() const { return m_position >= m_length; }
  char Peek() const { return AtEnd() ? '\0' : m_data[m_position]; }
  void Step() {
    if (!AtEnd()) ++m_position;
  }
  // Nothing after this point is read: every open object and array ends where it stands.
  void Stop() { m_length = m_position; }

  IJsonValue* ReadObject(int depth);
  IJsonValue* ReadArray(int depth);
  IJsonValue* ReadValue(int depth);
  IJsonValue* ReadNested(int depth);
  IJsonValue* ReadBareValue();
  // From the opening quote to the closing quote (left under the cursor) or the end.
  std::string_view ReadString();
  // Past the backslash; writes what the escape stands for at `out`.
  void ReadEscape(char*& out);

  JsonDocument& m_document;
  char* m_data;
  std::size_t m_length;
  std::size_t m_position = 0;
  // Members and elements of the objects and arrays still open, innermost last.
  std::vector<JsonNamedValue> m_members;
  std::vector<IJsonValue*> m_items;
};

IJsonValue* JsonReader::ReadObject(int depth) {
  const std::size_t first = m_members.size();
  Step();
  while (!AtEnd()) {
    SkipWhiteSpace();
    if (Peek() != '"') break;
    const std::string_view name = ReadString();
    Step();
    if (AtEnd()) break;
    SkipWhiteSpace();
    if (Peek() != ':') break;
    Step();
    SkipWhiteSpace();
    if (AtEnd()) break;
    IJsonValue* value = ReadValue(depth);
    m_members.push_back({name, value});
    SkipWhiteSpace();
    const char next = Peek();
    if (next == ',') Step();
    if (next == '}' || next == ']') break;
  }
  IJsonValue* object = m_document.MakeObject(m_members.data() + first, m_members.size() - first);
  m_members.resize(first);
  return object;
}

IJsonValue* JsonReader::ReadArray(int depth) {
  const std::size_t first = m_items.size();
  Step();
  while (!AtEnd()) {
    SkipWhiteSpace();
    if (AtEnd() || Peek() == ']') break;
    IJsonValue* item = ReadValue(depth);
    m_items.push_back(item);
    SkipWhiteSpace();
    const char next = Peek();
    if (next == ',') Step();
    if (next == ']' || next == '}') break;
  }
  IJsonValue* array = m_document.MakeArray(m_items.data() + first, m_items.size() - first);
  m_items.resize(first);
  return array;
}

IJsonValue* JsonReader::ReadValue(int depth) {
  const char first = Peek();
  if (first == '"') {
    IJsonValue* text = m_document.MakeString(ReadString());
    Step();
    return text;
  }
  if (first == '[' || first == '{') return ReadNested(depth + 1);
  return ReadBareValue();
}

IJsonValue* JsonReader::ReadNested(int depth) {
  if (depth > kMaxJsonDepth) {
    Stop();
    return m_document.Make<JsonNull>();
  }
  IJsonValue* nested = Peek() == '[' ? ReadArray(depth) : ReadObject(depth);
  Step();
  return nested;
}

IJsonValue* JsonReader::ReadBareValue() {
  std::size_t start = m_position;
  while (!AtEnd()) {
    const char c = m_data[m_position];
    if (c == ',' || c == '}' || c == ']') break;
    ++m_position;
  }
  std::size_t end = m_position;
  while (start < end && IsSpace(m_data[start])) ++start;
  while (end > start && IsSpace(m_data[end - 1])) --end;
  const std::string_view word(m_data + start, end - start);
  if (word == "true") return m_document.Make<JsonBoolean>(true);
  if (word == "false") return m_document.Make<JsonBoolean>(false);
  if (word == "null") return m_document.Make<JsonNull>();
  return m_document.MakeNumber(word);
}

std::string_view JsonReader::ReadString() {
  Step();
  char* const start = m_data + m_position;
  char* out = start;
  while (!AtEnd()) {
    const char* run = m_data + m_position;
    const std::size_t left = m_length - m_position;
    std::size_t length = 0;
    while (length < left && run[length] != '"' && run[length] != '\\') ++length;
    if (out != run) std::memmove(out, run, length);
    out += length;
    m_position += length;
    if (Peek() != '\\') break;
    Step();
    ReadEscape(out);
  }
  return {start, static_cast<std::size_t>(out - start)};
}

void JsonReader::ReadEscape(char*& out) {
  if (AtEnd()) return;
  const char escaped = m_data[m_position];
  Step();
  switch (escaped) {
    case '"': case '\\': case '/': *out++ = escaped; return;
    case 'b': *out++ = '\b'; return;
    case 'f': *out++ = '\f'; return;
    case 'n': *out++ = '\n'; return;
    case 'r': *out++ = '\r'; return;
    case 't': *out++ = '\t'; return;
    case 'u': break;
    default: return;
  }
  // No code point is decoded: the sequence stays as written, six characters, or as many as
  // the text still holds.
  *out++ = '\\';
  *out++ = 'u';
  for (int i = 0; i < 4 && !AtEnd(); ++i) {
    *out++ = m_data[m_position];
    Step();
  }
}

}  // namespace

JsonValue ParseJson(const char* text) { return ParseJson(text, text ? std::strlen(text) : 0); }

JsonValue ParseJson(const char* data, std::size_t length) {
  if (!data) length = 0;
  if (const void* zero = length ? std::memchr(data, '\0', length) : nullptr)
    length = static_cast<std::size_t>(static_cast<const char*>(zero) - data);
  std::size_t first = 0;
  while (first < length && IsSpace(data[first])) ++first;
  if (first == length || (data[first] != '{' && data[first] != '[')) return JsonValue(new JsonNull);

  auto document = std::make_unique<JsonDocument>();
  char* text = document->CopyText(data + first, length - first);
  JsonReader reader(*document, text, length - first);
  IJsonValue* root = reader.ReadRoot(text[0]);
  JsonDocument* owner = document.release();
  return owner->TakeRoot(root);
}
