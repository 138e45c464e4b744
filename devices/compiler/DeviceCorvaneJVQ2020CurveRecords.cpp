// Records of the data displays: live curves, alarm bar and list, history curve and list and
// the one-day curve. They carry no address record: offsets 12 and 16 hold the background
// picture. Live curve channels refer to PLC addresses, history channels to data saving
// items by their number.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/ControlAlarmBase.h"
#include "controls/ControlAlarmList.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/ControlHistoryCurveHMIOperate.h"
#include "controls/ControlHistoryList.h"
#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/PackageBytes.h"
#include "foundation/gui/ColorStyleBase.h"
#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "properties/HistoryCurveDspZoomRateDspF.h"
#include "properties/NumberVarTypeDspF.h"

namespace {

// A record is a fixed part followed by one slot per channel, alarm or column. The short lengths
// equal the fixed part plus one slot, for example 36 + 20 = 56, so a display without entries still
// has room for one.
constexpr UINT kCurveBase = 36;
constexpr UINT kCurveChannel = 20;
constexpr UINT kShortCurveLength = 56;
constexpr UINT kAlarmBarBase = 48;
constexpr UINT kShortAlarmBarLength = 52;
constexpr UINT kAlarmListBase = 96;
constexpr UINT kShortAlarmListLength = 100;
constexpr UINT kHistoryCurveBase = 72;
constexpr UINT kHistoryChannel = 12;
constexpr UINT kHistoryListBase = 68;
constexpr UINT kHistoryColumn = 8;
constexpr UINT kDayCurveBase = 44;
constexpr UINT kDayChannel = 12;
// Set in a channel's type code byte when its position is a register or coil index of the panel
// itself and not a mapped PLC address.
constexpr BYTE kInternalChannel = 0x80;
constexpr WORD kNoCursor = 0x7FFF;
// History curve modes above this one get kNoCursor in place of a cursor position.
constexpr int kLastCursorMode = 5;
constexpr int kScrollWidth = 34;
constexpr int kScrollButtonHeight = 35;
constexpr int kLargestButtonSize = 2;
constexpr int kBitChannel = 0;

// Channel values by the channel's data type index: bit i8, signed word i16, unsigned word
// i16 rounded, signed double word i32, unsigned double word u32 rounded, float a 32-bit
// float. Indexes past float leave the field 0.
void PutChannelValue(BYTE* at, int index, double value) {
  // NaN has to go first: it fails both comparisons in held and would pass through unbounded, and
  // converting it to an integer is undefined.
  if (std::isnan(value)) value = 0;
  auto held = [value](double low, double high) { return value < low ? low : value > high ? high : value; };
  switch (index) {
    case 0: at[0] = static_cast<BYTE>(static_cast<signed char>(held(-128, 127))); break;
    case 1: PutPackageU16(at, static_cast<WORD>(static_cast<short>(held(-32768, 32767)))); break;
    // Adding 0.5 before the cut rounds positive values: 41.6 becomes 42. The upper bound 65535
    // turns into 65535.5 and is cut back to 65535, so rounding cannot wrap to 0.
    case 2: PutPackageU16(at, static_cast<WORD>(static_cast<long>(held(-32768, 65535) + 0.5))); break;
    case 3: PutPackageU32(at, static_cast<DWORD>(static_cast<long>(held(-2147483648.0, 2147483647.0)))); break;
    case 4: PutPackageU32(at, static_cast<DWORD>(held(0, 4294967295.0) + 0.5 > 4294967295.0 ? 4294967295.0
                                                                                           : held(0, 4294967295.0) + 0.5));
      break;
    case 5: {
      // The bound lies just under the largest float, so a huge double is not turned into infinity
      // by the narrowing.
      const float f = static_cast<float>(held(-3.4e38, 3.4e38));
      DWORD bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      PutPackageU32(at, bits);
      break;
    }
    default: break;
  }
}

// Takes 8 bytes as four 16-bit fields. The casts keep the low 16 bits, so a negative coordinate is
// stored in two's complement.
void PutRect(BYTE* at, int x, int y, int width, int height) {
  PutPackageU16(at, static_cast<WORD>(x));
  PutPackageU16(at + 2, static_cast<WORD>(y));
  PutPackageU16(at + 4, static_cast<WORD>(width));
  PutPackageU16(at + 6, static_cast<WORD>(height));
}

CHistoryDataMG* DataSaving(CProject* project) {
  return project ? project->GetHistoryDataMG() : nullptr;
}

// Without a project or an alarm table the count is 0, which leads the callers to the short record
// length.
int AlarmCount(CProject* project) {
  CAlarmDataMG* alarms = project ? project->GetAlarmDataMG() : nullptr;
  return alarms ? alarms->GetCount() : 0;
}

int Height(const RECT& r) { return r.bottom - r.top; }

// History channels and columns name a data saving item; an item since deleted is skipped.
// Answers the item's position in the table (its number - 1) or -1.
int ItemPosition(CHistoryDataMG* items, int nodeId, const tagHistoryDataNode** info) {
  // On failure info is left untouched, so callers must check for -1 before reading it. On success
  // it points into the node itself and is not a copy.
  int position = -1;
  CHistoryDataNode* node = items ? items->FindNodeIndex(nodeId, &position) : nullptr;
  if (!node) return -1;
  if (info) *info = &node->Info();
  return position;
}

// The alarm bar and list share the time mode, shown states, font, count and colours.
void PutAlarmCommon(BYTE* at, CControlAlarmBase* alarm, int alarms) {
  // The stored code differs from the mode number: 1 becomes 3, 2 stays 2, 3 becomes 255 and any
  // other mode 4.
  const int timeMode = alarm->GetTimeMode();
  at[32] = timeMode == 1 ? 3 : timeMode == 2 ? 2 : timeMode == 3 ? 255 : 4;
  BYTE shown = 0;
  if (alarm->IsDisplayValid()) shown |= 1;
  if (alarm->IsDisplayConfirm()) shown |= 2;
  if (alarm->IsDisplayRemoved()) shown |= 4;
  // With no state chosen the mask falls back to 1, the bit for valid alarms, so a mask of 0 is not
  // written.
  at[33] = shown ? shown : 1;
  const LPCSTR format = alarm->GetDisplayFormat();
  // A missing format counts as an empty text, and the font layout is then asked for one character.
  const int length = format ? static_cast<int>(std::strlen(format)) : 0;
  at[34] = static_cast<BYTE>(CCompileExASCIIFontMG::GetInstance().GetFontLayout(alarm, length + 1, nullptr, nullptr,
                                                                                 nullptr, 0));
  // The count has one byte: 300 alarms are written as 255 instead of wrapping to 44.
  at[35] = static_cast<BYTE>(std::clamp(alarms, 0, 255));
  PutPackageU16(at + 36, ColorTo565(alarm->GetTimeColor()));
  PutPackageU16(at + 38, ColorTo565(alarm->GetValidColor()));
  PutPackageU16(at + 40, ColorTo565(alarm->GetRemovedColor()));
}

}  // namespace

// The head of a curve display names its plot area, turned on vertical models by the rule the
// firmware reads for that type.
void CDeviceCorvaneJVQ2020::WriteAreaHead(CControlBase* control, int kind, BYTE* record, const CRect& area,
                                          int verticalRule) {
  // The general head goes in first, then the rectangle at offsets 4 to 11 is replaced by the plot
  // area. Callers write their own fields afterwards, and some read this rectangle back to place
  // their buttons.
  WriteRecordHead(control, kind, record);
  const int areaWidth = area.Width(), areaHeight = area.Height();
  if (!IsVertical()) {
    PutRect(record + 4, control->GetX() + area.left, control->GetY() + area.top, areaWidth, areaHeight);
    return;
  }
  const int deviceWidth = static_cast<int>(GetWidth());
  // The control's right edge, measured from the far side of the panel, becomes its top after the
  // turn. With a panel width of 480, x 100 and a control width of 200 this is 180.
  const int turnedY = deviceWidth - control->GetX() - control->GetWidth();
  int y = turnedY, height = areaWidth;
  // With the top at 180, an area 180 wide and 10 from the control's left, the curve rule gives 480
  // - 180 - 10 - 180 + 1 = 111 and the list rule 190. The remaining rule keeps 180 and cuts the
  // height at the panel edge: a top of 400 with a height of 100 leaves 80.
  switch (verticalRule) {
    case kCurveHead: y = deviceWidth - areaWidth - area.left - turnedY + 1; break;
    case kListHead: y = turnedY + area.left; break;
    default:
      if (y + height > deviceWidth) height = std::max(deviceWidth - y, 0);
      break;
  }
  PutRect(record + 4, control->GetY() + area.top, y, areaHeight, height);
}

// Answers 0 for a control that is not a live curve and 1 for a curve, even one without data.
// Channels go through ResolveChannel here and again in BuildCurveRecord, so the address registered
// for communication agrees with the one later looked up for the record; a change to one side must
// keep that match.
int CDeviceCorvaneJVQ2020::CollectCurveComm(CControlBase* control) {
  auto* curve = dynamic_cast<CControlCurve*>(control);
  if (!curve) return 0;
  const tagCurveData* data = curve->GetCurveData();
  if (!data) return 1;
  for (const tagCurveChannel& channel : data->channels) {
    tagChannelAddress address;
    // Internal channels are skipped, since their values do not come over a PLC port.
    if (ResolveChannel(channel, address) && !address.internal)
      CCompileExCommunicationFactory::GetInstance().AddAddress(
          CCompileExCommunicationFactory::kScreen, static_cast<WORD>(channel.port), static_cast<WORD>(address.station),
          control, static_cast<WORD>(address.read), static_cast<WORD>(address.words), address.isWord);
  }
  return 1;
}

// Fills in each field of out and answers true for internal and PLC channels alike. The variable
// type decides between bit and word first, because the internal check and the address conversion
// both have separate register and coil forms.
bool CDeviceCorvaneJVQ2020::ResolveChannel(const tagCurveChannel& channel, tagChannelAddress& out) {
  const int port = channel.port;
  const int type = static_cast<int>(channel.dataType);
  const int index = static_cast<int>(channel.address);
  out.isWord = channel.varType != kBitChannel ? TRUE : FALSE;
  int words = 1;
  // Passes words by reference to receive the size of the type; a bit channel ignores that size and
  // counts as 1.
  out.code = CNumberVarTypeDspF::ToDataTypeCode(static_cast<int>(channel.varType), words);
  out.words = out.isWord ? words : 1;
  out.station = StationFor(port, channel.station);
  out.internal = out.isWord ? IsPseudoRegisterType(port, type) : IsPseudoCoilType(port, type);
  // An internal channel keeps its plain index and leaves before the device address conversion and
  // the doubling for byte addressing.
  if (out.internal) {
    out.read = index;
    return true;
  }
  out.read = out.isWord ? GetRegisterDeviceAddress(port, type, index) : GetCoilDeviceAddress(port, type, index, TRUE);
  // On byte-addressed ports the length is counted in bytes, so a channel of 2 words gets 4. Bits
  // are not doubled.
  if (out.isWord && IsByteAddressing(port)) out.words *= 2;
  return true;
}

// The class of the control picks the layout, and a control of no known class gets an empty record.
// The alarm list has to be tested before CControlAlarmBase: it derives from that class, so the
// alarm bar branch would otherwise take it.
CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildCurveRecord(CControlBase* control) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  CRect area;
  control->GetAreaRect(0, area);
  if (auto* curve = dynamic_cast<CControlCurve*>(control)) {
    const tagCurveData* data = curve->GetCurveData();
    const int channels = data ? static_cast<int>(data->channels.size()) : 0;
    // Three channels need 36 + 3 * 20 = 96 bytes; none gives the short length of 56.
    const UINT length = channels >= 1 ? kCurveBase + kCurveChannel * static_cast<UINT>(channels) : kShortCurveLength;
    tagRecord record = NewRecord(control, std::max(length, kShortCurveLength), GetRecordKind(control));
    BYTE* at = record.bytes.get();
    WriteAreaHead(control, GetRecordKind(control), at, area, kCurveHead);
    // Goes in after WriteAreaHead, so this value stands whatever the head put in byte 3.
    at[3] = static_cast<BYTE>(curve->GetCurveSize() + 1);
    at[33] = static_cast<BYTE>(std::clamp(channels, 0, 255));
    PutPackageU16(at + 34, 1);
    // The curve has one zoom rate, and it is repeated in the slot of each channel.
    const BYTE zoom = static_cast<BYTE>(CHistoryCurveDspZoomRateDspF::IndexToRate(curve->GetZoomRate()));
    for (int k = 0; k < channels; ++k) {
      const tagCurveChannel& channel = data->channels[static_cast<std::size_t>(k)];
      BYTE* field = at + kCurveBase + kCurveChannel * static_cast<UINT>(k);
      tagChannelAddress address;
      ResolveChannel(channel, address);
      // An internal channel stores its index directly. A PLC channel stores the place
      // MapScreenAddress gives for the same port, station, address and length that
      // CollectCurveComm registered.
      const WORD position = address.internal ? static_cast<WORD>(address.read)
                                             : MapScreenAddress(channel.port, address.station, address.read,
                                                                address.words, address.isWord);
      PutPackageU16(field, position);
      PutPackageU16(field + 2, ColorTo565(channel.colour));
      PutChannelValue(field + 4, static_cast<int>(channel.varType), channel.minValue);
      PutChannelValue(field + 8, static_cast<int>(channel.varType), channel.maxValue);
      // The high bit tells the two kinds of position apart: an internal channel with code 3 is
      // written as 0x83.
      field[12] = static_cast<BYTE>(address.code | (address.internal ? kInternalChannel : 0));
      field[13] = zoom;
    }
    return record;
  }
  if (auto* list = dynamic_cast<CControlAlarmList*>(control)) {
    const int alarms = AlarmCount(GetProject());
    // Five alarms need 96 + 5 * 4 = 116 bytes; none or one gives 100.
    const UINT length = alarms >= 2 ? kAlarmListBase + 4 * static_cast<UINT>(alarms) : kShortAlarmListLength;
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAlarmCommon(at, list, alarms);
    const int width = control->GetWidth(), height = control->GetHeight();
    const int row = list->GetRowHeight(), first = list->GetNumberWidth(), second = list->GetTimeEnd();
    // Wrapped rows put the text in the lower half, after the time column: a row height of 40 gives
    // y 21 and height 15. Unwrapped text starts after the number column at y 3 with height 34.
    // Both stop 34 pixels short of the right edge to leave room for the scroll bar.
    if (list->IsWrapsDisplay()) {
      const int x = second + 3;
      PutRect(at + 20, x, (row + 3) / 2, width - x - kScrollWidth, (row - 9) / 2);
    } else {
      PutRect(at + 20, first + 3, 3, width - (first + 3) - kScrollWidth, row - 6);
    }
    PutPackageU16(at + 28, static_cast<WORD>(second + 3));
    PutPackageU16(at + 30, 3);
    PutPackageU16(at + 48, ColorTo565(list->GetConfirmColor()));
    PutPackageU16(at + 50, 3);
    PutPackageU16(at + 52, 3);
    PutPackageU16(at + 54, ColorTo565(list->GetIdColor()));
    PutPackageU16(at + 56, ColorTo565(list->GetScrollBlockColor()));
    at[58] = static_cast<BYTE>(row);
    // A list not laid out yet has no rows: no division by a zero row height.
    const int rows = row > 0 ? height / row : 0;
    // The pixels left below the last full row: a height of 210 with rows of 40 gives 5 rows and a
    // rest of 10.
    const int rest = row > 0 ? height % row : 0;
    at[59] = static_cast<BYTE>(rows);
    const int x = control->GetX() + width - kScrollWidth, y = control->GetY();
    // These RECTs hold left, top, width and height, not right and bottom, so Height() must not be
    // used on them. With a height of 210 and a rest of 10 the track is 130 high and the lower
    // button starts at 165, so the bar ends at 200, level with the last full row.
    const RECT up{x, y, kScrollWidth, kScrollButtonHeight};
    const RECT track{x, y + kScrollButtonHeight, kScrollWidth, height - 2 * kScrollButtonHeight - rest};
    const RECT down{x, y + height - kScrollButtonHeight - rest, kScrollWidth, kScrollButtonHeight};
    UINT field = 72;
    // The three rectangles fill offsets 72 to 95, right up to the alarm slots at 96. On vertical
    // models the place is mirrored across the panel width, and width and height are swapped.
    for (const RECT& r : {up, track, down}) {
      // left, top, width, height
      if (IsVertical())
        PutRect(at + field, r.top, static_cast<int>(GetWidth()) - r.left - r.right + 1, r.bottom, r.right);
      else
        PutRect(at + field, r.left, r.top, r.right, r.bottom);
      field += 8;
    }
    if (list->GetAlarmDisplayMode() == 1) {
      at[43] = 1;
      defaults.RaiseRequiredFirmware(208, 1);
    }
    // The hide setting for removed alarms is written just when their display is switched off.
    if (!list->IsDisplayRemoved()) at[42] = static_cast<BYTE>(list->IsRemovedHide());
    return record;
  }
  if (auto* bar = dynamic_cast<CControlAlarmBase*>(control)) {
    const int alarms = AlarmCount(GetProject());
    const UINT length = alarms >= 2 ? kAlarmBarBase + 4 * static_cast<UINT>(alarms) : kShortAlarmBarLength;
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    // Text starts 3 pixels after the prefix. With a prefix of 47 in a bar 300 wide, left is 50 and
    // the text width 250.
    const int left = bar->GetPrefixWidth() + 3;
    int textY = 0;
    const LPCSTR format = bar->GetDisplayFormat();
    // Called here for the vertical text position; PutAlarmCommon asks again for the font number it
    // stores at offset 34.
    CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, format ? static_cast<int>(std::strlen(format)) + 1 : 1,
                                                        nullptr, &textY, nullptr, 0);
    PutPackageU16(at + 20, static_cast<WORD>(left));
    PutPackageU16(at + 24, static_cast<WORD>(control->GetWidth() - left));
    PutPackageU16(at + 26, static_cast<WORD>(control->GetHeight()));
    PutPackageU16(at + 28, 3);
    PutPackageU16(at + 30, static_cast<WORD>(textY));
    PutAlarmCommon(at, bar, alarms);
    if (!bar->IsDisplayRemoved()) at[42] = static_cast<BYTE>(bar->IsRemovedHide());
    if (bar->GetAlarmDisplayMode() == 1) {
      at[43] = 1;
      defaults.RaiseRequiredFirmware(208, 1);
    }
    return record;
  }
  if (auto* history = dynamic_cast<CControlHistoryCurve*>(control)) {
    const tagHistoryCurveData* data = history->GetCurveData();
    const int entries = data ? static_cast<int>(data->entries.size()) : 0;
    // Sized for all entries, including those whose data saving item is gone, so PutHistoryChannels
    // cannot run past the end.
    const UINT length = kHistoryCurveBase + kHistoryChannel * static_cast<UINT>(std::max(entries, 1));
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    WriteAreaHead(control, GetRecordKind(control), at, area, kClippedHead);
    const CControlHistoryCurve::tagButtonBar& bar = history->GetButtonBar();
    at[3] = static_cast<BYTE>(history->GetCurveSize() + 1);
    // The last plot line above the button bar: an area 200 high with a bar of 30 gives 169.
    PutPackageU16(at + 20, static_cast<WORD>(area.Height() - bar.scaledHeight - 1));
    if (history->GetMode() > kLastCursorMode) {
      PutPackageU16(at + 22, kNoCursor);
      PutPackageU16(at + 24, kNoCursor);
    } else if (CControlHistoryCurveHMIOperate* cursor = history->GetCursor()) {
      const RECT& box = cursor->GetBoxRect();
      // The box is in screen coordinates and the field is relative to the plot area: a box at 150,
      // a control at 100 and an area offset of 10 give 40.
      PutPackageU16(at + 22, static_cast<WORD>(box.left - control->GetX() - area.left));
      PutPackageU16(at + 24, static_cast<WORD>(box.top - control->GetY() - area.top));
    }
    at[26] = static_cast<BYTE>(history->IsDateSearch() ? 1 : 0);
    if (history->IsDateSearch()) at[27] = static_cast<BYTE>(Height(bar.dateBox));
    const int timeType = history->GetCurveTimeType();
    // Time types other than 0 and 1 are stored as 0, so the firmware request below is made for
    // type 1 alone.
    at[28] = static_cast<BYTE>(timeType > 1 || timeType < 0 ? 0 : timeType);
    if (at[28]) defaults.RaiseRequiredFirmware(207, 0);
    BYTE flags = 0;
    if (history->GetCursorDisplay()) flags |= 1;
    if (history->GetDynamicVertical() == 1) flags |= 2;
    // Tested before the pause bit is added, so a curve with just the pause button asks for 212, 0
    // and not for 213, 3.
    if (flags) defaults.RaiseRequiredFirmware(213, 3);
    if (history->IsDisplayPauseButton()) {
      flags |= 4;
      defaults.RaiseRequiredFirmware(212, 0);
    }
    at[29] = flags;
    PutPackageU16(at + 30, ColorTo565(control->GetForeColor()));
    at[32] = static_cast<BYTE>(CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, 0, nullptr, nullptr,
                                                                                   nullptr, 0));
    at[34] = static_cast<BYTE>(CHistoryCurveDspZoomRateDspF::IndexToRate(history->GetZoomRate()));
    // Button sizes above the largest one mean that no buttons are shown.
    const bool noButtons = history->GetControlButtonSize() > kLargestButtonSize;
    // Four slots of 8 bytes fill offsets 40 to 71, just before the channel table. Right and bottom
    // are inclusive, so edges 10 and 49 make a width of 40.
    for (int i = 0; i < 4; ++i) {
      const RECT& r = bar.buttons[i];
      BYTE* field = at + 40 + 8 * i;
      // Read back from the record because WriteAreaHead has already turned and placed the area
      // there; the head must be written before this loop.
      const int headX = GetPackageU16(at + 4), headY = GetPackageU16(at + 6);
      if (IsVertical())
        PutRect(field, headX + r.top, headY + area.Width() - r.right, r.bottom - r.top + 1, r.right - r.left + 1);
      else
        PutRect(field, headX + r.left, headY + r.top, r.right - r.left + 1, r.bottom - r.top + 1);
      // One 32-bit zero clears width and height together and leaves the position in place.
      if (noButtons) PutPackageU32(field + 4, 0);
    }
    // The count of channels really written, which is lower than the number of entries when items
    // were deleted.
    at[33] = static_cast<BYTE>(PutHistoryChannels(at + kHistoryCurveBase, kHistoryChannel, data));
    return record;
  }
  if (auto* day = dynamic_cast<CControlHistoryCurveDay*>(control)) {
    const tagHistoryCurveData* data = day->GetCurveData();
    const int entries = data ? static_cast<int>(data->entries.size()) : 0;
    const UINT length = kDayCurveBase + kDayChannel * static_cast<UINT>(std::max(entries, 1));
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    WriteAreaHead(control, GetRecordKind(control), at, area, kClippedHead);
    const int label = day->GetTopBand();
    at[3] = static_cast<BYTE>(day->GetCurveSize() + 1);
    // With an area 200 high and a top band of 20 this stores 179, and the field at 24 stores 181.
    PutPackageU16(at + 20, static_cast<WORD>(area.Height() - label - 1));
    PutPackageU16(at + 24, static_cast<WORD>(area.Height() - label + 1));
    PutPackageU16(at + 26, static_cast<WORD>(area.Width()));
    PutPackageU16(at + 28, static_cast<WORD>(area.Height()));
    // A scale of 0 stands for a time axis that is not displayed.
    PutPackageU16(at + 30, static_cast<WORD>(day->IsDisplayTime() ? day->GetTimeScale() : 0));
    PutPackageU16(at + 32, ColorTo565(control->GetForeColor()));
    at[34] = static_cast<BYTE>(CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, 0, nullptr, nullptr,
                                                                                   nullptr, 0));
    at[35] = static_cast<BYTE>(PutHistoryChannels(at + kDayCurveBase, kDayChannel, data));
    // The newer firmware is asked for when at least one channel was written; a curve whose items
    // are all gone does not need it.
    if (at[35]) defaults.RaiseRequiredFirmware(213, 7);
    return record;
  }
  if (auto* table = dynamic_cast<CControlHistoryList*>(control)) {
    const tagHistoryListData* data = table->GetDetailData();
    const int entries = data ? static_cast<int>(data->entries.size()) : 0;
    const UINT length = kHistoryListBase + kHistoryColumn * static_cast<UINT>(std::max(entries, 1));
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    WriteAreaHead(control, GetRecordKind(control), at, area, kListHead);
    const int row = table->GetRowHeight();
    const int columns = table->GetColumnCount();
    // A column reaches to the left edge of the next one, the last to the control's right edge.
    // Left edges 0, 80 and 160 in a control 240 wide give 80 each; a column outside the table
    // gives 0.
    auto columnWidth = [&](int column) {
      if (column < 0 || column >= columns) return 0;
      const int right = column + 1 < columns ? table->GetColumnLeft(column + 1) : control->GetWidth();
      return right - table->GetColumnLeft(column);
    };
    PutPackageU16(at + 20, static_cast<WORD>(columnWidth(0)));
    PutPackageU16(at + 22, ColorTo565(table->GetTimeColor()));
    at[24] = static_cast<BYTE>(CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, 0, nullptr, nullptr,
                                                                                   nullptr, 0));
    at[25] = static_cast<BYTE>(row);
    // A row height of 0 gives no rows instead of a division by zero.
    at[26] = static_cast<BYTE>(row > 0 ? area.Height() / row : 0);
    at[28] = static_cast<BYTE>(table->IsDateSearch() ? 1 : 0);
    if (table->IsDateSearch()) at[29] = static_cast<BYTE>(Height(table->GetDateBox()));
    at[30] = static_cast<BYTE>(table->IsOrderDesc() & 1);
    const int headX = GetPackageU16(at + 4), headY = GetPackageU16(at + 6);
    // With the title shown, button positions are moved up by one row.
    const int title = table->IsDisplayTitle() ? row : 0;
    for (int i = 0; i < 4; ++i) {
      const RECT& r = table->GetButton(i);
      const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
      if (IsVertical())
        PutRect(at + 36 + 8 * i, headX + r.top - title, static_cast<int>(GetWidth()) - width - (r.left + headY), height,
                width);
      else
        PutRect(at + 36 + 8 * i, headX + r.left, headY + r.top - title, width, height);
    }
    CHistoryDataMG* items = DataSaving(GetProject());
    int written = 0;
    // Deleted items leave no gap in the record, but the width still comes from the entry's own
    // column, where column 0 is the time. If the second of three entries is gone, slots 0 and 1
    // take the widths of columns 1 and 3.
    for (int k = 0; k < entries; ++k) {
      const tagHistoryListEntry& entry = data->entries[static_cast<std::size_t>(k)];
      const int position = ItemPosition(items, static_cast<int>(entry.nodeId), nullptr);
      if (position < 0) continue;
      BYTE* field = at + kHistoryListBase + kHistoryColumn * static_cast<UINT>(written);
      PutPackageU16(field, static_cast<WORD>(position));
      PutPackageU16(field + 2, ColorTo565(entry.colour));
      PutPackageU16(field + 4, static_cast<WORD>(columnWidth(k + 1)));
      ++written;
    }
    at[27] = static_cast<BYTE>(written);
    return record;
  }
  return {};
}

// Shared by the history curve and the one-day curve. The caller must provide stride bytes for each
// entry at the given place. Found items are packed from the first slot on, and the answer is how
// many were written, 0 without data.
int CDeviceCorvaneJVQ2020::PutHistoryChannels(BYTE* at, UINT stride, const tagHistoryCurveData* data) {
  if (!data) return 0;
  CHistoryDataMG* items = DataSaving(GetProject());
  int written = 0;
  for (const tagHistoryCurveEntry& entry : data->entries) {
    const tagHistoryDataNode* info = nullptr;
    const int position = ItemPosition(items, static_cast<int>(entry.nodeId), &info);
    if (position < 0) continue;
    BYTE* field = at + stride * static_cast<UINT>(written);
    PutPackageU16(field, static_cast<WORD>(position));
    PutPackageU16(field + 2, ColorTo565(entry.colour));
    // The limits are encoded by the data type of the saved item, as the curve entry supplies just
    // the numbers. info is set here because a failed lookup has already been skipped.
    PutChannelValue(field + 4, info->dataType, entry.min);
    PutChannelValue(field + 8, info->dataType, entry.max);
    ++written;
  }
  return written;
}
