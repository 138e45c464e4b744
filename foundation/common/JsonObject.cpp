#include "foundation/common/JsonObject.h"

void JsonObject::SetMember(const JsonText& name, const JsonValue& value) {
  auto [member, inserted] = m_members.try_emplace(name, value);
  if (!inserted) {
    member->second = value;
    return;
  }
  m_names.push_back(name);
}

const JsonValue* JsonObject::FindMember(std::string_view name) const {
  auto member = m_members.find(name);
  return member == m_members.end() ? nullptr : &member->second;
}

JsonText JsonObject::GetNameAt(int index) const {
  if (index < 0 || index >= GetCount()) return JsonText();
  return m_names[static_cast<std::size_t>(index)];
}

const JsonValue* JsonObject::GetMemberAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return FindMember(m_names[static_cast<std::size_t>(index)].View());
}

void JsonObject::Write(JsonText& out) const {
  StartWriting(out);
  out.Append('{');
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (i > 0) out.Append(", ", 2);
    WriteQuoted(out, m_names[i]);
    out.Append(": ", 2);
    FindMember(m_names[i].View())->Get().Write(out);
  }
  out.Append('}');
}
