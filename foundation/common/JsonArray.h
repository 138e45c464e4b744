// A JSON array: its elements in order.
#pragma once

#include <vector>

#include "foundation/common/IJsonValue.h"
#include "foundation/common/JsonValue.h"

class JsonArray : public IJsonValue {
 public:
  void Append(const JsonValue& value) { m_items.push_back(value); }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // Null when the index is outside the array.
  const JsonValue* GetItem(int index) const;

  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "array"; }
  JsonText AsString() const override { return JsonText("array"); }
  int AsInt() const override { return GetCount(); }
  bool AsBool() const override { return GetCount() > 0; }

 private:
  std::vector<JsonValue> m_items;
};
