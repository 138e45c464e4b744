// Start-up and shut-down of the widget kit (Gdiplus, the kit window class, the component
// library on the UI thread) and GDI fonts made from a face and a point size.
#pragma once

#include "platform/win/WinTypes.h"

class CFont;

namespace COM_GUI_EX {

// The class of every CGUIEXWnd.
extern const char* const kKitWindowClass;

// Once at application start, on the UI thread, before any kit window is made.
void StartupGUIKit(HINSTANCE instance);
// Once at exit, after every kit window is gone.
void ShutdownGUIKit();

// A face that is not installed falls back to the sans-serif face.
void CreateKitFont(CFont* font, LPCSTR face, int points);
void CreateKitFontEx(CFont* font, LPCSTR face, int points, bool bold, bool italic, bool underline);

}  // namespace COM_GUI_EX
