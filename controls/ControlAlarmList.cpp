/*
 * Draws the alarms as a table of rows, each with a number, a time and a text, and a scroll bar at
 * the right edge. The common attributes, texts and fonts come from the alarm bar; binding adds the
 * list's own and shows or hides rows differently. DrawDesign selects the font and calls Layout
 * first, because the rows, the grid, the scroll bar, GetAreaRect and the touch handling all work
 * from the sizes kept in m_layout. In the simulation the rows come from the event list, starting
 * at m_liveFirst, which touches on the arrows move and each live drawing clamps to the events
 * present.
 */
#include "controls/ControlAlarmList.h"

#include <algorithm>

#include "controls/ControlParts.h"
#include "datafeatures/AlarmDataNode.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/Geometry.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/PictureEditorBindings.h"
#include "simulation/HMIExecuteLogicProcess.h"

using namespace control_parts;

namespace {

constexpr UINT kDisplayTableName = 7780;
constexpr UINT kIdColorName = 7781;
constexpr UINT kScrollBlockColorName = 7782;
constexpr UINT kWrapsDisplayName = 7783;

using basic_colours::kWhite;
using basic_colours::kBlack;
constexpr COLORREF kScrollBarColor = 0x00F0F0F0;
constexpr int kScrollArrowHeight = 34;
// Measured from the top of the bar like the arrow height, so the sample block is 102 - 34 = 68
// high.
constexpr int kScrollBlockBottom = 102;
constexpr int kScrollUpSkin = 5;
constexpr int kScrollDownSkin = 6;
// Three digits and a space, the four cells Layout reserves for the number; the live rows format
// theirs to the same width.
constexpr LPCSTR kSampleNumbers[] = {"000 ", "001 ", "002 "};

}  // namespace

CControlAlarmList::CControlAlarmList(CScreenBase* owner, int make) : CControlAlarmBase(owner, make) {
  if (!make) return;
  // The base constructor has already created and bound the common attributes. The flag keeps
  // BindAttributes from binding them a second time, while a call from outside the constructor does
  // both parts.
  m_bConstructing = true;
  SetType(kType);
  CControlAlarmList::CreateAttributeGroups();
  CControlAlarmList::BindAttributes();
  m_bConstructing = false;
  CControlAlarmList::ResetDefaults();
}

// Adds only what the list has beyond the bar. The id colour is not here: BindAttributes creates
// it, since it belongs at a fixed position inside the Display group.
void CControlAlarmList::CreateAttributeGroups() {
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kScrollBlockColorName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kDisplayTableName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kWrapsDisplayName);
}

void CControlAlarmList::BindAttributes() {
  if (!m_bConstructing) CControlAlarmBase::BindAttributes();
  CAttrList* display = GetDisplayAttributes();
  CAttrList* data = GetDataAttributes();
  m_pScrollBlockColor = FindNamed(display, {kScrollBlockColorName});
  if (!m_pScrollBlockColor) {
    m_pScrollBlockColor = Append(display, this, CAttributeBase::kTypeInt, kScrollBlockColorName);
    // Binding does not run ResetDefaults, so a record without this attribute needs its colour set
    // on the spot.
    SetIntOf(m_pScrollBlockColor, static_cast<int>(kDefaultScrollBlockColor));
  }
  m_pDisplayTable = FindNamed(data, {kDisplayTableName});
  m_pWrapsDisplay = FindNamed(data, {kWrapsDisplayName});
  if (!m_pWrapsDisplay) m_pWrapsDisplay = Append(data, this, CAttributeBase::kTypeBool, kWrapsDisplayName);
  m_pIdColor = FindNamed(display, {kIdColorName});
  if (!m_pIdColor) {
    // A Display group shorter than the position (an old or damaged record) takes it last.
    m_pIdColor = CreateAttribute(this, CAttributeBase::kTypeInt);
    if (m_pIdColor) {
      m_pIdColor->SetNameById(kIdColorName);
      // On success the group holds the attribute; on failure it still belongs to this method,
      // which deletes it and clears the pointer.
      if (!InsertDisplayAttribute(m_pIdColor, kIdColorPosition)) {
        delete m_pIdColor;
        m_pIdColor = nullptr;
      }
    }
  }
  // Made after the common binding: they take their colour rows here.
  BindPictureEditor(m_pScrollBlockColor);
  BindPictureEditor(m_pIdColor);
  // Reverses what the bar's binding hides, so it has to follow that call.
  ShowConfirmColor(1);
  ShowDisplayConfirm(1);
  ShowOf(m_pScrollBlockColor, 0);
  // The list shows the events themselves and does not read the mode, so the row would have no
  // effect here.
  ShowOf(m_pDisplayMode, 0);
}

void CControlAlarmList::ResetDefaults() {
  CControlAlarmBase::ResetDefaults();
  // The bar's defaults switch this off, hence the order.
  SetDisplayConfirm(1);
  SetBoolOf(m_pDisplayTable, 1);
  SetIntOf(m_pScrollBlockColor, static_cast<int>(kDefaultScrollBlockColor));
}

// Gives an alarm's text area within a row, relative to the row's top. It uses the sizes of the
// last Layout, so a drawing must come first.
int CControlAlarmList::GetAreaRect(int kind, CRect& out) {
  if (kind <= 0) return CControlAlarmBase::GetAreaRect(kind, out);
  if (!IsAlarmShown(kind - 1)) {
    out = CRect(0, 0, 0, 0);
    return 0;
  }
  const int h = m_layout.rowHeight;
  // With cells of 8 by 16 a wrapped row is 41 high and its text area runs from (41 + 3) / 2 = 22
  // to 38. An unwrapped row is 22 high and runs from 3 to 19. Both are 16 high, one line of text.
  if (IsWrapsDisplay()) out = CRect(m_layout.numberWidth + 3, (h + 3) / 2, GetWidth() - 34, h - 3);
  else out = CRect(m_layout.timeEnd + 3, 3, GetWidth() - 34, h - 3);
  // A control too narrow for its columns leaves no text area and reports 0.
  return out.IsRectEmpty() ? 0 : out.Height();
}

// Needs the cell of the font now selected. With cells of 8 by 16 and a prefix of 20 characters,
// the number takes 32, the time ends at 192 and a row is 22 high; wrapping adds 19, giving 41,
// with halfRow at 19.
void CControlAlarmList::Layout(const tagCell& cell) {
  m_layout.numberWidth = 4 * cell.width;
  m_layout.timeEnd = (4 + TimePrefix().GetLength()) * cell.width;
  m_layout.rowHeight = cell.height + 6 + (IsWrapsDisplay() ? cell.height + 3 : 0);
  m_layout.halfRow = (m_layout.rowHeight - 3) / 2;
}

// The number and the time in their cells on the row's first line; the text beside them, or
// on the second line under the time when the rows wrap.
void CControlAlarmList::DrawRow(COM_GUI_EX::CGUIEXDC* surface, int x, int top, const tagCell& cell,
                                const tagRowTexts& row) {
  const int left = x + 3;
  // The strip at the right is left to the scroll bar, whether or not one is drawn.
  const int right = x + GetWidth() - 34;
  const int bottom = top + m_layout.rowHeight;
  const RECT number{left, top, left + m_layout.numberWidth, bottom};
  const RECT time{left + m_layout.numberWidth, top, right, bottom};
  DrawCellText(surface, row.number, number, cell, GetIdColor());
  DrawCellText(surface, row.time, time, cell, GetTimeColor());
  const RECT text = IsWrapsDisplay() ? RECT{left + m_layout.numberWidth, top + m_layout.halfRow, right, bottom}
                                     : RECT{left + m_layout.timeEnd, top, right, bottom};
  DrawAlarmText(surface, row.text, text, row.textColour);
}

void CControlAlarmList::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  if (!surface) return;
  const tagCell cell = SelectControlFont(surface);
  Layout(cell);
  const int width = GetWidth(), height = GetHeight();
  const int h = m_layout.rowHeight;
  const int state = GetCurrentItem();
  // The panel shows whole rows only, and its background picture (state 0) and the simulation
  // keep to them; the editor's page shows the whole area the person sized, down to the frame
  // its selection draws, the rows that fit and below them the start of the next.
  const bool designing = state == -1 && !IsSimulationRunning();
  // With rows of 22, a height of 100 is cut to 88, four whole rows. The row height includes 6
  // pixels of padding, so the division is not by zero.
  const int drawnHeight = designing ? height : height - height % h;
  const RECT area{x, y, x + width - 1, y + drawnHeight};
  if (state == -1 || state == 0) {
    if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, width - 1, drawnHeight, false))
      surface->FillSolidRect(&area, GetBackColor());
    if (IsDisplayTable()) DrawGrid(surface, area);
  }
  // Live rows replace the samples and the sample scroll bar for each state; the background and
  // grid above still depend on it.
  if (IsSimulationRunning()) {
    DrawLiveRows(surface, x, y, cell);
    return;
  }
  const CString time = TimePrefix();
  if (state == -1) {
    const COLORREF colours[] = {GetValidColor(), GetConfirmColor(), GetRemovedColor()};
    LPCSTR sample = GetSampleAlarmText();
    // The first sample is drawn even if it does not fit, the others only if they do: a height of
    // 50 with rows of 22 gives two, as the third would need 66.
    for (int row = 0; row < 3 && (row == 0 || height >= (row + 1) * h); ++row)
      DrawRow(surface, x, y + 3 + row * h, cell, {kSampleNumbers[row], time.GetString(), sample, colours[row]});
  } else if (state >= 1) {
    surface->Clear(kWhite);
    // The null number and time draw nothing, so the text stands alone at the place it has in a
    // full row.
    DrawRow(surface, x, y + 3, cell, {nullptr, nullptr, GetAlarmText(state - 1), kBlack});
    return;
  }
  RECT bar = ScrollBarRect(x, y);
  // In the editor the bar follows the full area rather than the whole rows.
  if (designing) bar.bottom = y + drawnHeight - 1;
  DrawScrollBar(surface, bar, state == -1 ? 1 : 0);
}

// Ends at the last whole row: a height of 100 with rows of 22 puts the bottom at y + 87. Drawing
// and touch both use it, so the arrows react where they are seen.
RECT CControlAlarmList::ScrollBarRect(int x, int y) {
  const int h = m_layout.rowHeight;
  const int wholeRows = h > 0 ? GetHeight() - GetHeight() % h : GetHeight();
  return RECT{x + GetWidth() - 35, y + 1, x + GetWidth() - 2, y + wholeRows - 1};
}

// 0 until a first drawing has set the row height, which makes OnSimulationTouch ignore touches
// until then.
int CControlAlarmList::LiveRowCount() { return m_layout.rowHeight > 0 ? GetHeight() / m_layout.rowHeight : 0; }

// Returns 1 when an arrow was touched, even if the list already stands at that end, and 0
// otherwise. The next drawing shows the new position.
int CControlAlarmList::OnSimulationTouch(POINT point) {
  const int total = static_cast<int>(CHMIExecuteLogicProcess::GetInstance().GetAlarmInfoNodes().size());
  const int rows = LiveRowCount();
  if (rows <= 0 || total <= rows) return 0;
  const RECT bar = ScrollBarRect(GetX(), GetY());
  if (point.x < bar.left || point.x > bar.right || point.y < bar.top || point.y > bar.bottom) return 0;
  if (point.y < bar.top + kScrollArrowHeight) {
    m_liveFirst = std::max(0, m_liveFirst - 1);
  } else if (point.y >= bar.bottom - kScrollArrowHeight) {
    // The last start that still fills the rows: 10 events in 4 rows stop at 6.
    m_liveFirst = std::min(total - rows, m_liveFirst + 1);
  } else {
    return 0;
  }
  return 1;
}

void CControlAlarmList::DrawLiveScrollBar(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int total, int rows) {
  DrawScrollBar(surface, rect, 0);
  const int track = rect.bottom - rect.top - 2 * kScrollArrowHeight;
  if (track <= 0) return;
  // The block is to the track as the rows are to the events, but at least 8 high. A track of 100
  // with 4 rows of 10 events gives 40; starting at event 3 of at most 6, it sits 60 * 3 / 6 = 30
  // below the arrow.
  const int block = std::max(8, track * rows / total);
  const int top = rect.top + kScrollArrowHeight + (track - block) * m_liveFirst / std::max(1, total - rows);
  const RECT place{rect.left + 1, top, rect.right, top + block};
  surface->FillSolidRect(&place, GetScrollBlockColor());
}

void CControlAlarmList::DrawLiveRows(COM_GUI_EX::CGUIEXDC* surface, int x, int y, const tagCell& cell) {
  const std::vector<tagAlarmEventRecord>& events = CHMIExecuteLogicProcess::GetInstance().GetAlarmInfoNodes();
  const int h = m_layout.rowHeight;
  const int total = static_cast<int>(events.size());
  const int rows = LiveRowCount();
  // Newest first; with more events than rows the arrows reach the older ones, each keeping
  // its number counted from the newest.
  m_liveFirst = std::clamp(m_liveFirst, 0, std::max(0, total - rows));
  for (int drawn = 0; drawn < rows && m_liveFirst + drawn < total; ++drawn) {
    const int index = m_liveFirst + drawn;
    // The list keeps the newest last. With 10 events, index 3 reads element 6 and is numbered 003.
    const tagAlarmEventRecord& event = events[static_cast<std::size_t>(total - 1 - index)];
    CString number;
    number.Format("%03d ", index);
    const CString time = FormatEventTime(event.time, GetTimeMode());
    const COLORREF colour = event.state != 0 ? GetValidColor() : GetRemovedColor();
    DrawRow(surface, x, y + 3 + drawn * h, cell,
            {number.GetString(), time.GetString(), event.alarm ? event.alarm->GetText() : nullptr, colour});
  }
  if (total > rows && rows > 0) DrawLiveScrollBar(surface, ScrollBarRect(x, y), total, rows);
}

void CControlAlarmList::DrawGrid(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect) {
  const COLORREF colour = GetLineColor();
  const int n = m_layout.numberWidth, t = m_layout.timeEnd, h = m_layout.rowHeight;
  // The number is four cells wide, so n / 8 is half a cell and the line falls in the middle of the
  // space after the digits: for n = 32 at 31, between the digits ending at 27 and the next column
  // at 35.
  const int firstColumn = rect.left + n - n / 8 + 3;
  surface->DrawLine(firstColumn, rect.top, firstColumn, rect.bottom, colour, 1, PS_SOLID);
  if (!IsWrapsDisplay()) {
    const int secondColumn = rect.left + t - n / 8 + 3;
    surface->DrawLine(secondColumn, rect.top, secondColumn, rect.bottom, colour, 1, PS_SOLID);
  }
  // Rows below the surface would draw nothing, however many a record asks for.
  const int bottom = std::min<int>(rect.bottom, surface->GetSize().cy);
  int rowLines = 0;
  // The test on h comes first because a row height of 0 would never move the line down.
  for (int lineY = rect.top + h; h > 0 && lineY < bottom; lineY += h, ++rowLines)
    surface->DrawLine(rect.left, lineY, rect.right, lineY, colour, 1, PS_SOLID);
  if (IsWrapsDisplay()) {
    // Splits each wrapped row between its two lines, starting right of the number, which spans
    // both. The extra pass covers the last row, which has no line below it. For h = 41 the first
    // split is at 41 - 20 = 21, just above the text at 22.
    for (int k = 1; k <= rowLines + 1; ++k) {
      const int lineY = rect.top + k * h - h / 2;
      surface->DrawLine(firstColumn, lineY, rect.right, lineY, colour, 1, PS_SOLID);
    }
  }
  surface->DrawRect(&rect, colour, 1);
}

void CControlAlarmList::DrawScrollBar(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int withBlock) {
  surface->FillSolidRect(&rect, kScrollBarColor);
  if (withBlock) {
    const RECT block{rect.left + 1, rect.top + kScrollArrowHeight, rect.right, rect.top + kScrollBlockBottom};
    surface->FillSolidRect(&block, GetScrollBlockColor());
  }
  const int arrowWidth = rect.right - rect.left - 1;
  // The arrows start one pixel in, leaving the left column free for the table line drawn last.
  DrawSkinPicture(surface, kScrollUpSkin, rect.left + 1, rect.top, arrowWidth, kScrollArrowHeight, false);
  DrawSkinPicture(surface, kScrollDownSkin, rect.left + 1, rect.bottom - kScrollArrowHeight, arrowWidth,
                  kScrollArrowHeight, false);
  if (IsDisplayTable()) surface->DrawLine(rect.left, rect.top, rect.left, rect.bottom, GetLineColor(), 1, PS_SOLID);
}

COLORREF CControlAlarmList::GetScrollBlockColor() {
  return m_pScrollBlockColor ? static_cast<COLORREF>(IntOf(m_pScrollBlockColor)) : kDefaultScrollBlockColor;
}
// Changes the row height in Layout as well as the place of the text, so the number of rows that
// fit changes with it.
int CControlAlarmList::IsWrapsDisplay() { return IntOf(m_pWrapsDisplay); }
COLORREF CControlAlarmList::GetIdColor() { return static_cast<COLORREF>(IntOf(m_pIdColor)); }
int CControlAlarmList::IsDisplayTable() { return IntOf(m_pDisplayTable); }
