// The MDI client: the window in a multiple-document frame's first pane that holds the child
// frames, keeps which of them is active and arranges them. Its children's z-order is the
// window list: the active child on top, the least recently active at the bottom.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr UINT WM_MDIDESTROY = 0x0221;   // wParam: child
constexpr UINT WM_MDIACTIVATE = 0x0222;  // to the client: wParam child; to children: wParam losing, lParam gaining
constexpr UINT WM_MDINEXT = 0x0224;      // wParam: child or null (the active one); lParam nonzero: previous
constexpr UINT WM_MDITILE = 0x0226;      // wParam: MDITILE_*
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIGETACTIVE = 0x0229;  // lParam: BOOL* set when the active child is maximised
constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

// The class name of the MDI client window.
inline constexpr const char* kMdiClientClass = "MDICLIENT";

namespace platform::framework {
// Registers the client's window class (once).
void RegisterMdiClientClass();
}  // namespace platform::framework
