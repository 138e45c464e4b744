#include "platform/gdi/GdiObjectTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/win/LastError.h"

namespace platform {

namespace {

struct GdiTable {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<CGdiObjectData>> objects;
  std::uintptr_t next = 0x10000;
};

GdiTable& Table() {
  static GdiTable* table = new GdiTable;  // lives until exit: objects may be released late
  return *table;
}

// The last handles this thread looked up, so that the many calls on one DC, pen or brush do
// not each take the table's lock. Handles are never reused, so a cached handle still names its
// object for as long as the object is in the table; the entry holds it weakly, and removal
// clears `inTable` under the lock before the table lets go of it.
// A handle has one place in the cache, by its value: handles are handed out in steps of 4,
// so objects made close together (a DC, its bitmap, pens and brushes) do not displace one another.
constexpr std::size_t kCachedLookups = 32;
struct LookupCache {
  std::array<std::uintptr_t, kCachedLookups> handles{};  // 0: free
  std::array<std::weak_ptr<CGdiObjectData>, kCachedLookups> objects;
};
std::size_t CacheSlot(std::uintptr_t value) { return (value >> 2) % kCachedLookups; }

// The calling thread's cache, or null once the thread's teardown has freed it: objects that
// outlive it (statics destroyed at exit) still delete their handles, through the table alone.
LookupCache* ThreadLookups() {
  thread_local bool gone = false;
  thread_local LookupCache* cache = nullptr;
  if (cache || gone) return cache;
  struct Owner {
    ~Owner() {
      delete cache;
      cache = nullptr;
      gone = true;
    }
  };
  thread_local Owner owner;
  cache = new LookupCache;
  return cache;
}

void Remember(LookupCache* cache, std::uintptr_t value, const std::shared_ptr<CGdiObjectData>& object) {
  if (!cache) return;
  const std::size_t slot = CacheSlot(value);
  cache->handles[slot] = value;
  cache->objects[slot] = object;
}

}  // namespace

HGDIOBJ RegisterGdiObject(std::shared_ptr<CGdiObjectData> object) {
  if (!object) return nullptr;
  GdiTable& table = Table();
  std::uintptr_t value = 0;
  {
    std::lock_guard<std::mutex> guard(table.lock);
    value = table.next;
    table.next += 4;
    object->inTable.store(true, std::memory_order_release);
    table.objects.emplace(value, object);
  }
  Remember(ThreadLookups(), value, object);  // a new object is used next, mostly
  return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<CGdiObjectData> LookupGdiObject(HGDIOBJ handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  LookupCache* cache = ThreadLookups();
  if (cache && value != 0 && cache->handles[CacheSlot(value)] == value) {
    const std::size_t slot = CacheSlot(value);
    std::shared_ptr<CGdiObjectData> object = cache->objects[slot].lock();
    if (object && object->inTable.load(std::memory_order_acquire)) return object;
    cache->handles[slot] = 0;
    cache->objects[slot].reset();
  }
  GdiTable& table = Table();
  std::shared_ptr<CGdiObjectData> object;
  {
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(value);
    if (found != table.objects.end()) object = found->second;
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Remember(cache, value, object);
  return object;
}

bool RemoveGdiObject(HGDIOBJ handle) {
  std::shared_ptr<CGdiObjectData> removed;  // released outside the lock
  GdiTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == table.objects.end()) return false;
  removed = std::move(found->second);
  removed->inTable.store(false, std::memory_order_release);
  table.objects.erase(found);
  return true;
}

}  // namespace platform

