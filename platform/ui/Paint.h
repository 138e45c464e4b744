// Invalidation and painting.
//
// Each window keeps the rectangle of its client area that needs painting and whether the
// background must be erased first. GetMessage hands out WM_PAINT for an invalid, visible
// window of the thread once nothing else waits; the window stays invalid until it is
// validated, as on the desktop platform.
//
// Every window draws into an off-screen picture of its own, the size of the whole window
// (frame included), made anew when the window's size changes. Children draw into their own
// pictures and are put together with their parent's only when a window is rendered
// (Render.h). Keeping one picture per window means no window can draw over another, so no
// clipping against siblings is needed. A DC from BeginPaint or GetDC draws at the client
// area's place in that picture and is clipped to the client area; GetWindowDC's covers the
// whole window.
#pragma once

#include "platform/ui/WindowTypes.h"

// Regions come with the drawing layer; RedrawWindow takes only a null region for now.
struct HRGN__;
using HRGN = HRGN__*;

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// A null rectangle means the whole client area. Children are included unless the window
// has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once to the window and its children that are invalid.
BOOL UpdateWindow(HWND hwnd);
// The erase of RDW_ERASENOW happens inside the paint, so it paints as RDW_UPDATENOW does.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // TRUE when the background still needs erasing (WM_ERASEBKGND did not)
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Takes the update rectangle and validates the window; sends WM_ERASEBKGND first when the
// invalidation asked for it. Null when the window does not exist.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC on the whole window, frame included; free it with ReleaseDC.
HDC GetWindowDC(HWND hwnd);

namespace platform::ui {

struct PaintRequest {
  RECT rect{};  // client coordinates; empty when nothing was invalid
  bool eraseBackground = false;
  bool frame = false;  // the frame is to be drawn again first (WM_NCPAINT)
};

// The window's frame is drawn again (WM_NCPAINT) when it is next painted.
void InvalidateFrame(HWND hwnd);

// Takes the window's update rectangle and leaves the window valid (what BeginPaint does).
bool TakePaintRequest(HWND hwnd, PaintRequest& request);

}  // namespace platform::ui
