// The values without children: null, booleans, numbers and strings. A number keeps the text
// it was read from; nothing is converted until a caller asks.
#pragma once

#include <string_view>

#include "foundation/common/IJsonValue.h"
#include "platform/win/WinTypes.h"

class JsonDocument;

class JsonNull : public IJsonValue {
 public:
  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "null"; }
  JsonText AsString() const override { return JsonText("null"); }
  int AsInt() const override { return 0; }
  bool AsBool() const override { return false; }
};

class JsonBoolean : public IJsonValue {
 public:
  explicit JsonBoolean(bool value) : m_value(value ? 1 : 0) {}
  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "boolean"; }
  JsonText AsString() const override { return JsonText(m_value ? "true" : "false"); }
  int AsInt() const override { return m_value; }
  bool AsBool() const override { return m_value != 0; }

 private:
  BYTE m_value;
};

class JsonNumber : public IJsonValue {
 public:
  explicit JsonNumber(const JsonText& text) : m_owned(text), m_text(m_owned.View()) {}
  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "number"; }
  JsonText AsString() const override;
  int AsInt() const override;
  bool AsBool() const override { return AsInt() != 0; }

 private:
  friend class JsonDocument;
  // A parsed value's text, kept by its document.
  JsonNumber(JsonDocument&, std::string_view inDocument) : m_text(inDocument) {}

  // Empty for a parsed value; m_text views its block otherwise.
  JsonText m_owned;
  std::string_view m_text;
};

class JsonString : public IJsonValue {
 public:
  explicit JsonString(const JsonText& text) : m_owned(text), m_text(m_owned.View()) {}
  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "string"; }
  JsonText AsString() const override;
  int AsInt() const override;
  bool AsBool() const override { return AsInt() != 0; }

 private:
  friend class JsonDocument;
  // A parsed value's text, kept by its document.
  JsonString(JsonDocument&, std::string_view inDocument) : m_text(inDocument) {}

  // Empty for a parsed value; m_text views its block otherwise.
  JsonText m_owned;
  std::string_view m_text;
};

