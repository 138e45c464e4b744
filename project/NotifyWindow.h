// Where the project model and the controls tell the editor of something its windows must
// react to (a page's attributes changed, a control's data editor asked for), and which window
// a dialog they open sits over. The model also runs without an editor (the developers' tool,
// the tests, the runtime): then no notify window is installed and nothing is posted or opened.
#pragma once

#include "platform/win/WinTypes.h"

class CWnd;

class INotifyWindow {
 public:
  virtual ~INotifyWindow() = default;
  // False when the message could not be posted (no window now).
  virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The window a dialog opened from the model belongs to; null when there is none.
  virtual CWnd* DialogParent() = 0;
};

// The editor installs its window at start and removes it (null) at its end.
void SetNotifyWindow(INotifyWindow* window);
INotifyWindow* GetNotifyWindow();
// Both do nothing (false, null) without a notify window.
bool PostToNotifyWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
CWnd* NotifyWindowParent();
