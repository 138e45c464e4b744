/*
 * Measures text by setting a font on a temporary surface over the screen's DC. All four public
 * functions end in Measure: the index forms first look up the face and point size, and the narrow
 * form converts its text to wide characters. Empty text is turned away before a DC is fetched.
 */
#include "controls/TextMeasure.h"

#include "foundation/common/A2W.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr int kMeasureSurface = 100;

// Measured on the screen's DC: the editor may run without a main window (tools, tests), and
// the screen's DC measures as the main window's would.
void Measure(LPCSTR face, float points, LPCWSTR text, int* width, int* height) {
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  {
    // The inner block destroys the surface before the DC it draws on is detached and released.
    COM_GUI_EX::CGUIEXDC surface(&screen, kMeasureSurface, kMeasureSurface);
    surface.SetFontF(face, points, 0);
    int measuredWidth = 0, measuredHeight = 0;
    surface.MeasureTextW(text, &measuredWidth, &measuredHeight);
    // Either result pointer may be null when the caller wants only the other size.
    if (width) *width = measuredWidth;
    if (height) *height = measuredHeight;
  }
  ::ReleaseDC(nullptr, screen.Detach());
}

float PointsOf(int sizeIndex) { return static_cast<float>(CFontSizeDspF::IndexToPointSize(sizeIndex, 1)); }

}  // namespace

void MeasureTextSize(LPCSTR face, float points, LPCSTR text, int* width, int* height) {
  if (!text || !*text) return;
  // Holds the converted text, so it must live until Measure returns.
  clsA2W wide;
  wide.Convert(text);
  Measure(face, points, wide, width, height);
}

void MeasureTextSizeW(LPCSTR face, float points, LPCWSTR text, int* width, int* height) {
  if (!text || !*text) return;
  Measure(face, points, text, width, height);
}

void MeasureTextSizeByIndex(int fontIndex, int sizeIndex, LPCSTR text, int* width, int* height) {
  // Kept in a local so that the pointer from GetString stays valid through the call.
  const CString face = CFontNameDspF::GetInstance()->GetFontName(fontIndex);
  MeasureTextSize(face.GetString(), PointsOf(sizeIndex), text, width, height);
}

void MeasureTextSizeWByIndex(int fontIndex, int sizeIndex, LPCWSTR text, int* width, int* height) {
  const CString face = CFontNameDspF::GetInstance()->GetFontName(fontIndex);
  MeasureTextSizeW(face.GetString(), PointsOf(sizeIndex), text, width, height);
}
