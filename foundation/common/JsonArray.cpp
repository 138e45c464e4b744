/*
 * Reads go through m_items and m_count; Append sets both again after each push_back, because
 * growing the vector can move the handles to new storage.
 */
#include "foundation/common/JsonArray.h"

void JsonArray::Append(const JsonValue& value) {
  m_owned.push_back(value);
  m_items = m_owned.data();
  m_count = m_owned.size();
}

const JsonValue* JsonArray::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_items[static_cast<std::size_t>(index)];
}

void JsonArray::Write(JsonText& out) const {
  StartWriting(out);
  out.Append('[');
  for (std::size_t i = 0; i < m_count; ++i) {
    if (i > 0) out.Append(", ", 2);
    m_items[i]->Write(out);
  }
  out.Append(']');
}
