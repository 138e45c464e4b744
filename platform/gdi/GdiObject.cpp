#include "platform/gdi/GdiObject.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/gdi/GdiObjects.h"

namespace {

// Temporaries own nothing: their handle is let go before they are destroyed.
struct ReleaseTemporary {
  void operator()(CGdiObject* wrapper) const {
    wrapper->m_hObject = nullptr;
    delete wrapper;
  }
};
using TemporaryObject = std::unique_ptr<CGdiObject, ReleaseTemporary>;

struct TemporaryKeyHash {
  std::size_t operator()(const std::pair<HGDIOBJ, int>& key) const {
    return std::hash<const void*>()(key.first) * 31 + static_cast<std::size_t>(key.second);
  }
};

// The calling thread's temporary wrappers, by handle and kind of wrapper, with the last ones
// found kept aside: a drawing asks for the same few again and again while the map grows with
// every handle wrapped until DeleteTempMap. Wrappers leave the map only all at once.
using TemporaryMap = std::unordered_map<std::pair<HGDIOBJ, int>, TemporaryObject, TemporaryKeyHash>;
struct TemporaryStore {
  struct Recent {
    HGDIOBJ object = nullptr;
    int kind = 0;
    CGdiObject* wrapper = nullptr;
  };
  static constexpr std::size_t kRecent = 8;
  TemporaryMap map;
  std::array<Recent, kRecent> recent{};
  // The highest handle value in the map: GDI handles only grow, so a handle made since the
  // last one wrapped is known to be missing without a search.
  std::uintptr_t highest = 0;

  Recent& RecentSlot(HGDIOBJ object, int kind) {
    return recent[TemporaryKeyHash()({object, kind}) / 4 % kRecent];  // handles step by 4
  }
};

TemporaryStore& Temporaries() {
  thread_local TemporaryStore store;
  return store;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return Temporary<CGdiObject>(object, 0); }

CGdiObject* CGdiObject::FindTemporary(HGDIOBJ object, int kind) {
  TemporaryStore& store = Temporaries();
  TemporaryStore::Recent& recent = store.RecentSlot(object, kind);
  if (recent.wrapper && recent.object == object && recent.kind == kind) return recent.wrapper;
  if (reinterpret_cast<std::uintptr_t>(object) > store.highest) return nullptr;
  auto found = store.map.find({object, kind});
  if (found == store.map.end()) return nullptr;
  recent = {object, kind, found->second.get()};
  return recent.wrapper;
}

void CGdiObject::KeepTemporary(HGDIOBJ object, int kind, CGdiObject* wrapper) {
  TemporaryStore& store = Temporaries();
  store.map.emplace(std::make_pair(object, kind), TemporaryObject(wrapper));
  store.highest = std::max(store.highest, reinterpret_cast<std::uintptr_t>(object));
  store.RecentSlot(object, kind) = {object, kind, wrapper};
}

void CGdiObject::DeleteTempMap() {
  TemporaryStore& store = Temporaries();
  store.map.clear();
  store.recent.fill({});
  store.highest = 0;
}
