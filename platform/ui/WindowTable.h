// The per-process table of windows behind HWND values, and the table of window classes.
//
// An HWND is a slot number with a generation count, never a pointer: a handle of a
// destroyed window, or a forged one, is detected (ERROR_INVALID_WINDOW_HANDLE) instead of
// being followed. One lock guards the table, every window's state and the classes; it is
// held only while state is read or changed, never while a window procedure runs.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowTypes.h"

namespace platform::ui {

class CWindowRecord;
class CWindowClass;
using WindowPtr = std::shared_ptr<CWindowRecord>;
using ClassPtr = std::shared_ptr<CWindowClass>;

class CWindowTable {
 public:
  static CWindowTable& Instance();

  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_mutex); }

  // Call with the lock held.
  HWND Add(const WindowPtr& window);
  void Remove(HWND handle);
  WindowPtr Find(HWND handle) const;
  // Top-level windows, top of the z-order first.
  std::vector<HWND>& TopLevel() { return m_topLevel; }
  std::vector<WindowPtr> AllWindows() const;

  ATOM AddClass(const ClassPtr& windowClass);
  ClassPtr FindClass(LPCSTR nameOrAtom) const;
  bool RemoveClass(LPCSTR nameOrAtom);

 private:
  CWindowTable() = default;

  struct Slot {
    WindowPtr window;
    DWORD generation = 0;
  };

  mutable std::recursive_mutex m_mutex;
  std::vector<Slot> m_slots;
  std::vector<std::size_t> m_freeSlots;
  std::vector<HWND> m_topLevel;
  std::vector<ClassPtr> m_classes;
  ATOM m_nextAtom = 0xC000;
};

// Looks a window up under the table's lock; null (and ERROR_INVALID_WINDOW_HANDLE) for a
// handle that names no window.
WindowPtr LookupWindow(HWND handle);
// The same without touching the last error (for checks that are not failures).
WindowPtr FindWindowRecord(HWND handle);

}  // namespace platform::ui
