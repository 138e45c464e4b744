/*
 * Lays out and draws a table of recorded values with a time column, one column per stored entry,
 * and a centred bar of four buttons with an optional date box below. Drawing measures the text
 * cell first, since the row height decides the table height, and that in turn decides where the
 * bar goes or whether it fits at all. The column offsets and button rectangles stay in members in
 * control coordinates, for the live rows, the area queries and the compiler to read. The entries
 * live as bytes in an attribute and are decoded afresh on each request. While a simulation runs,
 * the sample texts give way to the records it has saved.
 */
#include "controls/ControlHistoryList.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "controls/ControlParts.h"
#include "controls/CurveScaleDrawing.h"
#include "controls/DigitFont.h"
#include "controls/HistoryCurveParts.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Geometry.h"
#include "platform/win/StringW.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventTimeModeChanged.h"
#include "properties/HistoryCtrlBtnSizeDspF.h"
#include "properties/HistoryListParamsDspF.h"
#include "properties/TimeModeDspF.h"
#include "simulation/HMIExecuteLogicProcess.h"

using namespace control_parts;

namespace {

// The numbers ending in Name serve both to create an attribute and to find it again in
// BindAttributes, so the two uses have to agree. kTimeText and kTooSmallText are loaded as texts
// instead.
constexpr UINT kBackImageDataName = 7850;
constexpr UINT kDisplayTextFormatName = 7851;
constexpr UINT kBackImageName = 7852;
constexpr UINT kTimeColorName = 7853;
constexpr UINT kDisplayTableName = 7854;
constexpr UINT kDisplayTimeName = 7855;
constexpr UINT kDetailDataName = 7856;
constexpr UINT kDisplayTitleName = 7857;
constexpr UINT kTimeText = 7858;
constexpr UINT kTitleColorName = 7864;
constexpr UINT kTimeTitleName = 7866;
constexpr UINT kButtonSizeName = 7870;
constexpr UINT kOrderDescName = 7880;
constexpr UINT kDateSearchName = 7882;
constexpr UINT kTooSmallText = 8330;

using basic_colours::kWhite;
constexpr COLORREF kTitleGrey = 0xCCCCCC;
constexpr int kColumnGap = 3;
// Added to the measured cell height to give the row height: a cell 16 high makes rows of 22.
constexpr int kRowPadding = 6;

// Skin pictures of the bar: page buttons alone, page buttons beside the date box, the box.
constexpr int kLoneButtons = 11;
// The first of four consecutive pictures, one per button: 7 to 10 here, 11 to 14 for the lone
// buttons.
constexpr int kDateButtons = 7;
constexpr int kDateBoxPicture = 25;
constexpr int kLoneSpacing = 20;
constexpr int kDateSpacing = 15;
constexpr int kBarTop = 3;
// The panel draws the date box's text in its digit font 1; it shows the date part only.
constexpr int kDateBoxFont = 1;
// Ten characters cover a date such as the placeholder "----/--/--"; what follows in the display
// format is cut off.
constexpr int kDateBoxLength = 10;
// Past the digits a double holds, more places only add zeros.
constexpr int kMostPlaces = 30;

}  // namespace

// With make at 0 no type is set and no attributes are created or bound here. Otherwise the order
// matters: BindAttributes looks up what CreateAttributeGroups appended, and ResetDefaults writes
// through the pointers that binding filled in.
CControlHistoryList::CControlHistoryList(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlHistoryList::ResetDefaults();
}

CControlHistoryList::~CControlHistoryList() = default;

int CControlHistoryList::SetBounds(int x1, int y1, int x2, int y2) {
  const int result = SetCommonBounds(this, x1, y1, x2, y2);
  // The compiler and the editor's hit areas read the buttons without drawing first.
  PlaceButtonBar();
  return result;
}

// Appends the attributes to three lists; BindAttributes searches the same lists, so an attribute
// moved to another list here has to move there too.
void CControlHistoryList::CreateAttributeGroups() {
  CAttrList* hide = GetHideAttributes();
  Append(hide, this, CAttributeBase::kTypeBytesArray, kBackImageDataName);
  Append(hide, this, CAttributeBase::kTypeString, kDisplayTextFormatName);
  CAttrList* data = GetDataAttributes();
  Append(data, this, CAttributeBase::kTypeEnum, kDisplayTimeName);
  Append(data, this, CAttributeBase::kTypeBytesArray, kDetailDataName);
  CAttrList* display = GetDisplayAttributes();
  Append(display, this, CAttributeBase::kTypeString, kBackImageName);
  Append(display, this, CAttributeBase::kTypeInt, kTimeColorName);
  Append(display, this, CAttributeBase::kTypeString, kTimeTitleName);
  Append(display, this, CAttributeBase::kTypeInt, kTitleColorName);
  Append(display, this, CAttributeBase::kTypeBool, kDisplayTitleName);
  Append(display, this, CAttributeBase::kTypeBool, kDisplayTableName);
  Append(display, this, CAttributeBase::kTypeBool, kOrderDescName);
  Append(display, this, CAttributeBase::kTypeBool, kDateSearchName);
  Append(display, this, CAttributeBase::kTypeEnum, kButtonSizeName);
}

// Finds the attributes by name, creates those an older file lacks, then attaches the fillers and
// change handlers. The lookups come first because a null pointer is what marks an attribute as
// missing.
void CControlHistoryList::BindAttributes() {
  CAttrList* hide = GetHideAttributes();
  CAttrList* data = GetDataAttributes();
  CAttrList* display = GetDisplayAttributes();
  m_pBackImageData = FindNamed(hide, {kBackImageDataName});
  m_pDisplayTextFormat = FindNamed(hide, {kDisplayTextFormatName});
  m_pDisplayTime = FindNamed(data, {kDisplayTimeName});
  m_pDetailData = FindNamed(data, {kDetailDataName});
  if (m_pDetailData) m_pDetailData->SetFiller(CHistoryListParamsDspF::GetInstance());
  m_pBackImage = FindNamed(display, {kBackImageName});
  m_pTimeColor = FindNamed(display, {kTimeColorName});
  m_pTimeTitle = FindNamed(display, {kTimeTitleName});
  m_pTitleColor = FindNamed(display, {kTitleColorName});
  m_pDisplayTitle = FindNamed(display, {kDisplayTitleName});
  m_pDisplayTable = FindNamed(display, {kDisplayTableName});
  m_pOrderDesc = FindNamed(display, {kOrderDescName});
  m_pDateSearch = FindNamed(display, {kDateSearchName});
  m_pButtonSize = FindNamed(display, {kButtonSizeName});
  // A longer format would not fit the panel's time column.
  if (m_pDisplayTextFormat) {
    const CString format = TextOf(m_pDisplayTextFormat);
    if (format.GetLength() > kLongestFormat) m_pDisplayTextFormat->SetString(format.Left(kLongestFormat).GetString());
  }
  // Files from before these existed gain them: the title colour and the time title go
  // just after "Time Color" (the title colour first, so that the time title ends up before it).
  auto placeAfterTimeColour = [&](int type, UINT name) {
    CAttributeBase* attribute = Append(display, this, type, name);
    if (attribute && m_pTimeColor && display) display->MoveAttribute(attribute, m_pTimeColor, 1);
    return attribute;
  };
  if (!m_pTitleColor) {
    m_pTitleColor = placeAfterTimeColour(CAttributeBase::kTypeInt, kTitleColorName);
    // A gained title colour gets the same grey as ResetDefaults sets, as ResetDefaults is not run
    // from here for a loaded control.
    SetIntOf(m_pTitleColor, static_cast<int>(kTitleGrey));
  }
  if (!m_pOrderDesc) m_pOrderDesc = Append(display, this, CAttributeBase::kTypeBool, kOrderDescName);
  if (!m_pTimeTitle) {
    m_pTimeTitle = placeAfterTimeColour(CAttributeBase::kTypeString, kTimeTitleName);
    SetTextOf(m_pTimeTitle, CLanguage::GetInstance().LoadText(kTimeText));
  }
  if (!m_pDateSearch) m_pDateSearch = Append(display, this, CAttributeBase::kTypeBool, kDateSearchName);
  if (!m_pButtonSize) m_pButtonSize = Append(display, this, CAttributeBase::kTypeEnum, kButtonSizeName);
  if (m_pDisplayTime) {
    m_pDisplayTime->SetFiller(CTimeModeDspF::GetInstance());
    m_pDisplayTime->SetPostChangeHandler(CEventTimeModeChanged::GetInstance());
    ShowOf(m_pDisplayTime, 0);
  }
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pButtonSize) m_pButtonSize->SetFiller(CHistoryCtrlBtnSizeDspF::GetInstance());
  // These common properties have no use in a list, so they are all switched off in one call with
  // the trailing 0.
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowForeColor, &CControlBase::ShowReservedStation,
            &CControlBase::ShowPLCStation, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  if (CAttrList* list = reinterpret_cast<CAttrList*>(GetDataAttributes())) {
    if (CAttributeBase* station = list->GetBound(CDataAttributes::kPLCStation)) station->SetReadOnly(0);
  }
  CControlBase::BindAttributes();
}

// Needs the attributes bound, as it writes through their pointers. The base class goes first, so
// that the values set here win over its own.
void CControlHistoryList::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetBackColor(kWhite);
  SetIntOf(m_pDisplayTime, 0);
  // Runs the handler attached in BindAttributes, so that setting the default mode is followed by
  // the same step as a change of the attribute.
  RunPostChangeHandler(m_pDisplayTime);
  SetIntOf(m_pTitleColor, static_cast<int>(kTitleGrey));
  SetBoolOf(m_pDisplayTitle, 1);
  SetBoolOf(m_pDisplayTable, 1);
  SetTextOf(m_pTimeTitle, CLanguage::GetInstance().LoadText(kTimeText));
}

// --- accessors ---

const tagHistoryListData* CControlHistoryList::GetDetailData() {
  // Decodes the stored bytes into m_pCache and returns a pointer into it, or null when there are
  // no bytes or they can't be read. Each call drops the previous cache first, so a pointer from an
  // earlier call must not be used after the next one.
  const int length = BytesLengthOf(m_pDetailData);
  m_pCache.reset();
  if (length <= 0) return nullptr;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  m_pDetailData->GetBytes(bytes.data(), copied);
  auto data = std::make_unique<tagHistoryListData>();
  if (!data->Read(bytes.data(), copied)) return nullptr;
  m_pCache = std::move(data);
  return m_pCache.get();
}

// Writes the attribute only. A pointer obtained earlier from GetDetailData still shows the old
// entries until that method is called again.
void CControlHistoryList::SetDetailData(const tagHistoryListData& data) {
  const std::vector<BYTE> bytes = data.Write();
  SetBytesOf(m_pDetailData, bytes.data(), static_cast<UINT>(bytes.size()));
}

int CControlHistoryList::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlHistoryList::SetBackImageData(const BYTE* bytes, UINT length) { SetBytesOf(m_pBackImageData, bytes, length); }
void CControlHistoryList::SetBackImageName(LPCSTR name) { SetTextOf(m_pBackImage, name); }
void CControlHistoryList::SetDisplayTextFormat(LPCSTR text) { SetTextOf(m_pDisplayTextFormat, text); }
LPCSTR CControlHistoryList::GetDisplayTextFormat() { return TextOf(m_pDisplayTextFormat); }
int CControlHistoryList::GetDisplayTime() { return IntOf(m_pDisplayTime); }
COLORREF CControlHistoryList::GetTimeColor() { return static_cast<COLORREF>(IntOf(m_pTimeColor)); }
int CControlHistoryList::IsOrderDesc() { return IntOf(m_pOrderDesc); }
int CControlHistoryList::IsDateSearch() { return IntOf(m_pDateSearch); }
int CControlHistoryList::IsDisplayTitle() { return IntOf(m_pDisplayTitle); }
int CControlHistoryList::IsDisplayTable() { return IntOf(m_pDisplayTable); }
int CControlHistoryList::GetControlButtonSize() { return IntOf(m_pButtonSize); }

// Column 0 is the time column and entry n is column n + 1. The offsets come from the last drawing;
// an index outside them gives 0, and so does every index when that drawing laid out no columns.
int CControlHistoryList::GetColumnLeft(int column) const {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return 0;
  return m_columns[static_cast<std::size_t>(column)];
}

// Places the bar again before reading it, because the button size or the date search setting may
// have changed since the last drawing. The result tells whether the date box is included in the
// bounds. Without room for a bar the bounds are all zero.
int CControlHistoryList::GetButtonsBounds(CRect& out) {
  PlaceButtonBar();
  // Starting from the first button rather than from a zero rectangle makes clear that the origin
  // is no part of the union; UnionRect ignores empty rectangles.
  RECT bounds = m_buttons[0];
  for (const RECT& button : m_buttons) UnionRect(&bounds, &bounds, &button);
  const int dateSearch = IsDateSearch();
  if (dateSearch) UnionRect(&bounds, &bounds, &m_dateBox);
  out = CRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
  return dateSearch;
}

// The space above the button band, cut down to whole rows: 230 pixels with rows of 22 give 220. A
// control lower than the band gives 0 rather than a negative height.
int CControlHistoryList::GetTableHeight() {
  const int rows = std::max(0, GetHeight() - kButtonBand);
  // Before the first drawing the row height is unknown: the table takes the whole space.
  return m_nRowHeight > 0 ? rows - rows % m_nRowHeight : rows;
}

// Turns up to four raw bytes, lowest first, into display text: 34 12 (hex) becomes the word
// 0x1234, and bytes that are not there count as zero. The decoder gets the stored number of places
// unchanged; only the printed precision is clamped, so 45 places print as 30 and a negative count
// as none.
CString CControlHistoryList::FormatRecordValue(int valueType, int decimalPlaces, const BYTE* raw, UINT length) {
  DWORD word = 0;
  for (UINT i = 0; i < 4 && i < length; ++i) word |= static_cast<DWORD>(raw[i]) << (8 * i);
  const double value = history_curve::DecodeRecordValue(valueType, decimalPlaces, word);
  const int places = std::clamp(decimalPlaces, 0, kMostPlaces);
  CString text;
  // The places come from a stored item: the precision goes to the formatter, never into a
  // format text or a fixed buffer.
  if (places == 0) text.Format("%g", value);
  else text.Format("%.*f", places, value);
  return text;
}

// --- data-saving references ---

int CControlHistoryList::PrepareSave() {
  const tagHistoryListData* data = GetDetailData();
  if (!data) return 0;
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  for (const tagHistoryListEntry& entry : data->entries) strings.MarkTextUsed(entry.Title().GetString());
  return 0;
}

int CControlHistoryList::UsesHistoryGroup(int id) { return history_curve::UsesNode(GetDetailData(), id) ? 1 : 0; }

void CControlHistoryList::RemoveHistoryGroup(int id) {
  const tagHistoryListData* stored = GetDetailData();
  if (!stored) return;
  // Works on a copy, since the stored block is const and belongs to the cache. It is written back
  // only when RemoveNode reports a change, so other controls' attributes stay untouched.
  tagHistoryListData data = *stored;
  if (history_curve::RemoveNode(data, id)) SetDetailData(data);
}

// --- parts and areas ---

int CControlHistoryList::GetExtraPartCount() {
  if (!HasPermissionSettings()) return 0;
  return IsDisplayTitle() ? 2 : 1;
}

int CControlHistoryList::HasExtraParts() { return HasPermissionSettings() ? 1 : 0; }
int CControlHistoryList::GetItemCount() { return GetExtraPartCount() + 1; }

// Kind 1 is the button bar and kind 2 the title row. Any other kind, and kind 2 while the title is
// hidden, gives the table body, which starts below the title row when there is one. The result is
// 1 in each case.
int CControlHistoryList::GetAreaRect(int kind, CRect& out) {
  const bool title = IsDisplayTitle() != 0;
  if (kind == 1) {
    GetButtonsBounds(out);
    return 1;
  }
  if (kind == 2 && title) {
    out = CRect(0, 0, GetWidth(), m_nRowHeight);
    return 1;
  }
  out = CRect(0, title ? m_nRowHeight : 0, GetWidth(), GetTableHeight());
  return 1;
}

// --- drawing ---

void CControlHistoryList::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  curve_drawing::UseControlFont(surface, this, GetForeColor());
  history_curve::MeasureCell(surface, this, m_nCellWidth, m_nCellHeight);
  // Must be set before GetTableHeight and PlaceButtonBar, which both work from the row height. A
  // negative measurement leaves the height of the previous drawing in force.
  if (m_nCellHeight >= 0) m_nRowHeight = m_nCellHeight + kRowPadding;
  const int tableHeight = GetTableHeight();
  const RECT table{x, y, x + width, y + tableHeight};
  // The plain back colour is the fallback for a picture that could not be drawn. Both cover only
  // the table, not the button band, and a transparent control gets neither.
  if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, width, tableHeight, false))
    surface->FillRect(x, y, width, tableHeight, GetBackColor());
  if (PlaceButtonBar()) {
    DrawTable(surface, table);
    DrawButtonBar(surface, x, y);
    return;
  }
  // Without a bar there is no table either, so the column offsets of an earlier drawing must not
  // remain. The notice that follows covers the whole control, button band included, and appears
  // only while no item is current.
  m_columns.clear();
  if (GetCurrentItem() != -1) return;
  surface->FillRect(x, y, width, height, GetBackColor());
  curve_drawing::UseControlFont(surface, this, GetForeColor());
  const RECT area{x, y, x + width, y + height};
  surface->DrawText(CLanguage::GetInstance().LoadText(kTooSmallText), &area, 0, false);
}

// Lays out the columns from left to right, drawing heading and sample text on the way, then the
// live rows, and the grid lines last so that they lie on top. m_columns is emptied first: without
// a project, a history manager or a measured cell it stays empty.
void CControlHistoryList::DrawTable(COM_GUI_EX::CGUIEXDC* surface, const RECT& table) {
  m_columns.clear();
  CProject* project = theApp.GetCurrentProject();
  CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
  if (!history || m_nCellWidth < 0 || m_nRowHeight <= 0) return;
  const int w = m_nCellWidth, r = m_nRowHeight;
  const bool title = IsDisplayTitle() != 0;
  // Sample texts belong to the design view only; in a simulation the first row is taken by a real
  // record.
  const bool editor = GetCurrentItem() == -1 && !IsSimulationRunning();
  if (title) surface->FillRect(table.left, table.top, table.right - table.left, r, static_cast<COLORREF>(IntOf(m_pTitleColor)));
  const int firstRow = table.top + (title ? r : 0);
  curve_drawing::UseControlFont(surface, this, GetForeColor());
  struct tagColumn {
    int left, right;
  };
  std::vector<tagColumn> columns;
  // The time column.
  const CString format = GetDisplayTextFormat();
  int left = table.left + kColumnGap;
  // The width follows the format's length: 16 characters in cells of 8, at table left 0, run from
  // 3 to 134, and the next column starts at 137.
  int right = left + w * format.GetLength() + kColumnGap;
  columns.push_back({left, right});
  const COLORREF timeColour = GetTimeColor();
  if (title) {
    surface->SetBrushColor(timeColour);
    const RECT header{left, table.top, right, table.top + r};
    surface->DrawTextW(DecodedText(m_pTimeTitle), &header, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
  if (editor) {
    surface->SetBrushColor(timeColour);
    history_curve::DrawInCells(surface, format.GetString(), left, firstRow, firstRow + r, w, table.right);
  }
  // One column per entry.
  const tagHistoryListData* data = GetDetailData();
  static const std::vector<tagHistoryListEntry> kNoEntries;
  // Both sides of the choice are const vectors of one type, so the loop refers to the entries
  // directly, and missing data simply means no columns after the time.
  for (const tagHistoryListEntry& entry : data ? data->entries : kNoEntries) {
    CString sample;
    int decimals = 0;
    history->GetSampleText(static_cast<int>(entry.nodeId), sample, &decimals);
    const CString stored = entry.Title();
    const CStringW heading(DecodeStored(stored.GetString()));
    int titleWidth = 0, titleHeight = 0;
    surface->MeasureTextW(heading.GetString(), &titleWidth, &titleHeight);
    // With decimals the sample counts as half a cell narrower: 6 characters in cells of 8 need 48
    // - 4 + 3 = 47 pixels. The column takes this or the title's width, whichever is larger, even
    // when the title row is hidden.
    const int sampleWidth = w * sample.GetLength() - (decimals ? w / 2 : 0) + kColumnGap;
    left = right + kColumnGap;
    right = left + std::max(titleWidth, sampleWidth);
    columns.push_back({left, right});
    surface->SetBrushColor(entry.colour);
    if (title) {
      const RECT header{left, table.top, right, table.top + r};
      surface->DrawTextW(heading.GetString(), &header, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
    }
    if (editor) history_curve::DrawInCells(surface, sample.GetString(), left, firstRow, firstRow + r, w, table.right);
  }
  // The compiler reads the columns in control coordinates.
  for (const tagColumn& column : columns) m_columns.push_back(column.left - table.left);
  // The live rows take their positions from m_columns, so the offsets have to be stored by now.
  // The call also decodes the entries again, after which `data` here is no longer valid.
  if (IsSimulationRunning()) DrawLiveRows(surface, *history, table, firstRow);
  if (!IsDisplayTable()) return;
  const COLORREF line = GetLineColor();
  for (const tagColumn& column : columns) {
    // A column that reaches the table's right edge gets no line of its own; the frame closes it,
    // or the column runs past it.
    if (column.right < table.right) surface->DrawLine(column.right, table.top, column.right, table.bottom - 1, line, 1, PS_SOLID);
  }
  // Starts one row down, so with a title the first line separates it from the records.
  for (int at = table.top + r; at < table.bottom; at += r) surface->DrawLine(table.left, at, table.right - 1, at, line, 1, PS_SOLID);
  const RECT frame{table.left, table.top, table.right, table.bottom};
  surface->DrawRect(&frame, line, 1);
}

void CControlHistoryList::DrawLiveRows(COM_GUI_EX::CGUIEXDC* surface, CHistoryDataMG& history, const RECT& table,
                                       int firstRow) {
  const int r = m_nRowHeight;
  // Whole rows below the title. The division relies on DrawTable having turned away a row height
  // of zero or less.
  const int rows = (table.bottom - firstRow) / r;
  const tagHistoryListData* data = GetDetailData();
  if (rows <= 0 || m_columns.empty()) return;
  const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records =
      CHMIExecuteLogicProcess::GetInstance().GetDataSaveRecords();
  const int count = static_cast<int>(records.size());
  const int shown = std::min(rows, count);
  const bool newestFirst = IsOrderDesc() != 0;
  static const char* const kTimeFormats[] = {"%Y/%m/%d %H:%M", "%Y/%m/%d", "%H:%M:%S"};
  const int timeMode = GetDisplayTime();
  // A mode outside 0 to 2 falls back to the date with hours and minutes.
  const char* timeFormat = kTimeFormats[timeMode >= 0 && timeMode <= 2 ? timeMode : 0];
  for (int row = 0; row < shown; ++row) {
    // Both orders show the end of the record list. With 50 records and 10 rows, descending runs
    // from index 49 down to 40 and ascending from 40 up to 49. With fewer records than rows,
    // `shown` equals `count` and the remaining rows stay blank.
    const auto& record = records[static_cast<std::size_t>(newestFirst ? count - 1 - row : count - shown + row)];
    const int top = firstRow + row * r;
    const std::time_t time = static_cast<std::time_t>(record->time);
    std::tm local{};
    localtime_r(&time, &local);
    // The longest of the three formats gives 16 characters for a four-digit year, well within the
    // buffer.
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, timeFormat, &local);
    surface->SetBrushColor(GetTimeColor());
    history_curve::DrawInCells(surface, stamp, table.left + m_columns[0], top, top + r, m_nCellWidth, table.right);
    if (data == nullptr) continue;
    // Entry n is drawn at m_columns[n + 1], as offset 0 belongs to the time; the second condition
    // keeps that index in range.
    for (std::size_t column = 0; column < data->entries.size() && column + 1 < m_columns.size(); ++column) {
      const tagHistoryListEntry& entry = data->entries[column];
      int position = -1;
      const CHistoryDataNode* node = history.FindNodeIndex(static_cast<int>(entry.nodeId), &position);
      // The node's position in the history manager is also its index in the record's values. An
      // entry whose node is not found, or whose position lies past the record's values, leaves its
      // cell empty and the rest of the row goes on.
      if (node == nullptr || position < 0 || static_cast<std::size_t>(position) >= record->values.size()) continue;
      const DWORD value = record->values[static_cast<std::size_t>(position)];
      // Split lowest byte first, the order in which FormatRecordValue puts the word together
      // again.
      const BYTE raw[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
      const CString text = FormatRecordValue(node->Info().dataType, node->Info().decimalPlaces, raw, 4);
      surface->SetBrushColor(entry.colour);
      history_curve::DrawInCells(surface, text.GetString(), table.left + m_columns[column + 1], top, top + r,
                                 m_nCellWidth, table.right);
    }
  }
}

// Computes the rectangles of the four buttons and the date box in control coordinates, and returns
// whether there is a bar at all. It draws nothing, so the area queries can call it too, but it
// depends on the row height the last drawing measured.
bool CControlHistoryList::PlaceButtonBar() {
  const int bandTop = GetTableHeight();
  // Until a drawing measured the rows, and while the table leaves no room for the band, there
  // is no button bar.
  if (m_nRowHeight <= 0 || m_nRowHeight + kButtonBand >= bandTop) {
    // Zeroed so that no area query finds buttons from an earlier layout.
    for (RECT& button : m_buttons) button = RECT{0, 0, 0, 0};
    m_dateBox = RECT{0, 0, 0, 0};
    return false;
  }
  const bool dateSearch = IsDateSearch() != 0;
  const int first = dateSearch ? kDateButtons : kLoneButtons;
  const int spacing = dateSearch ? kDateSpacing : kLoneSpacing;
  int pictureWidth = 0, pictureHeight = 0;
  // The first picture's size stands for all four buttons, scaled by the chosen button size.
  CPictureManagement::GetInstance()->GetImageSize(first, &pictureWidth, &pictureHeight);
  const int sizeIndex = GetControlButtonSize();
  const int bw = history_curve::ScaleButton(pictureWidth, sizeIndex);
  const int bh = history_curve::ScaleButton(pictureHeight, sizeIndex);
  const int dateWidth = dateSearch ? 4 * bw : 0;
  // The date box is four buttons wide. With buttons of 40 the group is 160 + 15 + 160 + 45 = 380;
  // in a control 500 wide it starts at 60, and the buttons stand at 235, 290, 345 and 400. A group
  // wider than the control starts at 0 and runs over the right edge.
  const int group = (dateSearch ? dateWidth + spacing : 0) + 4 * bw + 3 * spacing;
  const int left = std::max(0, (GetWidth() - group) / 2);
  const int top = bandTop + kBarTop;
  m_dateBox = RECT{left, top, left + dateWidth, top + (dateSearch ? bh : 0)};
  int buttonLeft = left + (dateSearch ? dateWidth + spacing : 0);
  for (int i = 0; i < 4; ++i, buttonLeft += bw + spacing) m_buttons[i] = RECT{buttonLeft, top, buttonLeft + bw, top + bh};
  return true;
}

// Uses the rectangles as PlaceButtonBar left them, so that has to have returned true just before.
// They are in control coordinates, hence x and y are added to each.
void CControlHistoryList::DrawButtonBar(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const bool dateSearch = IsDateSearch() != 0;
  const int first = dateSearch ? kDateButtons : kLoneButtons;
  for (int i = 0; i < 4; ++i) {
    const RECT& button = m_buttons[i];
    DrawSkinPicture(surface, first + i, x + button.left, y + button.top, button.right - button.left,
                    button.bottom - button.top, false);
  }
  if (!dateSearch) return;
  DrawSkinPicture(surface, kDateBoxPicture, x + m_dateBox.left, y + m_dateBox.top, m_dateBox.right - m_dateBox.left,
                  m_dateBox.bottom - m_dateBox.top, false);
  CString date;
  // A simulation shows an empty date and the design view the date part of the display format. When
  // another item is current, the text stays empty and only the box picture is drawn.
  if (IsSimulationRunning()) date = "----/--/--";
  else if (GetCurrentItem() == -1) date = CString(GetDisplayTextFormat()).Left(kDateBoxLength);
  if (date.IsEmpty()) return;
  RECT box = m_dateBox;
  OffsetRect(&box, x, y);
  DrawDigitFontText(surface, box, 0x000000, kDateBoxFont, date.GetString());
}
