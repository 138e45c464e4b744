/*
 * Draws text in the system font on the cell grid of the compiled panel font, and rescales a
 * control's font after a change of size. RescaleNumberFont gets one ratio from RescaleRatio and
 * applies it either to the control's font size or to the digit font attribute, depending on the
 * index stored there. A ratio of 0 means there was no usable old size, and both rescalers then
 * leave the font as it was.
 */
#include "controls/InsideFont.h"

#include <cmath>

#include "controls/ControlParts.h"
#include "controls/DigitFont.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace inside_font {

void DrawSystemFontText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                        COLORREF colour, int digitsOnly) {
  if (!surface || !control || !text || !*text) return;
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 0));
  surface->SetFontF(face.GetString(), points, 0);
  surface->SetBrushColor(colour);
  int cellWidth = 0, cellHeight = 0;
  // Without a cell size the characters cannot be placed, so nothing is drawn, though the surface
  // keeps the font and colour set above.
  if (!CCompileExASCIIFontMG::GetInstance().GetCharCellSize(surface, face.GetString(), points, digitsOnly, &cellWidth,
                                                            &cellHeight))
    return;
  const RECT lower{rect.left, rect.top + 1, rect.right, rect.bottom + 1};
  surface->DrawTextEx(text, &lower, cellWidth, cellHeight, 0, digitsOnly != 0);
}

double RescaleRatio(int newWidth, int oldWidth, int newHeight, int oldHeight) {
  // A square box goes by its widths. From 30 x 60 to 90 x 90 the heights give 1.5, not the 3 of
  // the widths.
  if (oldWidth < oldHeight) return oldHeight > 0 ? static_cast<double>(newHeight) / oldHeight : 0.0;
  return oldWidth > 0 ? static_cast<double>(newWidth) / oldWidth : 0.0;
}

void RescaleDigitFont(CAttributeBase* insideFont, double ratio) {
  if (!insideFont || ratio <= 0) return;
  // Scales the height and not the index, since the index is only a place in the font list; the
  // result is turned back into an index.
  const double height = std::floor(DigitFontIndexToHeight(control_parts::IntOf(insideFont)) * ratio);
  control_parts::SetIntOf(insideFont, DigitFontHeightToIndex(static_cast<float>(height)));
}

void RescaleSystemFont(CControlBase* control, double ratio) {
  if (!control || ratio <= 0) return;
  // 12 points at a ratio of 1.3 give 15.6, stored as the index for 15.
  const double points = std::floor(CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 1) * ratio);
  control->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndexF(points));
}

void RescaleNumberFont(CControlBase* control, CAttributeBase* insideFont, int newWidth, int oldWidth, int newHeight,
                       int oldHeight) {
  const double ratio = RescaleRatio(newWidth, oldWidth, newHeight, oldHeight);
  if (control_parts::IntOf(insideFont) > kLastDigitFont) RescaleSystemFont(control, ratio);
  else RescaleDigitFont(insideFont, ratio);
}

}  // namespace inside_font
