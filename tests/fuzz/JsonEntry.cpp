// The JSON parser reads every reply of the web configuration service and the relay.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzEntry.h"
#include "foundation/common/JsonParser.h"

extern const FuzzToken kJsonTokens[] = {
    "{"sv, "}"sv, "["sv, "]"sv, "\""sv, "\\"sv, "\\u"sv, "\\u00e9"sv, ":"sv, ","sv, " "sv, "true"sv, "false"sv, "null"sv, "-1.5e3"sv, {}};

namespace {

// Reads every value the way the cloud client does, through the accessors that must never
// fail, whatever kind of value they meet.
void Visit(const JsonValue& value) {
  JsonText text = value->AsString();
  text.TrimWhiteSpace();
  (void)value->AsBool();
  (void)value.GetMemberInt("code");
  (void)value.GetMemberString("msg");
  (void)value.GetItemString(-1);
  if (!value.GetArray() && !value.GetObject()) return;
  const int count = value->AsInt();
  for (int i = 0; i <= count; ++i) Visit(value.GetItem(i));
}

JsonText Rewrite(const JsonText& text) {
  JsonText written;
  ParseJson(text.GetText(), static_cast<std::size_t>(text.GetLength()))->Write(written);
  return written;
}

// Reading written text back can change one thing only: an empty last array item (written as
// nothing, as in "[1, ]") is not read again. So `next` must be `written` with some ", "
// dropped right before a closing bracket.
bool OnlyDropsEmptyLastItems(std::string_view written, std::string_view next) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < written.size() && j < next.size()) {
    if (written[i] == next[j]) {
      ++i;
      ++j;
    } else if (written.substr(i, 3) == ", ]" && next[j] == ']') {
      i += 2;
    } else {
      return false;
    }
  }
  return i == written.size() && j == next.size();
}

void Fail(const JsonText& written, const JsonText& next) {
  std::fprintf(stderr, "json: written text reads back differently\n  %s\n  %s\n", written.GetText(), next.GetText());
  std::abort();
}

}  // namespace

void FuzzParseJson(const std::uint8_t* data, std::size_t size) {
  const JsonValue root = ParseJson(reinterpret_cast<const char*>(data), size);
  Visit(root);
  JsonText written;
  root->Write(written);

  // Each round that changes the text makes it shorter, so this ends.
  for (JsonText current = written;;) {
    const JsonText next = Rewrite(current);
    if (next == current) return;
    if (!OnlyDropsEmptyLastItems(current.View(), next.View())) Fail(current, next);
    current = next;
  }
}
