// The frame of a top-level window as the layer draws and answers it: the caption with its
// icon and its minimise, maximise (restore) and close buttons, the sizing border, the window
// menu, and the loops that follow the mouse while a button or the border is held. It works
// the same headless and on a display; not for use outside platform/ui.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// The caption's parts in window coordinates (the window's top left at 0, 0); a part the
// window's style does not ask for is empty.
struct CaptionParts {
  RECT bar{};
  RECT icon{};      // WS_SYSMENU with an icon to show
  RECT minimise{};  // WS_MINIMIZEBOX or WS_MAXIMIZEBOX (greyed without its own style)
  RECT maximise{};
  RECT close{};  // WS_SYSMENU
};
CaptionParts CaptionPartsOf(HWND hwnd);

// WM_NCHITTEST on the frame at a screen point: the caption's parts and, for a window with
// WS_THICKFRAME that is not maximised, the sides and corners. HTNOWHERE when the point is on
// no part of the frame these answer for.
LRESULT FrameHitTest(HWND hwnd, POINT screen);
void PaintCaption(HWND hwnd, HDC windowDc, bool active);

// DefWindowProc's answers.
void DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam);
// A press on the frame (WM_NCLBUTTONDOWN): a button is followed until the mouse goes up, the
// border starts the sizing loop, the icon opens the window menu.
bool PressOnFrame(HWND hwnd, LRESULT hitCode, POINT screen);
// A double click on the caption maximises or restores.
bool DoubleClickOnFrame(HWND hwnd, LRESULT hitCode);
// Alt with a character (WM_SYSCHAR): Space opens the window menu, a letter the menu bar's
// popup with that mnemonic; F4 (WM_SYSKEYDOWN) closes.
bool SystemCharacter(HWND hwnd, UINT character);

// Opens the window menu below the caption's left end, greyed as the window's state asks;
// the chosen item comes back as WM_SYSCOMMAND.
void OpenWindowMenu(HWND hwnd);

}  // namespace platform::ui
