// One value of a JSON tree. Values are reached through JsonValue handles and never change
// after parsing, apart from the members and elements the parser adds while it builds them.
#pragma once

#include <string_view>

#include "foundation/common/JsonText.h"

class IJsonValue {
 public:
  // A text that a value is written into from empty starts with this capacity.
  static constexpr int kWrittenCapacity = 256;

  IJsonValue() = default;
  IJsonValue(const IJsonValue&) = delete;
  IJsonValue& operator=(const IJsonValue&) = delete;
  virtual ~IJsonValue() = default;

  // Appends the value's text, on one line.
  virtual void Write(JsonText& out) const = 0;
  virtual const char* GetTypeName() const = 0;
  virtual JsonText AsString() const = 0;
  virtual int AsInt() const = 0;
  virtual bool AsBool() const = 0;

 protected:
  static void StartWriting(JsonText& out) { out.Reserve(kWrittenCapacity); }
  // A string as the writer quotes it: the double quote, the backslash and the control
  // characters that have a letter escape are escaped; every other byte is written as it is.
  static void WriteQuoted(JsonText& out, std::string_view text);
  static void WriteQuoted(JsonText& out, const JsonText& text) { WriteQuoted(out, text.View()); }
};
