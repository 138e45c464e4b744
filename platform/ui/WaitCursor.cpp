/*
 * Shows the hourglass for as long as CWaitCursor objects live. Constructor, destructor and Restore
 * send 1, -1 and 0 to the installed route or, without one, straight to DoWaitCursor, which keeps a
 * nesting count and the cursor to put back under one mutex.
 */
#include "platform/ui/WaitCursor.h"

#include <atomic>
#include <mutex>

#include "platform/ui/Cursor.h"

namespace {

struct WaitState {
  std::mutex mutex;
  int count = 0;
  HCURSOR restore = nullptr;
};

WaitState& State() {
  static auto* state = new WaitState;
  return *state;
}

std::atomic<platform::ui::WaitCursorRoute> g_route{nullptr};

}  // namespace

CWaitCursor::CWaitCursor() { platform::ui::RouteWaitCursor(1); }
CWaitCursor::~CWaitCursor() { platform::ui::RouteWaitCursor(-1); }
void CWaitCursor::Restore() { platform::ui::RouteWaitCursor(0); }

namespace platform::ui {

void DoWaitCursor(int code) {
  WaitState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.count += code;
  if (state.count <= 0) {
    state.count = 0;
    SetCursor(state.restore);
    return;
  }
  const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  // Only the first begin stores the earlier cursor; a nested begin or a restore gets the hourglass
  // itself back from SetCursor.
  if (code > 0 && state.count == 1) state.restore = previous;
}

int WaitCursorCount() {
  WaitState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.count;
}

void RouteWaitCursor(int code) {
  if (const WaitCursorRoute route = g_route.load()) {
    route(code);
    return;
  }
  DoWaitCursor(code);
}

void SetWaitCursorRoute(WaitCursorRoute route) { g_route.store(route); }

}  // namespace platform::ui
