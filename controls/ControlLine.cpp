/*
 * Stores a stroke as four coordinates beside the usual rectangle and draws it between them. Edits
 * of the points and edits of the rectangle have different change handlers, so the methods that
 * write several values switch handlers off and on to control when they run. Loading holds stray
 * points near the page, and changing the device scales the rectangle. The four point attributes
 * are bound by their place at the end of the Layout group.
 */
#include "controls/ControlLine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceCollection.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/EventBase.h"
#include "project/LayoutAttributes.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventLinePointChanged.h"
#include "project/events/EventLineRectChanged.h"
#include "project/events/EventLineStPointChanged.h"

using namespace control_parts;

namespace {

// The order is start x, start y, end x, end y and must match the pointer table in BindAttributes.
constexpr UINT kPointNames[] = {7400, 7401, 7402, 7403};
constexpr WORD kSizesKeptBefore = 218;

// An end point's place on the surface; a point and the control's corner may lie far apart.
int SurfaceCoordinate(int origin, int point, int corner) {
  // The sum is formed in 64 bits and clamped, so distant values cannot overflow an int. Origin 10,
  // point 120 and corner 100 give 30.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(origin) + point - corner, INT_MIN, INT_MAX));
}

int Scaled(int value, int target, int source) {
  // Adding one half before the cast rounds a positive result to the nearest pixel: 100 from 480 to
  // 800 is 166.67 and becomes 167. The source must not be zero, which Rescale checks first.
  return static_cast<int>(static_cast<double>(value) * target / source + 0.5);
}

}  // namespace

CControlLine::CControlLine(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlLine::ResetDefaults();
}

int CControlLine::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlLine::CreateAttributeGroups() {
  for (UINT id : kPointNames) Append(GetLayoutAttributes(), this, CAttributeBase::kTypeInt, id);
}

void CControlLine::BindAttributes() {
  CAttributeBase** points[] = {&m_pStartX, &m_pStartY, &m_pEndX, &m_pEndY};
  for (int i = 0; i < 4; ++i) {
    // Index 0 takes the fourth attribute from the end and index 3 the last, so nothing may be
    // appended to the Layout group after the points.
    CAttributeBase* point = FromEnd(GetLayoutAttributes(), 3 - i);
    *points[i] = point;
    if (!point) continue;
    point->SetNameById(kPointNames[i]);
    // The points are hidden from the user, who edits the line through its place and size instead.
    point->SetShown(0);
    point->SetPostChangeHandler(CEventLinePointChanged::GetInstance());
  }
  CAttrList* layout = GetLayoutAttributes();
  if (layout) {
    // A change of place and a change of size go to different handlers, both apart from the one for
    // the points.
    for (int slot : {CLayoutAttributes::kX, CLayoutAttributes::kY}) {
      if (CAttributeBase* place = layout->GetBound(slot)) place->SetPostChangeHandler(CEventLineStPointChanged::GetInstance());
    }
    for (int slot : {CLayoutAttributes::kWidth, CLayoutAttributes::kHeight}) {
      if (CAttributeBase* size = layout->GetBound(slot)) size->SetPostChangeHandler(CEventLineRectChanged::GetInstance());
    }
  }
  shape_drawing::HideUnusedAppearance(this, shape_drawing::kKeepNone);
  CControlBase::BindAttributes();
}

void CControlLine::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetTransparent(1);
  SetTransparentColor(0xFFFFFF);
}

// Only the last coordinate written may run the point handler, and only when it changes, so
// one drag moves the rectangle once.
int CControlLine::SetBounds(int x1, int y1, int x2, int y2) {
  CEventBase* points = CEventLinePointChanged::GetInstance();
  points->SetEnabled(0);
  SetIntOf(m_pStartX, x1);
  SetIntOf(m_pStartY, y1);
  // If the end y stays as it is, writing it last would not set off the handler, so the end x goes
  // last instead. Moving the end from (50, 20) to (80, 20) thus fires on x; moving it to (80, 30)
  // fires on y.
  if (y2 == GetEndY()) {
    SetIntOf(m_pEndY, y2);
    points->SetEnabled(1);
    SetIntOf(m_pEndX, x2);
  } else {
    SetIntOf(m_pEndX, x2);
    points->SetEnabled(1);
    SetIntOf(m_pEndY, y2);
  }
  return 0;
}

// Files before 2.18 kept a flat line at no height; the panel needs at least one pixel.
void CControlLine::FixAfterLoad() {
  // The line width and the points are held for projects of any version; the size repair below is
  // for older ones.
  shape_drawing::HoldLineWidth(this);
  HoldPointsToPage();
  if (CGlobalAttributes::GetInstance().IsProjectVersionAbove(kSizesKeptBefore)) return;
  if (GetWidth() <= 0) SetWidth(1);
  if (GetHeight() <= 0) SetHeight(1);
}

// Only a point far off the page changes; the rectangle stays as stored.
void CControlLine::HoldPointsToPage() {
  int width = 0, height = 0;
  if (!shape_drawing::PageReach(this, width, height)) return;
  // With the point handler off, correcting a coordinate does not move the rectangle.
  CEventSwitchOff points(CEventLinePointChanged::GetInstance());
  for (CAttributeBase* x : {m_pStartX, m_pEndX}) {
    // A coordinate is written back just when holding it changed its value.
    const int held = shape_drawing::HoldWithinReach(IntOf(x), width);
    if (held != IntOf(x)) SetIntOf(x, held);
  }
  for (CAttributeBase* y : {m_pStartY, m_pEndY}) {
    const int held = shape_drawing::HoldWithinReach(IntOf(y), height);
    if (held != IntOf(y)) SetIntOf(y, held);
  }
}

// A one-pixel vertical or horizontal line keeps its thickness: only the extent the pen does
// not fill scales.
void CControlLine::Rescale(int sourceDeviceType, int targetDeviceType) {
  int sw = 0, sh = 0, tw = 0, th = 0;
  CDeviceCollection::GetResolution(sourceDeviceType, &sw, &sh);
  CDeviceCollection::GetResolution(targetDeviceType, &tw, &th);
  // An unknown resolution would mean dividing by zero, and equal resolutions need no work.
  if (sw == 0 || sh == 0 || tw == 0 || th == 0 || (sw == tw && sh == th)) return;
  const int lineWidth = GetLineWidth();
  // From 480 to 800 wide, a flat line of width 200, height 1 and line width 1 becomes 333 wide,
  // while its height stays 1 because 1 is not less than 1.
  const int width = lineWidth < GetWidth() ? Scaled(GetWidth(), tw, sw) : GetWidth();
  const int height = lineWidth < GetHeight() ? Scaled(GetHeight(), th, sh) : GetHeight();
  // The corner is moved with all handlers off; the size is written after they are back on, so that
  // the size handler sees the new corner.
  CEventBase::SetGlobalEnabled(0);
  SetX(Scaled(GetX(), tw, sw));
  SetY(Scaled(GetY(), th, sh));
  CEventBase::SetGlobalEnabled(1);
  SetWidth(width);
  SetHeight(height);
  RescaleFont(tw, sw, th, sh);
}

void CControlLine::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  CDC* dc = surface->GetDC();
  if (!dc) return;
  const int x1 = SurfaceCoordinate(x, GetStartX(), GetX()), y1 = SurfaceCoordinate(y, GetStartY(), GetY());
  const int x2 = SurfaceCoordinate(x, GetEndX(), GetX()), y2 = SurfaceCoordinate(y, GetEndY(), GetY());
  // The pen is one pixel wider than the stored line width, so a width of 0 still draws one pixel.
  CPen pen(GetLineStyle(), GetLineWidth() + 1, GetLineColor());
  CPen* previous = dc->SelectObject(&pen);
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->MoveTo(x1, y1);
  const long long across = std::llabs(static_cast<long long>(x1) - x2), down = std::llabs(static_cast<long long>(y1) - y2);
  // A difference of one pixel or less counts as straight: (10, 10) to (11, 60) is drawn down to
  // (10, 60). If both differences are that small, the last branch applies.
  if (across > 1 && down > 1) dc->LineTo(x2, y2);
  else if (across > 1) dc->LineTo(x2, y1);
  else dc->LineTo(x1, y2);
  dc->SetBkMode(mode);
  // The old pen has to be selected again before the local pen is destroyed, as GDI must not lose a
  // pen still in use.
  dc->SelectObject(previous);
}

// These share the coordinate system of GetX and GetY, which is why DrawDesign subtracts the
// corner.
int CControlLine::GetStartX() { return IntOf(m_pStartX); }
int CControlLine::GetStartY() { return IntOf(m_pStartY); }
int CControlLine::GetEndX() { return IntOf(m_pEndX); }
int CControlLine::GetEndY() { return IntOf(m_pEndY); }
