// DrawImagePie in parts, for a run of pies over the same two pictures (a dial's frames): the
// pictures are drawn once as layers, and each pie then only marks which sector covers which
// pixel. Per pixel a pie is the layer of the sectors that cover it.
#pragma once

#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {

class CGUIEXDC;
class CGUIEXImageData;

// The region as DrawImagePie would draw it over the surface as it is, if the chosen sectors
// each covered every pixel of it.
void FillImagePieLayer(CGUIEXDC& surface, CGUIEXImageData* outside, CGUIEXImageData* inside, bool outsideCovers,
                       bool insideCovers, int x, int y, int w, int h);
// The pie's sectors in plain colours (0xAARRGGBB), the inside's over the outside's, exactly
// over the pixels DrawImagePie gives each sector.
void FillPieSectorColours(CGUIEXDC& surface, DWORD outsideArgb, DWORD insideArgb, double startAngle,
                          double sweepAngle, int x, int y, int w, int h);

}  // namespace COM_GUI_EX
