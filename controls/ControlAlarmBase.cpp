/*
 * Draws a strip showing a time prefix and one alarm text, either as a sample while designing or
 * from the simulation's events while it runs. The settings live in attributes: the constructor
 * creates them, BindAttributes finds them again by name id and adds those an older file lacks, and
 * the accessors read them through the bound pointers. DrawDesign selects the font, measures the
 * prefix and then draws the state asked for: -1 the whole control, 0 the background, n the alarm
 * at position n - 1. The prefix width it stores is what GetAreaRect works from, so the areas
 * follow the last drawing. In scrolling mode the bars share one process-wide event, which a clock
 * moves on.
 */
#include "controls/ControlAlarmBase.h"

#include <ctime>

#include "controls/ControlParts.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/Geometry.h"
#include "platform/win/SystemTime.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/events/EventAlarmInvalidChanged.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventTimeModeChanged.h"
#include "properties/AlarmBarDspModeDspF.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "properties/TimeModeDspF.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "properties/SystemAlarmConfigDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kBackImageDataName = 7750;
constexpr UINT kBackImageName = 7751;
// The two old ids are looked up beside the current ones in BindAttributes, so a record that
// carries them still binds its picture.
constexpr UINT kOldBackImageDataName = 7700;
constexpr UINT kOldBackImageName = 7701;
constexpr UINT kStartTypeName = 7752;
constexpr UINT kEndTypeName = 7753;
constexpr UINT kTimeModeName = 7754;
constexpr UINT kDisplayValidName = 7755;
constexpr UINT kDisplayConfirmName = 7756;
constexpr UINT kDisplayRemovedName = 7757;
constexpr UINT kValidColorName = 7759;
constexpr UINT kConfirmColorName = 7760;
constexpr UINT kRemovedColorName = 7761;
constexpr UINT kDisplayFormatName = 7762;
constexpr UINT kTimeColorName = 7763;
constexpr UINT kAlarmAddName = 7764;
constexpr UINT kRemovedHideName = 7765;
constexpr UINT kDisplayModeName = 7766;

using basic_colours::kWhite;
using basic_colours::kBlack;
// Compared with the display mode attribute; every other value shows the latest event instead.
constexpr int kScrollingMode = 1;
constexpr std::time_t kScrollSeconds = 3;

// Null without a current project, so each caller has to test the result before using it.
CAlarmDataMG* ProjectAlarms() {
  CProject* project = theApp.GetCurrentProject();
  return project ? project->GetAlarmDataMG() : nullptr;
}

// The scrolling bar's current event and when it was last fetched: shared by every bar of the
// process, so that all bars move on together.
struct tagScrollingEvent {
  tagAlarmEventRecord event;
  // While this is false, the event above holds nothing that may be shown.
  bool hasEvent = false;
  // Tells "not fetched yet" apart from a real time in lastQuery, so the first call fetches at once
  // whatever the clock says.
  bool queried = false;
  std::time_t lastQuery = 0;
  // The position handed to the simulation for the next fetch; it goes back to 0 when no event is
  // found there.
  int cursor = 0;
};

// Built on first use and kept until the process ends; callers change it through the reference.
tagScrollingEvent& ScrollingEvent() {
  static tagScrollingEvent current;
  return current;
}

// At most one fetch every three seconds; between fetches the last event stays.
void AdvanceScrollingEvent() {
  tagScrollingEvent& current = ScrollingEvent();
  const std::time_t now = platform::Time();
  // After a fetch at second 100, calls at 101 and 102 return here and the one at 103 fetches
  // again. However many bars are redrawn in between, the event advances once.
  if (current.queried && now - current.lastQuery < kScrollSeconds) return;
  current.queried = true;
  current.lastQuery = now;
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  if (logic.GetNextActiveAlarm(current.cursor, current.event)) {
    current.hasEvent = true;
    return;
  }
  // The occurring alarms shrank below the cursor or there are none: start again at the first.
  current.cursor = 0;
  // Asking again in the same call lets the first alarm follow the last one directly; otherwise the
  // bars would stay empty for three seconds at each wrap.
  current.hasEvent = logic.GetNextActiveAlarm(current.cursor, current.event) != 0;
}

}  // namespace

// With make 0 nothing is created and the attribute pointers stay null until BindAttributes runs on
// attributes that came from elsewhere. Otherwise the order matters: the defaults are written
// through pointers that binding sets, and binding looks for what creation appended. The calls name
// this class because a virtual call inside a constructor would not reach a derived override
// anyway.
CControlAlarmBase::CControlAlarmBase(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CControlAlarmBase::CreateAttributeGroups();
  CControlAlarmBase::BindAttributes();
  CControlAlarmBase::ResetDefaults();
}

int CControlAlarmBase::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// The order of the appends is the order inside each group. BindAttributes puts missing Data
// attributes at the same places, so a change of order here needs the same change there.
void CControlAlarmBase::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kBackImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeString, kDisplayFormatName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kTimeColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kValidColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kConfirmColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kRemovedColorName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kAlarmAddName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kStartTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kEndTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kTimeModeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kDisplayValidName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kDisplayConfirmName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kDisplayRemovedName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBool, kRemovedHideName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kDisplayModeName);
}

void CControlAlarmBase::BindAttributes() {
  CAttrList* hide = GetHideAttributes();
  CAttrList* display = GetDisplayAttributes();
  CAttrList* data = GetDataAttributes();
  // Either id will do, the current one or the one older records use.
  m_pBackImageData = FindNamed(hide, {kBackImageDataName, kOldBackImageDataName});
  m_pDisplayFormat = FindNamed(hide, {kDisplayFormatName});
  m_pBackImage = FindNamed(display, {kBackImageName, kOldBackImageName});
  m_pTimeColor = FindNamed(display, {kTimeColorName});
  m_pValidColor = FindNamed(display, {kValidColorName});
  m_pConfirmColor = FindNamed(display, {kConfirmColorName});
  m_pRemovedColor = FindNamed(display, {kRemovedColorName});
  m_pStartType = FindNamed(data, {kStartTypeName});
  m_pEndType = FindNamed(data, {kEndTypeName});
  m_pTimeMode = FindNamed(data, {kTimeModeName});
  m_pDisplayValid = FindNamed(data, {kDisplayValidName});
  m_pDisplayConfirm = FindNamed(data, {kDisplayConfirmName});
  m_pDisplayRemoved = FindNamed(data, {kDisplayRemovedName});
  // Attributes that older files lack join at their place in the Data group.
  m_pAlarmAdd = FindNamed(data, {kAlarmAddName});
  // Goes in front of the start type, where CreateAttributeGroups has it, so old and new controls
  // list their rows alike.
  if (!m_pAlarmAdd) m_pAlarmAdd = InsertBefore(data, this, CAttributeBase::kTypeBytesArray, kAlarmAddName, m_pStartType);
  if (m_pAlarmAdd) m_pAlarmAdd->SetFiller(CSystemAlarmConfigDspF::GetInstance());
  m_pRemovedHide = FindNamed(data, {kRemovedHideName});
  if (!m_pRemovedHide) {
    m_pRemovedHide = InsertAfter(data, this, CAttributeBase::kTypeBool, kRemovedHideName, m_pDisplayRemoved);
    // An added row starts hidden, as it does in ResetDefaults.
    ShowOf(m_pRemovedHide, 0);
  }
  // Has to come after the block above, since the new attribute is placed behind m_pRemovedHide.
  m_pDisplayMode = FindNamed(data, {kDisplayModeName});
  if (!m_pDisplayMode)
    m_pDisplayMode = InsertAfter(data, this, CAttributeBase::kTypeEnum, kDisplayModeName, m_pRemovedHide);

  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pTimeMode) {
    m_pTimeMode->SetFiller(CTimeModeDspF::GetInstance());
    m_pTimeMode->SetPostChangeHandler(CEventTimeModeChanged::GetInstance());
  }
  if (m_pDisplayRemoved) m_pDisplayRemoved->SetPostChangeHandler(CEventAlarmInvalidChanged::GetInstance());
  if (m_pDisplayMode) m_pDisplayMode->SetFiller(CAlarmBarDspModeDspF::GetInstance());
  // The plain bar does not offer the confirm state. The alarm list shows this row and the next
  // again after calling this method, so hiding them later than here would undo its choice.
  ShowOf(m_pConfirmColor, 0);
  ShowOf(m_pDisplayConfirm, 0);
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowForeColor,
            &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowPLCStation, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this, {&CControlBase::ShowFontName, &CControlBase::ShowFontSize}, 1);
  CControlBase::BindAttributes();
  RefreshDataFlags();
}

// The common defaults come first so that the values below replace them.
void CControlAlarmBase::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(0x00E6E6E6);
  SetIntOf(m_pValidColor, 0x00000000);
  // A COLORREF holds its bytes as 0x00BBGGRR, so this is red 209, green 176, blue 0: a dark
  // yellow.
  SetIntOf(m_pConfirmColor, 0x0000B0D1);
  // Red 30, green 91, blue 57 in the same byte order: a dark green.
  SetIntOf(m_pRemovedColor, 0x00395B1E);
  SetIntOf(m_pStartType, 0);
  SetIntOf(m_pEndType, 255);
  SetIntOf(m_pTimeMode, 0);
  CEventTimeModeChanged::UpdateSample(this, 0);
  SetBoolOf(m_pDisplayValid, 1);
  SetBoolOf(m_pDisplayConfirm, 0);
  SetBoolOf(m_pDisplayRemoved, 1);
  // The setting matters only while removed alarms are not displayed, and the line above has just
  // switched them on.
  ShowOf(m_pRemovedHide, 0);
}

// --- states ---

int CControlAlarmBase::GetItemCount() {
  CAlarmDataMG* alarms = ProjectAlarms();
  // State 0 is the background and state n the alarm at position n - 1, so 5 alarms give 6 states.
  // Without a project the background alone remains.
  return alarms ? alarms->GetCount() + 1 : 1;
}

// The quality is filled in for each item, but the result is 1 for the background alone.
int CControlAlarmBase::GetImageQuality(int item, int& quality) {
  quality = CDefaultAttributes::GetInstance().GetImageQuality();
  return item == 0 ? 1 : 0;
}

// White for the alarms is also the colour DrawDesign clears their surface with.
COLORREF CControlAlarmBase::GetItemBackColor(int item) { return item <= 0 ? GetBackColor() : kWhite; }

bool CControlAlarmBase::IsAlarmShown(int index) {
  CProject* project = theApp.GetCurrentProject();
  CAlarmDataMG* alarms = project ? project->GetAlarmDataMG() : nullptr;
  if (!project) return true;
  // An open project without an alarm table shows none of its alarms, unlike the case of no project
  // above.
  return alarms && alarms->IsNodeInRange(index, GetAlarmStartType(), GetAlarmEndType());
}

// Gives the rectangle, relative to the control, that a state covers, and returns its height. An
// alarm outside the type range gets an empty rectangle and 0.
int CControlAlarmBase::GetAreaRect(int kind, CRect& out) {
  if (kind <= 0) {
    out = CRect(0, 0, GetWidth(), GetHeight());
    return GetHeight();
  }
  if (!IsAlarmShown(kind - 1)) {
    out = CRect(0, 0, 0, 0);
    return 0;
  }
  // Uses the prefix width of the last DrawDesign, so a drawing has to come first; before that the
  // width is 0. A prefix of 20 characters in cells 8 wide takes 160, and the text starts at 163,
  // the same offset DrawDesign uses.
  out = CRect(m_nPrefixWidth + 3, 0, GetWidth(), GetHeight());
  return GetHeight();
}

// --- texts ---

void CControlAlarmBase::SetAlarmFont(COM_GUI_EX::CGUIEXDC* surface) {
  CAlarmDataMG* alarms = ProjectAlarms();
  if (!surface || !alarms) return;
  CString face;
  float points = 0;
  alarms->GetDisplayFont(face, &points);
  surface->SetFontF(face.GetString(), points, 0);
}

LPCSTR CControlAlarmBase::GetSampleAlarmText() {
  CAlarmDataMG* alarms = ProjectAlarms();
  return alarms ? alarms->FindTextInTypeRange(GetAlarmStartType(), GetAlarmEndType()) : nullptr;
}

LPCSTR CControlAlarmBase::GetAlarmText(int index) {
  CAlarmDataMG* alarms = ProjectAlarms();
  return alarms ? alarms->GetTextAt(index) : nullptr;
}

CString CControlAlarmBase::FormatEventTime(LONGLONG time, int timeMode) {
  // Mode 1 is the date, mode 2 the time of day, such as 14:07:09, and each other value gives both,
  // 19 characters with a four-digit year.
  LPCSTR format = timeMode == 1 ? "%Y/%m/%d" : timeMode == 2 ? "%H:%M:%S" : "%Y/%m/%d %H:%M:%S";
  const std::time_t seconds = static_cast<std::time_t>(time);
  std::tm local{};
  // A time that cannot be converted gives an empty string, which GetLiveAlarmText takes as a sign
  // to leave out the alarm text too.
  if (!localtime_r(&seconds, &local)) return CString();
  char text[64] = {};
  std::strftime(text, sizeof text, format, &local);
  return CString(text);
}

// The prefix comes from the stored format text and not from the time mode, so changing the mode
// alone does not alter what is drawn in design. The space keeps the alarm text one cell away from
// it.
CString CControlAlarmBase::TimePrefix() {
  CString prefix(TextOf(m_pDisplayFormat));
  if (!prefix.IsEmpty()) prefix += " ";
  return prefix;
}

// Leaves the font selected on the surface for the drawing that follows. The cell is what turns
// character counts into widths, both for the prefix here and for the columns of the alarm list.
CControlAlarmBase::tagCell CControlAlarmBase::SelectControlFont(COM_GUI_EX::CGUIEXDC* surface) {
  tagCell cell;
  const CString face = CFontNameDspF::GetInstance()->GetFontName(GetFontNameIndex());
  const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(GetFontSizeIndex(), 1));
  surface->SetFontF(face.GetString(), points, 0);
  CCompileExASCIIFontMG::GetInstance().GetCharCellSize(surface, face.GetString(), points, 0, &cell.width,
                                                       &cell.height);
  return cell;
}

void CControlAlarmBase::DrawAlarmText(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& rect,
                                      COLORREF colour) {
  // Null stands for an alarm that does not exist or a range without a match, and simply draws
  // nothing.
  if (!text || !*text) return;
  surface->SetBrushColor(colour);
  surface->DrawStringW(DecodeStored(text), &rect, COM_GUI_EX::GUIEX_ALIGN_LEFT | COM_GUI_EX::GUIEX_ALIGN_TOP, true);
}

// Draws with the given cell size, so that a text of n characters fills the n * cell.width that
// callers reserve for it. The alarm text itself goes through DrawAlarmText, which takes no cell.
void CControlAlarmBase::DrawCellText(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& rect, const tagCell& cell,
                                     COLORREF colour) {
  if (!text || !*text) return;
  surface->SetBrushColor(colour);
  surface->DrawTextEx(text, &rect, cell.width, cell.height, COM_GUI_EX::GUIEX_ALIGN_LEFT | COM_GUI_EX::GUIEX_ALIGN_TOP,
                      false);
}

// The first state switched on wins, in the order valid, confirm, removed. When it returns false
// the colour is left as it was.
bool CControlAlarmBase::SampleColour(COLORREF& colour) {
  if (IsDisplayValid()) colour = GetValidColor();
  else if (IsDisplayConfirm()) colour = GetConfirmColor();
  else if (IsDisplayRemoved()) colour = GetRemovedColor();
  else return false;
  return true;
}

CControlAlarmBase::tagLiveText CControlAlarmBase::GetLiveAlarmText() {
  tagLiveText live;
  CHMIExecuteLogicProcess& logic = CHMIExecuteLogicProcess::GetInstance();
  const std::vector<tagAlarmEventRecord>& events = logic.GetAlarmInfoNodes();
  tagAlarmEventRecord event;
  // Scrolling takes the shared event, which may be up to three seconds old; otherwise the last
  // record in the list is taken, which is the newest.
  if (GetAlarmDisplayMode() == kScrollingMode) {
    AdvanceScrollingEvent();
    live.hasEvent = ScrollingEvent().hasEvent;
    event = ScrollingEvent().event;
  } else if (!events.empty()) {
    event = events.back();
    live.hasEvent = true;
    // Three things must hold before an event is suppressed: removed alarms are not displayed,
    // hiding them is on, and the alarm is no longer active. With any one missing, the event stays
    // on the bar.
    if (!IsDisplayRemoved() && IsRemovedHide() && !logic.IsAlarmActive(event)) live.hasEvent = false;
  }
  if (live.hasEvent) {
    live.time = FormatEventTime(event.time, 0);
    live.state = event.state;
    // The record may carry no alarm, in which case the time is shown without a text.
    if (!live.time.IsEmpty() && event.alarm) live.text = event.alarm->GetText();
  }
  // The spaces are added even without an event, so the prefix is then a single space and the text
  // area starts one cell in.
  live.time += " ";
  live.text += " ";
  return live;
}

// --- drawing ---

void CControlAlarmBase::DrawBackground(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  // A picture that could be drawn replaces both the fill and the frame.
  if (DrawPictureBytes(surface, m_pBackImageData, x, y, width - 1, height - 1, false)) return;
  const RECT area{x, y, x + width - 1, y + height - 1};
  surface->FillSolidRect(&area, GetBackColor());
  surface->DrawRect(&area, GetLineColor(), 1);
}

// State 0 stops after the background. State -1 adds the prefix and the sample or live text, and a
// state from 1 on clears the surface and draws one alarm's text without a prefix. A transparent
// control skips the background, so whatever is on the surface shows through.
void CControlAlarmBase::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  if (!surface) return;
  const int state = GetCurrentItem();
  if ((state == -1 || state == 0) && !IsTransparent()) DrawBackground(surface, x, y);
  if (state == 0) return;
  const tagCell cell = SelectControlFont(surface);
  const bool live = IsSimulationRunning() != 0;
  tagLiveText liveText;
  if (live) liveText = GetLiveAlarmText();
  const CString prefix = live ? liveText.time : TimePrefix();
  // Stored for the single alarms as well, although their prefix is not drawn, because it sets the
  // left edge of their text here and in GetAreaRect.
  m_nPrefixWidth = prefix.GetLength() * cell.width;
  const int width = GetWidth(), height = GetHeight();
  COLORREF colour = kBlack;
  CString text;
  if (state == -1) {
    const RECT prefixRect{x + 3, y + 1, x + width - 1, y + height - 1};
    DrawCellText(surface, prefix.GetString(), prefixRect, cell, GetTimeColor());
    // With none of the three states displayed, the time prefix is all that appears, also in the
    // simulation.
    if (!SampleColour(colour)) return;
    if (live) {
      text = liveText.text;
      // The event's own state picks the colour if that state is displayed. If not, the one from
      // SampleColour stays: a removed event (state 0) with removed display off keeps the valid or
      // confirm colour.
      if (liveText.hasEvent && liveText.state != 0 && IsDisplayValid()) colour = GetValidColor();
      else if (liveText.hasEvent && liveText.state == 0 && IsDisplayRemoved()) colour = GetRemovedColor();
    } else {
      text = GetSampleAlarmText();
    }
  } else {
    // The clear must come before the text, as DrawsItemWhole promises for these items.
    surface->Clear(GetItemBackColor(state));
    text = GetAlarmText(state - 1);
  }
  // The left edge matches GetAreaRect: 3 pixels of margin plus the prefix.
  const RECT textRect{x + 3 + m_nPrefixWidth, y + 2, x + width - 1, y + height};
  DrawAlarmText(surface, text.GetString(), textRect, colour);
}

// --- accessors ---

int CControlAlarmBase::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlAlarmBase::SetBackImageData(const BYTE* data, UINT size) { SetBytesOf(m_pBackImageData, data, size); }
void CControlAlarmBase::SetBackImage(LPCSTR name) { SetTextOf(m_pBackImage, name); }
LPCSTR CControlAlarmBase::GetDisplayFormat() { return TextOf(m_pDisplayFormat); }
void CControlAlarmBase::SetDisplayFormat(LPCSTR text) { SetTextOf(m_pDisplayFormat, text); }
COLORREF CControlAlarmBase::GetTimeColor() { return static_cast<COLORREF>(IntOf(m_pTimeColor)); }
COLORREF CControlAlarmBase::GetValidColor() { return static_cast<COLORREF>(IntOf(m_pValidColor)); }
COLORREF CControlAlarmBase::GetConfirmColor() { return static_cast<COLORREF>(IntOf(m_pConfirmColor)); }
COLORREF CControlAlarmBase::GetRemovedColor() { return static_cast<COLORREF>(IntOf(m_pRemovedColor)); }
// This and the end type bound the alarms that IsAlarmShown accepts and the sample text is searched
// in.
int CControlAlarmBase::GetAlarmStartType() { return IntOf(m_pStartType); }
int CControlAlarmBase::GetAlarmEndType() { return IntOf(m_pEndType); }
int CControlAlarmBase::GetTimeMode() { return IntOf(m_pTimeMode); }
int CControlAlarmBase::IsDisplayValid() { return IntOf(m_pDisplayValid); }
int CControlAlarmBase::IsDisplayConfirm() { return IntOf(m_pDisplayConfirm); }
void CControlAlarmBase::SetDisplayConfirm(int on) { SetBoolOf(m_pDisplayConfirm, on); }
int CControlAlarmBase::IsDisplayRemoved() { return IntOf(m_pDisplayRemoved); }
// Read only in combination with IsDisplayRemoved being off.
int CControlAlarmBase::IsRemovedHide() { return IntOf(m_pRemovedHide); }
int CControlAlarmBase::GetAlarmDisplayMode() { return IntOf(m_pDisplayMode); }
void CControlAlarmBase::ShowConfirmColor(int shown) { ShowOf(m_pConfirmColor, shown); }
void CControlAlarmBase::ShowDisplayConfirm(int shown) { ShowOf(m_pDisplayConfirm, shown); }
void CControlAlarmBase::ShowRemovedHide(int shown) { ShowOf(m_pRemovedHide, shown); }
