/*
 * Holds one process-wide pointer to the notify window and forwards messages to it.
 */
#include "project/NotifyWindow.h"

#include <atomic>

namespace {

std::atomic<INotifyWindow*> g_notifyWindow{nullptr};

}  // namespace

void SetNotifyWindow(INotifyWindow* window) { g_notifyWindow = window; }

INotifyWindow* GetNotifyWindow() { return g_notifyWindow.load(); }

bool PostToNotifyWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read once, so the null test and the call use the same pointer.
  INotifyWindow* window = g_notifyWindow.load();
  return window != nullptr && window->Post(message, wParam, lParam);
}

CWnd* NotifyWindowParent() {
  INotifyWindow* window = g_notifyWindow.load();
  return window != nullptr ? window->DialogParent() : nullptr;
}
