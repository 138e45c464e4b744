// What the trend and history curves share of their drawing: the scale labels, where the grid
// lines of a scale fall, the value-to-pixel mapping, and texts in the control's font.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace curve_drawing {

constexpr COLORREF kSubGridColour = 0xAAAAAA;
constexpr COLORREF kMainGridColour = 0x888888;

// The zoom factor of a "Zoom Rate" index: 1, 2, 3, 6, 12; 1 for any other index.
int CurveZoomFactor(int index);
// "%.2f" with every ".00" taken out: 2.50 stays, 40.00 reads 40.
CString FormatScaleLabel(double value);
// The pixel length of `value` on a scale of `length` pixels from min to max, clamped to the
// scale; 0 for a range under 0.0001.
int ScaleValueToLength(double value, double min, double max, int length);
double PowerOfTen(int n);

struct tagScaleLine {
  double value = 0.0;
  int offset = 0;  // pixels from the scale's start
  bool labelled = true;
};

// The lines of one grid step on a scale of `length` pixels: from min, the first step to the
// next multiple of the step, then whole steps, while the value stays under max + 0.001. A
// range that is empty or reversed has no lines (it would divide by zero), and no scale has
// more lines than its pixels + 1, so a step far under a pixel cannot stall the editor.
std::vector<tagScaleLine> ScaleLines(double min, double max, int step, int length);
// The main lines with their labels: the label after a first step shorter than `halfMain`
// units is left out, so two labels never sit on each other.
std::vector<tagScaleLine> MainScaleLines(double min, double max, int main, int halfMain, int length);
// The sub lines that no main line covers.
std::vector<tagScaleLine> SubScaleLines(double min, double max, int sub, int main, int length);

// The control's font (face and point size of its indexes, its style) and text colour.
void UseControlFont(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, COLORREF colour);
void DrawLabel(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& area, int align);

}  // namespace curve_drawing
