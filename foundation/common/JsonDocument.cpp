/*
 * Hands out memory from a chain of growing blocks and builds the values of a parsed tree in it.
 * Allocate moves a cursor through the newest block; the Make functions place a value there and
 * point it at lists in the same arena. Member names are kept as views, so their bytes must already
 * lie in the arena. The destructor frees the blocks without visiting the values.
 */
#include "foundation/common/JsonDocument.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/common/JsonArray.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonScalars.h"

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// The first block; each next one is twice the last, so a large reply takes few blocks.
constexpr std::size_t kFirstBlock = 16 * 1024;

// Rounds up to a multiple of kAlignment, which must be a power of two: at 16, a request of 17
// takes 32 and one of 32 stays 32.
constexpr std::size_t Aligned(std::size_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }

}  // namespace

JsonDocument::~JsonDocument() {
  while (m_block) {
    Block* previous = m_block->previous;
    std::free(m_block);
    m_block = previous;
  }
}

void* JsonDocument::Allocate(std::size_t bytes) {
  bytes = Aligned(bytes);
  // Both cursors start null, so the first request lands here too. What is left of the old block is
  // abandoned; blocks run 16 KB, 32 KB and so on, or larger when one request needs more.
  if (static_cast<std::size_t>(m_end - m_next) < bytes) {
    const std::size_t header = Aligned(sizeof(Block));
    std::size_t size = m_block ? m_block->size * 2 : kFirstBlock;
    if (size < header + bytes) size = header + bytes;
    auto* block = static_cast<Block*>(std::malloc(size));
    if (!block) throw std::bad_alloc();
    block->previous = m_block;
    block->size = size;
    m_block = block;
    m_next = reinterpret_cast<char*>(block) + header;
    m_end = reinterpret_cast<char*>(block) + size;
  }
  void* room = m_next;
  m_next += bytes;
  return room;
}

char* JsonDocument::CopyText(const char* data, std::size_t length) {
  auto* text = static_cast<char*>(Allocate(length + 1));
  if (length) std::memcpy(text, data, length);
  text[length] = '\0';
  return text;
}

IJsonValue* JsonDocument::MakeString(std::string_view text) { return Make<JsonString>(*this, text); }

IJsonValue* JsonDocument::MakeNumber(std::string_view text) { return Make<JsonNumber>(*this, text); }

// Leaves m_owned empty: no destructor runs in the arena, so a vector's heap memory would never be
// returned.
IJsonValue* JsonDocument::MakeArray(IJsonValue* const* items, std::size_t count) {
  auto* array = Make<JsonArray>();
  if (count == 0) return array;
  auto* handles = static_cast<JsonValue*>(Allocate(sizeof(JsonValue) * count));
  for (std::size_t i = 0; i < count; ++i) new (&handles[i]) JsonValue(Inner(items[i]));
  array->m_items = handles;
  array->m_count = count;
  return array;
}

IJsonValue* JsonDocument::MakeObject(const JsonNamedValue* members, std::size_t count) {
  using Member = JsonObject::Member;
  auto* object = Make<JsonObject>();
  if (count == 0) return object;
  // Room for every setting, since repeats are not known yet; kept counts the places filled.
  auto* placed = static_cast<Member*>(Allocate(sizeof(Member) * count));
  std::size_t kept = 0;
  if (count <= JsonObject::kScannedMembers) {
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t same = 0;
      while (same < kept && placed[same].name != members[i].name) ++same;
      // Inner handles hold no share, so the value is swapped without releasing anything.
      if (same < kept)
        placed[same].value.m_pValue = members[i].value;
      else
        new (&placed[kept++]) Member{members[i].name, Inner(members[i].value)};
    }
    object->m_members = placed;
    object->m_count = kept;
    return object;
  }

  // Sorting by name, then by position, puts each repeated name's first and last setting at
  // the ends of its run.
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  // Were the names just b, a, b, the order would be 1, 0, 2: the run of b covers 0 and 2, so
  // setting 2 is marked repeated and its value goes to setting 0.
  std::sort(order.begin(), order.end(), [members](std::uint32_t a, std::uint32_t b) {
    const int compared = members[a].name.compare(members[b].name);
    return compared != 0 ? compared < 0 : a < b;
  });
  std::vector<IJsonValue*> values(count);
  std::vector<bool> repeated(count, false);
  for (std::size_t run = 0; run < count;) {
    std::size_t end = run + 1;
    while (end < count && members[order[end]].name == members[order[run]].name) repeated[order[end++]] = true;
    values[order[run]] = members[order[end - 1]].value;
    run = end;
  }
  // New positions, in insertion order, of the names' first settings.
  std::vector<std::uint32_t> position(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (repeated[i]) continue;
    position[i] = static_cast<std::uint32_t>(kept);
    new (&placed[kept++]) Member{members[i].name, Inner(values[i])};
  }
  auto* byName = static_cast<std::uint32_t*>(Allocate(sizeof(std::uint32_t) * kept));
  std::size_t sorted = 0;
  // Turns the sorted input indices into places in the object; in that example byName becomes 1, 0.
  for (std::uint32_t i : order)
    if (!repeated[i]) byName[sorted++] = position[i];
  object->m_members = placed;
  object->m_count = kept;
  // Dropping repeats can leave kScannedMembers or fewer; FindMember then scans, as the index stays
  // null.
  if (kept > JsonObject::kScannedMembers) object->m_byName = byName;
  return object;
}
