/*
 * Shows recorded channels as curves against time of day, as a preview at design time and with real
 * records while a simulation runs. Settings live in attributes: BindAttributes looks them up into
 * member pointers, and the getters, layout and drawing read through those. DrawDesign drives a
 * drawing: it measures the font cell, derives the band and left margin, parses the curve block
 * into m_pCache, then draws scale, grid, curves or preview, and legend. GetAreaRect reuses the
 * band and margin of the last drawing. A GetCurveData call replaces m_pCache, so a pointer it
 * returned before is dead.
 */
#include "controls/ControlHistoryCurveDay.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "controls/ControlParts.h"
#include "controls/CurveScaleDrawing.h"
#include "controls/HistoryCurveParts.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiTypes.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"
#include "properties/AttributesCountDspF.h"
#include "properties/HistoryCurveDayDspModeDspF.h"
#include "properties/HistoryCurveParamsDspF.h"

using namespace control_parts;
using namespace curve_drawing;

namespace {

// These ids tie the two halves together: CreateAttributeGroups appends an attribute under an id
// and BindAttributes finds it by the same id in the same list, so a change of either must be made
// in both.
constexpr UINT kHistoryCurveDayBackImageDataName = 7700;
constexpr UINT kHistoryCurveDayBackImageName = 7701;
constexpr UINT kHistoryCurveDayModeName = 7739;
constexpr UINT kDisplayTimeName = 8083;
constexpr UINT kHistoryCurveDayCurveSizeName = 7828;
constexpr UINT kHistoryCurveDayVerticalMaxName = 7802;
constexpr UINT kHistoryCurveDayVerticalMinName = 7803;
constexpr UINT kHistoryCurveDayVerticalMainName = 7804;
constexpr UINT kHistoryCurveDayVerticalSubName = 7805;
constexpr UINT kTimeScaleName = 7812;
constexpr UINT kHistoryCurveDayCurveDataName = 7704;
constexpr UINT kHistoryCurveDayTooSmallText = 8330;

// The legend's position. PermissionParts takes everything above kModeBottom as having no band
// below, so this must stay the lowest value; a mode that is neither of the two draws no legend.
constexpr int kModeBottom = 0;
constexpr int kModeTop = 1;
using basic_colours::kWhite;
// The first label runs over five cells from its line.
constexpr int kFirstLabelCells = 5;

}  // namespace

// With make at zero the constructor stops before any attribute exists. Otherwise the order
// matters: ResetDefaults writes through the pointers that BindAttributes sets, and those need the
// attributes created first.
CControlHistoryCurveDay::CControlHistoryCurveDay(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlHistoryCurveDay::ResetDefaults();
}

CControlHistoryCurveDay::~CControlHistoryCurveDay() = default;

int CControlHistoryCurveDay::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlHistoryCurveDay::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kHistoryCurveDayBackImageDataName);
  CAttrList* display = GetDisplayAttributes();
  Append(display, this, CAttributeBase::kTypeString, kHistoryCurveDayBackImageName);
  Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveDayModeName);
  Append(display, this, CAttributeBase::kTypeBool, kDisplayTimeName);
  Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveDayCurveSizeName);
  CAttrList* data = GetDataAttributes();
  Append(data, this, CAttributeBase::kTypeDouble, kHistoryCurveDayVerticalMaxName);
  Append(data, this, CAttributeBase::kTypeDouble, kHistoryCurveDayVerticalMinName);
  Append(data, this, CAttributeBase::kTypeInt, kHistoryCurveDayVerticalMainName);
  Append(data, this, CAttributeBase::kTypeInt, kHistoryCurveDayVerticalSubName);
  Append(data, this, CAttributeBase::kTypeInt, kTimeScaleName);
  Append(data, this, CAttributeBase::kTypeBytesArray, kHistoryCurveDayCurveDataName);
}

void CControlHistoryCurveDay::BindAttributes() {
  CAttrList* hide = GetHideAttributes();
  CAttrList* data = GetDataAttributes();
  CAttrList* display = GetDisplayAttributes();
  m_pBackImageData = FindNamed(hide, {kHistoryCurveDayBackImageDataName});
  m_pVerticalMax = FindNamed(data, {kHistoryCurveDayVerticalMaxName});
  m_pVerticalMin = FindNamed(data, {kHistoryCurveDayVerticalMinName});
  m_pVerticalMain = FindNamed(data, {kHistoryCurveDayVerticalMainName});
  m_pVerticalSub = FindNamed(data, {kHistoryCurveDayVerticalSubName});
  m_pTimeScale = FindNamed(data, {kTimeScaleName});
  m_pCurveData = FindNamed(data, {kHistoryCurveDayCurveDataName});
  if (m_pCurveData) m_pCurveData->SetFiller(CHistoryCurveParamsDspF::GetInstance());
  m_pBackImage = FindNamed(display, {kHistoryCurveDayBackImageName});
  m_pMode = FindNamed(display, {kHistoryCurveDayModeName});
  m_pDisplayTime = FindNamed(display, {kDisplayTimeName});
  m_pCurveSize = FindNamed(display, {kHistoryCurveDayCurveSizeName});
  // Files from before the legend position and the line width gain them at their defaults.
  if (!m_pMode) m_pMode = Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveDayModeName);
  // Appending has to come before the SetFiller calls below, so that an attribute added here gets
  // its list of choices too.
  if (!m_pCurveSize) m_pCurveSize = Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveDayCurveSizeName);
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pMode) m_pMode->SetFiller(CHistoryCurveDayDspModeDspF::GetInstance());
  if (m_pCurveSize) m_pCurveSize->SetFiller(CAttributesCountDspF::GetInstance());
  HideCurveBaseAttributes(this);
  CControlBase::BindAttributes();
}

void CControlHistoryCurveDay::ResetDefaults() {
  // The base defaults come first so that the values set below win over them.
  CControlBase::ResetDefaults();
  SetReservedStation(0);
  SetBackColor(kWhite);
  SetDoubleOf(m_pVerticalMax, 100.0);
  SetDoubleOf(m_pVerticalMin, 0.0);
  SetIntOf(m_pVerticalMain, 20);
  SetIntOf(m_pVerticalSub, 10);
  // The distance between time lines in pixels, where one pixel stands for one saving interval: at
  // an interval of 1 second, 120 gives a line every two minutes.
  SetIntOf(m_pTimeScale, 120);
  SetBoolOf(m_pDisplayTime, 1);
}

// --- accessors ---

const tagHistoryCurveData* CControlHistoryCurveDay::GetCurveData() {
  const int length = BytesLengthOf(m_pCurveData);
  // The cache is dropped before anything can fail, so an empty or unreadable block leaves null and
  // not the previous curves.
  m_pCache.reset();
  if (length <= 0) return nullptr;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  m_pCurveData->GetBytes(bytes.data(), copied);
  auto data = std::make_unique<tagHistoryCurveData>();
  if (!data->Read(bytes.data(), copied)) return nullptr;
  m_pCache = std::move(data);
  return m_pCache.get();
}

// Writes the block to the attribute only; m_pCache keeps the old contents until the next
// GetCurveData.
void CControlHistoryCurveDay::SetCurveData(const tagHistoryCurveData& data) {
  const std::vector<BYTE> bytes = data.Write();
  SetBytesOf(m_pCurveData, bytes.data(), static_cast<UINT>(bytes.size()));
}

int CControlHistoryCurveDay::IsDisplayTime() { return IntOf(m_pDisplayTime); }
int CControlHistoryCurveDay::GetTimeScale() { return IntOf(m_pTimeScale); }
int CControlHistoryCurveDay::GetCurveSize() { return IntOf(m_pCurveSize); }
int CControlHistoryCurveDay::GetMode() { return IntOf(m_pMode); }
int CControlHistoryCurveDay::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlHistoryCurveDay::SetBackImageData(const BYTE* bytes, UINT length) { SetBytesOf(m_pBackImageData, bytes, length); }

// The time since the grid's first line as hours and minutes, with leftover seconds cut off: 7500
// gives 02:05, and so does 7559. Outside 0 to kDaySeconds the text is empty, which the grid takes
// as no label; the limit itself still gets one.
CString CControlHistoryCurveDay::TimeLabel(long long seconds) {
  CString text;
  if (seconds < 0 || seconds > kDaySeconds) return text;
  text.Format("%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
  return text;
}

// Like TimeLabel, but as local clock time: a start at 09:30 and an offset of 120 give 09:32. The
// range check applies to the offset, not to the resulting time, and a failed conversion gives an
// empty text as well.
CString CControlHistoryCurveDay::LiveTimeLabel(LONGLONG dayStart, long long seconds) {
  CString text;
  if (seconds < 0 || seconds > kDaySeconds) return text;
  const std::time_t time = static_cast<std::time_t>(dayStart + seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return text;
  char label[16] = {};
  std::strftime(label, sizeof label, "%H:%M", &local);
  text = label;
  return text;
}

// --- data-saving references ---

int CControlHistoryCurveDay::UsesHistoryGroup(int id) { return history_curve::UsesNode(GetCurveData(), id) ? 1 : 0; }

void CControlHistoryCurveDay::RemoveHistoryGroup(int id) {
  const tagHistoryCurveData* stored = GetCurveData();
  if (!stored) return;
  // Edits a copy, because the stored data belongs to the cache and is const; the attribute is
  // rewritten only when RemoveNode reports a change.
  tagHistoryCurveData data = *stored;
  if (history_curve::RemoveNode(data, id)) SetCurveData(data);
}

// --- parts and areas ---

int CControlHistoryCurveDay::PermissionParts() {
  if (!HasPermissionSettings()) return 0;
  // The parts match the kinds GetAreaRect knows: the value scale at the left, the top band and,
  // only with the legend at the bottom, the band below.
  return GetMode() > kModeBottom ? 2 : 3;
}

int CControlHistoryCurveDay::GetExtraPartCount() { return PermissionParts(); }
int CControlHistoryCurveDay::HasExtraParts() { return HasPermissionSettings() ? 1 : 0; }
// One more than the permission parts, for the plot itself.
int CControlHistoryCurveDay::GetItemCount() { return PermissionParts() + 1; }

// True only when there is something to list, so a control without curves gives the band's height
// to the plot. It parses the block again through GetCurveData.
bool CControlHistoryCurveDay::LegendBelow() {
  if (GetMode() != kModeBottom) return false;
  const tagHistoryCurveData* data = GetCurveData();
  return data && !data->entries.empty();
}

// Rectangles are in control coordinates. Kind 3 exists only with the legend at the bottom; in
// other modes it falls through to the plot's rectangle, as does any unknown kind, so the result is
// 1 in every case.
int CControlHistoryCurveDay::GetAreaRect(int kind, CRect& out) {
  const int width = GetWidth(), height = GetHeight();
  switch (kind) {
    case 1: out = CRect(0, 0, m_nLeftMargin, height); return 1;
    case 2: out = CRect(m_nLeftMargin, 0, width, m_nTopBand); return 1;
    case 3:
      if (GetMode() != kModeBottom) break;
      out = CRect(m_nLeftMargin, height - m_nTopBand, width, height);
      return 1;
    default: break;
  }
  out = CRect(m_nLeftMargin, m_nTopBand, width, height - (LegendBelow() ? m_nTopBand : 0));
  return 1;
}

// --- drawing ---

CControlHistoryCurveDay::tagPlot CControlHistoryCurveDay::PlotOf(bool legendBelow) {
  tagPlot plot;
  plot.left = m_nLeftMargin;
  plot.top = m_nTopBand;
  plot.right = GetWidth() - 1;
  // The bottom is the last pixel row above the legend, and plotBottom leaves room for the time
  // labels. A height of 300, a band of 20 and a bottom margin of 40 give 279 and 239 with the
  // legend below, 299 and 259 without.
  plot.bottom = GetHeight() - 1 - (legendBelow ? m_nTopBand : 0);
  plot.plotBottom = plot.bottom - m_nBottomMargin;
  return plot;
}

void CControlHistoryCurveDay::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  UseControlFont(surface, this, GetForeColor());
  // A transparent control gets neither picture nor fill; otherwise the plain colour is used only
  // when no picture was drawn.
  if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, width, height, false))
    surface->FillRect(x, y, width, height, GetBackColor());
  m_nTopBand = history_curve::MeasureCell(surface, this, m_nCellWidth, m_nCellHeight);
  UseControlFont(surface, this, GetForeColor());
  // Cleared before the size check, so a control that has become too small keeps no labels from an
  // earlier drawing.
  m_labels.clear();
  if (width < GetMinWidth() || height < GetMinHeight()) {
    if (GetCurrentItem() == -1) {
      const RECT area{x, y, x + width, y + height};
      surface->DrawText(CLanguage::GetInstance().LoadText(kHistoryCurveDayTooSmallText), &area, 0, false);
    }
    return;
  }
  const double min = DoubleOf(m_pVerticalMin), max = DoubleOf(m_pVerticalMax);
  m_nLeftMargin = history_curve::ValueScaleMargin(min, max, m_nCellWidth);
  // Called for its effect on m_pCache, which the rest of the drawing uses. Calling it again, or
  // LegendBelow, would parse the block once more, so the next line repeats that test on the cache.
  GetCurveData();
  const bool legendBelow = GetMode() == kModeBottom && m_pCache && !m_pCache->entries.empty();
  const tagPlot plot = PlotOf(legendBelow);
  history_curve::DrawValueScale(surface, {plot.left, plot.right, plot.top, plot.plotBottom}, x, y, min, max,
                                IntOf(m_pVerticalMain), IntOf(m_pVerticalSub), true);
  const bool simulation = IsSimulationRunning() != 0;
  // The grid's labels count from the day's start, which the first record drawn sets.
  const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>* records = nullptr;
  history_curve::tagRecordSpan span;
  if (simulation) {
    records = &CHMIExecuteLogicProcess::GetInstance().GetDataSaveRecords();
    span = history_curve::LastRecords(records->size(), plot.right - plot.left);
    // Without records the previous start stays in place.
    if (span.count > 0) m_dayStart = (*records)[span.first]->time;
  }
  DrawTimeGrid(surface, plot, x, y);
  // Without a readable block the scale and the grid are still drawn, but no curves and no legend.
  if (!m_pCache) return;
  if (records) {
    history_curve::DrawRecordedCurves(surface, m_pCache->entries, *records, span,
                                      RECT{x + plot.left, y + plot.top, x + plot.right, y + plot.plotBottom},
                                      std::clamp(GetCurveSize() + 1, 1, 3));
  }
  if (GetCurrentItem() == -1 && !simulation) DrawPreview(surface, plot, x, y);
  const int mode = GetMode();
  if (mode == kModeBottom) {
    history_curve::DrawLegend(surface, m_pCache->entries, x + plot.left, y + plot.bottom + 1, m_nTopBand, GetForeColor());
  } else if (mode == kModeTop) {
    history_curve::DrawLegend(surface, m_pCache->entries, x + plot.left, y, m_nTopBand, GetForeColor());
  }
}

void CControlHistoryCurveDay::DrawTimeGrid(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  const DWORD interval = history_curve::SavingInterval();
  // With no interval a pixel has no duration, so the grid is left out altogether, the dotted right
  // edge included.
  if (interval == 0) return;
  // The lower bound keeps the loop below moving forward; a step of 0 would never reach the right
  // edge.
  const int step = std::max(GetTimeScale(), kSmallestStep);
  const int top = y + plot.top, bottom = y + plot.plotBottom;
  surface->DrawLine(x + plot.right - 1, top, x + plot.right - 1, bottom, kSubGridColour, 1, PS_DOT);
  const bool labelled = IsDisplayTime() && GetCurrentItem() == -1;
  // Labels sit in the last 40 pixels above the legend band.
  const int labelTop = plot.bottom - m_nBottomMargin + 1, labelBottom = plot.bottom;
  // Widened before multiplying so that a long interval cannot overflow. An interval of 60 seconds
  // and a step of 120 give 7200 seconds per line, labelled 00:00, 02:00, 04:00.
  const long long secondsPerLine = static_cast<long long>(interval) * step;
  long long offset = 0;
  for (int at = plot.left; at < plot.right - 0.9999; at += step, offset += secondsPerLine) {
    surface->DrawLine(x + at, top, x + at, bottom, kMainGridColour, 1, PS_SOLID);
    if (!labelled) continue;
    const CString text = IsSimulationRunning() ? LiveTimeLabel(m_dayStart, offset) : TimeLabel(offset);
    if (text.IsEmpty()) continue;
    const int textWidth = text.GetLength() * m_nCellWidth;
    int left = 0;
    if (at == plot.left) left = at;
    else if (at + textWidth / 2 > plot.right) left = at - textWidth;
    else left = at - textWidth / 2;
    const RECT area{left, labelTop, left + (at == plot.left ? std::max(textWidth, kFirstLabelCells * m_nCellWidth) : textWidth),
                    labelBottom};
    history_curve::DrawInCells(surface, text.GetString(), x + area.left, y + area.top, y + area.bottom, m_nCellWidth);
    // Kept in control coordinates, without the x and y added for drawing.
    m_labels.push_back({text, area});
  }
}

// Needs m_pCache to be set, which DrawDesign checks first. The area is relative to the control, so
// moving the control does not count as a change, while a new size, margin or band does. The lines
// and the area are kept for the next drawing to compare and reuse.
void CControlHistoryCurveDay::DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  const RECT area{plot.left, plot.top, plot.right, plot.plotBottom};
  const bool moved = std::memcmp(&area, &m_previewRect, sizeof area) != 0;
  const tagHistoryCurveData data = history_curve::PreviewLines(*m_pCache, m_previewLines, area, moved || m_bPreviewStale);
  m_previewLines = data.entries;
  m_previewRect = area;
  m_bPreviewStale = 0;
  history_curve::DrawPreview(surface, data, x, y, std::clamp(GetCurveSize() + 1, 1, 3));
}
