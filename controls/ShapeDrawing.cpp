/*
 * Gives shapes their drawing tools and keeps their stored numbers within bounds. CShapeTools
 * selects a pen and brush into the surface's DC on construction and puts the earlier ones back on
 * destruction, so drawing must happen while it lives. PageReach supplies the page sizes that
 * HoldWithinReach takes, one axis at a time.
 */
#include "controls/ShapeDrawing.h"

#include <algorithm>
#include <climits>

#include "controls/ControlParts.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"
#include "project/ControlBase.h"
#include "project/DisplayAttributes.h"
#include "project/ScreenBase.h"

namespace shape_drawing {

void HideUnusedAppearance(CControlBase* control, int kept) {
  for (auto hide : {&CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowBold,
                    &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowForeColor,
                    &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle})
    (control->*hide)(0);
  if (!(kept & kKeepBackColor)) control->ShowBackColor(0);
  if (!(kept & kKeepTransparent)) control->ShowTransparent(0);
}

bool PageReach(CControlBase* control, int& width, int& height) {
  CScreenBase* page = control ? control->GetOwnerScreen() : nullptr;
  if (!page) return false;
  width = page->GetWidth();
  height = page->GetHeight();
  return true;
}

int HoldWithinReach(long long value, int pageSize) {
  // A size below 1 counts as 1, which keeps the low bound under the high one as clamp requires.
  // For a page of 800 the bounds are -800 and 1600, so 5000 becomes 1600; the wide type keeps the
  // doubling from overflowing.
  const long long size = std::max(pageSize, 1);
  const long long low = std::max<long long>(-size, INT_MIN), high = std::min<long long>(2 * size, INT_MAX);
  return static_cast<int>(std::clamp(value, low, high));
}

void HoldLineWidth(CControlBase* control) {
  CDisplayAttributes* group = control ? control->GetDisplayAttributes() : nullptr;
  CAttributeBase* width = group ? group->GetBound(CDisplayAttributes::kLineWidth) : nullptr;
  if (!width) return;
  const int stored = control_parts::IntOf(width);
  const int held = std::clamp(stored, 0, kWidestLine);
  // Writes back only a value that had to change.
  if (held != stored) control_parts::SetIntOf(width, held);
}

CShapeTools::CShapeTools(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, bool hollow)
    : m_pDC(surface ? surface->GetDC() : nullptr) {
  if (!m_pDC) return;
  const int style = control->GetLineStyle();
  if (style == kNoOutlineStyle) {
    m_pPreviousPen = m_pDC->SelectStockObject(NULL_PEN);
  } else {
    // A stored width of 0 gives a pen 1 pixel wide.
    m_pPen = std::make_unique<CPen>(style, control->GetLineWidth() + 1, control->GetLineColor());
    m_pPreviousPen = m_pDC->SelectObject(static_cast<CGdiObject*>(m_pPen.get()));
  }
  if (hollow) {
    m_pPreviousBrush = m_pDC->SelectStockObject(NULL_BRUSH);
  } else {
    m_pBrush = std::make_unique<CBrush>(control->GetBackColor());
    m_pPreviousBrush = m_pDC->SelectObject(static_cast<CGdiObject*>(m_pBrush.get()));
  }
}

// The body runs before the members are destroyed, so the pen and brush are out of the DC by the
// time they are deleted; GDI does not delete an object that is still selected.
CShapeTools::~CShapeTools() {
  if (!m_pDC) return;
  if (m_pPreviousBrush) m_pDC->SelectObject(m_pPreviousBrush);
  if (m_pPreviousPen) m_pDC->SelectObject(m_pPreviousPen);
}

void CShapeTools::Rectangle(int left, int top, int right, int bottom) {
  if (m_pDC) m_pDC->Rectangle(left, top, right, bottom);
}

}  // namespace shape_drawing
