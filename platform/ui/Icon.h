// Icons: the program's icon resources and the standard application icon as handles, a
// window's big and small icon (WM_SETICON, WM_GETICON), and drawing one. An icon resource
// (RT_GROUP_ICON) is one PNG picture with alpha, drawn scaled to the size asked for; the
// presenter hands a top-level window's big icon to the desktop.
#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"

namespace platform {
class CSurface;
}

#define RT_ICON MAKEINTRESOURCE(3)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)

constexpr UINT DI_NORMAL = 0x0003;

// A null instance gives the standard application icon (IDI_APPLICATION) only; an instance
// gives its icon resource of that name, null when there is none or its picture is unreadable.
// The same name gives the same handle, which lives as long as the process.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
inline HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return LoadIconA(instance, name); }
// Draws the icon at (x, y) in cx × cy (its own size when both are 0), blended over what is
// there. False for a handle that is not an icon; the standard icon draws nothing.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace platform::ui {
// The icon's picture (straight alpha); null for the standard icon and for other handles.
std::shared_ptr<const platform::CSurface> IconPicture(HICON icon);
// DefWindowProc's WM_SETICON (returns the previous icon of that kind) and WM_GETICON.
LRESULT DefaultIconMessage(HWND hwnd, UINT message, WPARAM kind, LPARAM icon);
// The icon a window's caption shows: its small icon, else its big one, else its class's.
HICON CaptionIcon(HWND hwnd);
}  // namespace platform::ui
