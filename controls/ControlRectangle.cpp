/*
 * Draws a rectangle, plain or with rounded corners, from a corner flag and a radius kept as
 * display attributes. BindAttributes finds both by name and must run before ResetDefaults, which
 * writes the radius through the bound pointer. DrawDesign then takes either the rounded path or
 * the plain one, depending on how the radius compares with the size and the pen.
 */
#include "controls/ControlRectangle.h"

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"
#include "project/events/EventRectRCornerChanged.h"

using namespace control_parts;

namespace {

constexpr UINT kRoundedCornerName = 7410;
constexpr UINT kRadiusName = 7411;

}  // namespace

CControlRectangle::CControlRectangle(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlRectangle::ResetDefaults();
}

int CControlRectangle::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

int CControlRectangle::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlRectangle::CreateAttributeGroups() {
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kRoundedCornerName);
  // The radius starts hidden here and in BindAttributes alike; ShowRadius changes that later.
  ShowOf(Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kRadiusName), 0);
}

// Records saved before the corners could be rounded gain both attributes here.
void CControlRectangle::BindAttributes() {
  CAttrList* display = GetDisplayAttributes();
  m_pRoundedCorner = FindNamed(display, {kRoundedCornerName});
  m_pRadius = FindNamed(display, {kRadiusName});
  // Each attribute is tested by itself, so a list holding one gains just the other, and binding
  // again adds no duplicate.
  if (!m_pRoundedCorner) m_pRoundedCorner = Append(display, this, CAttributeBase::kTypeBool, kRoundedCornerName);
  if (!m_pRadius) {
    m_pRadius = Append(display, this, CAttributeBase::kTypeInt, kRadiusName);
    ShowOf(m_pRadius, 0);
  }
  if (m_pRoundedCorner) m_pRoundedCorner->SetPostChangeHandler(CEventRectRCornerChanged::GetInstance());
  shape_drawing::HideUnusedAppearance(this, shape_drawing::kKeepBackColor | shape_drawing::kKeepTransparent);
  CControlBase::BindAttributes();
}

void CControlRectangle::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(0xFFFFFF);
  SetTransparentColor(0xFFFFFF);
  SetIntOf(m_pRadius, kDefaultRadius);
}

// Rounded only while the corners fit and the pen is thinner than the radius; otherwise
// the plain rectangle, which a thick pen would draw the same.
void CControlRectangle::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  // The stored width counts from zero: 0 stands for a pen of one pixel.
  const int penWidth = GetLineWidth() + 1;
  const int radius = GetRadius();
  const int width = GetWidth(), height = GetHeight();
  // With a radius of 10 the control must be at least 20 by 20 pixels and the pen at most 9, a
  // stored width of 8.
  if (IsRoundedCorner() && width >= 2 * radius && height >= 2 * radius && penWidth < radius) {
    const int style = GetLineStyle();
    const bool outline = style != shape_drawing::kNoOutlineStyle;
    // Styles 1 to 4 pass through as the dash and others become 0. The no-outline style is
    // expressed by a pen width of 0 instead.
    const int dash = style >= 1 && style <= 4 ? style : 0;
    surface->DrawRoundRectEx(x, y, width, height, radius, dash, outline ? penWidth : 0, GetLineColor(), GetBackColor(),
                             IsTransparent() != 0);
    return;
  }
  shape_drawing::CShapeTools tools(surface, this, IsTransparent() != 0);
  tools.Rectangle(x, y, x + width, y + height);
}

int CControlRectangle::IsRoundedCorner() { return IntOf(m_pRoundedCorner) != 0 ? 1 : 0; }
int CControlRectangle::GetRadius() { return IntOf(m_pRadius); }
void CControlRectangle::ShowRadius(int shown) { ShowOf(m_pRadius, shown); }
