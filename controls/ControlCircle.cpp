/*
 * Draws an ellipse over the control's whole rectangle, with a transparency attribute of its own
 * passed to the drawing tools. That attribute is appended to its group, bound from the group's end
 * and read at each drawing.
 */
#include "controls/ControlCircle.h"

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "platform/gdi/DC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"

using namespace control_parts;

namespace {

constexpr UINT kTransparentName = 7340;

}  // namespace

CControlCircle::CControlCircle(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlCircle::ResetDefaults();
}

// The record is 24 bytes and takes nothing from the circle's attributes, as only the buffer and
// the two sizes are passed on.
int CControlCircle::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

int CControlCircle::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlCircle::CreateAttributeGroups() {
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kTransparentName);
}

// The circle's own "Transparent" is the last of the Appearance group; the base one stays
// hidden and unread.
void CControlCircle::BindAttributes() {
  // Position 0 from the end is right as long as CreateAttributeGroups appends nothing after it.
  m_pTransparent = FromEnd(GetDisplayAttributes(), 0);
  Rename(m_pTransparent, kTransparentName);
  shape_drawing::HideUnusedAppearance(this, shape_drawing::kKeepBackColor);
  CControlBase::BindAttributes();
}

void CControlCircle::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(0xFFFFFF);
  SetTransparent(1);
  SetTransparentColor(0xFF00FF);
}

void CControlCircle::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  shape_drawing::CShapeTools tools(surface, this, IsOwnTransparent() != 0);
  // With no device context from the tools the circle is left undrawn.
  if (CDC* dc = tools.GetDC()) dc->Ellipse(x, y, x + GetWidth(), y + GetHeight());
}

int CControlCircle::IsOwnTransparent() { return IntOf(m_pTransparent) != 0 ? 1 : 0; }
