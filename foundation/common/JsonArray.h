// A JSON array: its elements in order.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/common/IJsonValue.h"
#include "foundation/common/JsonValue.h"

class JsonDocument;

class JsonArray : public IJsonValue {
 public:
  void Append(const JsonValue& value);
  int GetCount() const { return static_cast<int>(m_count); }
  // Null when the index is outside the array.
  const JsonValue* GetItem(int index) const;

  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "array"; }
  JsonText AsString() const override { return JsonText("array"); }
  int AsInt() const override { return GetCount(); }
  bool AsBool() const override { return GetCount() > 0; }

 private:
  friend class JsonDocument;

  // A parsed array points into its document; one built by Append into m_owned.
  const JsonValue* m_items = nullptr;
  std::size_t m_count = 0;
  std::vector<JsonValue> m_owned;
};
