// Files dropped on a window: a window that accepts files (DragAcceptFiles) gets
// WM_DROPFILES with an HDROP, a global memory block in the desktop platform's layout
// (CF_HDROP) that the handler reads with DragQueryFile and frees with DragFinish.
// Drops enter through platform::ui::InjectFileDrop: tests use it, and so will the presenter.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"

struct HDROP__;
using HDROP = HDROP__*;

constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

struct DROPFILES {
  DWORD pFiles;  // offset of the first name
  POINT pt;      // in the client coordinates of the window dropped on
  BOOL fNC;      // dropped outside the client area
  BOOL fWide;
};

void DragAcceptFiles(HWND hwnd, BOOL accept);
// 0xFFFFFFFF as the index gives the number of files; a null buffer gives the length of the
// name (without its terminator); else the name is copied, cut to fit the buffer with its
// terminator, and the number of characters copied is returned. 0 for an index out of range.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
inline UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  return DragQueryFileA(drop, index, buffer, size);
}
// TRUE when the drop was inside the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

namespace platform::ui {
// Drops files (ANSI paths) at a screen point: the window under it, or its nearest ancestor
// that accepts files, gets WM_DROPFILES posted. False when no window there accepts files.
bool InjectFileDrop(const std::vector<std::string>& files, POINT screenPoint);
}  // namespace platform::ui
