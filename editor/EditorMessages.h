// The editor's own window messages: the panes, views, the document and worker threads post
// them to the main window, which passes each to the window that acts on it. Their numbers
// are shared by every window of the editor, so they are defined here once.
#pragma once

#include "comm/AutoUpdateMG.h"
#include "comm/DlgLoading.h"
#include "platform/win/WinTypes.h"

constexpr UINT UWM_REFRESH_PANES = 0x401;
constexpr UINT UWM_REFRESH_ATTR_VALUES = 0x402;
constexpr UINT UWM_OPEN_ATTR_EDITOR = 0x404;
constexpr UINT UWM_OPEN_ALARM_SETTINGS = 0x405;
constexpr UINT UWM_AUTO_SAVE = 0x410;
constexpr UINT UWM_RESET_ATTR_PANE = 0x420;
// Sent (never posted) just before controls or a screen are freed: the attribute pane lets go
// of the pages bound to their attribute lists. wParam is the screen that goes, 0 when only
// controls go.
constexpr UINT UWM_RELEASE_ATTR_PANE = 0x421;
constexpr UINT UWM_SELECT_SCREEN = 0x500;
constexpr UINT UWM_SELECT_CONTROL = 0x501;
constexpr UINT UWM_ZOOM_RATE = 0x502;
constexpr UINT UWM_ZOOM_WHEEL = 0x503;
constexpr UINT UWM_GOTO_PAGE = 0x600;
constexpr UINT UWM_DOWNLOAD_PROJECT = 0x703;
constexpr UINT UWM_UPDATE_TEXT_LISTS = 0x900;
constexpr UINT UWM_DEVICE_PRESENCE = 0xa00;
constexpr UINT UWM_COMM_SETTINGS_CHANGED = 0xb00;
constexpr UINT UWM_SHOW_REMOTE_PROGRESS = 0xb10;
constexpr UINT UWM_ATTR_CHANGED = 0x1400;
constexpr UINT UWM_TITLE_CHANGED = 0x1401;
constexpr UINT UWM_ATTR_BEGIN_EDIT = 0x1402;
constexpr UINT UWM_ATTR_REFRESH = 0x1403;
constexpr UINT UWM_OPEN_PROJECT_SETTINGS = 0x1405;
constexpr UINT UWM_SHOW_STYLE_POPUP = 0x1406;
constexpr UINT UWM_STYLE_POPUP_FOCUS = 0x1407;
constexpr UINT UWM_APPLY_STYLE = 0x1408;
// UWM_DEVICE_MISMATCH (0x1409) comes from the download window (comm/DlgLoading.h) and
// UWM_FWUPDATE_DONE (0x3499) from the firmware updater (comm/AutoUpdateMG.h).
static_assert(UWM_DEVICE_MISMATCH == 0x1409 && UWM_FWUPDATE_DONE == 0x3499);
