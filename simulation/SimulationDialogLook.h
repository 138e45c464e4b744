// The look the simulation's small dialogs share: a borderless window with a thin border, the
// backdrop picture stretched over a white client area, labels in the design's font.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CWnd;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace simulation_dialog {

// Caption, system menu and modal frame removed; a thin border instead.
void MakeBorderless(CWnd& dialog);
// Right edge at x and top at y; without an anchor (0, 0) centred on the screen.
void PlaceAtAnchor(CWnd& dialog, int width, int height, int anchorX, int anchorY);
// The client area's surface: white, the backdrop picture, the design's font and label ink.
std::unique_ptr<COM_GUI_EX::CGUIEXDC> MakeBackdrop(CWnd& dialog);
// A label at the left margin of a row.
void DrawLabel(COM_GUI_EX::CGUIEXDC& surface, UINT textId, int left, int top, int right, int height);

}  // namespace simulation_dialog
