// A JSON object: member names are unique, kept in the order they were first set and looked
// up in byte order. Setting a member that exists replaces its value where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/common/IJsonValue.h"
#include "foundation/common/JsonValue.h"

class JsonDocument;

class JsonObject : public IJsonValue {
 public:
  JsonObject();
  ~JsonObject() override;

  void SetMember(const JsonText& name, const JsonValue& value);
  bool HasMember(std::string_view name) const { return FindMember(name) != nullptr; }
  int GetCount() const { return static_cast<int>(m_count); }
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
  friend class JsonDocument;
  struct Member {
    std::string_view name;
    JsonValue value;
  };
  struct Owned;

  // Up to this many members a lookup compares them in order; larger objects keep their
  // positions sorted by name and search those.
  static constexpr std::size_t kScannedMembers = 8;

  // Positions of `members` sorted by name bytes; names must be unique.
  static void SortByName(const Member* members, std::size_t count, std::uint32_t* positions);

  // Members in insertion order and, for objects above kScannedMembers, their positions
  // sorted by name. A parsed object points into its document; one built by SetMember points
  // into its own storage.
  const Member* m_members = nullptr;
  const std::uint32_t* m_byName = nullptr;
  std::size_t m_count = 0;
  std::unique_ptr<Owned> m_owned;
};
