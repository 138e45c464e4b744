#include "foundation/common/JsonArray.h"

const JsonValue* JsonArray::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_items[static_cast<std::size_t>(index)];
}

void JsonArray::Write(JsonText& out) const {
  StartWriting(out);
  out.Append('[');
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (i > 0) out.Append(", ", 2);
    m_items[i]->Write(out);
  }
  out.Append(']');
}
