// The colour dialog's grids of colour cells (basic colours, custom colours, the current
// colour's sample): a window of the layer's class "ColorGrid", eight cells a row filling its
// client area. A click selects a cell and tells the parent (WM_COMMAND, BN_CLICKED).
#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"

namespace platform::framework {

constexpr const char* kColorGridClass = "ColorGrid";
constexpr int kColorGridColumns = 8;

// wParam: count, lParam: const COLORREF* (copied).
constexpr UINT CGM_SETCOLORS = WM_USER + 0x60;
// wParam: index; returns the cell's colour.
constexpr UINT CGM_GETCOLOR = WM_USER + 0x61;
// wParam: index, lParam: colour.
constexpr UINT CGM_SETCOLOR = WM_USER + 0x62;
// Returns the selected index or -1.
constexpr UINT CGM_GETSEL = WM_USER + 0x63;
// wParam: index, or -1 for none.
constexpr UINT CGM_SETSEL = WM_USER + 0x64;

void EnsureColorGridClass();
// The cell at `index`, in the grid's client coordinates.
RECT ColorGridCell(HWND grid, int index);

}  // namespace platform::framework
