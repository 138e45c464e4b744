#include "platform/framework/MdiClient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Display.h"

namespace {

// The client keeps the active child in its first window word.
constexpr int kActiveChildIndex = 0;

HWND ActiveChild(HWND client) {
  const HWND active = reinterpret_cast<HWND>(::GetWindowLongPtrA(client, kActiveChildIndex));
  return active && ::IsWindow(active) && ::GetParent(active) == client ? active : nullptr;
}

// The children in z-order: the top (most recently active) first.
std::vector<HWND> WindowList(HWND client) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

void Activate(HWND client, HWND child) {
  const HWND previous = ActiveChild(client);
  if (child == previous) return;
  ::SetWindowLongPtrA(client, kActiveChildIndex, reinterpret_cast<LONG_PTR>(child));
  if (child) ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const WPARAM losing = reinterpret_cast<WPARAM>(previous);
  const LPARAM gaining = reinterpret_cast<LPARAM>(child);
  if (previous) ::SendMessageA(previous, WM_MDIACTIVATE, losing, gaining);
  if (child) ::SendMessageA(child, WM_MDIACTIVATE, losing, gaining);
  if (child) ::SetFocus(child);
}

// Next: the active child goes to the bottom and the one below it comes up. Previous: the
// bottom child comes up.
void ActivateNext(HWND client, HWND from, bool previous) {
  std::vector<HWND> children = WindowList(client);
  if (!from) from = ActiveChild(client);
  if (children.size() < 2 || !from) return;
  if (previous) {
    Activate(client, children.back());
    return;
  }
  auto position = std::find(children.begin(), children.end(), from);
  if (position == children.end()) return;
  const HWND next = std::next(position) == children.end() ? children.front() : *std::next(position);
  Activate(client, next);
  ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Destroy(HWND client, HWND child) {
  if (child == ActiveChild(client)) {
    std::vector<HWND> children = WindowList(client);
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
    Activate(client, children.empty() ? nullptr : children.front());
  }
  ::DestroyWindow(child);
}

// Windows that take part in arranging: visible and, when asked, enabled; bottom first.
std::vector<HWND> ArrangedChildren(HWND client, bool skipDisabled) {
  std::vector<HWND> children = WindowList(client);
  std::reverse(children.begin(), children.end());
  std::erase_if(children, [&](HWND child) {
    return !::IsWindowVisible(child) || ::IsIconic(child) || (skipDisabled && !::IsWindowEnabled(child));
  });
  return children;
}

// Each window one caption lower and further right than the one below it, the active one
// on top; all the same size.
void Cascade(HWND client) {
  const std::vector<HWND> children = ArrangedChildren(client, false);
  if (children.empty()) return;
  RECT area{};
  ::GetClientRect(client, &area);
  const int step = ::GetSystemMetrics(SM_CYCAPTION) + 4;
  const int count = static_cast<int>(children.size());
  const int width = std::max<int>(area.right - step * (count - 1), area.right / 2);
  const int height = std::max<int>(area.bottom - step * (count - 1), area.bottom / 2);
  for (int i = 0; i < count; ++i)
    ::SetWindowPos(children[static_cast<std::size_t>(i)], nullptr, i * step, i * step, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// A grid: lanes (columns, or rows with `horizontal`) of about the square root of the
// count windows each, later lanes taking one more where the count does not divide.
void Tile(HWND client, UINT how) {
  const std::vector<HWND> children = ArrangedChildren(client, (how & MDITILE_SKIPDISABLED) != 0);
  if (children.empty()) return;
  RECT area{};
  ::GetClientRect(client, &area);
  const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  const int count = static_cast<int>(children.size());
  const int perLane = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
  const int lanes = std::max(1, count / perLane);
  const int across = horizontal ? area.bottom : area.right;
  const int along = horizontal ? area.right : area.bottom;
  int index = 0;
  for (int lane = 0; lane < lanes; ++lane) {
    const int inLane = count / lanes + (lane >= lanes - count % lanes ? 1 : 0);
    const int laneStart = across * lane / lanes;
    const int laneSize = across * (lane + 1) / lanes - laneStart;
    for (int slot = 0; slot < inLane; ++slot, ++index) {
      const int start = along * slot / inLane;
      const int size = along * (slot + 1) / inLane - start;
      const HWND child = children[static_cast<std::size_t>(index)];
      if (horizontal)
        ::SetWindowPos(child, nullptr, start, laneStart, size, laneSize, SWP_NOZORDER | SWP_NOACTIVATE);
      else
        ::SetWindowPos(child, nullptr, laneStart, start, laneSize, size, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// A maximised child fills the client area whatever its size: the children made while the
// main window was still being laid out, or hidden, follow the client as it grows.
void FitMaximisedChildren(HWND client) {
  RECT area{};
  ::GetClientRect(client, &area);
  for (HWND child : WindowList(client)) {
    if (!::IsZoomed(child)) continue;
    RECT place{};
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&place), 2);
    if (place.left == area.left && place.top == area.top && place.right == area.right && place.bottom == area.bottom)
      continue;
    ::SetWindowPos(child, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      FitMaximisedChildren(client);
      return ::DefWindowProcA(client, message, wParam, lParam);
    case WM_MDIACTIVATE: Activate(client, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIGETACTIVE: {
      const HWND active = ActiveChild(client);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && ::IsZoomed(active);
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: ActivateNext(client, reinterpret_cast<HWND>(wParam), lParam != 0); return 0;
    case WM_MDIDESTROY: Destroy(client, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDITILE: Tile(client, static_cast<UINT>(wParam)); return TRUE;
    case WM_MDICASCADE: Cascade(client); return TRUE;
    default: return ::DefWindowProcA(client, message, wParam, lParam);
  }
}

}  // namespace

namespace platform::framework {

void RegisterMdiClientClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MdiClientProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.lpszClassName = kMdiClientClass;
    // The workspace behind the child windows, as on the desktop platform.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    return ::RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace platform::framework
