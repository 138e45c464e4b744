// A memory surface in the screen's colours. A surface made without a reference device
// context is compatible with a bare memory context and so has one bit a pixel: pictures
// drawn on it for a package would reach the panel in black and white.
#pragma once

#include <memory>

namespace COM_GUI_EX {

class CGUIEXDC;

std::unique_ptr<CGUIEXDC> MakeColourSurface(int width, int height);

}  // namespace COM_GUI_EX
