/*
 * Holds text in malloc'd blocks that several handles can share through a plain reference count.
 * Appending, trimming and reserving reach a block through Regrow or MakeWritable, which leave the
 * handle as its block's only owner, or release its share and return false with the text empty.
 * Format builds a separate block first and then swaps it in. Callers stop on a false return,
 * because the character pointer is null by then.
 */
#include "foundation/common/JsonText.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Keeps a capacity within an int, with room to spare for the header and the terminating zero added
// to each allocation.
constexpr std::size_t kMaxCapacity = INT_MAX - 64;

}  // namespace

JsonText::JsonText(const char* text) : JsonText(text, text ? std::strlen(text) : 0) {}

JsonText::JsonText(const char* data, std::size_t length) {
  if (!data || length == 0) return;
  char* block = AllocateBlock(length);
  if (!block) return;
  std::memcpy(block, data, length);
  block[length] = '\0';
  Adopt(block, static_cast<int>(length));
}

JsonText::JsonText(const JsonText& other) : m_text(other.m_text), m_length(other.m_length) {
  if (m_text) ++Header()->references;
}

JsonText::JsonText(JsonText&& other) noexcept
    : m_text(std::exchange(other.m_text, nullptr)), m_length(std::exchange(other.m_length, 0)) {}

JsonText& JsonText::operator=(const JsonText& other) {
  // Equal pointers mean one shared block, or two empty texts, so self-assignment ends here too.
  if (other.m_text == m_text) return *this;
  if (other.m_text) ++other.Header()->references;
  ReleaseBlock();
  m_text = other.m_text;
  m_length = other.m_length;
  return *this;
}

JsonText& JsonText::operator=(JsonText&& other) noexcept {
  // Without this check a self-move would release the block and lose the text.
  if (this == &other) return *this;
  ReleaseBlock();
  m_text = std::exchange(other.m_text, nullptr);
  m_length = std::exchange(other.m_length, 0);
  return *this;
}

JsonText::~JsonText() { ReleaseBlock(); }

int JsonText::GetCapacity() const { return m_text ? Header()->capacity : 0; }

void JsonText::Append(char character) {
  // An empty handle has length 0 and capacity 0, so its first character comes through here and
  // gets a block of 16; the 17th character grows that to 32.
  if (m_length == GetCapacity()) {
    if (!Regrow(static_cast<std::size_t>(m_length) + kCharacterGrowth)) return;
  } else if (!MakeWritable()) {
    return;
  }
  m_text[m_length++] = character;
  m_text[m_length] = '\0';
}

void JsonText::Append(const char* data, std::size_t length) {
  if (!data || length == 0) return;
  const std::size_t newLength = static_cast<std::size_t>(m_length) + length;
  // The source may be this very text; Regrow keeps the old block until it has copied it, so
  // copy from a pointer taken into the new block when the source was our own.
  const bool fromSelf = m_text && data >= m_text && data < m_text + m_length;
  const std::size_t selfOffset = fromSelf ? static_cast<std::size_t>(data - m_text) : 0;
  if (newLength > static_cast<std::size_t>(GetCapacity())) {
    // Appending 10 characters to an empty text asks for 10 + 256 = 266, so the next 256 characters
    // fit without another allocation.
    if (length > kMaxCapacity || !Regrow(newLength + kTextGrowth)) return;
  } else if (!MakeWritable()) {
    return;
  }
  if (fromSelf) data = m_text + selfOffset;
  std::memmove(m_text + m_length, data, length);
  m_length = static_cast<int>(newLength);
  m_text[m_length] = '\0';
}

void JsonText::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  // This pass only measures. It uses up its argument list, which is why it works on a copy; a
  // result of 0 or an error leaves the text empty.
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // The arguments may point into this text, so the old block goes only after formatting.
  char* block = length > 0 ? AllocateBlock(static_cast<std::size_t>(length)) : nullptr;
  if (block) std::vsnprintf(block, static_cast<std::size_t>(length) + 1, format, arguments);
  va_end(arguments);
  ReleaseBlock();
  if (block) Adopt(block, length);
}

void JsonText::TrimWhiteSpace() {
  const std::string_view text = View();
  std::size_t first = 0;
  while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  std::size_t end = text.size();
  while (end > first && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (first == 0 && end == text.size()) return;
  // The offsets survive a move to another block, while the view taken above may not. For two
  // spaces, "ab" and one space, first is 2 and end is 4, so two characters move to the front.
  if (!MakeWritable()) return;
  std::memmove(m_text, m_text + first, end - first);
  m_length = static_cast<int>(end - first);
  m_text[m_length] = '\0';
}

void JsonText::Reserve(int capacity) {
  // Zero and negative requests also end here, and a shared block with enough room stays shared.
  if (capacity <= GetCapacity()) return;
  Regrow(static_cast<std::size_t>(capacity));
}

char* JsonText::AllocateBlock(std::size_t capacity) {
  if (capacity > kMaxCapacity) return nullptr;
  // The extra byte is for the terminating zero, which the capacity does not count.
  void* memory = std::malloc(sizeof(BlockHeader) + capacity + 1);
  if (!memory) return nullptr;
  auto* header = static_cast<BlockHeader*>(memory);
  header->capacity = static_cast<int>(capacity);
  header->references = 1;
  return reinterpret_cast<char*>(header + 1);
}

// Takes over the block's single reference without releasing an earlier block, so the handle must
// be empty when this is called.
void JsonText::Adopt(char* block, int length) {
  m_text = block;
  m_length = length;
}

void JsonText::ReleaseBlock() {
  if (m_text && --Header()->references == 0) std::free(Header());
  m_text = nullptr;
  m_length = 0;
}

// Resizes a block held by this handle alone; a shared or null one is replaced by a fresh block.
// The capacity must be at least the current length, since the whole text is copied.
bool JsonText::Regrow(std::size_t capacity) {
  if (m_text && Header()->references == 1) return ResizeOwnBlock(capacity);
  char* block = AllocateBlock(capacity);
  if (!block) {
    ReleaseBlock();
    return false;
  }
  // Saved because ReleaseBlock sets the length to zero.
  const int length = m_length;
  if (m_text) std::memcpy(block, m_text, static_cast<std::size_t>(length));
  block[length] = '\0';
  ReleaseBlock();
  Adopt(block, length);
  return true;
}

// A text written piece by piece grows in small steps; resizing in place where the allocator
// can keeps that from copying the whole text at every step.
bool JsonText::ResizeOwnBlock(std::size_t capacity) {
  void* memory = capacity <= kMaxCapacity ? std::realloc(Header(), sizeof(BlockHeader) + capacity + 1) : nullptr;
  // A failed realloc leaves the old block allocated, so it still has to be released.
  if (!memory) {
    ReleaseBlock();
    return false;
  }
  auto* header = static_cast<BlockHeader*>(memory);
  header->capacity = static_cast<int>(capacity);
  m_text = reinterpret_cast<char*>(header + 1);
  m_text[m_length] = '\0';
  return true;
}

bool JsonText::MakeWritable() {
  if (!m_text || Header()->references == 1) return true;
  // Asking for the same capacity keeps any room the caller has already checked for.
  return Regrow(static_cast<std::size_t>(Header()->capacity));
}
