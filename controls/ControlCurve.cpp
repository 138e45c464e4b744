/*
 * Draws a chart of PLC channels between a time scale and a value scale, with made-up lines in the
 * editor and sampled values in a running simulation. The two scales and the channel list are
 * stored as byte blocks in attributes and decoded again when needed. GetBands sizes the strips for
 * labels and legend from the font, and Layout turns them into surface coordinates. DrawDesign has
 * to refill m_timeScale, m_valueScale and m_pCache before it calls Layout, because Layout and the
 * drawing methods after it read that shared state. The rest checks and converts the channels'
 * addresses and reports areas of the control.
 */
#include "controls/ControlCurve.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "controls/ControlParts.h"
#include "controls/CurveScaleDrawing.h"
#include "controls/TextMeasure.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Geometry.h"
#include "platform/win/SystemTime.h"
#include "project/AttributeBase.h"
#include "project/DeviceChangeRescale.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/events/EventImageChanged.h"
#include "properties/AttributesCountDspF.h"
#include "properties/CurveCoordParamsValueDspF.h"
#include "properties/CurveCurvesParamsDspF.h"
#include "properties/HistoryCurveDspZoomRateDspF.h"
#include "simulation/HMICurvesDataMG.h"

using namespace control_parts;
using namespace curve_drawing;

namespace {

constexpr UINT kBackImageDataName = 7700;
constexpr UINT kBackImageName = 7701;
constexpr UINT kHorizontalName = 7702;
constexpr UINT kVerticalName = 7703;
constexpr UINT kCurveDataName = 7704;
constexpr UINT kCurveSizeName = 7828;
constexpr UINT kZoomRateName = 7881;
constexpr UINT kSecondsUnit = 7735;
constexpr UINT kTemperatureUnit = 7736;
constexpr UINT kChannelName = 7737;
constexpr UINT kTooSmallText = 8330;
constexpr int kLargeScreen = 1400;
constexpr int kSwatch = 12;
constexpr int kLegendGap = 12;
// A pixel either side of the widest value label in its band.
constexpr int kLabelMargin = 2;
constexpr int kPermissionItems = 4;
constexpr int kPermissionParts = 3;
using basic_colours::kWhite;
constexpr COLORREF kChannelColours[] = {0xFF0000, 0x0000FF, 0x00FF00};
constexpr int kDefaultChannels = 3;
constexpr DWORD kBitChannel = 0;

// Clearing the whole field first keeps the stored bytes the same for the same text. At most size -
// 1 characters are copied, so the field ends in a zero even when the text is cut, and a null text
// gives an empty field.
void CopyText(char* out, std::size_t size, LPCSTR text) {
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size - 1);
}

// A name or unit of the record, which need not end inside its bytes.
template <std::size_t N>
CString TextOfField(const char (&field)[N]) {
  return CString(field, static_cast<int>(strnlen(field, N)));
}

tagCurveScale DefaultScale(bool horizontal) {
  tagCurveScale scale;
  CopyText(scale.unit, sizeof scale.unit,
           CLanguage::GetInstance().LoadText(horizontal ? kSecondsUnit : kTemperatureUnit));
  // The 300 of the time scale does not set how far the drawn axis runs: DrawTimeScale takes the
  // plot's width in pixels for that and uses only the steps and the unit.
  scale.max = horizontal ? 300.0 : 100.0;
  scale.min = 0.0;
  scale.main = horizontal ? 120 : 20;
  scale.sub = horizontal ? 30 : 10;
  return scale;
}

// The 0 or 1 level of a bit channel, in pixels above the plot's bottom.
double BitLevel(const tagCurveChannel& channel, int plotHeight, int bit) {
  // A channel from -1 to 2 has a range of 3 with zero one step up, so on a plot 90 pixels high a 0
  // lies at 30 and a 1 at 60. The range is held at 1 or more to keep the division valid, and zero
  // is held between the ends of the range.
  const int range = std::max(1, static_cast<int>(channel.maxValue - channel.minValue));
  const int zero = std::min(range, std::max(0, static_cast<int>(-channel.minValue)));
  return (zero + bit) * (static_cast<double>(plotHeight) / range);
}

double DecodeWords(const tagCurveChannel& channel, const std::vector<WORD>& words) {
  // Words that have not arrived count as 0. The low word comes first: 1 followed by 2 gives
  // 0x00020001, or 131073.
  const WORD low = words.empty() ? 0 : words[0];
  const WORD high = words.size() > 1 ? words[1] : 0;
  const DWORD both = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
  switch (channel.varType) {
    // The same word 0xFFFF reads as -1 here and as 65535 for type 2.
    case 1: return static_cast<SHORT>(low);
    case 2: return low;
    case 3: return static_cast<INT>(both);
    case 4: return both;
    case 5: {
      float value = 0.0f;
      // The 32 bits are copied, not converted, so the words 0x0000 and 0x3F80 give 1.0.
      std::memcpy(&value, &both, sizeof value);
      return value;
    }
    default: return low;
  }
}

}  // namespace

// Positions in surface coordinates for one drawing. x1 and y1 are the last pixels inside the
// control, while the right and bottom of legendBand lie one past the last pixel, as RECTs do.
struct CControlCurve::tagLayout {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  tagBands bands;
  bool legend = false;
  RECT legendBand{0, 0, 0, 0};
  int top = 0, bottom = 0;  // what the legend leaves
  int plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0;
  bool timeAtTop = false, valueAtRight = false;
};

CControlCurve::CControlCurve(CScreenBase* owner, int make)
    : CControlBase(owner, make), m_pSamples(std::make_unique<CHMICurvesDataMG>()) {
  // m_pSamples exists by now even when make is 0, so ResetRuntimeData and DrawLive can use it on a
  // control built either way.
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlCurve::ResetDefaults();
}

// Defined here because destroying m_pSamples needs the full type of CHMICurvesDataMG, which the
// includes above supply.
CControlCurve::~CControlCurve() = default;

int CControlCurve::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// BindAttributes finds these again by name number and group, so an attribute moved to another
// group here must be looked up there as well.
void CControlCurve::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kBackImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kCurveSizeName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kZoomRateName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kHorizontalName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kVerticalName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kCurveDataName);
}

void CControlCurve::BindAttributes() {
  m_pBackImageData = FindNamed(GetHideAttributes(), {kBackImageDataName});
  m_pHorizontal = FindNamed(GetDataAttributes(), {kHorizontalName});
  m_pVertical = FindNamed(GetDataAttributes(), {kVerticalName});
  m_pCurveData = FindNamed(GetDataAttributes(), {kCurveDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kBackImageName});
  m_pCurveSize = FindNamed(GetDisplayAttributes(), {kCurveSizeName});
  m_pZoomRate = FindNamed(GetDisplayAttributes(), {kZoomRateName});
  // Projects from before these two existed gain them on load.
  if (!m_pCurveSize) m_pCurveSize = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kCurveSizeName);
  if (!m_pZoomRate) m_pZoomRate = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kZoomRateName);
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  // The fillers come after the two late appends, so that a project which has just gained these
  // attributes gets their fillers too.
  if (m_pCurveSize) m_pCurveSize->SetFiller(CAttributesCountDspF::GetInstance());
  if (m_pZoomRate) m_pZoomRate->SetFiller(CHistoryCurveDspZoomRateDspF::GetInstance());
  if (m_pCurveData) m_pCurveData->SetFiller(CCurveCurvesParamsDspF::GetInstance());
  for (CAttributeBase* axis : {m_pHorizontal, m_pVertical}) {
    if (axis) axis->SetFiller(CCurveCoordParamsValueDspF::GetInstance());
  }
  HideCurveBaseAttributes(this);
  CControlBase::BindAttributes();
}

void CControlCurve::ResetDefaults() {
  CControlBase::ResetDefaults();
  SetReservedStation(0);
  SetBackColor(kWhite);
  SetAxisParams(DefaultScale(true), true);
  SetAxisParams(DefaultScale(false), false);
  tagCurveData data;
  CScreenBase* screen = GetOwnerScreen();
  // A control without an owner screen falls back to 0 for port, station, register type and first
  // address.
  const WORD port = static_cast<WORD>(screen ? screen->GetSysParam16() : 0);
  const WORD station = static_cast<WORD>(screen ? screen->GetSysParam17() : 0);
  const DWORD registerType = static_cast<DWORD>(screen ? screen->GetPortDefaultRegisterType(port) : 0);
  // The channels take the PLC's first registers: 0 is none on a PLC whose numbers start at
  // 1 or 40001.
  const int first = screen ? screen->GetPortFirstRegisterAddress(port, static_cast<int>(registerType)) : 0;
  // The three channels take consecutive registers: with a first address of 40001 they read 40001,
  // 40002 and 40003, and their names are numbered from 1.
  for (int i = 0; i < kDefaultChannels; ++i) {
    tagCurveChannel channel;
    CString name;
    name.Format(CLanguage::GetInstance().LoadText(kChannelName), i + 1);
    CopyText(channel.name, sizeof channel.name, name.GetString());
    channel.port = port;
    channel.station = station;
    channel.dataType = registerType;
    channel.address = static_cast<DWORD>(first + i);
    channel.colour = kChannelColours[i];
    data.channels.push_back(channel);
  }
  SetCurveData(data);
}

std::vector<BYTE> CControlCurve::GetCurveDataBytes() {
  // A length of zero or below ends in an empty vector before m_pCurveData is used.
  std::vector<BYTE> bytes(static_cast<std::size_t>(std::max(0, BytesLengthOf(m_pCurveData))));
  if (bytes.empty()) return bytes;
  UINT copied = static_cast<UINT>(bytes.size());
  m_pCurveData->GetBytes(bytes.data(), copied);
  // GetBytes gets the buffer size in copied, and the vector is then cut to the count found there.
  bytes.resize(copied);
  return bytes;
}

void CControlCurve::SetCurveDataBytes(const std::vector<BYTE>& bytes) {
  SetBytesOf(m_pCurveData, bytes.data(), static_cast<UINT>(bytes.size()));
}

void CControlCurve::SetCurveData(const tagCurveData& data) { SetCurveDataBytes(data.Write()); }

// The returned pointer belongs to m_pCache and holds until the next call, which replaces the
// cache. A block that cannot be read gives null and empties the cache, so Layout then leaves out
// the legend. A block of an older version is brought up to date and written back to the attribute,
// which means that this getter can change the stored data.
const tagCurveData* CControlCurve::GetCurveData() {
  const std::vector<BYTE> bytes = GetCurveDataBytes();
  auto data = std::make_unique<tagCurveData>();
  if (!data->Read(bytes.data(), static_cast<UINT>(bytes.size()))) {
    m_pCache.reset();
    return nullptr;
  }
  if (data->version < tagCurveData::kCurrentVersion) {
    // Blocks of version 0 take their station from the screen for all channels; later versions keep
    // the station they carry.
    if (data->version == 0) {
      CScreenBase* screen = GetOwnerScreen();
      const WORD station = static_cast<WORD>(screen ? screen->GetSysParam17() : 0);
      for (tagCurveChannel& channel : data->channels) channel.station = station;
    }
    for (tagCurveChannel& channel : data->channels) {
      const bool bit = channel.varType == kBitChannel;
      // Bits get the range -1 to 2 so that their two levels stand at one third and two thirds of
      // the plot height instead of on its edges. Other channels get 0 to 100.
      channel.minValue = bit ? -1.0 : 0.0;
      channel.maxValue = bit ? 2.0 : 100.0;
      // With the points marked invalid, DrawPreview makes new ones rather than taking over the
      // cleared arrays.
      channel.previewValid = 0;
      std::fill(std::begin(channel.previewX), std::end(channel.previewX), SHORT{0});
      std::fill(std::begin(channel.previewY), std::end(channel.previewY), SHORT{0});
    }
    data->version = tagCurveData::kCurrentVersion;
    // The version is raised before the write, so the next read skips this step. The write also has
    // to come before the move below, after which data is empty.
    SetCurveData(*data);
  }
  m_pCache = std::move(data);
  return m_pCache.get();
}

bool CControlCurve::GetAxisParams(tagCurveScale& record, bool horizontal) {
  CAttributeBase* attribute = horizontal ? m_pHorizontal : m_pVertical;
  // On any other length the record is left untouched. The drawing and measuring code relies on
  // this: it fills the record with DefaultScale first and ignores the result.
  if (BytesLengthOf(attribute) != static_cast<int>(tagCurveScale::kSize)) return false;
  BYTE bytes[tagCurveScale::kSize];
  UINT copied = sizeof bytes;
  attribute->GetBytes(bytes, copied);
  return record.Read(bytes, copied);
}

void CControlCurve::SetAxisParams(const tagCurveScale& record, bool horizontal) {
  BYTE bytes[tagCurveScale::kSize];
  record.Write(bytes);
  SetBytesOf(horizontal ? m_pHorizontal : m_pVertical, bytes, sizeof bytes);
  // Makes DrawPreview invent new lines at the next drawing, even if the plot rectangle stays the
  // same.
  m_bPreviewStale = 1;
}

int CControlCurve::GetCurveSize() { return IntOf(m_pCurveSize); }
int CControlCurve::GetZoomRate() { return IntOf(m_pZoomRate); }
void CControlCurve::SetBackImageData(const BYTE* bytes, UINT length) { SetBytesOf(m_pBackImageData, bytes, length); }

int CControlCurve::GetItemCount() { return HasPermissionSettings() ? kPermissionItems : 1; }
int CControlCurve::GetExtraPartCount() { return HasPermissionSettings() ? kPermissionParts : 0; }
int CControlCurve::HasExtraParts() { return HasPermissionSettings() ? 1 : 0; }

void CControlCurve::ResetRuntimeData() { m_pSamples->ClearSamples(); }

// The doubled bands are meant for controls drawn large on a large screen; a control of the
// size it has on a small panel would keep a thin strip of plot between them.
bool CControlCurve::HoldsDoubledBands() {
  const tagBands single;
  // The factor 2 gives the height the bands take once doubled. The return line then asks that they
  // fill no more than half the control: if the three came to 50 together, 200 pixels of height
  // would be needed, and a value band of 40 would need a width of 160.
  const int across = 2 * (single.legend + single.gap + single.labelBand);
  return 2 * across <= GetHeight() && 2 * (2 * single.valueBand) <= GetWidth();
}

CControlCurve::tagBands CControlCurve::GetBands() {
  tagBands bands;
  CScreenBase* screen = GetOwnerScreen();
  // One side above 1400 pixels is enough, and exactly 1400 does not count as large.
  if (screen && (screen->GetWidth() > kLargeScreen || screen->GetHeight() > kLargeScreen) && HoldsDoubledBands()) {
    bands.valueBand *= 2;
    bands.gap *= 2;
    bands.labelBand *= 2;
    bands.legend *= 2;
  }
  // The measuring comes after the doubling because the room for the legend, and so its number of
  // rows, depends on the width of the value band.
  const tagTextRoom room = MeasureTextRoom(bands.valueBand);
  bands.textHeight = room.textHeight;
  // From here on bands only grow: a small font leaves them as they are, and a large one widens
  // them until its text fits.
  bands.gap = std::max(bands.gap, room.textHeight);
  bands.labelBand = std::max(bands.labelBand, room.textHeight);
  bands.legendRow = std::max(bands.legend, room.textHeight);
  // legendRow keeps the height of one row for DrawLegend, while legend becomes the height of all
  // rows, which is what Layout takes off the plot.
  bands.legend = bands.legendRow * room.legendRows;
  // MeasureTextRoom wraps the legend with this same maximum. If the two differed, DrawLegend could
  // need more rows than were reserved here.
  bands.valueBand = std::max(bands.valueBand, room.valueLabelWidth + kLabelMargin);
  return bands;
}

namespace {

// Where the legend entries stand: from the first swatch's left, one entry after another,
// a new row when an entry would pass the control's right edge.
struct tagLegendPlace {
  int row = 0;
  int left = 0;  // of the swatch, from the first swatch's left
  int textWidth = 0;
};

// Returns one place per channel, in channel order, which lets DrawLegend use the same index for
// both. next carries the running position from one entry to the next.
std::vector<tagLegendPlace> PlaceLegend(CControlBase& control, const tagCurveData& data, int room) {
  std::vector<tagLegendPlace> places;
  tagLegendPlace next;
  for (const tagCurveChannel& channel : data.channels) {
    int height = 0;
    next.textWidth = 0;
    MeasureTextSizeWByIndex(control.GetFontNameIndex(), control.GetFontSizeIndex(),
                            DecodeStored(TextOfField(channel.name).GetString()), &next.textWidth, &height);
    const int entry = kSwatch + 2 + next.textWidth;
    // With a room of 100 and two names 40 wide, each entry takes 54. The second would start at 66
    // and end at 120, so it opens row 1 at left 0. The test for left above 0 keeps an entry wider
    // than the whole room from leaving an empty row before it.
    if (next.left > 0 && next.left + entry > room) {
      ++next.row;
      next.left = 0;
    }
    places.push_back(next);
    next.left += entry + kLegendGap;
  }
  return places;
}

}  // namespace

// Measured in the control's font on a screen surface rather than the drawing's, so that the
// plot area the compiler sends is the one the editor draws, drawn or not.
CControlCurve::tagTextRoom CControlCurve::MeasureTextRoom(int valueBand) {
  tagTextRoom room;
  const int face = GetFontNameIndex(), size = GetFontSizeIndex();
  int width = 0, height = 0;
  MeasureTextSizeWByIndex(face, size, u"0", &width, &height);
  // A line as measured holds the font's leading too, about a sixth of it; the bands were
  // made for the glyphs of the usual fonts.
  room.textHeight = height - height / 6;
  tagCurveScale value = DefaultScale(false);
  GetAxisParams(value, false);
  // The two ends of the scale stand for all its labels; the labels between them are not measured.
  for (double end : {value.min, value.max}) {
    width = 0;
    MeasureTextSizeByIndex(face, size, FormatScaleLabel(end).GetString(), &width, &height);
    room.valueLabelWidth = std::max(room.valueLabelWidth, width);
  }
  // Decoded into a local copy, not through GetCurveData, which would replace m_pCache while
  // DrawDesign still holds a pointer to it and could write an older block back during a mere
  // measurement.
  const std::vector<BYTE> bytes = GetCurveDataBytes();
  tagCurveData data;
  if (!data.Read(bytes.data(), static_cast<UINT>(bytes.size())) || !data.displayLabel || data.channels.empty()) return room;
  // Rows count from 0, so the last entry's row plus one is the number of rows. back() is valid
  // because an empty channel list has returned above.
  room.legendRows = PlaceLegend(*this, data, GetWidth() - std::max(valueBand, room.valueLabelWidth + kLabelMargin)).back().row + 1;
  return room;
}

// Reports the unit of each readable scale and all channel names as texts in use. A block that
// cannot be read is passed over, and the result is 0 either way.
int CControlCurve::PrepareSave() {
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  tagCurveScale scale;
  if (GetAxisParams(scale, true)) strings.MarkTextUsed(scale.unit);
  if (GetAxisParams(scale, false)) strings.MarkTextUsed(scale.unit);
  tagCurveData data;
  const std::vector<BYTE> bytes = GetCurveDataBytes();
  if (data.Read(bytes.data(), static_cast<UINT>(bytes.size()))) {
    for (const tagCurveChannel& channel : data.channels) strings.MarkTextUsed(TextOfField(channel.name).GetString());
  }
  return 0;
}

// Each channel reads the PLC as a control does: an address its PLC cannot have is refused as
// a control's is, once per kind, naming the curve.
int CControlCurve::CheckAddresses(CCompileError* errors) {
  // The base result is the starting point and is only ever lowered, so good channels cannot hide a
  // fault that the base check found.
  int valid = CControlBase::CheckAddresses(errors);
  CScreenBase* screen = GetOwnerScreen();
  const tagCurveData* data = GetCurveData();
  if (!data) return valid;
  bool registerRefused = false, coilRefused = false;
  for (const tagCurveChannel& channel : data->channels) {
    const bool bit = channel.varType == kBitChannel;
    // Two bad registers and one bad coil give two errors: the second register is skipped, but the
    // coil is still checked.
    if ((bit && coilRefused) || (!bit && registerRefused)) continue;
    int panel = 0;
    const int port = channel.port, type = static_cast<int>(channel.dataType);
    const int address = static_cast<int>(channel.address);
    // With no screen to ask, the address counts as refused.
    const int taken = !screen ? 0
                      : bit   ? screen->CheckCoilAddress(port, type, address, &panel)
                              : screen->CheckPortAddress(port, type, address, &panel);
    if (taken) continue;
    if (errors) {
      // panel is filled in by the check and selects the error for an address inside the panel
      // instead of one in the PLC.
      const int code = bit ? (panel ? CCompileError::kInsideCoilAddress : CCompileError::kCoilAddress)
                           : (panel ? CCompileError::kInsideRegisterAddress : CCompileError::kRegisterAddress);
      errors->Add(screen, this, code);
    }
    (bit ? coilRefused : registerRefused) = true;
    // Set even when errors is null, so a caller can ask for the result without collecting
    // messages.
    valid = 0;
  }
  return valid;
}

// After the panel model changed the curve takes the new screen's proportions; after a port's
// PLC model changed, every channel's address moves to the new model's areas.
void CControlCurve::UpdatePortDefaults() {
  CProject* project = theApp.GetCurrentProject();
  if (!project) return;
  RescaleFromPreviousDevice(*this, *project);
  const std::vector<BYTE> bytes = GetCurveDataBytes();
  // The local copy keeps the stored block as it is until a channel has really changed.
  tagCurveData data;
  if (!data.Read(bytes.data(), static_cast<UINT>(bytes.size()))) return;
  bool changed = false;
  for (tagCurveChannel& channel : data.channels) {
    CPLCBase* plc = project->GetPortPLC(channel.port);
    if (!plc) continue;
    const int from = plc->GetPreviousProtocolId();
    const int to = plc->GetProtocolId();
    // A previous protocol of 0 means there is nothing to convert from, and equal protocols need no
    // conversion.
    if (from == 0 || from == to) continue;
    int type = 0, address = 0;
    // The first argument is true for register channels and false for bit channels. If the
    // conversion fails, the channel keeps its old type and address.
    if (!CPLCAddressConvert::GetInstance().Convert(channel.varType != kBitChannel, from, static_cast<int>(channel.dataType),
                                                   static_cast<int>(channel.address), to, &type, &address))
      continue;
    if (static_cast<DWORD>(type) == channel.dataType && static_cast<DWORD>(address) == channel.address) continue;
    channel.dataType = static_cast<DWORD>(type);
    channel.address = static_cast<DWORD>(address);
    changed = true;
  }
  // The block is written once for all channels, and not at all when no address moved.
  if (changed) SetCurveData(data);
}

// Rectangles are relative to the control's own corner. Kind 1 is the value label band, 2 the strip
// above the plot, 3 the strip below it with its labels, and any other kind the plot itself. Take a
// control of 400 by 300 with a value band of 40 at the left, a gap of 20, time labels of 24 at the
// bottom and a legend of 16 below: the plot runs from 40, 20 to 400, 260.
int CControlCurve::GetAreaRect(int kind, CRect& out) {
  const tagBands bands = GetBands();
  const int width = GetWidth(), height = GetHeight();
  tagCurveScale time = DefaultScale(true), value = DefaultScale(false);
  GetAxisParams(time, true);
  GetAxisParams(value, false);
  const bool valueShown = value.shown != 0, timeShown = time.shown != 0;
  const bool timeAtTop = time.position == 1, valueAtRight = value.position == 1;
  out = CRect(0, 0, width, height);
  switch (kind) {
    case 1:
      // When the scale is hidden, out keeps the whole control and the result is still 1; the same
      // goes for kind 2.
      if (valueShown) out = valueAtRight ? CRect(width - bands.valueBand, 0, width, height) : CRect(0, 0, bands.valueBand, height);
      return 1;
    case 2:
      if (timeShown) out = CRect(0, 0, width, timeAtTop ? bands.labelBand : bands.gap);
      return 1;
    case 3: {
      const int top = timeShown ? height - bands.legend - (timeAtTop ? bands.gap : bands.labelBand) : 0;
      out = CRect(0, top, width, height);
      // Either the right side moves in by the band or the left side does, depending on where the
      // value labels stand.
      if (valueShown) (valueAtRight ? out.right : out.left) += valueAtRight ? -bands.valueBand : bands.valueBand;
      return 1;
    }
    default: break;
  }
  const tagCurveData* data = GetCurveData();
  if (data && data->displayLabel) (data->labelPos == 1 ? out.top : out.bottom) += data->labelPos == 1 ? bands.legend : -bands.legend;
  if (timeShown) {
    out.top += timeAtTop ? bands.labelBand : bands.gap;
    out.bottom -= timeAtTop ? bands.gap : bands.labelBand;
  }
  if (valueShown) (valueAtRight ? out.right : out.left) += valueAtRight ? -bands.valueBand : bands.valueBand;
  return 1;
}

// Reads the legend settings from m_pCache and the label sides from the two scale members, so its
// result is only as fresh as they are. Nothing is drawn here.
CControlCurve::tagLayout CControlCurve::Layout(int x, int y) {
  tagLayout layout;
  layout.bands = GetBands();
  const tagBands& b = layout.bands;
  layout.x0 = x;
  layout.y0 = y;
  // For x = 10 and a width of 100 this is 109, the last column inside the control.
  layout.x1 = x + GetWidth() - 1;
  layout.y1 = y + GetHeight() - 1;
  layout.top = layout.y0;
  layout.bottom = layout.y1;
  const tagCurveData* data = m_pCache.get();
  layout.legend = data && data->displayLabel;
  if (layout.legend) {
    // Position 1 puts the legend at the top, anything else at the bottom. The height it takes
    // comes off before the plot is placed, so the labels stand between the legend and the plot.
    if (data->labelPos == 1) {
      layout.legendBand = RECT{layout.x0, layout.y0, layout.x1 + 1, layout.y0 + b.legend};
      layout.top += b.legend;
    } else {
      layout.legendBand = RECT{layout.x0, layout.y1 + 1 - b.legend, layout.x1 + 1, layout.y1 + 1};
      layout.bottom -= b.legend;
    }
  }
  layout.timeAtTop = m_timeScale.position == 1;
  layout.valueAtRight = m_valueScale.position == 1;
  layout.plotTop = layout.top + (layout.timeAtTop ? b.labelBand : b.gap);
  layout.plotBottom = layout.bottom - (layout.timeAtTop ? b.gap : b.labelBand);
  layout.plotLeft = layout.valueAtRight ? layout.x0 : layout.x0 + b.valueBand;
  // For a control 100 wide at x = 0 with a value band of 40, the plot is 58 wide: from 40 to 98
  // with the labels at the left, or from 0 to 58 with them at the right.
  layout.plotRight = layout.plotLeft + (layout.x1 - layout.x0 - b.valueBand - 1);
  return layout;
}

int CControlCurve::LineWidth() { return std::clamp(GetCurveSize() + 1, 1, 3); }

void CControlCurve::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  UseControlFont(surface, this, GetForeColor());
  const int width = GetWidth(), height = GetHeight();
  // The back colour is a fallback for when no picture gets drawn. A transparent control gets
  // neither of them.
  if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, width, height, false)) {
    surface->FillRect(x, y, width, height, GetBackColor());
  }
  // While designing, a control below kMinSize is still drawn in full; otherwise it shows at most
  // the notice and returns before any layout.
  if (!IsDesigning() && (width < kMinSize || height < kMinSize)) {
    if (GetCurrentItem() == -1) {
      const RECT area{x, y, x + width, y + height};
      surface->DrawText(CLanguage::GetInstance().LoadText(kTooSmallText), &area, 0, false);
    }
    return;
  }
  // The defaults go in first because GetAxisParams may leave a record untouched, which would
  // otherwise keep the scale of the previous drawing.
  m_timeScale = DefaultScale(true);
  m_valueScale = DefaultScale(false);
  GetAxisParams(m_timeScale, true);
  GetAxisParams(m_valueScale, false);
  const tagCurveData* data = GetCurveData();
  // Must follow both GetAxisParams calls and GetCurveData, whose results it reads from the
  // members.
  const tagLayout layout = Layout(x, y);
  DrawScales(surface, layout);
  // The check of data also protects DrawPreview and DrawLive, which use m_pCache without testing
  // it. Both draw over the grid, so they come after the scales.
  if (data && GetCurrentItem() == -1) {
    if (IsSimulationRunning()) DrawLive(surface, layout);
    else DrawPreview(surface, layout);
  }
  // layout.legend is true only with a filled m_pCache, so DrawLegend needs no test of its own.
  if (layout.legend) DrawLegend(surface, layout);
}

void CControlCurve::DrawScales(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  DrawTimeScale(surface, layout);
  DrawValueScale(surface, layout);
}

namespace {

int HalfMainOf(const tagCurveScale& scale) {
  // With steps of 120 and 30 both candidates are 60. With 100 and 10 the half step of 50 is cut to
  // 20 when the sub grid is shown.
  const int half = scale.main / 2;
  return scale.displaySub ? std::min(half, 2 * scale.sub) : half;
}

// The scale does not end on a grid line: a dotted line closes it.
bool NeedsClosingLine(const tagCurveScale& scale, double max) {
  // An end of 300 with steps 120 and 30 leaves a remainder of 60 and needs the line, while 100
  // with 20 and 10 does not. A step of 0 is left out of the test, as it cannot divide.
  const long long end = static_cast<long long>(max);
  return (scale.main > 0 && end % scale.main != 0) || (scale.sub > 0 && end % scale.sub != 0);
}

}  // namespace

void CControlCurve::DrawTimeScale(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  const int length = layout.plotRight - layout.plotLeft;
  // One unit of this scale is one pixel, which suits DrawLive, where one sample is also one pixel.
  const double max = length, min = 0.0;
  const int top = layout.plotTop, bottom = layout.plotBottom;
  // The sub grid comes first so that main lines falling on the same place are drawn over it.
  if (m_timeScale.displaySub && m_timeScale.sub > 0) {
    for (const tagScaleLine& line : SubScaleLines(min, max, m_timeScale.sub, m_timeScale.main, length))
      surface->DrawLine(layout.plotLeft + line.offset, top, layout.plotLeft + line.offset, bottom, kSubGridColour, 1, PS_SOLID);
  }
  const tagBands& b = layout.bands;
  const int labelTop = layout.timeAtTop ? layout.top : layout.plotBottom + 1;
  const int labelBottom = labelTop + b.labelBand - 1;
  // The grid stays where it is and only the labels change: with a factor of 2 the line at 120 is
  // labelled 60.
  const int zoom = CurveZoomFactor(GetZoomRate());
  bool first = true;
  // The grid steps are pixels whatever the font: in a large font a label that would reach
  // into the one before it is left out rather than drawn over it.
  int drawnRight = layout.x0;
  for (const tagScaleLine& line : MainScaleLines(min, max, m_timeScale.main, HalfMainOf(m_timeScale), length)) {
    const int at = layout.plotLeft + line.offset;
    surface->DrawLine(at, top, at, bottom, kMainGridColour, 1, PS_SOLID);
    // An unlabelled first line also ends the chance to show the unit, since the unit goes with the
    // very first line alone.
    if (!line.labelled) {
      first = false;
      continue;
    }
    const CString text = FormatScaleLabel(line.value / zoom);
    int textWidth = 0, textHeight = 0;
    if (first) {
      // The label is widened character by character so that the decoded unit can be joined to it,
      // for example "0 (s)" for a unit of "s".
      std::u16string wide(text.GetString(), text.GetString() + text.GetLength());
      const std::u16string decoded(DecodeStored(m_timeScale.unit));
      if (!decoded.empty()) wide += u" (" + decoded + u")";
      surface->MeasureTextW(wide.c_str(), &textWidth, &textHeight);
      const RECT area{at, labelTop, at + std::max(4 * b.gap, textWidth + 1), labelBottom};
      surface->SetBrushColor(GetForeColor());
      surface->DrawTextW(wide.c_str(), &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
      // The first label starts at its line instead of being centred, so its right end is the line
      // plus the full text width.
      drawnRight = at + textWidth;
      first = false;
      continue;
    }
    surface->MeasureTextEx(text.GetString(), &textWidth, &textHeight);
    // Half the width of the label's box, at least one gap and otherwise enough for the text: 31
    // pixels of text give 17.
    const int half = std::max(b.gap, (textWidth + 1) / 2 + 1);
    // Close to the control's right edge a centred label could run out of the control, so it ends
    // at its line instead.
    const bool atRightEdge = layout.x1 - at < b.gap;
    const int textLeft = atRightEdge ? at - textWidth : at - textWidth / 2;
    // If the last label ended at 150, one 40 wide centred on 165 would start at 145 and is left
    // out. Its grid line is already drawn, and drawnRight stays at 150 for the next comparison.
    if (textLeft <= drawnRight) continue;
    if (atRightEdge) {
      DrawLabel(surface, text.GetString(), RECT{at - 2 * half, labelTop, at, labelBottom}, COM_GUI_EX::GUIEX_ALIGN_RIGHT);
    } else {
      DrawLabel(surface, text.GetString(), RECT{at - half, labelTop, at + half, labelBottom}, 0);
    }
    drawnRight = textLeft + textWidth;
  }
  if (length > 0 && NeedsClosingLine(m_timeScale, max))
    surface->DrawLine(layout.plotRight, top, layout.plotRight, bottom, kSubGridColour, 1, PS_DOT);
}

void CControlCurve::DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  const int length = layout.plotBottom - layout.plotTop;
  const double max = m_valueScale.max, min = m_valueScale.min;
  const int left = layout.plotLeft, right = layout.plotRight;
  const tagBands& b = layout.bands;
  // x1 is the last pixel inside, so the band at the right starts at x1 + 1 less its width.
  const int bandLeft = layout.valueAtRight ? layout.x1 + 1 - b.valueBand : layout.x0;
  if (m_valueScale.displaySub && m_valueScale.sub > 0) {
    for (const tagScaleLine& line : SubScaleLines(min, max, m_valueScale.sub, m_valueScale.main, length))
      surface->DrawLine(left, layout.plotBottom - line.offset, right, layout.plotBottom - line.offset, kSubGridColour, 1,
                        PS_SOLID);
  }
  const int labelHalf = b.gap / 2;
  // Labels closer than a line of text to the last one drawn would be piled on each other.
  const int textHeight = b.textHeight;
  // Starts a little more than a line of text below the plot, so that a label on the bottom line
  // itself passes the distance test.
  int lastLabelled = layout.plotBottom + textHeight + 1;
  for (const tagScaleLine& line : MainScaleLines(min, max, m_valueScale.main, HalfMainOf(m_valueScale), length)) {
    // Offsets count upwards from the plot's bottom, while surface coordinates grow downwards.
    const int at = layout.plotBottom - line.offset;
    surface->DrawLine(left, at, right, at, kMainGridColour, 1, PS_SOLID);
    // With text 16 high and the last label at 200, a line at 190 stays unlabelled and one at 184
    // gets its label.
    if (!line.labelled || lastLabelled - at < textHeight) continue;
    DrawLabel(surface, FormatScaleLabel(line.value).GetString(),
              RECT{bandLeft, at - labelHalf, bandLeft + b.valueBand, at + labelHalf}, 0);
    lastLabelled = at;
  }
  // A scale whose maximum is not above its minimum gets no closing line.
  if (max > min && length > 0 && NeedsClosingLine(m_valueScale, max))
    surface->DrawLine(left, layout.plotTop, right, layout.plotTop, kSubGridColour, 1, PS_DOT);
  // The unit in the band between the plot and the time labels.
  const int gapTop = layout.timeAtTop ? layout.plotBottom + 1 : layout.top;
  // This is the strip of gap height that Layout leaves on the side of the plot away from the time
  // labels: above the plot when they are below, and below it when they are above.
  const RECT unitArea{left, gapTop, right, gapTop + b.gap};
  surface->SetBrushColor(GetForeColor());
  surface->DrawTextW(DecodeStored(m_valueScale.unit), &unitArea,
                     layout.valueAtRight ? COM_GUI_EX::GUIEX_ALIGN_RIGHT : COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

// The preview lines are the control's own, kept until the plot changes; drawing leaves the
// block, and so the project, as it was. On the first drawing the points a block carries (as an
// older editor stored them) are shown when they fit the plot.
void CControlCurve::DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  // A working copy: the points are filled in here while m_pCache keeps what the block holds.
  tagCurveData data = *m_pCache;
  // Taken relative to the control's corner, so that moving the control leaves the preview lines as
  // they are, while a new size or band width does not.
  const RECT plot{layout.plotLeft - layout.x0, layout.plotTop - layout.y0, layout.plotRight - layout.x0,
                  layout.plotBottom - layout.y0};
  const bool moved = std::memcmp(&plot, &m_previewRect, sizeof plot) != 0;
  std::minstd_rand random(static_cast<unsigned>(GetTickCount()) | 1u);
  const int plotHeight = plot.bottom - plot.top;
  for (std::size_t i = 0; i < data.channels.size(); ++i) {
    tagCurveChannel& channel = data.channels[i];
    const bool bit = channel.varType == kBitChannel;
    // A plot from 40 to 440 puts the points 100 pixels apart, or 99 for a bit channel.
    const int step = bit ? (plot.right - plot.left - 1) / 4 : (plot.right - plot.left) / 4;
    if (m_previewLines.empty()) {
      // Stored points are accepted only if each x is exactly on today's step and each y is inside
      // the plot; one misfit makes the whole channel new.
      bool fits = channel.previewValid != 0;
      for (int j = 0; fits && j < tagCurveChannel::kPoints; ++j)
        fits = channel.previewX[j] == plot.left + j * step && channel.previewY[j] >= plot.top && channel.previewY[j] <= plot.bottom;
      if (fits) continue;
    } else if (!moved && !m_bPreviewStale && i < m_previewLines.size()) {
      std::copy(std::begin(m_previewLines[i].previewX), std::end(m_previewLines[i].previewX), std::begin(channel.previewX));
      std::copy(std::begin(m_previewLines[i].previewY), std::end(m_previewLines[i].previewY), std::begin(channel.previewY));
      continue;
    }
    for (int j = 0; j < tagCurveChannel::kPoints; ++j) {
      channel.previewX[j] = static_cast<SHORT>(plot.left + j * step);
      if (bit) {
        const int level = static_cast<int>(random() % 2);
        // A level of 30 becomes 29 after the half is taken off and the rest cut, so the point lies
        // 29 pixels above the plot's bottom.
        channel.previewY[j] = static_cast<SHORT>(plot.bottom - static_cast<int>(BitLevel(channel, plotHeight, level) - 0.5));
      } else {
        // The remainder runs from 0 to plotHeight inclusive, so points can lie on both edges of
        // the plot.
        channel.previewY[j] = static_cast<SHORT>(plot.top + static_cast<int>(random() % static_cast<unsigned>(plotHeight + 1)));
      }
    }
  }
  // Kept for the next drawing together with the rectangle they were made for; clearing the stale
  // flag lets them be reused.
  m_previewLines = data.channels;
  m_previewRect = plot;
  m_bPreviewStale = 0;
  const int width = LineWidth();
  for (const tagCurveChannel& channel : data.channels) {
    const bool bit = channel.varType == kBitChannel;
    for (int j = 0; j + 1 < tagCurveChannel::kPoints; ++j) {
      const int ax = layout.x0 + channel.previewX[j], ay = layout.y0 + channel.previewY[j];
      const int bx = layout.x0 + channel.previewX[j + 1], by = layout.y0 + channel.previewY[j + 1];
      // A bit holds its level up to the next point and then jumps, so it is drawn as a horizontal
      // and a vertical piece rather than a slope.
      if (bit) {
        surface->DrawLine(ax, ay, bx, ay, channel.colour, width, PS_SOLID);
        if (ay != by) surface->DrawLine(bx, ay, bx, by, channel.colour, width, PS_SOLID);
      } else {
        surface->DrawLine(ax, ay, bx, by, channel.colour, width, PS_SOLID);
      }
    }
  }
}

// One point per channel and second; a point is its pixels below the plot's top.
void CControlCurve::DrawLive(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  const tagCurveData& data = *m_pCache;
  const int plotWidth = layout.plotRight - layout.plotLeft;
  const int plotHeight = layout.plotBottom - layout.plotTop;
  const int channels = static_cast<int>(data.channels.size());
  // A changed number of channels needs a new setup before samples are added under the channel
  // indexes.
  if (!m_pSamples->IsSetup() || m_pSamples->GetChannelCount() != channels) m_pSamples->Setup(channels, plotWidth);
  // Drawings that come between two samples add nothing and just repeat the lines, so repainting
  // does not speed up the chart.
  if (m_pSamples->IsSampleDue()) {
    for (int i = 0; i < channels; ++i) {
      const tagCurveChannel& channel = data.channels[static_cast<std::size_t>(i)];
      std::vector<WORD> words;
      GetRuntimeData(i, words);
      int y = 0;
      if (channel.varType == kBitChannel) {
        // Only the lowest bit of the first word counts, and a channel without data reads as 0.
        const int bit = !words.empty() && (words[0] & 1) ? 1 : 0;
        y = plotHeight - static_cast<int>(BitLevel(channel, plotHeight, bit) - 0.5);
      } else {
        // A range under 1 would divide by zero: such a channel stays on its minimum.
        const int range = static_cast<int>(channel.maxValue - channel.minValue);
        // With a range of 0 to 100 and a plot 200 high, a value of 25 gives 0.25 and so 150 pixels
        // below the top.
        double m = range != 0 ? (DecodeWords(channel, words) - channel.minValue) / range : 0.0;
        // Values outside the channel's range run along the plot's edge instead of leaving it.
        m = std::clamp(m, 0.0, 1.0);
        y = static_cast<int>(plotHeight * (1.0 - m));
      }
      m_pSamples->AddSample(i, static_cast<SHORT>(y));
    }
  }
  const int width = LineWidth();
  for (int i = 0; i < channels; ++i) {
    const CHMICurvesDataMG::Channel* points = m_pSamples->GetChannel(i);
    if (!points) continue;
    const COLORREF colour = data.channels[static_cast<std::size_t>(i)].colour;
    // A line needs two samples, so the loop starts at the second one, and a single sample draws
    // nothing.
    for (std::size_t p = 1; p < points->size(); ++p) {
      const int ax = layout.plotLeft + static_cast<int>(p) - 1, bx = layout.plotLeft + static_cast<int>(p);
      surface->DrawLine(ax, layout.plotTop + (*points)[p - 1], bx, layout.plotTop + (*points)[p], colour, width, PS_SOLID);
    }
  }
}

void CControlCurve::DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout) {
  const RECT& band = layout.legendBand;
  const int rowHeight = layout.bands.legendRow;
  const int start = layout.x0 + layout.bands.valueBand;
  // The room is the control's width less the value band, the same as in MeasureTextRoom, so the
  // entries fill just the rows that the band was sized for.
  const std::vector<tagLegendPlace> places = PlaceLegend(*this, *m_pCache, layout.x1 + 1 - start);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const tagCurveChannel& channel = m_pCache->channels[i];
    const int rowTop = band.top + places[i].row * rowHeight;
    const int x = start + places[i].left;
    // Centred in the row and raised by one pixel: in a row 20 high the swatch of 12 starts 3
    // pixels down.
    surface->FillRect(x, rowTop + (rowHeight - kSwatch) / 2 - 1, kSwatch, kSwatch, channel.colour);
    const int textLeft = x + kSwatch + 2;
    // To the control's edge: a bold face is a little wider than the measure.
    const RECT area{textLeft, rowTop, layout.x1 + 1, rowTop + rowHeight};
    surface->SetBrushColor(GetForeColor());
    surface->DrawTextW(DecodeStored(TextOfField(channel.name).GetString()), &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
}
