#include "foundation/common/InternedText.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

namespace COMMON_EX {

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// Each copy is kept behind its number, which is how InternedNumberOf finds it; the numbers
// index a table of chunks that double in size, so that lookups take no lock and a few
// hundred names take a few kilobytes.
class CInternedTexts {
 public:
  LPCSTR Intern(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_texts.find(text);
    if (found != m_texts.end()) return found->second;
    if (m_count == UINT32_MAX) throw std::bad_alloc();
    const std::uint32_t number = ++m_count;
    char* record = new char[sizeof number + text.size() + 1];
    std::memcpy(record, &number, sizeof number);
    char* copy = record + sizeof number;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    std::atomic<LPCSTR>* chunk = m_chunks[ChunkOf(number)].load(std::memory_order_relaxed);
    if (!chunk) {
      chunk = new std::atomic<LPCSTR>[ChunkSize(ChunkOf(number))]();
      m_chunks[ChunkOf(number)].store(chunk, std::memory_order_release);
    }
    chunk[PlaceOf(number)].store(copy, std::memory_order_release);
    m_texts.emplace(std::string_view(copy, text.size()), copy);
    return copy;
  }

  LPCSTR At(std::uint32_t number) const {
    const std::atomic<LPCSTR>* chunk = m_chunks[ChunkOf(number)].load(std::memory_order_acquire);
    LPCSTR text = chunk ? chunk[PlaceOf(number)].load(std::memory_order_acquire) : nullptr;
    return text ? text : "";
  }

 private:
  // Chunk c holds the numbers from 2^(c+8) - 256 on, 2^(c+8) of them.
  static constexpr int kFirstChunkBits = 8;
  static int ChunkOf(std::uint32_t number) {
    return std::bit_width(std::uint64_t{number} + (1u << kFirstChunkBits)) - 1 - kFirstChunkBits;
  }
  static std::size_t ChunkSize(int chunk) { return std::size_t{1} << (chunk + kFirstChunkBits); }
  static std::size_t PlaceOf(std::uint32_t number) {
    const std::uint64_t index = std::uint64_t{number} + (1u << kFirstChunkBits);
    return static_cast<std::size_t>(index - ChunkSize(ChunkOf(number)));
  }

  std::mutex m_mutex;
  std::unordered_map<std::string_view, LPCSTR, TextHash, std::equal_to<>> m_texts;
  std::uint32_t m_count = 0;
  std::atomic<std::atomic<LPCSTR>*> m_chunks[33 - kFirstChunkBits] = {};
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
  constexpr std::size_t kRecentSlots = 1024;
  thread_local Recent recent[kRecentSlots] = {};
  const std::size_t hash = TextHash()(text);
  Recent& slot = recent[hash % kRecentSlots];
  if (slot.text && slot.hash == hash && slot.length == text.size() && std::memcmp(slot.text, text.data(), text.size()) == 0)
    return slot.text;
  LPCSTR interned = Texts().Intern(text);
  slot = Recent{hash, text.size(), interned};
  return interned;
}

std::uint32_t InternedNumberOf(LPCSTR interned) {
  if (!interned || !*interned) return 0;
  std::uint32_t number = 0;
  std::memcpy(&number, interned - sizeof number, sizeof number);
  return number;
}

LPCSTR InternedTextOf(std::uint32_t number) { return number ? Texts().At(number) : ""; }

}  // namespace COMMON_EX
