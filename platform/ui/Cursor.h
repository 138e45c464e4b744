// Mouse cursors: the standard shapes (IDC_*) and cursor resources as handles, the cursor
// shown now, its show count, and the default WM_SETCURSOR answer (the class cursor over the
// client area). Headless nothing is drawn; the presenter shows the shape that is set. The
// cursor's position is the injected mouse position (GetCursorPos in Input.h).
#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"

namespace platform {
class CSurface;
}

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

// A null instance gives a standard cursor by its IDC_* id; an instance gives the cursor
// resource (RT_GROUP_CURSOR) of that name. The same name gives the same handle.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadCursorA(instance, name); }
// Returns the previous cursor; null hides it.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Raises or lowers the display count; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

namespace platform::ui {
// The IDC_* number of a standard cursor, or the resource number of a resource cursor (0
// for a handle that is not a cursor): what the presenter maps to a system shape.
WORD CursorId(HCURSOR cursor);
bool IsResourceCursor(HCURSOR cursor);
// A cursor resource is its hot spot (two little-endian 16-bit numbers) followed by a PNG
// picture with alpha.
struct CursorPicture {
  std::shared_ptr<const platform::CSurface> picture;  // straight alpha
  POINT hotSpot{};
};
// The picture and hot spot of a resource cursor; false for a standard cursor, another handle
// or a resource that cannot be read.
bool ResourceCursorPicture(HCURSOR cursor, CursorPicture& out);
// DefWindowProc's WM_SETCURSOR: a child asks its parent first; over the client area the
// window's class cursor is set (TRUE); elsewhere the arrow. A parent asked for its child
// answers FALSE, so the child's own cursor shows.
LRESULT DefaultSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);
}  // namespace platform::ui
