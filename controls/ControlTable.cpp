/*
 * Keeps a static grid whose row height, column width, head switch and head colour live in four
 * attributes beside the common ones. Construction creates the attributes, binds the member
 * pointers to them and then writes the defaults; the order matters because the getters, Rescale
 * and DrawDesign reach the values through those pointers. DrawDesign lays the fills down before
 * the lines, and Rescale converts place and measures from one device resolution to another.
 */
#include "controls/ControlTable.h"

#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "devices/DeviceCollection.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/EventBase.h"

using namespace control_parts;

namespace {

constexpr UINT kRowHeightName = 7900;
constexpr UINT kColWidthName = 7901;
constexpr UINT kShowHeadName = 7902;
constexpr UINT kHeadColorName = 7903;

// Rounds to the nearest whole number for values of zero or more: 35 taken from a height of 480 to
// 600 is 43.75, plus 0.5, cut to 44. The product is formed in double, so it cannot overflow an
// int.
int Scaled(int value, int to, int from) { return static_cast<int>(static_cast<double>(value) * to / from + 0.5); }

}  // namespace

CControlTable::CControlTable(CScreenBase* owner, int make) : CControlBase(owner, make) {
  // With make 0 nothing is created here and the four pointers stay null until BindAttributes runs.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlTable::ResetDefaults();
}

int CControlTable::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlTable::CreateAttributeGroups() {
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kRowHeightName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kColWidthName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kShowHeadName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kHeadColorName);
}

void CControlTable::BindAttributes() {
  m_pRowHeight = FindNamed(GetDisplayAttributes(), {kRowHeightName});
  m_pColWidth = FindNamed(GetDisplayAttributes(), {kColWidthName});
  m_pShowHead = FindNamed(GetDisplayAttributes(), {kShowHeadName});
  m_pHeadColor = FindNamed(GetDisplayAttributes(), {kHeadColorName});
  // DrawDesign writes no text and reads none of these settings, so they are hidden for a table.
  SetShown(this,
           {&CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowBold, &CControlBase::ShowItalic,
            &CControlBase::ShowUnderline, &CControlBase::ShowForeColor, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle},
           0);
  CControlBase::BindAttributes();
  RefreshDataFlags();
}

void CControlTable::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(0x00FFFFFF);
  SetTransparentColor(0x00FFFFFF);
  // Set after the base reset, so that these values are the ones that stay.
  SetIntOf(m_pRowHeight, 35);
  SetIntOf(m_pColWidth, 100);
  SetBoolOf(m_pShowHead, 1);
  SetIntOf(m_pHeadColor, 0x00CCCCCC);
}

int CControlTable::GetRowHeight() { return IntOf(m_pRowHeight); }
int CControlTable::GetColWidth() { return IntOf(m_pColWidth); }

void CControlTable::Rescale(int sourceDeviceType, int targetDeviceType) {
  int sw = 0, sh = 0, tw = 0, th = 0;
  CDeviceCollection::GetResolution(sourceDeviceType, &sw, &sh);
  CDeviceCollection::GetResolution(targetDeviceType, &tw, &th);
  // An unknown or equal resolution leaves the table untouched. The test also guards the divisions
  // in Scaled, and it returns before the global event switch is turned off.
  if (sw == 0 || sh == 0 || tw == 0 || th == 0 || (sw == tw && sh == th)) return;
  // The switch is global, so it has to be turned on again on the way out; only the two position
  // changes run with events off.
  CEventBase::SetGlobalEnabled(0);
  SetX(Scaled(GetX(), tw, sw));
  SetY(Scaled(GetY(), th, sh));
  CEventBase::SetGlobalEnabled(1);
  SetWidth(Scaled(GetWidth(), tw, sw));
  SetHeight(Scaled(GetHeight(), th, sh));
  SetIntOf(m_pRowHeight, Scaled(GetRowHeight(), th, sh));
  SetIntOf(m_pColWidth, Scaled(GetColWidth(), tw, sw));
}

// Whole rows only: the grid ends on the last row line that fits.
void CControlTable::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  CDC* dc = surface->GetDC();
  if (!dc) return;
  const int width = GetWidth(), height = GetHeight();
  const RECT area{x, y, x + width, y + height};
  const int rowHeight = GetRowHeight(), colWidth = GetColWidth();
  if (!IsTransparent()) {
    if (rowHeight <= 0) {
      dc->FillSolidRect(&area, GetBackColor());
    } else {
      // Leaves the part below the last whole row unfilled: height 100 with rows of 35 fills 100 -
      // 30 = 70.
      const RECT rows{area.left, area.top, area.right, area.top + height - height % rowHeight};
      dc->FillSolidRect(&rows, GetBackColor());
      if (IntOf(m_pShowHead)) {
        const RECT head{area.left, area.top, area.right, area.top + rowHeight};
        dc->FillSolidRect(&head, static_cast<COLORREF>(IntOf(m_pHeadColor)));
      }
    }
  }
  if (GetLineStyle() == shape_drawing::kNoOutlineStyle) return;
  // A stored line width of 0 gives a pen 1 wide.
  CPen pen(GetLineStyle(), GetLineWidth() + 1, GetLineColor());
  CPen* previous = dc->SelectObject(&pen);
  auto line = [dc](int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  };
  int gridBottom = area.bottom;
  // A row height of 0 would keep this loop from ever ending, hence the other branch with just a
  // top and a bottom line. For height 100 and rows of 35 the lines fall at 0, 35 and 70, and
  // gridBottom ends at 70, where the upright lines stop.
  if (rowHeight > 0) {
    for (int lineY = area.top; lineY < area.bottom; lineY += rowHeight) {
      line(area.left, lineY, area.right - 1, lineY);
      gridBottom = lineY;
    }
  } else {
    line(area.left, area.top, area.right - 1, area.top);
    line(area.left, area.bottom, area.right - 1, area.bottom);
  }
  if (colWidth > 0) {
    // The last column may be narrower: width 250 with columns of 100 gives lines at 0, 100 and
    // 200, and the right edge is drawn separately at 249.
    for (int lineX = area.left; lineX < area.right; lineX += colWidth) line(lineX, area.top, lineX, gridBottom);
  } else {
    line(area.left, area.top, area.left, gridBottom);
  }
  line(area.right - 1, area.top, area.right - 1, gridBottom);
  // The pen is a local object, so it must be out of the device context before it is destroyed.
  dc->SelectObject(previous);
}
