// The progress bar class ("msctls_progress32"): a bar filled from the left in proportion to
// its position within its range. The firmware tool's session moves it from 0 to 10000.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr char PROGRESS_CLASSA[] = "msctls_progress32";

// Numbered from WM_USER, as the progress bar numbers them.
constexpr UINT PBM_SETRANGE = 0x0400 + 1;
constexpr UINT PBM_SETPOS = 0x0400 + 2;
constexpr UINT PBM_DELTAPOS = 0x0400 + 3;
constexpr UINT PBM_SETSTEP = 0x0400 + 4;
constexpr UINT PBM_STEPIT = 0x0400 + 5;
constexpr UINT PBM_SETRANGE32 = 0x0400 + 6;
constexpr UINT PBM_GETRANGE = 0x0400 + 7;
constexpr UINT PBM_GETPOS = 0x0400 + 8;

struct PBRANGE {
  int iLow;
  int iHigh;
};

LRESULT ProgressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
