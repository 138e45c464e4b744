// A JSON object: member names are unique, kept in the order they were first set and looked
// up in byte order. Setting a member that exists replaces its value where it stands.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "foundation/common/IJsonValue.h"
#include "foundation/common/JsonValue.h"

class JsonObject : public IJsonValue {
 public:
  void SetMember(const JsonText& name, const JsonValue& value);
  bool HasMember(std::string_view name) const { return m_members.find(name) != m_members.end(); }
  int GetCount() const { return static_cast<int>(m_names.size()); }
  // Null when there is no such member.
  const JsonValue* FindMember(std::string_view name) const;
  // The name and value at a position in insertion order; empty and null beyond the end.
  JsonText GetNameAt(int index) const;
  const JsonValue* GetMemberAt(int index) const;

  void Write(JsonText& out) const override;
  const char* GetTypeName() const override { return "object"; }
  JsonText AsString() const override { return JsonText("object"); }
  int AsInt() const override { return GetCount(); }
  bool AsBool() const override { return GetCount() > 0; }

 private:
  // Byte-wise order (string_view compares bytes as unsigned); transparent so a lookup by a
  // plain text needs no JsonText.
  struct NameLess {
    using is_transparent = void;
    bool operator()(const JsonText& a, const JsonText& b) const { return a.View() < b.View(); }
    bool operator()(const JsonText& a, std::string_view b) const { return a.View() < b; }
    bool operator()(std::string_view a, const JsonText& b) const { return a < b.View(); }
  };

  std::vector<JsonText> m_names;
  std::map<JsonText, JsonValue, NameLess> m_members;
};
