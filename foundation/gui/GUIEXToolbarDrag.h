// Dragging a toolbar button's command out of the bar as text. The bar arms a timer on a
// left-button press; when the button is still held as the timer fires, the command goes out.
#pragma once

#include "platform/ui/OleDataSource.h"

namespace COM_GUI_EX {

constexpr UINT_PTR kToolbarDragTimer = 0x8000;
constexpr UINT kToolbarDragHold = 336;  // milliseconds
constexpr SIZE_T kToolbarDragBlockSize = 200;

// A zero-filled global block holding "[TOOLBAR DRAG],CMD:<command>,DATA:<data>"; the caller
// owns it. Null when memory runs out.
HGLOBAL MakeToolbarDragBlock(int command, int data);
// Offers the command as CF_TEXT to whatever the drag ends on (copy, move or link); returns
// the effect the target chose.
DROPEFFECT DragToolbarCommand(int command);

}  // namespace COM_GUI_EX
