/*
 * Turns the bytes of a dialog template into fields and a list of items, and builds such bytes from
 * fields. Parsing tells the extended form from the classic one by the first two words, then takes
 * header, names, optional font and items through one reader whose position moves with each read.
 * The order of the reads is therefore the layout itself, and the first read that fails ends the
 * parse with false. The writer produces the classic form only: its constructor lays down the
 * header, each AddItem appends one aligned item, and Bytes() puts the count into the header, so it
 * is called after the last AddItem.
 */
#include "platform/ui/DialogTemplate.h"

#include <cstring>

#include "platform/win/CodePage.h"

namespace platform::ui {

namespace {

constexpr WORD kExtendedSignature = 0xFFFF;

// Reads little-endian values and texts, refusing anything past the end.
class CTemplateReader {
 public:
  CTemplateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Word(WORD& value) {
    // Both tests are needed: AlignToDoubleWord can leave the position past the end, and the
    // unsigned subtraction then wraps to a huge number that passes the first test.
    if (m_size - m_at < 2 || m_at > m_size) return false;
    value = static_cast<WORD>(m_data[m_at] | (m_data[m_at + 1] << 8));
    m_at += 2;
    return true;
  }
  bool Short(short& value) {
    WORD word = 0;
    if (!Word(word)) return false;
    // The cast brings back the sign, so that 0xFFFF is read as the coordinate -1.
    value = static_cast<short>(word);
    return true;
  }
  bool DoubleWord(DWORD& value) {
    WORD low = 0;
    WORD high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = MAKELONG(low, high);
    return true;
  }
  bool Text(std::string& text) {
    std::u16string wide;
    for (WORD unit = 0;;) {
      // A text without its closing zero runs into the end of the data and fails here.
      if (!Word(unit)) return false;
      if (unit == 0) break;
      wide.push_back(static_cast<char16_t>(unit));
    }
    // A box's text may name a file whose name the code page cannot hold: it is kept so that
    // the control shows it whole.
    text = WideToAnsiKeepingNames(wide);
    return true;
  }
  // sz_Or_Ord: 0 for none, 0xFFFF and a number, or a text.
  bool Name(TemplateName& name) {
    WORD first = 0;
    if (!Word(first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) {
      name.isNumber = true;
      return Word(name.number);
    }
    // The word just read is already the text's first character, so the position goes back for Text
    // to read it again.
    m_at -= 2;
    return Text(name.text);
  }
  bool Bytes(std::size_t count, std::vector<BYTE>& out) {
    // Comparing with what is left avoids an overflow in position plus count. It needs a position
    // within the data, which holds because ReadCreationData has just read a word.
    if (count > m_size - m_at) return false;
    out.assign(m_data + m_at, m_data + m_at + count);
    m_at += count;
    return true;
  }
  bool AlignToDoubleWord() {
    // Rounds up to a multiple of four counted from the template's start, not from its memory
    // address: 13 becomes 16, and 16 stays.
    m_at = (m_at + 3) & ~static_cast<std::size_t>(3);
    return m_at <= m_size;
  }

 private:
  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

bool ReadRect(CTemplateReader& reader, RECT& rect) {
  short x = 0, y = 0, cx = 0, cy = 0;
  if (!reader.Short(x) || !reader.Short(y) || !reader.Short(cx) || !reader.Short(cy)) return false;
  // The template stores a position and a size, the RECT edges: 10, 20, 100, 50 becomes 10, 20,
  // 110, 70.
  rect = RECT{x, y, x + cx, y + cy};
  return true;
}

// The creation data: a count that includes itself in the classic form.
bool ReadCreationData(CTemplateReader& reader, bool extended, std::vector<BYTE>& data) {
  WORD count = 0;
  if (!reader.Word(count)) return false;
  // A classic count of 6 means 4 bytes of data after it. A count of 0 means no data and stays 0.
  if (!extended && count >= 2) count = static_cast<WORD>(count - 2);
  return reader.Bytes(count, data);
}

// The two forms differ in order and width: the extended one has a help id, then the extended style
// before the style, and a 32-bit id. The classic one has the style first and a 16-bit id.
bool ReadItem(CTemplateReader& reader, bool extended, DialogItemTemplate& item) {
  if (!reader.AlignToDoubleWord()) return false;
  if (extended) {
    DWORD helpId = 0;
    if (!reader.DoubleWord(helpId) || !reader.DoubleWord(item.exStyle) || !reader.DoubleWord(item.style)) return false;
    if (!ReadRect(reader, item.rect) || !reader.DoubleWord(item.id)) return false;
  } else {
    WORD id = 0;
    if (!reader.DoubleWord(item.style) || !reader.DoubleWord(item.exStyle) || !ReadRect(reader, item.rect) ||
        !reader.Word(id))
      return false;
    item.id = id;
  }
  // The && chain keeps the reads in stored order and stops at the first failure.
  return reader.Name(item.className) && reader.Name(item.title) && ReadCreationData(reader, extended, item.creationData);
}

}  // namespace

LPCSTR CDialogTemplate::StandardClassName(WORD number) {
  switch (number) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

// On failure the fields read so far keep their new values, so the object is of use only after
// true.
bool CDialogTemplate::Parse(const void* data, std::size_t size) {
  if (!data) return false;
  CTemplateReader reader(static_cast<const BYTE*>(data), size);
  WORD version = 0;
  WORD signature = 0;
  if (!reader.Word(version) || !reader.Word(signature)) return false;
  const bool extended = version == 1 && signature == kExtendedSignature;
  WORD count = 0;
  if (extended) {
    DWORD helpId = 0;
    if (!reader.DoubleWord(helpId) || !reader.DoubleWord(exStyle) || !reader.DoubleWord(style)) return false;
  } else {
    // In the classic form the two words already read are the low and high halves of the style.
    style = MAKELONG(version, signature);
    if (!reader.DoubleWord(exStyle)) return false;
  }
  if (!reader.Word(count) || !ReadRect(reader, rect)) return false;
  if (!reader.Name(menu) || !reader.Name(className) || !reader.Text(title)) return false;
  if (style & DS_SETFONT) {
    if (!reader.Word(pointSize)) return false;
    if (extended) {
      // These two words are read only to reach the face name behind them; their values are not
      // kept.
      WORD weight = 0;
      WORD italicAndCharset = 0;
      if (!reader.Word(weight) || !reader.Word(italicAndCharset)) return false;
    }
    if (!reader.Text(faceName)) return false;
  }
  items.clear();
  for (WORD i = 0; i < count; ++i) {
    DialogItemTemplate item;
    // A count larger than the items present ends here, when the reader runs out of bytes.
    if (!ReadItem(reader, extended, item)) return false;
    items.push_back(std::move(item));
  }
  return true;
}

CDialogTemplateWriter::CDialogTemplateWriter(DWORD style, DWORD exStyle, RECT rect, const std::u16string& title,
                                             WORD pointSize, const std::u16string& faceName) {
  // A point size turns the style bit on because Parse looks for the font fields only when that bit
  // is set. The test further down uses the style, so bit and fields agree even for a size of 0.
  if (pointSize) style |= DS_SETFONT;
  DoubleWord(style);
  DoubleWord(exStyle);
  Word(0);  // the item count, filled in by Bytes()
  // The cast keeps the low 16 bits, so a negative coordinate survives and is read back by Short
  // with its sign.
  Word(static_cast<WORD>(rect.left));
  Word(static_cast<WORD>(rect.top));
  Word(static_cast<WORD>(rect.right - rect.left));
  Word(static_cast<WORD>(rect.bottom - rect.top));
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(title);
  if (style & DS_SETFONT) {
    Word(pointSize);
    Text(faceName);
  }
}

void CDialogTemplateWriter::ItemHeader(DWORD style, DWORD exStyle, RECT rect, WORD id) {
  DoubleWord(style);
  DoubleWord(exStyle);
  Word(static_cast<WORD>(rect.left));
  Word(static_cast<WORD>(rect.top));
  Word(static_cast<WORD>(rect.right - rect.left));
  Word(static_cast<WORD>(rect.bottom - rect.top));
  Word(id);
}

void CDialogTemplateWriter::AddItem(DWORD style, DWORD exStyle, RECT rect, WORD id, WORD classNumber,
                                    const std::u16string& title) {
  // Padding goes before the item, not after it, just as ReadItem skips it. Without it the reader
  // would start an item at the wrong byte.
  Align();
  ItemHeader(style, exStyle, rect, id);
  // 0xFFFF announces a class number. The other overload writes the class as text, with no mark.
  Word(0xFFFF);
  Word(classNumber);
  Text(title);
  // No creation data follows.
  Word(0);
  ++m_items;
}

void CDialogTemplateWriter::AddItem(DWORD style, DWORD exStyle, RECT rect, WORD id, const std::u16string& className,
                                    const std::u16string& title) {
  Align();
  ItemHeader(style, exStyle, rect, id);
  Text(className);
  Text(title);
  Word(0);
  ++m_items;
}

const std::vector<BYTE>& CDialogTemplateWriter::Bytes() {
  // The count lies at offset 8, behind two 32-bit styles, low byte first: 300 items give 0x2C and
  // 0x01. The returned reference is to the writer's own buffer, so it changes with later items and
  // ends with the writer.
  m_bytes[8] = static_cast<BYTE>(m_items & 0xFF);
  m_bytes[9] = static_cast<BYTE>(m_items >> 8);
  return m_bytes;
}

void CDialogTemplateWriter::Word(WORD value) {
  m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
  m_bytes.push_back(static_cast<BYTE>(value >> 8));
}

void CDialogTemplateWriter::DoubleWord(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

// A zero unit inside the text would end it early for the reader, which stops at the first zero.
void CDialogTemplateWriter::Text(const std::u16string& text) {
  for (char16_t unit : text) Word(static_cast<WORD>(unit));
  Word(0);
}

void CDialogTemplateWriter::Align() {
  while (m_bytes.size() % 4) m_bytes.push_back(0);
}

}  // namespace platform::ui
