// Turns a reply text into a JSON tree. The parser is lenient and has no error result:
// malformed input ends the current object or array early and keeps what was built, and a
// text that is not an object or an array gives a JsonNull.
//
// The text ends at its length or at its first zero byte, whichever comes first; nothing past
// that is read. Objects and arrays nest at most kMaxJsonDepth deep: one deeper reads as a
// JsonNull and the parse ends there, as if the text had been cut at that point.
#pragma once

#include <cstddef>

#include "foundation/common/JsonValue.h"

constexpr int kMaxJsonDepth = 200;

JsonValue ParseJson(const char* text);
JsonValue ParseJson(const char* data, std::size_t length);
