/*
 * Draws a quarter ellipse with the GDI Arc call, using a direction number that SetBounds derives
 * from the way the control was dragged. The number is kept in a hidden attribute; GeometryOf later
 * turns it and the control's rectangle into the full ellipse's box, two end points and a drawing
 * sense.
 */
#include "controls/ControlArc.h"

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

constexpr UINT kDirectionName = 7300;

struct tagArcGeometry {
  RECT box;
  POINT start;
  POINT end;
  int direction;
};

// The quarter inside the control for each direction; any other direction (an arc never
// placed by a drag) gives the whole ellipse at the surface's origin.
tagArcGeometry GeometryOf(int direction, int left, int top, int w, int h) {
  // In each numbered case the box is twice the control's size and centred on one of its corners.
  // Direction 1 at (10, 20), 30 wide and 40 high, gives the box (-20, -20, 40, 60) with its centre
  // at (10, 20), and runs counterclockwise from (10, 60) to (40, 20). Reversing the sense would
  // draw the other three quarters.
  switch (direction) {
    case 1: return {{left - w, top - h, left + w, top + h}, {left, top + h}, {left + w, top}, AD_COUNTERCLOCKWISE};
    case 2: return {{left - w, top, left + w, top + 2 * h}, {left, top}, {left + w, top + h}, AD_CLOCKWISE};
    case 3: return {{left, top, left + 2 * w, top + 2 * h}, {left + w, top}, {left, top + h}, AD_COUNTERCLOCKWISE};
    case 4: return {{left, top - h, left + 2 * w, top + h}, {left, top}, {left + w, top + h}, AD_COUNTERCLOCKWISE};
    default: return {{0, 0, 2 * w, 2 * h}, {0, 0}, {0, 0}, AD_COUNTERCLOCKWISE};
  }
}

}  // namespace

CControlArc::CControlArc(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlArc::ResetDefaults();
}

int CControlArc::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlArc::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeInt, kDirectionName);
}

void CControlArc::BindAttributes() {
  m_pDirection = FromEnd(GetHideAttributes(), 0);
  Rename(m_pDirection, kDirectionName);
  shape_drawing::HideUnusedAppearance(this, shape_drawing::kKeepNone);
  CControlBase::BindAttributes();
}

void CControlArc::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetTransparent(1);
  SetTransparentColor(0xFFFFFF);
}

int CControlArc::SetBounds(int x1, int y1, int x2, int y2) {
  SetCommonBounds(this, x1, y1, x2, y2);
  // The corners must arrive in drag order: strictly ascending ones give direction 2 whatever the
  // drag was. A drag from (50, 80) to (10, 20) fails both comparisons and leaves 4; equal
  // coordinates count as not less.
  int direction = 4;
  if (x1 < x2) direction = y1 < y2 ? 2 : 1;
  else if (y1 < y2) direction = 3;
  SetIntOf(m_pDirection, direction);
  return 0;
}

void CControlArc::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int style = GetLineStyle();
  CDC* dc = surface ? surface->GetDC() : nullptr;
  if (style == shape_drawing::kNoOutlineStyle || !dc) return;
  const tagArcGeometry arc = GeometryOf(GetArcDirection(), x, y, GetWidth(), GetHeight());
  // The pen is one wider than the stored width, so 0 still draws a line.
  CPen pen(style, GetLineWidth() + 1, GetLineColor());
  CPen* previousPen = dc->SelectObject(&pen);
  const int previousDirection = dc->SetArcDirection(arc.direction);
  dc->Arc(&arc.box, arc.start, arc.end);
  // Sense and pen are put back before the local pen is destroyed, since a pen must not be deleted
  // while selected into a DC.
  dc->SetArcDirection(previousDirection);
  dc->SelectObject(previousPen);
}

int CControlArc::GetArcDirection() { return IntOf(m_pDirection); }
