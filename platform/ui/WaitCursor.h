// The hourglass while the program is busy. Begin and end calls nest: the first begin keeps
// the cursor shown before it, the last end puts it back; restore shows the hourglass again
// after something (a message box) changed the cursor meanwhile. While the count is above 0
// the default WM_SETCURSOR keeps the hourglass.
#pragma once

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};

namespace platform::ui {
// 1 begins, -1 ends, 0 restores (the application's DoWaitCursor does this).
void DoWaitCursor(int code);
int WaitCursorCount();
// Through the application object when there is one, so a program may override it.
void RouteWaitCursor(int code);
// The application framework hands its route here when an application object is made; the
// window layer itself knows no application.
using WaitCursorRoute = void (*)(int code);
void SetWaitCursorRoute(WaitCursorRoute route);
}  // namespace platform::ui
