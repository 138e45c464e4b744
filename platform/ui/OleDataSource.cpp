/*
 * Keeps data blocks by format and carries out a drag as one synchronous call. DoDragDrop first
 * settles the drop point, from the hook or the cursor, then looks up the registered target there,
 * and finally takes that target through enter, over and drop with a data object that reads this
 * source. One hook serves all threads, behind a mutex.
 */
#include "platform/ui/OleDataSource.h"

#include <cstdio>
#include <mutex>

#include "platform/ui/Input.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/GlobalMemory.h"

namespace {

constexpr DWORD kKeyStateDuringDrag = MK_LBUTTON;

std::mutex g_hookMutex;
platform::ui::DragDropHook& Hook() {
  // Allocated once and never deleted, so it stays usable while other static objects are destroyed
  // at exit.
  static auto* hook = new platform::ui::DragDropHook;
  return *hook;
}

// Returns a copy so that the hook runs without the mutex held and may itself call SetDragDropHook.
platform::ui::DragDropHook CurrentHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return Hook();
}

// Where the drag ends, or false when it is cancelled.
bool DropPoint(const COleDataSource& source, POINT& screenPoint) {
  if (const platform::ui::DragDropHook hook = CurrentHook()) return hook(source, screenPoint);
  return GetCursorPos(&screenPoint) != FALSE;
}

DROPEFFECT DropOn(COleDropTarget& target, HWND hwnd, COleDataObject& data, DWORD allowed, POINT screenPoint) {
  CWnd* window = CWnd::FromHandle(hwnd);
  POINT client = screenPoint;
  ScreenToClient(hwnd, &client);
  DROPEFFECT effect = target.OnDragEnter(window, &data, kKeyStateDuringDrag, CPoint(client)) & allowed;
  // OnDragOver's answer replaces OnDragEnter's, and only effects the source allows count: MOVE (2)
  // with just COPY (1) allowed gives 2 & 1 = 0, so the target is left without a drop.
  effect = target.OnDragOver(window, &data, kKeyStateDuringDrag, CPoint(client)) & allowed;
  if (effect == DROPEFFECT_NONE) {
    target.OnDragLeave(window);
    return DROPEFFECT_NONE;
  }
  return target.OnDrop(window, &data, effect, CPoint(client)) ? effect : DROPEFFECT_NONE;
}

}  // namespace

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC /*formatEtc*/) {
  for (Cached& cached : m_cached) {
    if (cached.format != format) continue;
    // Caching the same block again must not free it, since the entry goes on using it.
    if (cached.block != block) GlobalFree(cached.block);
    cached.block = block;
    return;
  }
  m_cached.push_back({format, block});
}

void COleDataSource::Empty() {
  for (const Cached& cached : m_cached) GlobalFree(cached.block);
  m_cached.clear();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, LPCRECT /*startRect*/, COleDropSource* /*dropSource*/) {
  POINT screenPoint{};
  if (!DropPoint(*this, screenPoint)) return DROPEFFECT_NONE;
  HWND targetWindow = nullptr;
  COleDropTarget* target = COleDropTarget::TargetAt(WindowFromPoint(screenPoint), &targetWindow);
  if (!target) return DROPEFFECT_NONE;
  COleDataObject data;
  data.AttachSource(this);
  return DropOn(*target, targetWindow, data, allowedEffects, screenPoint);
}

DWORD COleDataSource::InternalRelease() {
  delete this;
  return 0;
}

namespace platform::ui {

DragDropHook SetDragDropHook(DragDropHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  DragDropHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace platform::ui
