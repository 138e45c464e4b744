// The tool tip window ("tooltips_class32"): a small popup under the mouse that shows one line
// of text on the tip colours. It never takes activation or the keyboard, so a tip that comes
// and goes over a bar changes nothing for the window a person types into. Its window text is
// the tip, so whoever lists the shown windows can read it.
#pragma once

#include "platform/ui/WindowTypes.h"

// What a control that shows tips asks its parent for (WM_NOTIFY): `hdr.idFrom` names the
// item under the mouse (a toolbar button's command). The answer is `lpszText` when set, else
// `szText`; an empty answer shows no tip.
constexpr UINT TTN_NEEDTEXTA = static_cast<UINT>(-520);
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;

namespace platform::ui {

// How long the mouse rests on an item before its tip shows.
constexpr UINT kToolTipDelayMs = 500;

// Shows `text` in a tip window whose top left corner is at `at` (screen), moved inside the
// screen; null when the window cannot be made.
HWND OpenToolTip(HWND owner, const char* text, POINT at);
// Closes the tip, if one shows, and forgets it.
void CloseToolTip(HWND& tip);

}  // namespace platform::ui
