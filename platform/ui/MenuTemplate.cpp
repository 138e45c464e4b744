/*
 * Turns a tree of menu items into the bytes of a menu template and back. Both directions go level
 * by level: a popup's children follow directly after its text, and MF_END on an item closes its
 * level. The reader checks each word against the size before taking it.
 */
#include "platform/ui/MenuTemplate.h"

#include <cstring>

#include "platform/ui/MenuApi.h"

namespace platform::ui {

namespace {

// Low byte first: 0x0110 is written as 10 01.
void PutWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

void PutLevel(std::vector<BYTE>& out, const std::vector<MenuTemplateItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuTemplateItem& item = items[i];
    const bool popup = (item.flags & MF_POPUP) != 0;
    // MF_END comes from the position alone; one already set in the item's flags is cleared, as it
    // would end the level early.
    const WORD flags = static_cast<WORD>((item.flags & ~MF_END) | (i + 1 == items.size() ? MF_END : 0));
    PutWord(out, flags);
    // A popup has no command word, and the reader skips it by the same flag.
    if (!popup) PutWord(out, item.id);
    for (char16_t unit : item.text) PutWord(out, unit);
    PutWord(out, 0);
    if (popup) PutLevel(out, item.children);
  }
}

class CTemplateReader {
 public:
  CTemplateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Word(WORD& value) {
    // The subtraction cannot wrap, since the position moves by 2 only after this check and so
    // stays within the size.
    if (m_size - m_position < 2) return false;
    value = static_cast<WORD>(m_data[m_position] | (m_data[m_position + 1] << 8));
    m_position += 2;
    return true;
  }
  bool Text(std::u16string& text) {
    for (WORD unit = 0;;) {
      if (!Word(unit)) return false;
      if (unit == 0) return true;
      text.push_back(static_cast<char16_t>(unit));
    }
  }
  bool Level(std::vector<MenuTemplateItem>& items, int depth) {
    // Bounds the recursion, whose depth is set by the data being read.
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
      MenuTemplateItem item;
      WORD flags = 0;
      if (!Word(flags)) return false;
      const bool popup = (flags & MF_POPUP) != 0;
      if (!popup && !Word(item.id)) return false;
      if (!Text(item.text)) return false;
      item.flags = static_cast<WORD>(flags & ~MF_END);
      // An item without flags, command and text is how templates write a separator.
      if (!popup && item.id == 0 && item.text.empty()) item.flags |= MF_SEPARATOR;
      if (popup && !Level(item.children, depth + 1)) return false;
      items.push_back(std::move(item));
      if (flags & MF_END) return true;
    }
  }

 private:
  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
};

}  // namespace

std::vector<BYTE> WriteMenuTemplate(const std::vector<MenuTemplateItem>& items) {
  std::vector<BYTE> out;
  PutWord(out, 0);  // version
  PutWord(out, 0);  // offset of the items after the header
  PutLevel(out, items);
  return out;
}

bool ParseMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>& items) {
  items.clear();
  if (!data) return false;
  CTemplateReader reader(static_cast<const BYTE*>(data), size);
  WORD version = 0;
  WORD offset = 0;
  if (!reader.Word(version) || !reader.Word(offset) || version != 0 || offset != 0) return false;
  // Bytes after the item that ends the top level are not looked at. On failure `items` may hold
  // those read before the bad one, so it counts only when the result is true.
  return reader.Level(items, 1);
}

}  // namespace platform::ui
