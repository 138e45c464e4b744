// The pen and brush the shapes draw their outlines and fills with, selected into the
// surface's DC for the life of the object.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CBrush;
class CControlBase;
class CDC;
class CGdiObject;
class CPen;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace shape_drawing {

// The line style that draws no outline.
constexpr int kNoOutlineStyle = 5;

// Shapes draw no text and no fill pattern: the grid leaves out the font, the text colour
// and the colour key, and the fill colour and the base's transparency unless kept.
enum KeptAppearance : int { kKeepNone = 0, kKeepBackColor = 1, kKeepTransparent = 2 };
void HideUnusedAppearance(CControlBase* control, int kept);

// Points of lines and polygons from a file or a paste may say anything. The editor puts them
// on the page or just past its edge, so a point within a page's length of the page is kept
// as stored; one further off is pulled in to that distance (nothing then overflows, and what
// is drawn stays about the page). False when the control is on no page.
bool PageReach(CControlBase* control, int& width, int& height);
int HoldWithinReach(long long value, int pageSize);
// Line Width is stored as the pen's width less one; the pane offers 0 to 8, a file may say
// anything. No control picture is wider than kWidestLine, so a wider pen draws nothing more:
// a file's width is held to 0 .. kWidestLine (on no page as well).
constexpr int kWidestLine = 8192;
void HoldLineWidth(CControlBase* control);

class CShapeTools {
 public:
  // The control's pen (Line Style, Line Width + 1, Line Color; none for style 5) and a solid
  // brush of its Back color, or no brush when `hollow`.
  CShapeTools(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, bool hollow);
  ~CShapeTools();
  CShapeTools(const CShapeTools&) = delete;
  CShapeTools& operator=(const CShapeTools&) = delete;

  CDC* GetDC() const { return m_pDC; }
  void Rectangle(int left, int top, int right, int bottom);

 private:
  CDC* m_pDC;
  std::unique_ptr<CPen> m_pPen;
  std::unique_ptr<CBrush> m_pBrush;
  CGdiObject* m_pPreviousPen = nullptr;
  CGdiObject* m_pPreviousBrush = nullptr;
};

}  // namespace shape_drawing
