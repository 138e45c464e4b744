// The storage of one parsed reply: every value of the tree, the reply's text and the lists of
// members and elements live in one arena that goes as a whole with the document's last
// handle. Handles into the tree share the document's count, so a member handed out keeps the
// whole document (not just its own part) alive.
//
// Values inside the arena are never destroyed one by one: the handles they hold to their
// children take no share, and the arena is freed without running any destructor. So only
// values whose own storage is in the arena (or empty) are made here.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>
#include <utility>

#include "foundation/common/JsonValue.h"

class JsonDocument;

struct JsonShareCount {
  std::atomic<int> shares{1};
  // The document whose count this is, or null for a value made alone with new.
  JsonDocument* document = nullptr;
};

// A member the parser has read and not yet placed into its object.
struct JsonNamedValue {
  std::string_view name;
  IJsonValue* value;
};

class JsonDocument {
 public:
  JsonDocument() { m_count.document = this; }
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  ~JsonDocument();

  // Room for `bytes` in the arena, aligned for any value.
  void* Allocate(std::size_t bytes);
  template <class T, class... Arguments>
  T* Make(Arguments&&... arguments) {
    return new (Allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
  }
  // A copy of the text in the arena, with a zero after it.
  char* CopyText(const char* data, std::size_t length);

  // The values the parser builds; texts are views into the arena.
  IJsonValue* MakeString(std::string_view text);
  IJsonValue* MakeNumber(std::string_view text);
  IJsonValue* MakeArray(IJsonValue* const* items, std::size_t count);
  // Names that repeat keep their first position and take their last value.
  IJsonValue* MakeObject(const JsonNamedValue* members, std::size_t count);

  // The first handle to the document: it holds the share the document starts with.
  JsonValue TakeRoot(IJsonValue* root) { return JsonValue(&m_count, root); }
  // A handle stored inside the arena: it holds no share and is never destroyed.
  JsonValue Inner(IJsonValue* value) { return JsonValue(&m_count, value); }

 private:
  struct Block {
    Block* previous;
    std::size_t size;
  };

  JsonShareCount m_count;
  Block* m_block = nullptr;
  char* m_next = nullptr;
  char* m_end = nullptr;
};
