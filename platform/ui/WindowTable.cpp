/*
 * Keeps the process's windows in numbered slots and packs slot and generation into the HWND that
 * other code passes around. Adding a window takes a freed slot or a new one and raises its
 * generation. A lookup splits the handle again and compares generations, so a handle from an
 * earlier use of the slot finds nothing. Window classes sit in a second list, found by name or
 * atom. Member functions expect the caller to hold the lock; the two free lookup functions take it
 * themselves.
 */
#include "platform/ui/WindowTable.h"

#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/CRuntime.h"
#include "platform/win/LastError.h"

namespace platform::ui {

namespace {

// Handles stay below 2^30 so that they survive a trip through a 32-bit message parameter,
// as the desktop platform's handles do; bit 30 marks windows of other processes
// (PeerWindows.h).
constexpr std::size_t kSlotBits = 16;
// The low 16 bits hold the slot number plus one, so 65535 slots fit and a low part of zero, as in
// a null handle, names none. SplitHandle uses the same value as its mask.
constexpr std::size_t kMaxSlots = (std::size_t{1} << kSlotBits) - 1;
constexpr std::size_t kGenerationBits = 14;
constexpr DWORD kGenerationMask = (1u << kGenerationBits) - 1;

// Slot 4 in its second use becomes 0x20005.
HWND MakeHandle(std::size_t slot, DWORD generation) {
  return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(generation) << kSlotBits) | (slot + 1));
}

bool SplitHandle(HWND handle, std::size_t& slot, DWORD& generation) {
  const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t low = value & kMaxSlots;
  if (low == 0 || (value >> (kSlotBits + kGenerationBits)) != 0) return false;
  slot = low - 1;
  generation = static_cast<DWORD>(value >> kSlotBits);
  return true;
}

bool SameClassName(const ClassPtr& windowClass, LPCSTR nameOrAtom) {
  if (IS_INTRESOURCE(nameOrAtom)) return windowClass->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
  return _stricmp(windowClass->name.c_str(), nameOrAtom) == 0;
}

}  // namespace

CWindowTable& CWindowTable::Instance() {
  static CWindowTable* table = new CWindowTable;  // outlives threads that still own windows at exit
  return *table;
}

HWND CWindowTable::Add(const WindowPtr& window) {
  std::size_t slot = 0;
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    if (m_slots.size() >= kMaxSlots) return nullptr;
    slot = m_slots.size();
    m_slots.emplace_back();
  }
  Slot& entry = m_slots[slot];
  entry.generation = (entry.generation + 1) & kGenerationMask;
  // Generation 0 is skipped so that HWND_BOTTOM, whose value 1 splits into slot 0 and generation
  // 0, matches no window.
  if (entry.generation == 0) entry.generation = 1;
  entry.window = window;
  window->handle = MakeHandle(slot, entry.generation);
  return window->handle;
}

void CWindowTable::Remove(HWND handle) {
  std::size_t slot = 0;
  DWORD generation = 0;
  if (!SplitHandle(handle, slot, generation) || slot >= m_slots.size()) return;
  // A repeated removal must stop here, or the slot would be listed as free twice and two windows
  // would share it.
  if (m_slots[slot].generation != generation || !m_slots[slot].window) return;
  m_slots[slot].window.reset();
  m_freeSlots.push_back(slot);
}

WindowPtr CWindowTable::Find(HWND handle) const {
  std::size_t slot = 0;
  DWORD generation = 0;
  if (!SplitHandle(handle, slot, generation) || slot >= m_slots.size()) return nullptr;
  if (m_slots[slot].generation != generation) return nullptr;
  return m_slots[slot].window;
}

std::vector<WindowPtr> CWindowTable::AllWindows() const {
  std::vector<WindowPtr> windows;
  for (const Slot& slot : m_slots)
    if (slot.window) windows.push_back(slot.window);
  return windows;
}

ATOM CWindowTable::AddClass(const ClassPtr& windowClass) {
  // The last atom handed out is 0xFFFE; zero reports that none are left.
  if (m_nextAtom == 0xFFFF) return 0;
  windowClass->atom = m_nextAtom++;
  m_classes.push_back(windowClass);
  return windowClass->atom;
}

ClassPtr CWindowTable::FindClass(LPCSTR nameOrAtom) const {
  if (!nameOrAtom) return nullptr;
  for (const ClassPtr& windowClass : m_classes)
    if (SameClassName(windowClass, nameOrAtom)) return windowClass;
  return nullptr;
}

bool CWindowTable::RemoveClass(LPCSTR nameOrAtom) {
  for (auto it = m_classes.begin(); it != m_classes.end(); ++it) {
    if (!SameClassName(*it, nameOrAtom)) continue;
    // Windows of this class keep it alive through their own shared pointer.
    m_classes.erase(it);
    return true;
  }
  return false;
}

WindowPtr LookupWindow(HWND handle) {
  WindowPtr window = FindWindowRecord(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// The pointer keeps the record alive, but the lock taken here is released on return, so a caller
// that reads its fields must hold the lock itself.
WindowPtr FindWindowRecord(HWND handle) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  return table.Find(handle);
}

}  // namespace platform::ui
