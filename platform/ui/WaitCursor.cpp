#include "platform/ui/WaitCursor.h"

#include <mutex>

#include "platform/ui/Cursor.h"
#include "platform/ui/WinApp.h"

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
  if (code > 0 && state.count == 1) state.restore = previous;
}

int WaitCursorCount() {
  WaitState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.count;
}

void RouteWaitCursor(int code) {
  if (CWinApp* app = AfxGetApp()) {
    app->DoWaitCursor(code);
    return;
  }
  DoWaitCursor(code);
}

}  // namespace platform::ui
