#include "platform/gdi/GdiObjectTable.h"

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

}  // namespace

HGDIOBJ RegisterGdiObject(std::shared_ptr<CGdiObjectData> object) {
  if (!object) return nullptr;
  GdiTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  std::uintptr_t value = table.next;
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<CGdiObjectData> LookupGdiObject(HGDIOBJ handle) {
  GdiTable& table = Table();
  {
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != table.objects.end()) return found->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool RemoveGdiObject(HGDIOBJ handle) {
  std::shared_ptr<CGdiObjectData> removed;  // released outside the lock
  GdiTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == table.objects.end()) return false;
  removed = std::move(found->second);
  table.objects.erase(found);
  return true;
}

}  // namespace platform

