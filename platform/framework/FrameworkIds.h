// The framework's command ids, window ids, styles and internal messages, with the numbers the
// system's menus, accelerators and string tables use.
#pragma once

#include "platform/win/WinTypes.h"

// Commands with framework handlers.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_MRU_FIRST = 0xE110;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// Status bar indicators (their texts are framework texts of the same ids).
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;
// Show or hide the bar of the same id.
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;

// Child window ids of a frame: bars in the control-bar range, the view (or MDI client) in
// the first pane.
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// MDI children take ids from here in creation order.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Texts of the framework (FrameworkTexts.h gives them).
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_UNTITLED = 0xE001;
constexpr UINT AFX_IDS_SAVEFILE = 0xE002;
constexpr UINT AFX_IDS_OPENFILE = 0xE004;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF002;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF003;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF004;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF006;
constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 0xF007;
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF008;
constexpr UINT AFX_IDP_FILE_DISK_FULL = 0xF009;
constexpr UINT AFX_IDP_FILE_BAD_FORMAT = 0xF00A;
constexpr UINT AFX_IDS_ALLFILTER = 0xF020;

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// Messages between the framework's windows.
constexpr UINT WM_SIZEPARENT = 0x0361;        // lParam: AFX_SIZEPARENTPARAMS*
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;   // wParam: disable items without a handler
constexpr UINT WM_INITIALUPDATE = 0x0364;

// What a bar answers to WM_SIZEPARENT: it takes its strip from `rect` (the frame's client
// area that is still free) and moves itself there.
struct AFX_SIZEPARENTPARAMS {
  void* hDWP;  // always null: bars move at once
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};
