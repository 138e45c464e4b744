// The JSON library's byte string: a reference-counted, copy-on-write text. One heap block
// holds the capacity, the reference count and the characters with a terminating zero; the
// handle points at the first character, and a null handle is the empty text. Copies share the
// block; a change first gives the changing handle a block of its own.
//
// Counts are plain ints: a text and its copies are used by one thread at a time. An
// allocation that fails leaves the text empty.
#pragma once

#include <cstddef>
#include <string_view>

class JsonText {
 public:
  // Appending one character to a full text grows it by this much.
  static constexpr int kCharacterGrowth = 16;
  // Appending a text that does not fit leaves this much room after it.
  static constexpr int kTextGrowth = 256;

  JsonText() = default;
  // Not explicit: a text literal reads as a JsonText wherever one is asked for.
  JsonText(const char* text);
  JsonText(const char* data, std::size_t length);
  JsonText(const JsonText& other);
  JsonText(JsonText&& other) noexcept;
  JsonText& operator=(const JsonText& other);
  JsonText& operator=(JsonText&& other) noexcept;
  ~JsonText();

  // Never null: the empty text for a null handle.
  const char* GetText() const { return m_text ? m_text : ""; }
  int GetLength() const { return m_length; }
  int GetCapacity() const;
  bool IsEmpty() const { return m_length == 0; }
  std::string_view View() const { return {GetText(), static_cast<std::size_t>(m_length)}; }

  void Append(char character);
  void Append(const JsonText& text) { Append(text.GetText(), static_cast<std::size_t>(text.m_length)); }
  void Append(const char* data, std::size_t length);
  // Replaces the text; the block is exactly as large as the result.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void TrimWhiteSpace();
  // Makes room for at least `capacity` characters without changing the text.
  void Reserve(int capacity);

  bool operator==(const JsonText& other) const { return View() == other.View(); }

 private:
  struct BlockHeader {
    int capacity;
    int references;
  };

  BlockHeader* Header() const { return reinterpret_cast<BlockHeader*>(m_text) - 1; }
  static char* AllocateBlock(std::size_t capacity);
  void Adopt(char* block, int length);
  void ReleaseBlock();
  // Moves the text into a new block of `capacity` characters; false (and the text empty)
  // when that block cannot be had.
  bool Regrow(std::size_t capacity);
  bool ResizeOwnBlock(std::size_t capacity);
  bool MakeWritable();

  // The length is kept beside the pointer so that appending never rescans the text; only
  // this handle can change a block it shares with no one, so it stays true.
  char* m_text = nullptr;
  int m_length = 0;
};
