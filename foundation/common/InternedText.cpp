#include "foundation/common/InternedText.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace COMMON_EX {

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

class CInternedTexts {
 public:
  LPCSTR Intern(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_texts.find(text);
    if (found == m_texts.end()) found = m_texts.emplace(text).first;
    // Nodes of an unordered set stay where they are when it grows.
    return found->c_str();
  }

 private:
  std::mutex m_mutex;
  std::unordered_set<std::string, TextHash, std::equal_to<>> m_texts;
};

CInternedTexts& Texts() {
  static auto* texts = new CInternedTexts;  // names are read during static teardown too
  return *texts;
}

}  // namespace

LPCSTR InternText(std::string_view text) {
  if (const void* zero = std::memchr(text.data(), 0, text.size()))
    text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
  if (text.empty()) return "";
  // Loading a project interns the same few hundred names again and again: each thread keeps
  // the texts it met last, by hash, so that only a text new to it takes the lock.
  struct Recent {
    std::size_t hash;
    std::size_t length;
    LPCSTR text;
  };
  thread_local Recent recent[256] = {};
  const std::size_t hash = TextHash()(text);
  Recent& slot = recent[hash % 256];
  if (slot.text && slot.hash == hash && slot.length == text.size() && std::memcmp(slot.text, text.data(), text.size()) == 0)
    return slot.text;
  LPCSTR interned = Texts().Intern(text);
  slot = Recent{hash, text.size(), interned};
  return interned;
}

}  // namespace COMMON_EX
