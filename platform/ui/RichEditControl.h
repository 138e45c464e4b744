// The rich edit class ("RichEdit20A"): the edit class's plain text behind the rich edit's
// messages (no formatting, no RTF). Unlike the edit it reports changes only when its event
// mask asks, offers key messages to its parent first (EN_MSGFILTER) when asked, and fills
// its own background colour.
#pragma once

#include "platform/ui/EditControl.h"

constexpr char RICHEDIT_CLASSA[] = "RichEdit20A";

constexpr DWORD ES_DISABLENOSCROLL = 0x2000;

// Numbered from WM_USER, as the rich edit numbers them.
constexpr UINT EM_EXLIMITTEXT = 0x0400 + 53;
constexpr UINT EM_GETEVENTMASK = 0x0400 + 59;
constexpr UINT EM_SETBKGNDCOLOR = 0x0400 + 67;
constexpr UINT EM_SETEVENTMASK = 0x0400 + 69;

constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_KEYEVENTS = 0x00010000;

constexpr UINT EN_MSGFILTER = 0x0700;

// WM_NOTIFY with EN_MSGFILTER: a key message the rich edit is about to handle. A nonzero
// answer from the parent drops it; the parent may also change it.
struct MSGFILTER {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

LRESULT RichEditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
