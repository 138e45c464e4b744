/*
 * Finds, adds and writes the members of an object. Lookups and output use m_members, m_count and
 * m_byName, whether these point into a document's arena or into Owned. SetMember looks the name up
 * first, which keeps names unique, and after adding a member it points all three at the current
 * storage.
 */
#include "foundation/common/JsonObject.h"

#include <algorithm>
#include <vector>

// The storage of an object built member by member. The names are held as texts so that the
// views in `members` stay on their blocks whatever the vectors do.
struct JsonObject::Owned {
  std::vector<JsonText> names;
  std::vector<Member> members;
  std::vector<std::uint32_t> byName;
};

// Defined here, like the destructor, because unique_ptr needs the complete Owned type to delete
// it.
JsonObject::JsonObject() = default;

JsonObject::~JsonObject() = default;

void JsonObject::SortByName(const Member* members, std::size_t count, std::uint32_t* positions) {
  for (std::size_t i = 0; i < count; ++i) positions[i] = static_cast<std::uint32_t>(i);
  std::sort(positions, positions + count,
            [members](std::uint32_t a, std::uint32_t b) { return members[a].name < members[b].name; });
}

void JsonObject::SetMember(const JsonText& name, const JsonValue& value) {
  if (JsonValue* existing = const_cast<JsonValue*>(FindMember(name.View()))) {
    *existing = value;
    return;
  }
  if (!m_owned) m_owned = std::make_unique<Owned>();
  Owned& owned = *m_owned;
  // The text goes in first, so that the member's view refers to the stored copy and not to the
  // caller's name.
  owned.names.push_back(name);
  owned.members.push_back({owned.names.back().View(), value});
  const std::size_t count = owned.members.size();
  if (count > kScannedMembers) {
    // The ninth member builds the whole index; each later one is inserted at its sorted place.
    // Positions already in the index stay right, since members are added at the end.
    if (owned.byName.empty()) {
      owned.byName.resize(count);
      SortByName(owned.members.data(), count, owned.byName.data());
    } else {
      const Member* members = owned.members.data();
      const std::string_view added = members[count - 1].name;
      auto at = std::lower_bound(owned.byName.begin(), owned.byName.end(), added,
                                 [members](std::uint32_t position, std::string_view key) {
                                   return members[position].name < key;
                                 });
      owned.byName.insert(at, static_cast<std::uint32_t>(count - 1));
    }
  }
  // Any of the vectors may have moved while growing, so the pointers are taken afresh.
  m_members = owned.members.data();
  m_byName = owned.byName.empty() ? nullptr : owned.byName.data();
  m_count = count;
}

const JsonValue* JsonObject::FindMember(std::string_view name) const {
  if (!m_byName) {
    for (std::size_t i = 0; i < m_count; ++i)
      if (m_members[i].name == name) return &m_members[i].value;
    return nullptr;
  }
  const Member* members = m_members;
  // The search stops at the first name not less than the one sought, which may be the end or a
  // different name; hence the check that follows.
  const std::uint32_t* at =
      std::lower_bound(m_byName, m_byName + m_count, name,
                       [members](std::uint32_t position, std::string_view key) { return members[position].name < key; });
  if (at == m_byName + m_count || members[*at].name != name) return nullptr;
  return &members[*at].value;
}

JsonText JsonObject::GetNameAt(int index) const {
  if (index < 0 || index >= GetCount()) return JsonText();
  const std::string_view name = m_members[static_cast<std::size_t>(index)].name;
  return JsonText(name.data(), name.size());
}

const JsonValue* JsonObject::GetMemberAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_members[static_cast<std::size_t>(index)].value;
}

void JsonObject::Write(JsonText& out) const {
  StartWriting(out);
  out.Append('{');
  for (std::size_t i = 0; i < m_count; ++i) {
    if (i > 0) out.Append(", ", 2);
    WriteQuoted(out, m_members[i].name);
    out.Append(": ", 2);
    m_members[i].value->Write(out);
  }
  out.Append('}');
}
