/*
 * Works out where a scale's grid lines and values fall in pixels, and draws its texts. ScaleLines
 * does the stepping; MainScaleLines then settles which labels show, and SubScaleLines drops lines
 * already covered. DrawLabel chooses no font or colour itself, so UseControlFont comes before it
 * on the same surface.
 */
#include "controls/CurveScaleDrawing.h"

#include <cmath>

#include "controls/ControlParts.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace curve_drawing {

namespace {

constexpr double kSmallestRange = 0.0001;
constexpr double kLimitMargin = 0.001;

}  // namespace

int CurveZoomFactor(int index) {
  static constexpr int kFactors[] = {1, 2, 3, 6, 12};
  return index >= 1 && index <= 4 ? kFactors[index] : 1;
}

CString FormatScaleLabel(double value) {
  CString text;
  // Rounding comes first, so 39.999 becomes 40.00 and then reads 40.
  text.Format("%.2f", value);
  text.Replace(".00", "");
  return text;
}

int ScaleValueToLength(double value, double min, double max, int length) {
  if (max - min < kSmallestRange) return 0;
  if (value < min) value = min;
  if (value > max) value = max;
  double fraction = (value - min) / (max - min);
  if (fraction < 0.0) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  // The fraction of a pixel is cut off: 25 on a scale of 0 to 100 over 150 pixels gives 37.
  return static_cast<int>(length * fraction);
}

double PowerOfTen(int n) {
  double result = 1.0;
  for (int i = 0; i < n; ++i) result *= 10.0;
  return result;
}

std::vector<tagScaleLine> ScaleLines(double min, double max, int step, int length) {
  std::vector<tagScaleLine> lines;
  if (step <= 0 || length < 0 || !(max > min)) return lines;
  const double pixelsPerUnit = length / (max - min);
  // The margin keeps the line at max when repeated adding ends slightly above it.
  const double limit = max + kLimitMargin;
  double remainder = std::fmod(min, static_cast<double>(step));
  // fmod takes the sign of min, so for -3 and step 10 it gives -3; adding the step makes 7, and
  // the first step of 3 lands on 0.
  if (remainder < 0) remainder += step;
  double next = step - remainder;
  const std::size_t most = static_cast<std::size_t>(length) + 1;
  // From 5 to 40 in steps of 10 over 70 pixels, the values are 5, 10, 20, 30, 40 at offsets 0, 10,
  // 30, 50, 70.
  for (double value = min; value < limit && lines.size() < most; value += next, next = step) {
    tagScaleLine line;
    line.value = value;
    line.offset = static_cast<int>((value - min) * pixelsPerUnit + 0.5);
    lines.push_back(line);
  }
  return lines;
}

std::vector<tagScaleLine> MainScaleLines(double min, double max, int main, int halfMain, int length) {
  std::vector<tagScaleLine> lines = ScaleLines(min, max, main, length);
  // From 8 with step 10 and half step 5, the line at 10 stays but loses its label.
  if (lines.size() > 1 && lines[1].value - lines[0].value < halfMain) lines[1].labelled = false;
  return lines;
}

std::vector<tagScaleLine> SubScaleLines(double min, double max, int sub, int main, int length) {
  std::vector<tagScaleLine> lines = ScaleLines(min, max, sub, length);
  // Without a main step nothing can cover a sub line, and the remainder below would divide by
  // zero.
  if (main < 1) return lines;
  std::vector<tagScaleLine> kept;
  for (const tagScaleLine& line : lines) {
    if (static_cast<long long>(line.value) % main != 0) kept.push_back(line);
  }
  return kept;
}

void UseControlFont(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, COLORREF colour) {
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  const double points = CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 1);
  surface->SetFontF(face.GetString(), static_cast<float>(points), control_parts::FontStyleOf(control));
  surface->SetBrushColor(colour);
}

void DrawLabel(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& area, int align) {
  if (text && *text) surface->DrawText(text, &area, align, true);
}

}  // namespace curve_drawing
