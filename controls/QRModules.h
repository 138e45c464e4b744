// QR codes of the controls that show one: the text encoded at the smallest version, level
// L, in 8-bit mode, and its modules set pixel by pixel.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace qr_modules {

// The module bytes of the code, row after row, and its width; empty when the text cannot
// be encoded.
struct tagCode {
  std::vector<BYTE> modules;
  int width = 0;
};
tagCode Encode(const char* text);

// The code of `width` modules drawn from `bytes` taken `width` at a time as columns (so the
// drawn code is the transpose of the rows), each module of bit 0 set an m × m block of the
// colour, centred in an area of areaWidth × areaHeight at the rectangle's corner (each
// offset 0 when the code is larger).
void DrawModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width, int moduleSize,
                 int areaWidth, int areaHeight, COLORREF colour);

}  // namespace qr_modules
