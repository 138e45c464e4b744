#include "platform/gdi/GdiObject.h"

#include <functional>
#include <unordered_map>
#include <memory>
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

// The calling thread's temporary wrappers, by handle and kind of wrapper.
using TemporaryMap = std::unordered_map<std::pair<HGDIOBJ, int>, TemporaryObject, TemporaryKeyHash>;
TemporaryMap& TempMap() {
  thread_local TemporaryMap map;
  return map;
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
  TemporaryMap& map = TempMap();
  auto found = map.find({object, kind});
  return found == map.end() ? nullptr : found->second.get();
}

void CGdiObject::KeepTemporary(HGDIOBJ object, int kind, CGdiObject* wrapper) {
  TempMap().emplace(std::make_pair(object, kind), TemporaryObject(wrapper));
}

void CGdiObject::DeleteTempMap() { TempMap().clear(); }

