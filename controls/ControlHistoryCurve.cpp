/*
 * Draws a chart of saved data records with value scale, time grid, button bar, legend and cursor
 * box, and compiles its cursor and dynamic scale parts. DrawDesign leads: it measures the text
 * cell, fixes the left margin, lays out the plot and passes that layout to the drawing steps. On
 * the way it stores measures, label places and the cursor object in members that the touch, area
 * and compile methods read, so these depend on an earlier drawing. The curve list lives as bytes
 * in an attribute; GetCurveData parses it into a cache that the drawing steps share.
 */
#include "controls/ControlHistoryCurve.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "controls/ControlHistoryCurveHMIOperate.h"
#include "controls/ControlParts.h"
#include "controls/CurveScaleDrawing.h"
#include "controls/HistoryCurveParts.h"
#include "controls/DigitFont.h"
#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Geometry.h"
#include "platform/win/SystemTime.h"
#include "project/AttributeBase.h"
#include "project/NotifyWindow.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/events/EventHCUseCustomTimeChanged.h"
#include "project/events/EventHistoryCurveDspChanged.h"
#include "project/events/EventHistoryCurveDynamicVerticalChanged.h"
#include "project/events/EventImageChanged.h"
#include "properties/AttributesCountDspF.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "properties/HistoryCtrlBtnSizeDspF.h"
#include "properties/HistoryCurveCursorDisplayDspF.h"
#include "properties/HistoryCurveDspModeDspF.h"
#include "properties/HistoryCurveDspZoomRateDspF.h"
#include "properties/HistoryCurveDynamicVertical.h"
#include "properties/HistoryCurveParamsDspF.h"
#include "properties/HistoryCurveTimeModeDspF.h"

using namespace control_parts;
using namespace curve_drawing;
using history_curve::NodeName;
using history_curve::SavingInterval;
using history_curve::ScaleButton;

namespace {

constexpr UINT kHistoryCurveBackImageDataName = 7700;
constexpr UINT kHorizontalScaleName = 7800;
constexpr UINT kHorizontalScaleNoteName = 7801;
constexpr UINT kMaxLinkRegsName = 7835;
constexpr UINT kMinLinkRegsName = 7836;
constexpr UINT kHistoryCurveBackImageName = 7701;
constexpr UINT kModeName = 7739;
constexpr UINT kButtonSizeName = 7870;
constexpr UINT kHistoryCurveZoomRateName = 7881;
constexpr UINT kUseCustomScaleName = 7826;
constexpr UINT kCustomScaleLabelName = 7827;
constexpr UINT kHistoryCurveCurveSizeName = 7828;
constexpr UINT kDateSearchName = 7882;
constexpr UINT kCurveTimeTypeName = 7883;
constexpr UINT kCursorDisplayName = 7886;
constexpr UINT kPauseButtonName = 7894;
constexpr UINT kVerticalMaxName = 7802;
constexpr UINT kVerticalMinName = 7803;
constexpr UINT kVerticalMainName = 7804;
constexpr UINT kVerticalSubName = 7805;
constexpr UINT kHistoryCurveCurveDataName = 7704;
constexpr UINT kDynamicVerticalName = 7813;
constexpr UINT kNoteFormat = 7806;
constexpr UINT kDayUnit = 7807;
constexpr UINT kHourUnit = 7808;
constexpr UINT kMinutesUnit = 7825;
constexpr UINT kHistoryCurveSecondsUnit = 7829;
constexpr UINT kHistoryCurveTooSmallText = 8330;
constexpr int kMissingMaxRegister = 170;
constexpr int kMissingMinRegister = 171;

// At this value of the dynamic vertical attribute Validate demands both link registers, the left
// margin gets a fixed width and the control gains a dynamic scale part.
constexpr int kDynamic = 1;
constexpr int kButtonSizeHidden = 3;
constexpr int kModeNoTime = 6;
// "Curve Time Type": the time text names the first drawn record, or with this the last.
constexpr int kEndTime = 1;
constexpr int kButtonGap = 16;
constexpr int kHistoryCurveSwatch = 12;
using basic_colours::kWhite;
// COLORREF holds blue in the high byte, so 0xFF9900 is blue 255, green 153, red 0: a light blue,
// not orange.
constexpr COLORREF kCursorLine = 0xFF9900;
constexpr COLORREF kRowLine = 0xCCCCCC;
constexpr COLORREF kBoxBorder = RGB(34, 34, 34);

// Skin pictures of the button bar and the cursor box.
constexpr int kEvenButtons = 7;
// The first of four pictures in a row: odd modes draw 11 to 14, even modes 7 to 10.
constexpr int kOddButtons = 11;
constexpr int kDateBoxPicture = 25;
constexpr int kHideArrowPicture = 34;
constexpr int kCornerArrowPicture = 35;
constexpr int kEvenPausePicture = 38;
// The panel draws the date box's text in its digit font 1.
constexpr int kDateBoxFont = 1;
constexpr int kOddPausePicture = 39;

struct tagPictureSize {
  int width = 0, height = 0;
};

tagPictureSize SkinSize(int index) {
  tagPictureSize size;
  CPictureManagement::GetInstance()->GetImageSize(index, &size.width, &size.height);
  return size;
}

// Formats in local time. A time that cannot be converted gives an empty text, which DrawButtonBar
// takes as nothing to draw.
CString TimeText(LONGLONG seconds, LPCSTR format) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return CString();
  char text[64] = {};
  std::strftime(text, sizeof text, format, &local);
  return CString(text);
}

CString NowText(LPCSTR format) { return TimeText(platform::Time(), format); }

// Writes position and size as four 16-bit values. For a rotated screen the rectangle is turned a
// quarter: the top becomes x, the distance from the right edge becomes y, and width and height
// swap. On a screen 800 wide, left 100, top 50, right 300, bottom 150 goes out as 50, 500, 100,
// 200 instead of 100, 50, 200, 100.
void PutRect(COMMON_EX::CByteWriter& writer, RECT rect, int rotate, int screenWidth) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (rotate) {
    writer.WriteI16(static_cast<SHORT>(rect.top));
    writer.WriteI16(static_cast<SHORT>(screenWidth - rect.right));
    writer.WriteI16(static_cast<SHORT>(h));
    writer.WriteI16(static_cast<SHORT>(w));
    return;
  }
  writer.WriteI16(static_cast<SHORT>(rect.left));
  writer.WriteI16(static_cast<SHORT>(rect.top));
  writer.WriteI16(static_cast<SHORT>(w));
  writer.WriteI16(static_cast<SHORT>(h));
}

RECT Offset(RECT rect, int x, int y) {
  OffsetRect(&rect, x, y);
  return rect;
}

}  // namespace

// Picks the span behind one grid step in seconds, and the number and unit that label it. The first
// matching row wins, so the thresholds must stay in falling order. An interval of 60 gives a span
// of 3600 labelled 1 hour; at zoom 2 the span is still 3600 but the label becomes 30 minutes. A
// zoom below 1 counts as 1, which keeps the divisions off zero.
tagTimeScale ComputeTimeScale(DWORD interval, int zoom) {
  const bool zoomed = zoom > 1;
  if (zoom < 1) zoom = 1;
  const DWORD i = interval;
  if (i >= 21600) return zoomed ? tagTimeScale{2073600, double(24 / zoom), kDayUnit} : tagTimeScale{2592000, 30, kDayUnit};
  if (i >= 10800) return zoomed ? tagTimeScale{1036800, double(12 / zoom), kDayUnit} : tagTimeScale{864000, 10, kDayUnit};
  if (i >= 3601) return zoomed ? tagTimeScale{518400, 6.0 / zoom, kDayUnit} : tagTimeScale{432000, 5, kDayUnit};
  if (i >= 1800) return zoomed ? tagTimeScale{86400, double(24 / zoom), kHourUnit} : tagTimeScale{86400, 1, kDayUnit};
  if (i >= 601) return tagTimeScale{43200, double(12 / zoom), kHourUnit};
  if (i >= 301) return tagTimeScale{21600, 6.0 / zoom, kHourUnit};
  if (i >= 60) return zoomed ? tagTimeScale{3600, double(60 / zoom), kMinutesUnit} : tagTimeScale{3600, 1, kHourUnit};
  if (i >= 30) return tagTimeScale{1800, double(30 / zoom), kMinutesUnit};
  if (i >= 10) return tagTimeScale{600, double(10 / zoom), kMinutesUnit};
  if (i >= 5) return tagTimeScale{180, double(180 / zoom), kHistoryCurveSecondsUnit};
  return tagTimeScale{60, double(60 / zoom), kHistoryCurveSecondsUnit};
}

// The plot and its bands in control coordinates.
struct CControlHistoryCurve::tagPlot {
  int right = 0;        // the control's last column
  int top = 0;          // below the top band
  int bottom = 0;       // above the legend kept below
  int plotBottom = 0;   // above the bottom margin
  int left = 0;         // the left margin
  bool legendBelow = false;
};

// Without make nothing is created or bound here. With make the order matters: binding looks the
// attributes up, and the defaults write through the bound pointers.
CControlHistoryCurve::CControlHistoryCurve(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlHistoryCurve::ResetDefaults();
}

CControlHistoryCurve::~CControlHistoryCurve() = default;

int CControlHistoryCurve::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// The name number is the key by which BindAttributes finds an attribute again, so the order within
// a group does not matter for binding. A new attribute needs a line here, a lookup there and, for
// stored projects that lack it, a row in the table of missing ones.
void CControlHistoryCurve::CreateAttributeGroups() {
  CAttrList* hide = GetHideAttributes();
  Append(hide, this, CAttributeBase::kTypeBytesArray, kHistoryCurveBackImageDataName);
  Append(hide, this, CAttributeBase::kTypeInt, kHorizontalScaleName);
  Append(hide, this, CAttributeBase::kTypeString, kHorizontalScaleNoteName);
  Append(hide, this, CAttributeBase::kTypeBytesArray, kMaxLinkRegsName);
  Append(hide, this, CAttributeBase::kTypeBytesArray, kMinLinkRegsName);
  CAttrList* display = GetDisplayAttributes();
  Append(display, this, CAttributeBase::kTypeString, kHistoryCurveBackImageName);
  Append(display, this, CAttributeBase::kTypeEnum, kModeName);
  Append(display, this, CAttributeBase::kTypeEnum, kButtonSizeName);
  Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveZoomRateName);
  Append(display, this, CAttributeBase::kTypeBool, kUseCustomScaleName);
  Append(display, this, CAttributeBase::kTypeString, kCustomScaleLabelName);
  Append(display, this, CAttributeBase::kTypeEnum, kHistoryCurveCurveSizeName);
  Append(display, this, CAttributeBase::kTypeBool, kDateSearchName);
  Append(display, this, CAttributeBase::kTypeEnum, kCurveTimeTypeName);
  Append(display, this, CAttributeBase::kTypeEnum, kCursorDisplayName);
  Append(display, this, CAttributeBase::kTypeBool, kPauseButtonName);
  CAttrList* data = GetDataAttributes();
  Append(data, this, CAttributeBase::kTypeDouble, kVerticalMaxName);
  Append(data, this, CAttributeBase::kTypeDouble, kVerticalMinName);
  Append(data, this, CAttributeBase::kTypeInt, kVerticalMainName);
  Append(data, this, CAttributeBase::kTypeInt, kVerticalSubName);
  Append(data, this, CAttributeBase::kTypeBytesArray, kHistoryCurveCurveDataName);
  Append(data, this, CAttributeBase::kTypeEnum, kDynamicVerticalName);
}

void CControlHistoryCurve::BindAttributes() {
  CAttrList* hide = GetHideAttributes();
  CAttrList* data = GetDataAttributes();
  CAttrList* display = GetDisplayAttributes();
  m_pBackImageData = FindNamed(hide, {kHistoryCurveBackImageDataName});
  m_pHorizontalScale = FindNamed(hide, {kHorizontalScaleName});
  m_pHorizontalScaleNote = FindNamed(hide, {kHorizontalScaleNoteName});
  m_pMaxLinkRegs = FindNamed(hide, {kMaxLinkRegsName});
  m_pMinLinkRegs = FindNamed(hide, {kMinLinkRegsName});
  m_pVerticalMax = FindNamed(data, {kVerticalMaxName});
  m_pVerticalMin = FindNamed(data, {kVerticalMinName});
  m_pVerticalMain = FindNamed(data, {kVerticalMainName});
  m_pVerticalSub = FindNamed(data, {kVerticalSubName});
  m_pCurveData = FindNamed(data, {kHistoryCurveCurveDataName});
  if (m_pCurveData) m_pCurveData->SetFiller(CHistoryCurveParamsDspF::GetInstance());
  m_pDynamicVertical = FindNamed(data, {kDynamicVerticalName});
  m_pBackImage = FindNamed(display, {kHistoryCurveBackImageName});
  m_pMode = FindNamed(display, {kModeName});
  m_pButtonSize = FindNamed(display, {kButtonSizeName});
  m_pZoomRate = FindNamed(display, {kHistoryCurveZoomRateName});
  m_pUseCustomScale = FindNamed(display, {kUseCustomScaleName});
  m_pCustomScaleLabel = FindNamed(display, {kCustomScaleLabelName});
  m_pCurveSize = FindNamed(display, {kHistoryCurveCurveSizeName});
  m_pDateSearch = FindNamed(display, {kDateSearchName});
  m_pCurveTimeType = FindNamed(display, {kCurveTimeTypeName});
  m_pCursorDisplay = FindNamed(display, {kCursorDisplayName});
  m_pPauseButton = FindNamed(display, {kPauseButtonName});
  // Files from before these existed gain them, at their defaults.
  struct tagMissing {
    // A reference to the member pointer, so the loop's assignment binds the member itself.
    CAttributeBase*& slot;
    CAttrList* group;
    int type;
    UINT name;
  } missing[] = {
      {m_pMaxLinkRegs, hide, CAttributeBase::kTypeBytesArray, kMaxLinkRegsName},
      {m_pMinLinkRegs, hide, CAttributeBase::kTypeBytesArray, kMinLinkRegsName},
      {m_pMode, display, CAttributeBase::kTypeEnum, kModeName},
      {m_pButtonSize, display, CAttributeBase::kTypeEnum, kButtonSizeName},
      {m_pZoomRate, display, CAttributeBase::kTypeEnum, kHistoryCurveZoomRateName},
      {m_pUseCustomScale, display, CAttributeBase::kTypeBool, kUseCustomScaleName},
      {m_pCustomScaleLabel, display, CAttributeBase::kTypeString, kCustomScaleLabelName},
      {m_pCurveSize, display, CAttributeBase::kTypeEnum, kHistoryCurveCurveSizeName},
      {m_pDateSearch, display, CAttributeBase::kTypeBool, kDateSearchName},
      {m_pCurveTimeType, display, CAttributeBase::kTypeEnum, kCurveTimeTypeName},
      {m_pCursorDisplay, display, CAttributeBase::kTypeEnum, kCursorDisplayName},
      {m_pDynamicVertical, data, CAttributeBase::kTypeEnum, kDynamicVerticalName},
      {m_pPauseButton, display, CAttributeBase::kTypeBool, kPauseButtonName},
  };
  // Only empty slots are filled, so binding again adds no duplicates.
  for (tagMissing& entry : missing) {
    if (!entry.slot) entry.slot = Append(entry.group, this, entry.type, entry.name);
  }
  // Fillers and handlers come after the loop, so attributes just appended get them too.
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pMode) m_pMode->SetFiller(CHistoryCurveDspModeDspF::GetInstance());
  if (m_pButtonSize) m_pButtonSize->SetFiller(CHistoryCtrlBtnSizeDspF::GetInstance());
  if (m_pZoomRate) {
    m_pZoomRate->SetFiller(CHistoryCurveDspZoomRateDspF::GetInstance());
    m_pZoomRate->SetPostChangeHandler(CEventHistoryCurveDspChanged::GetInstance());
  }
  if (m_pUseCustomScale) m_pUseCustomScale->SetPostChangeHandler(CEventHCUseCustomTimeChanged::GetInstance());
  if (m_pCurveSize) m_pCurveSize->SetFiller(CAttributesCountDspF::GetInstance());
  if (m_pCurveTimeType) m_pCurveTimeType->SetFiller(CHistoryCurveTimeModeDspF::GetInstance());
  if (m_pCursorDisplay) m_pCursorDisplay->SetFiller(CHistoryCurveCursorDisplayDspF::GetInstance());
  if (m_pDynamicVertical) {
    m_pDynamicVertical->SetFiller(CHistoryCurveDynamicVertical::GetInstance());
    m_pDynamicVertical->SetPostChangeHandler(CEventHistoryCurveDynamicVerticalChanged::GetInstance());
  }
  // Run once by hand, after the handlers were set, so that what they do on a change is also done
  // for the values just bound.
  RunPostChangeHandler(m_pUseCustomScale);
  RunPostChangeHandler(m_pDynamicVertical);
  HideCurveBaseAttributes(this);
  CControlBase::BindAttributes();
}

// The base defaults come first, or they could undo the white background. The value scale starts at
// 0 to 100 with 20 and 10 as main and sub setting, the same figures a dynamic part is drawn with.
void CControlHistoryCurve::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetReservedStation(0);
  SetBackColor(kWhite);
  if (m_pVerticalMax) m_pVerticalMax->SetDouble(100.0);
  if (m_pVerticalMin) m_pVerticalMin->SetDouble(0.0);
  SetIntOf(m_pVerticalMain, 20);
  SetIntOf(m_pVerticalSub, 10);
  UpdateTimeScale();
}

// --- accessors ---

const tagHistoryCurveData* CControlHistoryCurve::GetCurveData() {
  const int length = BytesLengthOf(m_pCurveData);
  if (length <= 0) {
    m_pCache.reset();
    return nullptr;
  }
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  m_pCurveData->GetBytes(bytes.data(), copied);
  auto data = std::make_unique<tagHistoryCurveData>();
  if (!data->Read(bytes.data(), copied)) {
    m_pCache.reset();
    return nullptr;
  }
  m_pCache = std::move(data);
  return m_pCache.get();
}

// m_pCache is left alone: it holds the old curves until the next GetCurveData.
void CControlHistoryCurve::SetCurveData(const tagHistoryCurveData& data) {
  const std::vector<BYTE> bytes = data.Write();
  SetBytesOf(m_pCurveData, bytes.data(), static_cast<UINT>(bytes.size()));
}

namespace {

// Accepts a stored record of exactly kSize bytes; a port of -1 counts as no register. The bytes
// are read into a local first, so on false the caller's record is unchanged.
bool ReadLinkRegs(CAttributeBase* attribute, tagHistoryCurveLinkRegs& record) {
  if (BytesLengthOf(attribute) != static_cast<int>(tagHistoryCurveLinkRegs::kSize)) return false;
  BYTE bytes[tagHistoryCurveLinkRegs::kSize];
  UINT copied = sizeof bytes;
  attribute->GetBytes(bytes, copied);
  tagHistoryCurveLinkRegs read;
  if (!read.Read(bytes, copied) || read.port == -1) return false;
  record = read;
  return true;
}

void WriteLinkRegs(CAttributeBase* attribute, const tagHistoryCurveLinkRegs& record) {
  BYTE bytes[tagHistoryCurveLinkRegs::kSize];
  record.Write(bytes);
  SetBytesOf(attribute, bytes, sizeof bytes);
}

}  // namespace

bool CControlHistoryCurve::GetDynamicMaxLinkRegs(tagHistoryCurveLinkRegs& record) { return ReadLinkRegs(m_pMaxLinkRegs, record); }
bool CControlHistoryCurve::GetDynamicMinLinkRegs(tagHistoryCurveLinkRegs& record) { return ReadLinkRegs(m_pMinLinkRegs, record); }
void CControlHistoryCurve::SetDynamicMaxLinkRegs(const tagHistoryCurveLinkRegs& record) { WriteLinkRegs(m_pMaxLinkRegs, record); }
void CControlHistoryCurve::SetDynamicMinLinkRegs(const tagHistoryCurveLinkRegs& record) { WriteLinkRegs(m_pMinLinkRegs, record); }
int CControlHistoryCurve::GetMode() { return IntOf(m_pMode); }
int CControlHistoryCurve::GetControlButtonSize() { return IntOf(m_pButtonSize); }
int CControlHistoryCurve::GetZoomRate() { return IntOf(m_pZoomRate); }
int CControlHistoryCurve::GetCurveSize() { return IntOf(m_pCurveSize); }
int CControlHistoryCurve::GetCurveTimeType() { return IntOf(m_pCurveTimeType); }
int CControlHistoryCurve::GetCursorDisplay() { return IntOf(m_pCursorDisplay); }
int CControlHistoryCurve::GetDynamicVertical() { return IntOf(m_pDynamicVertical); }

void CControlHistoryCurve::EditCurveData() { OpenParamsEditor(); }

void CControlHistoryCurve::OpenParamsEditor() {
  if (m_pCurveData) CHistoryCurveParamsDspF::GetInstance()->Fill(m_pCurveData, NotifyWindowParent(), 1);
}
int CControlHistoryCurve::IsUseCustomScale() { return IntOf(m_pUseCustomScale); }
int CControlHistoryCurve::IsDateSearch() { return IntOf(m_pDateSearch); }
int CControlHistoryCurve::IsDisplayPauseButton() { return IntOf(m_pPauseButton); }
double CControlHistoryCurve::GetVerticalScaleMax() { return DoubleOf(m_pVerticalMax); }
double CControlHistoryCurve::GetVerticalScaleMin() { return DoubleOf(m_pVerticalMin); }
int CControlHistoryCurve::GetHorizontalScale() { return IntOf(m_pHorizontalScale); }
LPCSTR CControlHistoryCurve::GetHorizontalScaleNote() { return TextOf(m_pHorizontalScaleNote); }
void CControlHistoryCurve::ShowCustomScaleLabel(int shown) { ShowOf(m_pCustomScaleLabel, shown); }
void CControlHistoryCurve::ShowVerticalScaleMax(int shown) { ShowOf(m_pVerticalMax, shown); }
void CControlHistoryCurve::ShowVerticalScaleMin(int shown) { ShowOf(m_pVerticalMin, shown); }
void CControlHistoryCurve::ShowVerticalMainScale(int shown) { ShowOf(m_pVerticalMain, shown); }
void CControlHistoryCurve::ShowVerticalSubScale(int shown) { ShowOf(m_pVerticalSub, shown); }

// The large case is tested first: a screen of 1600 by 400 gets 800 although its height is below
// 450. Without a screen both sizes are 0 and the width is 250. CursorBoxRect still cuts the result
// to the plot.
int CControlHistoryCurve::GetCursorBoxWidth() {
  CScreenBase* screen = GetOwnerScreen();
  const int width = screen ? screen->GetWidth() : 0, height = screen ? screen->GetHeight() : 0;
  if (width > 1400 || height > 1400) return 800;
  if (width <= 450 || height <= 450) return 250;
  return 400;
}

// The first DrawDesign makes the cursor object; a touch before that is dropped.
void CControlHistoryCurve::HandleCursorTouch(POINT point, const RECT& rect) {
  if (m_pCursor) m_pCursor->HandleTouch(point, rect);
}

// Gives the plot in screen coordinates, less the margin for the button bar and, in modes 0 and 1,
// the legend band. When the cursor is off it returns 0 and leaves out untouched. Band and left
// margin are those of the last drawing.
int CControlHistoryCurve::GetCursorArea(CRect& out) {
  if (GetCursorDisplay() == 0) return 0;
  const int mode = GetMode();
  int bottom = GetY() + GetHeight() - kBottomMargin;
  if (mode == 0 || mode == 1) bottom -= m_nTopBand;
  out = CRect(GetX() + m_nLeftMargin, GetY() + m_nTopBand, GetX() + GetWidth(), bottom);
  return 1;
}

// A vertical device swaps the limits, 200 by 300 instead of 300 by 200; with no screen or device
// the wide pair holds. Outside the editor, DrawDesign shows a text in place of a control below
// them.
int CControlHistoryCurve::GetMinWidth() {
  CDeviceBase* device = GetOwnerScreen() ? GetOwnerScreen()->GetDevice() : nullptr;
  return device && device->IsVertical() ? 200 : 300;
}

int CControlHistoryCurve::GetMinHeight() {
  CDeviceBase* device = GetOwnerScreen() ? GetOwnerScreen()->GetDevice() : nullptr;
  return device && device->IsVertical() ? 300 : 200;
}

// --- the time scale ---

void CControlHistoryCurve::UpdateTimeScale() {
  const tagTimeScale scale = ComputeTimeScale(SavingInterval(), CurveZoomFactor(GetZoomRate()));
  SetIntOf(m_pHorizontalScale, scale.span);
  CLanguage& language = CLanguage::GetInstance();
  CString note;
  // The format text must take a floating-point number first and a string second in each language,
  // because Format gets a double and then the unit's text.
  note.Format(language.LoadText(kNoteFormat), scale.value, language.LoadText(scale.unitId));
  SetTextOf(m_pHorizontalScaleNote, note.GetString());
}

// --- data-saving references ---

int CControlHistoryCurve::UsesHistoryGroup(int id) { return history_curve::UsesNode(GetCurveData(), id) ? 1 : 0; }

// Edits a copy, since the pointer leads into the cache, and writes back only if RemoveNode reports
// a change.
void CControlHistoryCurve::RemoveHistoryGroup(int id) {
  const tagHistoryCurveData* stored = GetCurveData();
  if (!stored) return;
  tagHistoryCurveData data = *stored;
  if (history_curve::RemoveNode(data, id)) SetCurveData(data);
}

// --- checks and compiled parts ---

int CControlHistoryCurve::Validate(CCompileError* errors) {
  int result = CControlBase::Validate(errors);
  if (GetDynamicVertical() != kDynamic) return result;
  tagHistoryCurveLinkRegs record;
  if (!GetDynamicMaxLinkRegs(record)) {
    if (errors) errors->Add(GetOwnerScreen(), this, kMissingMaxRegister);
    result = 0;
  }
  if (!GetDynamicMinLinkRegs(record)) {
    if (errors) errors->Add(GetOwnerScreen(), this, kMissingMinRegister);
    result = 0;
  }
  return result;
}

// Counts the leading parts that stand for permission areas. It matches the bands in GetAreaRect:
// left and top, and in modes 0 and 1 also the bottom one. The cursor and scale parts are numbered
// after them and shift with this count.
int CControlHistoryCurve::PermissionParts() {
  if (!HasPermissionSettings()) return 0;
  return GetMode() > 1 ? 2 : 3;
}

// Permissions in mode 0, a cursor and a dynamic scale make 1 + 1 + 3 = 5. The conditions must
// agree with HasExtraParts and GetExtraPartKind.
int CControlHistoryCurve::GetExtraPartCount() {
  return (GetCursorDisplay() != 0 ? 1 : 0) + (GetDynamicVertical() == kDynamic ? 1 : 0) + PermissionParts();
}

int CControlHistoryCurve::HasExtraParts() {
  return HasPermissionSettings() || GetCursorDisplay() != 0 || GetDynamicVertical() == kDynamic ? 1 : 0;
}

int CControlHistoryCurve::GetItemCount() { return GetExtraPartCount() + 1; }

// Parts count from 0: permission parts, then the cursor, then the dynamic scale, with absent ones
// closed up. With three permission parts and both others on, 3 is the cursor and 4 the scale; with
// neither permissions nor cursor the scale is part 0. Other numbers give 2, for which
// CompileExtraPart writes nothing.
int CControlHistoryCurve::GetExtraPartKind(int part) {
  int special = PermissionParts();
  if (GetCursorDisplay() != 0) {
    if (part == special) return kCursorPartKind;
    ++special;
  }
  if (GetDynamicVertical() == kDynamic && part == special) return kDynamicScalePartKind;
  return 2;
}

// Areas are in control coordinates and kind counts from 1, so part n of GetExtraPartKind is kind n
// + 1. A number that fits no band, cursor box or scale falls through to the plot area, and the
// result is 1 in each case.
int CControlHistoryCurve::GetAreaRect(int kind, CRect& out) {
  const int width = GetWidth(), height = GetHeight();
  const int mode = GetMode();
  const int permissionParts = PermissionParts();
  if (kind >= 1 && kind <= permissionParts) {
    if (kind == 1) out = CRect(0, 0, m_nLeftMargin, height);
    else if (kind == 2) out = CRect(m_nLeftMargin, 0, width, m_nTopBand);
    else out = CRect(m_nLeftMargin, height - m_nTopBand, width, height);
    return 1;
  }
  int next = permissionParts + 1;
  if (GetCursorDisplay() != 0) {
    if (kind == next && m_pCursor) {
      // DrawCursorBox stores the box in screen coordinates, hence the shift back by the control's
      // place.
      out = m_pCursor->GetBoxRect();
      out.OffsetRect(-GetX(), -GetY());
      return 1;
    }
    ++next;
  }
  if (GetDynamicVertical() == kDynamic && (kind == next || kind == next - 1)) {
    out = CRect(0, 0, m_nLeftMargin, height);
    return 1;
  }
  const tagHistoryCurveData* data = GetCurveData();
  const bool legendBelow = (mode == 0 || mode == 1) && data && !data->entries.empty();
  out = CRect(m_nLeftMargin, m_nTopBand, width, height - (legendBelow ? m_nTopBand : 0));
  return 1;
}

// Clears *out first, so a return of 0 goes with a null pointer. A compiled part comes back as a
// new[] array and is also handed to SetPart under its part number.
int CControlHistoryCurve::CompileExtraPart(int keyIndex, int part, int rotate, BYTE** out) {
  if (!out) return 0;
  *out = nullptr;
  switch (GetExtraPartKind(part)) {
    case kCursorPartKind: {
      const int size = CompileCursorPart(keyIndex, rotate, out);
      if (size) SetPart(static_cast<UINT>(part), *out, static_cast<UINT>(size));
      return size;
    }
    case kDynamicScalePartKind: {
      const int size = CompileDynamicScalePart(keyIndex, part, rotate, out);
      if (size) SetPart(static_cast<UINT>(part), *out, static_cast<UINT>(size));
      return size;
    }
    default: return 0;
  }
}

// The record is a 4-byte head, the box in 8 bytes, 8 zero bytes, 12 bytes for the arrows, the key
// index and a zero word: 36 bytes, which kCursorPartSize must cover. The box depends on the cell
// size and margin of the last drawing.
int CControlHistoryCurve::CompileCursorPart(int keyIndex, int rotate, BYTE** out) {
  if (GetCursorDisplay() == 0) return 0;
  CScreenBase* screen = GetOwnerScreen();
  const int screenWidth = screen ? screen->GetWidth() : 0;
  // GetCurveData has to refresh m_pCache before PlotOf tests it; as an argument it is evaluated
  // ahead of the call.
  const tagPlot plot = PlotOf(GetCurveData() ? static_cast<int>(m_pCache->entries.size()) : 0);
  const RECT box = Offset(CursorBoxRect(plot, m_pCache ? static_cast<int>(m_pCache->entries.size()) : 0), GetX(), GetY());
  const tagPictureSize first = SkinSize(kHideArrowPicture), second = SkinSize(kCornerArrowPicture);
  const int gap = 4;
  // Arrow places count from the box's left edge and leave 4 pixels between and beside the
  // pictures. A box 400 wide with pictures 24 wide gives 344 and 372. DrawCursorBox uses the same
  // sums, so change both together.
  const int firstX = box.right - box.left - second.width - first.width - 2 * gap;
  const int secondX = box.right - box.left - second.width - gap;
  const int arrowY = gap;
  BYTE* record = new BYTE[kCursorPartSize]();
  COMMON_EX::CByteWriter writer(record, kCursorPartSize);
  writer.WriteU8(static_cast<BYTE>(kCursorPartKind));
  writer.WriteU8(static_cast<BYTE>(GetDspPermissions()));
  writer.WriteU16(0);
  PutRect(writer, box, rotate, screenWidth);
  for (int i = 0; i < 4; ++i) writer.WriteU16(0);
  if (rotate) {
    writer.WriteI16(static_cast<SHORT>(first.height));
    writer.WriteI16(static_cast<SHORT>(first.width));
    writer.WriteI16(0);
    writer.WriteI16(0);
    writer.WriteI16(0);
    writer.WriteI16(static_cast<SHORT>(second.width));
  } else {
    writer.WriteI16(static_cast<SHORT>(first.width));
    writer.WriteI16(static_cast<SHORT>(first.height));
    writer.WriteI16(static_cast<SHORT>(firstX));
    writer.WriteI16(static_cast<SHORT>(arrowY));
    writer.WriteI16(static_cast<SHORT>(secondX));
    writer.WriteI16(static_cast<SHORT>(arrowY));
  }
  writer.WriteU16(static_cast<WORD>(keyIndex));
  writer.WriteU16(0);
  *out = record;
  return kCursorPartSize;
}

// Describes the left scale band and where its labels go. The label fields come from m_lastLabel
// and m_nLabelPitch, which DrawValueScale sets, so the control must have been drawn before. The
// fields fill 86 bytes.
int CControlHistoryCurve::CompileDynamicScalePart(int keyIndex, int part, int rotate, BYTE** out) {
  if (GetDynamicVertical() != kDynamic) return 0;
  CScreenBase* screen = GetOwnerScreen();
  const int screenWidth = screen ? screen->GetWidth() : 0;
  CRect band;
  GetAreaRect(part + 1, band);
  band.OffsetRect(GetX(), GetY());
  BYTE* record = new BYTE[kDynamicScalePartSize]();
  COMMON_EX::CByteWriter writer(record, kDynamicScalePartSize);
  writer.WriteU8(static_cast<BYTE>(kDynamicScalePartKind));
  writer.WriteU8(static_cast<BYTE>(GetDspPermissions()));
  writer.WriteU16(0);
  PutRect(writer, band, rotate, screenWidth);
  // Head and rectangle took 12 bytes; zeros follow up to byte 68, where the label fields begin.
  for (int i = 12; i < 68; ++i) writer.WriteU8(0);
  // The label is reduced to one cell height around its middle: top 100, bottom 120 and a cell of
  // 16 give centre 110 and a top of 102.
  const int centre = (m_lastLabel.top + m_lastLabel.bottom) / 2;
  writer.WriteI16(static_cast<SHORT>(GetX() + m_lastLabel.left));
  writer.WriteI16(static_cast<SHORT>(GetY() + centre - m_nCellHeight / 2));
  writer.WriteI16(static_cast<SHORT>(m_lastLabel.right - m_lastLabel.left));
  writer.WriteI16(static_cast<SHORT>(m_nCellHeight));
  writer.WriteI16(static_cast<SHORT>(m_nLabelPitch));
  writer.WriteU16(6);
  writer.WriteU16(ColorTo565(GetForeColor()));
  const int font = CCompileExASCIIFontMG::GetInstance().GetFontLayout(this, 0, nullptr, nullptr, nullptr, 0);
  writer.WriteU8(static_cast<BYTE>(font > 0 ? font : 0));
  writer.WriteU8(0);
  writer.WriteU16(static_cast<WORD>(keyIndex));
  *out = record;
  return kDynamicScalePartSize;
}

// --- drawing ---

void CControlHistoryCurve::MeasureCell(COM_GUI_EX::CGUIEXDC* surface) {
  m_nTopBand = history_curve::MeasureCell(surface, this, m_nCellWidth, m_nCellHeight);
}

// Reads m_nTopBand, m_nLeftMargin and m_pCache, so these must be current before the call. A
// control 400 by 300 with a band of 20 and the legend below gives right 399 and bottom 300 - 1 -
// 20 = 279; plotBottom lies kBottomMargin above that.
CControlHistoryCurve::tagPlot CControlHistoryCurve::PlotOf(int entries) {
  tagPlot plot;
  const int mode = GetMode();
  plot.right = GetWidth() - 1;
  plot.top = m_nTopBand;
  plot.legendBelow = m_pCache && (mode == 0 || mode == 1);
  plot.bottom = GetHeight() - 1 - (plot.legendBelow ? m_nTopBand : 0);
  plot.plotBottom = plot.bottom - kBottomMargin;
  plot.left = m_nLeftMargin;
  (void)entries;
  return plot;
}

// A dynamic scale has no fixed limits to measure, so it gets room for six characters and 3 pixels:
// 51 at a cell width of 8.
int CControlHistoryCurve::LeftMarginFor(double min, double max) {
  if (GetDynamicVertical() == kDynamic) return 6 * m_nCellWidth + 3;
  return history_curve::ValueScaleMargin(min, max, m_nCellWidth);
}

// Draws from back to front, with the cursor box last so that it lies over the curves. The drawing
// origin x, y may differ from the control's place on the screen, so the layout is kept in control
// coordinates and shifted when drawn.
void CControlHistoryCurve::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  // ReadCursor and DrawCursorBox use m_pCursor without a test, so it has to exist from here on.
  if (!m_pCursor) m_pCursor = std::make_unique<CControlHistoryCurveHMIOperate>(this, GetCursorDisplay());
  UseControlFont(surface, this, GetForeColor());
  const int width = GetWidth(), height = GetHeight();
  if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, width, height, false))
    surface->FillRect(x, y, width, height, GetBackColor());
  MeasureCell(surface);
  UseControlFont(surface, this, GetForeColor());
  // Returning here leaves the margin, bar and cursor box members as an earlier drawing set them.
  // The text is drawn for the whole control (item -1) and not repeated for its parts.
  if (!IsDesigning() && (width < GetMinWidth() || height < GetMinHeight())) {
    if (GetCurrentItem() == -1) {
      const RECT area{x, y, x + width, y + height};
      surface->DrawText(CLanguage::GetInstance().LoadText(kHistoryCurveTooSmallText), &area, 0, false);
    }
    return;
  }
  const int item = GetCurrentItem();
  // Item n stands for extra part n - 1. The dynamic scale part shows a fixed 0 to 100 in place of
  // the control's own limits.
  const bool dynamicPart = item > 0 && GetExtraPartKind(item - 1) == kDynamicScalePartKind;
  const double min = dynamicPart ? 0.0 : GetVerticalScaleMin();
  const double max = dynamicPart ? 100.0 : GetVerticalScaleMax();
  // PlotOf copies this margin and tests the cache that GetCurveData refills, so both come before
  // it.
  m_nLeftMargin = LeftMarginFor(min, max);
  const tagHistoryCurveData* data = GetCurveData();
  const tagPlot plot = PlotOf(data ? static_cast<int>(data->entries.size()) : 0);
  DrawValueScale(surface, plot, x, y, dynamicPart);
  DrawTimeGrid(surface, plot, x, y);
  const bool simulation = IsSimulationRunning() != 0;
  const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>* records = nullptr;
  if (simulation) {
    records = &CHMIExecuteLogicProcess::GetInstance().GetDataSaveRecords();
    // The run of records on show, limited by the plot's width in pixels. ReadCursor and the time
    // text index through it, so it is set before them.
    m_drawn = history_curve::LastRecords(records->size(), plot.right - plot.left);
    ReadCursor(*records);
  }
  DrawButtonBar(surface, plot, x, y, records);
  if (data && item == -1 && !simulation) DrawPreview(surface, plot, x, y);
  if (data && records) {
    // Curve sizes 0, 1 and 2 become line widths 1, 2 and 3; other values are clamped to that
    // range.
    history_curve::DrawRecordedCurves(surface, m_pCache->entries, *records, m_drawn,
                                      RECT{x + plot.left, y + plot.top, x + plot.right, y + plot.plotBottom},
                                      std::clamp(GetCurveSize() + 1, 1, 3));
  }
  if (data) DrawLegend(surface, plot, x, y);
  DrawCursorBox(surface, plot, x, y);
}

void CControlHistoryCurve::DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y,
                                          bool dynamicPart) {
  const double min = dynamicPart ? 0.0 : GetVerticalScaleMin();
  const double max = dynamicPart ? 100.0 : GetVerticalScaleMax();
  const int main = dynamicPart ? 20 : IntOf(m_pVerticalMain);
  const int sub = dynamicPart ? 10 : IntOf(m_pVerticalSub);
  const history_curve::tagValueScaleLabels labels =
      history_curve::DrawValueScale(surface, {plot.left, plot.right, plot.top, plot.plotBottom}, x, y, min, max, main, sub,
                                    !dynamicPart);
  // Kept for CompileDynamicScalePart, which has no surface to measure on.
  m_lastLabel = labels.last;
  m_nLabelPitch = labels.pitch;
}

// A saved record takes one pixel, so a grid step is the span divided by the interval: 3600 / 60 =
// 60 pixels. An interval of 0 draws no lines, as it cannot divide; the title in the top band is
// drawn regardless.
void CControlHistoryCurve::DrawTimeGrid(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  const DWORD interval = SavingInterval();
  const int top = y + plot.top, bottom = y + plot.plotBottom;
  if (interval != 0) {
    const double step = static_cast<double>(GetHorizontalScale()) / interval;
    surface->DrawLine(x + plot.right - 1, top, x + plot.right - 1, bottom, kSubGridColour, 1, PS_DOT);
    // A step under a pixel would draw the plot full: one line a pixel at most.
    const double pitch = std::max(step, 1.0);
    // The position stays fractional and is cut to a pixel just for drawing, so rounding does not
    // add up: a step of 25.7 puts lines at 0, 25, 51 and 77 from the left. The 0.9999 still lets
    // through a line on column right - 1 when the sum lands a hair above it.
    for (double at = plot.left; step > 0 && at < plot.right - 0.9999; at += pitch)
      surface->DrawLine(x + static_cast<int>(at), top, x + static_cast<int>(at), bottom, kMainGridColour, 1, PS_SOLID);
  }
  const bool custom = IsUseCustomScale() != 0;
  const RECT title{x + plot.left, y, x + plot.right - 3, y + m_nTopBand};
  surface->SetBrushColor(GetForeColor());
  if (custom) surface->DrawTextW(DecodedText(m_pCustomScaleLabel), &title, COM_GUI_EX::GUIEX_ALIGN_RIGHT, true);
  else DrawLabel(surface, GetHorizontalScaleNote(), title, COM_GUI_EX::GUIEX_ALIGN_RIGHT);
}

// Places date box, four buttons and pause button from left to right, around the middle in even
// modes and at the right end in odd ones. Mind the two origins: date box and pause button are
// relative to the control, the buttons to the plot's top left corner, so DrawButtonBar adds
// plot.left and plot.top for the buttons alone.
void CControlHistoryCurve::LayOutButtonBar(const tagPlot& plot) {
  m_bar = tagButtonBar{};
  const int mode = GetMode();
  const bool odd = mode % 2 == 1;
  const int sizeIndex = GetControlButtonSize();
  const bool hidden = sizeIndex == kButtonSizeHidden;
  const int bl = plot.left, bt = plot.bottom - kBottomMargin + 1, br = plot.right - 1;
  const tagPictureSize even = SkinSize(kEvenButtons);
  const tagPictureSize button = SkinSize(odd ? kOddButtons : kEvenButtons);
  const int p = ScaleButton(button.width, sizeIndex), ph = ScaleButton(button.height, sizeIndex);
  m_bar.scaled = p;
  m_bar.scaledHeight = ph;
  int pw = 0, gap = 0;
  // Both stay 0 without a pause button, so the sums below serve either case.
  if (IsDisplayPauseButton()) {
    pw = p;
    gap = kButtonGap;
  }
  int d = 0;
  // 48 is three gaps of 16 between four buttons. With bl 50, br 450, buttons 32 wide and no pause
  // button, the row of 176 starts at 162 and leaves 112 on either side.
  const int start = (br - (4 * p + 48) - gap - pw + bl) / 2;
  if (IsDateSearch()) {
    d = 4 * even.width;
    int left = 0;
    // With hidden buttons the date box is centred, together with a pause button if there is one.
    // In even modes a box of 128 moves from start 162 to 162 - 72 = 90 and the buttons begin at
    // 234, so the whole runs from 90 to 410 between 50 and 450. In odd modes 72 is the buttons' 56
    // plus one gap.
    if (hidden) left = (br - gap - pw - d + bl) / 2;
    else if (!odd) left = start - (d + kButtonGap) / 2;
    else left = br - (4 * p + 72) - gap - pw - d;
    // In a narrow control the sums can go negative; the box then starts at the control's edge.
    left = std::max(left, 0);
    m_bar.dateBox = RECT{left, bt + 1, left + d, bt + 1 + ph};
    m_bar.dateShown = true;
  }
  if (!hidden) {
    const int s = start - (d + kButtonGap) / 2;
    for (int i = 0; i < 4; ++i) {
      // In odd modes 56 is the three gaps plus 8 pixels kept free at the right end.
      const int left = odd ? br - (4 * p + 56) - gap - pw + i * (p + kButtonGap) : s + kButtonGap + d + i * (p + kButtonGap);
      m_bar.buttons[i] = RECT{left - plot.left, bt + 1 - plot.top, left + p - plot.left, bt + 1 + ph - plot.top};
    }
    m_bar.buttonsShown = true;
  }
  // The pause button follows the last button, or the date box if the buttons are hidden. With
  // neither there, it is not shown.
  if (IsDisplayPauseButton()) {
    if (!hidden) {
      const RECT& last = m_bar.buttons[3];
      const int left = last.right + plot.left + kButtonGap;
      m_bar.pause = RECT{left, last.top + plot.top, left + pw, last.top + plot.top + ph};
      m_bar.pauseShown = true;
    } else if (m_bar.dateShown) {
      const int left = m_bar.dateBox.right + kButtonGap;
      m_bar.pause = RECT{left, bt + 1, left + pw, bt + 1 + ph};
      m_bar.pauseShown = true;
    }
  }
}

// Collects time and values of the record under the cursor. The index counts from the left of the
// plot, with 0 meaning m_drawn.first; outside the drawn run the cursor stays as ResetCursor left
// it.
void CControlHistoryCurve::ReadCursor(const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records) {
  m_pCursor->ResetCursor();
  const int index = m_pCursor->GetCursorIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= m_drawn.count) return;
  const CHMIExecuteLogicProcess::tagDataSaveNode& record = *records[m_drawn.first + static_cast<std::size_t>(index)];
  m_pCursor->SetCursorTimeText(TimeText(record.time, "%y/%m/%d %H:%M:%S").GetString());
  // Read from the cache, because GetCurveData would replace the object DrawDesign still points to.
  const tagHistoryCurveData* data = m_pCache.get();
  for (const tagHistoryCurveEntry& entry : data ? data->entries : std::vector<tagHistoryCurveEntry>{}) {
    // An entry for which the record gives no value still adds one, because DrawCursorBox finds the
    // values by entry position.
    double value = 0.0;
    history_curve::RecordValue(record, entry.nodeId, value);
    m_pCursor->AddCursorValue(value);
  }
  m_pCursor->SetCursorValid(1);
}

CString CControlHistoryCurve::LiveTimeText(const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records) const {
  // With count 0 the unsigned count - 1 below would wrap around. With first 700 and count 300 the
  // text names record 700 or, for the end time, 999.
  if (m_drawn.count == 0) return CString();
  // "Curve Time Type" says which end of the drawn records the text names.
  const std::size_t at = IntOf(m_pCurveTimeType) == kEndTime ? m_drawn.first + m_drawn.count - 1 : m_drawn.first;
  return TimeText(records[at]->time, "%y/%m/%d %H:%M");
}

void CControlHistoryCurve::DrawButtonBar(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y,
                                         const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>* records) {
  LayOutButtonBar(plot);
  const bool odd = GetMode() % 2 == 1;
  const bool simulation = IsSimulationRunning() != 0;
  if (m_bar.dateShown) {
    const RECT box = Offset(m_bar.dateBox, x, y);
    DrawSkinPicture(surface, kDateBoxPicture, box.left, box.top, box.right - box.left, box.bottom - box.top, false);
    const CString date = simulation ? CString("----/--/--") : NowText("%Y/%m/%d");
    DrawDigitFontText(surface, box, 0x000000, kDateBoxFont, date.GetString());
  }
  if (m_bar.buttonsShown) {
    for (int i = 0; i < 4; ++i) {
      const RECT button = Offset(m_bar.buttons[i], x + plot.left, y + plot.top);
      DrawSkinPicture(surface, (odd ? kOddButtons : kEvenButtons) + i, button.left, button.top, button.right - button.left,
                      button.bottom - button.top, false);
    }
  }
  if (m_bar.pauseShown) {
    const RECT pause = Offset(m_bar.pause, x, y);
    DrawSkinPicture(surface, odd ? kOddPausePicture : kEvenPausePicture, pause.left, pause.top, pause.right - pause.left,
                    pause.bottom - pause.top, false);
  }
  // For parts and in mode 6, m_timeText and m_timeTextRect keep what an earlier drawing left.
  if (GetCurrentItem() != -1 || GetMode() == kModeNoTime) return;
  m_timeText = records ? LiveTimeText(*records) : NowText("%y/%m/%d %H:%M");
  if (m_timeText.IsEmpty()) return;
  const int bl = plot.left, bt = plot.bottom - kBottomMargin + 1;
  const int textWidth = m_timeText.GetLength() * m_nCellWidth;
  RECT area{bl, bt + (m_bar.scaledHeight - m_nCellHeight + 3) / 2, bl + textWidth, 0};
  area.bottom = area.top + m_nCellHeight;
  // The text keeps clear of the bar's first part: the date box when the buttons are hidden.
  int firstPart = m_bar.buttonsShown ? m_bar.buttons[0].left + plot.left : plot.right;
  if (m_bar.dateShown) firstPart = std::min<int>(firstPart, m_bar.dateBox.left);
  // A text that would touch the bar moves above it, into the plot's lower left corner. With bl 50
  // and a cell width of 8 the 14 characters end at 162; a first button at 160 sends the text to x
  // 53.
  if (area.right >= firstPart) area = RECT{bl + 3, bt - 3 - m_nCellHeight, bl + 3 + textWidth, bt - 3};
  m_timeTextRect = area;
  DrawLabel(surface, m_timeText.GetString(), Offset(area, x, y), COM_GUI_EX::GUIEX_ALIGN_LEFT);
}

// Hands the last preview lines back to PreviewLines, with a flag that is set when the plot's
// rectangle changed or m_bPreviewStale was raised. The rectangle is in control coordinates, so
// moving the control is no change. Needs a filled m_pCache, which DrawDesign makes sure of.
void CControlHistoryCurve::DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  const RECT area{plot.left, plot.top, plot.right, plot.plotBottom};
  const bool moved = std::memcmp(&area, &m_previewRect, sizeof area) != 0;
  const tagHistoryCurveData data = history_curve::PreviewLines(*m_pCache, m_previewLines, area, moved || m_bPreviewStale);
  m_previewLines = data.entries;
  m_previewRect = area;
  m_bPreviewStale = 0;
  history_curve::DrawPreview(surface, data, x, y, std::clamp(GetCurveSize() + 1, 1, 3));
}

// At height 300 and a band of 20, plot.bottom is 279, so in modes 0 and 1 the legend takes rows
// 280 to 299. Modes 2 and 3 use the top band; other modes have no legend.
void CControlHistoryCurve::DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  const int mode = GetMode();
  int bandTop = 0;
  if (mode == 2 || mode == 3) bandTop = 0;
  else if (mode == 0 || mode == 1) bandTop = plot.bottom + 1;
  else return;
  history_curve::DrawLegend(surface, m_pCache->entries, x + plot.left, y + bandTop, m_nTopBand, GetForeColor());
}

// Two entries share a row, rounded up, plus the head row: 3 entries and a cell of 16 make (2 + 1)
// * 26 = 78 pixels. The corner is the cursor object's once that exists, else the attribute's; a
// number that matches none of the tested corners means top left.
RECT CControlHistoryCurve::CursorBoxRect(const tagPlot& plot, int entries) {
  const int rows = (entries + 1) / 2;
  // A box wider than the plot would cover the controls beside this one.
  const int width = std::min(GetCursorBoxWidth(), plot.right - plot.left - 1);
  const int height = (rows + 1) * (m_nCellHeight + 10);
  const int corner = m_pCursor ? m_pCursor->GetCorner() : GetCursorDisplay();
  const bool right = corner == CControlHistoryCurveHMIOperate::kTopRight ||
                     corner == CControlHistoryCurveHMIOperate::kBottomRight;
  const bool bottom = corner == CControlHistoryCurveHMIOperate::kBottomLeft ||
                      corner == CControlHistoryCurveHMIOperate::kBottomRight;
  const int left = right ? plot.right - width : plot.left + 1;
  const int top = bottom ? plot.plotBottom - height : plot.top + 1;
  return RECT{left, top, left + width, top + height};
}

void CControlHistoryCurve::DrawCursorBox(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y) {
  if (GetCursorDisplay() == 0) return;
  // Settled before CursorBoxRect, which takes the corner from the object.
  if (m_pCursor->GetCorner() < 1 || m_pCursor->GetCorner() > 4) m_pCursor->SetCorner(GetCursorDisplay());
  const bool simulation = IsSimulationRunning() != 0;
  const std::vector<tagHistoryCurveEntry> entries = m_pCache ? m_pCache->entries : std::vector<tagHistoryCurveEntry>{};
  const RECT box = Offset(CursorBoxRect(plot, static_cast<int>(entries.size())), x, y);
  const int rowHeight = m_nCellHeight + 10;
  surface->DrawLine(box.left + 2, box.bottom, box.right + 1, box.bottom, 0xEEEEEE, 1, PS_SOLID);
  surface->DrawLine(box.left + 1, box.bottom - 1 + 1, box.right, box.bottom, 0xAAAAAA, 1, PS_SOLID);
  surface->FillGradientV(&box, 0xFFF6EE, 0xFFFFFF, 255);
  surface->DrawRect(&box, kBoxBorder, 1);
  // Header: the time, then the arrows that hide the cursor and move the box.
  const tagPictureSize first = SkinSize(kHideArrowPicture), second = SkinSize(kCornerArrowPicture);
  const int gap = 4;
  const RECT firstArrow{box.right - second.width - first.width - 2 * gap, box.top + gap,
                        box.right - second.width - 2 * gap, box.top + gap + first.height};
  const RECT secondArrow{box.right - second.width - gap, box.top + gap, box.right - gap, box.top + gap + second.height};
  DrawSkinPicture(surface, kHideArrowPicture, firstArrow.left, firstArrow.top, first.width, first.height, false);
  DrawSkinPicture(surface, kCornerArrowPicture, secondArrow.left, secondArrow.top, second.width, second.height, false);
  const CString time = simulation ? (m_pCursor->IsCursorValid() ? CString(m_pCursor->GetCursorTimeText())
                                                                : CString("----/--/-- --:--:--"))
                                  : NowText("%Y/%m/%d %H:%M:%S");
  surface->SetBrushColor(GetForeColor());
  DrawLabel(surface, time.GetString(), RECT{box.left + 6, box.top, firstArrow.left, box.top + rowHeight},
            COM_GUI_EX::GUIEX_ALIGN_LEFT);
  // Two columns of rows: swatch, name, value.
  const int column = (box.right - box.left) / 2;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Row 0 is the head, so entries 0 and 1 fall into row 1 and entries 2 and 3 into row 2; the
    // remainder picks the column.
    const int row = static_cast<int>(i) / 2 + 1;
    const int left = box.left + static_cast<int>(i % 2) * column;
    const int top = box.top + row * rowHeight;
    surface->DrawLine(box.left + 1, top, box.right - 1, top, kRowLine, 1, PS_DOT);
    surface->FillRect(left + 6, top + (rowHeight - kHistoryCurveSwatch) / 2, kHistoryCurveSwatch, kHistoryCurveSwatch, entries[i].colour);
    // In a box 400 wide a column has 200: the name runs from 22 to 120, and the value, set right,
    // from 120 to 194.
    DrawLabel(surface, NodeName(entries[i].nodeId).GetString(),
              RECT{left + 6 + kHistoryCurveSwatch + 4, top, left + column / 2 + 20, top + rowHeight}, COM_GUI_EX::GUIEX_ALIGN_LEFT);
    CString value;
    CProject* project = theApp.GetCurrentProject();
    CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
    if (simulation) {
      // Stays 0 if there is no project history or the node is not found; the value then shows as a
      // whole number.
      int decimals = 0;
      if (history) {
        if (CHistoryDataNode* node = history->FindNode(static_cast<int>(entries[i].nodeId)))
          decimals = node->Info().decimalPlaces;
      }
      value.Format("%.*f", decimals, m_pCursor->GetCursorValue(static_cast<int>(i)));
    } else if (history) {
      history->GetSampleText(static_cast<int>(entries[i].nodeId), value, nullptr);
    }
    DrawLabel(surface, value.GetString(), RECT{left + column / 2 + 20, top, left + column - 6, top + rowHeight},
              COM_GUI_EX::GUIEX_ALIGN_RIGHT);
  }
  if (entries.size() > 1) {
    surface->DrawLine(box.left + column, box.top + rowHeight, box.left + column, box.bottom - 1, kRowLine, 1, PS_DOT);
  }
  // The box was laid out from the drawing origin, but GetAreaRect expects screen coordinates;
  // adding GetX() - x moves it over. Drawn at x 0 with the control at 100, a left edge of 60 is
  // stored as 160.
  m_pCursor->SetRects(Offset(box, GetX() - x, GetY() - y), Offset(firstArrow, GetX() - x, GetY() - y),
                      Offset(secondArrow, GetX() - x, GetY() - y));
  // The index is also the distance in pixels from the plot's left edge. One that lies past the
  // right edge draws no line.
  if (simulation && m_pCursor->GetCursorIndex() >= 0) {
    const int at = x + plot.left + m_pCursor->GetCursorIndex();
    if (at <= x + plot.right) surface->DrawLine(at, y + plot.top, at, y + plot.plotBottom, kCursorLine, 1, PS_SOLID);
  }
}
