// Records of the gauges: progress bars (plain, picture and with limits), the dial panels,
// the slider and the QR code made on the panel.
#include <algorithm>
#include <cstring>

#include "controls/ControlPanel.h"
#include "controls/ControlPanelPic.h"
#include "controls/ControlProgressBar.h"
#include "controls/ControlProgressBarLimit.h"
#include "controls/ControlQRCodeGenerate.h"
#include "controls/ControlSliderBarPic.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/RecordFields.h"
#include "foundation/gui/ColorStyleBase.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"

namespace {

// Turns one gauge control into its binary record. BuildGaugeRecord finds the control's class by
// trying dynamic_casts in a fixed order, gets a zero-filled record with its head from NewRecord,
// lets PutAddressRecord encode the register address behind the head, and then writes the gauge's
// own fields at fixed byte offsets. Several branches also raise the firmware version the project
// requires. A control of none of these classes gives an empty record, which CompileControl treats
// as length 0 and does not place.
constexpr UINT kBarLength = 56;
constexpr UINT kLimitTextLength = 72;
constexpr BYTE kLimitTextKind = 19;
// 60 bytes before the first colour, 101 slots of 8 bytes and 4 closing bytes: 60 + 808 + 4 = 872.
constexpr UINT kLimitColoursLength = 872;
// Percent 0 and percent 100 both have a slot, hence 101 and not 100.
constexpr int kPercentSlots = 101;
constexpr UINT kPanelLength = 56;
constexpr UINT kPanelLimitsLength = 84;
constexpr BYTE kPanelLimitsKind = 22;
constexpr UINT kSliderLength = 68;
constexpr UINT kDialBase = 60;
constexpr UINT kDialHeadLength = 68;
constexpr UINT kQrLength = 48;
constexpr int kDeviceCorvaneJVQ2020GaugeRecordsQrTextLimit = 256;
constexpr int kProgressCharacters = 4;

// Callers that store only the font number pass null for the offsets; the dial also stores where
// its text starts.
int FontIndex(CControlBase* control, int characters, int* x, int* y) {
  return CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, characters, x, y, nullptr, 0);
}

LPCSTR Text(LPCSTR text) { return text ? text : ""; }

}  // namespace

// The order of the casts matters where one class derives from another: a limit bar that is also a
// CControlProgressBarBase must be caught first, or it would get the plain 56-byte record.
CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildGaugeRecord(CControlBase* control) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  if (auto* limit = dynamic_cast<CControlProgressBarLimit*>(control)) {
    if (limit->GetProgressDisplay()) {
      tagRecord record = NewRecord(control, kLimitTextLength, kLimitTextKind);
      BYTE* at = record.bytes.get();
      PutAddressRecord(control, at);
      // Fields of the gauge are written after PutAddressRecord, which fills the record from
      // kRecordHeadSize on and could otherwise overwrite them.
      PutPackageU16(at + 20, static_cast<WORD>(limit->GetMax()));
      PutPackageU16(at + 24, static_cast<WORD>(limit->GetMin()));
      at[36] = static_cast<BYTE>(limit->GetMode());
      at[38] = static_cast<BYTE>(limit->GetProgressDisplay());
      at[39] = static_cast<BYTE>(FontIndex(control, kProgressCharacters, nullptr, nullptr));
      PutPackageU16(at + 40, static_cast<WORD>(limit->GetUpperLimit()));
      PutPackageU16(at + 42, static_cast<WORD>(limit->GetDownLimit()));
      // To565p follows the panel's pixel order, while the percent table further down uses plain
      // ColorTo565; the two are not interchangeable.
      PutPackageU16(at + 44, To565p(control->GetLineColor()));
      PutPackageU16(at + 46, To565p(control->GetBackColor()));
      PutPackageU16(at + 48, To565p(control->GetForeColor()));
      PutPackageU16(at + 50, To565p(limit->GetUpLimitColor()));
      PutPackageU16(at + 52, To565p(limit->GetDnLimitColor()));
      PutPackageU16(at + 54, To565p(limit->GetProgressDisplayColor()));
      defaults.RaiseRequiredFirmware(207, 0);
      return record;
    }
    // Without the text the panel colours the bar by a table of every percent.
    tagRecord record = NewRecord(control, kLimitColoursLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    PutPackageU16(at + 44, kPercentSlots);
    // The head already holds the place, turned on a vertical panel; here it is stored unturned.
    // Width and height go in less one, so a bar 100 wide gives 99.
    PutPackageU16(at + 46, static_cast<WORD>(control->GetX()));
    PutPackageU16(at + 48, static_cast<WORD>(control->GetY()));
    PutPackageU16(at + 50, static_cast<WORD>(control->GetWidth() - 1));
    PutPackageU16(at + 52, static_cast<WORD>(control->GetHeight() - 1));
    const WORD low = ColorTo565(limit->GetDnLimitColor()), fore = ColorTo565(control->GetForeColor()),
               high = ColorTo565(limit->GetUpLimitColor());
    const int down = limit->GetDownLimit(), upper = limit->GetUpperLimit();
    // The slot number is compared directly with the limits. With limits 20 and 80, slots 0 to 20
    // get the low colour, 21 to 79 the fore colour and 80 to 100 the high one. The low test comes
    // first, so it wins where the limits cross. Only the first two bytes of each 8-byte slot are
    // written.
    for (int k = 0; k < kPercentSlots; ++k)
      PutPackageU16(at + 60 + 8 * k, k <= down ? low : k < upper ? fore : high);
    // 868 is the first byte after the last slot: 60 + 8 * 101.
    PutPackageU16(at + 868, fore);
    return record;
  }
  if (auto* bar = dynamic_cast<CControlProgressBarBase*>(control)) {
    tagRecord record = NewRecord(control, kBarLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    PutPackageU16(at + 20, static_cast<WORD>(bar->GetMax()));
    PutPackageU16(at + 24, static_cast<WORD>(bar->GetMin()));
    at[52] = static_cast<BYTE>(bar->GetMode());
    const int shown = bar->GetProgressDisplay();
    at[53] = static_cast<BYTE>(shown);
    if (shown) {
      // The font number sits in byte 3 of the head, which WriteRecordHead leaves at zero, so
      // without the text it stays 0.
      at[3] = static_cast<BYTE>(FontIndex(control, kProgressCharacters, nullptr, nullptr));
      PutPackageU16(at + 54, To565p(bar->GetProgressDisplayColor()));
      defaults.RaiseRequiredFirmware(206, 7);
    }
    return record;
  }
  if (auto* panel = dynamic_cast<CControlPanel*>(control)) {
    const int limits = panel->IsUseLimitedBackcolor();
    // Limits change both the length and the kind of the record, so the two choices have to stay in
    // step: 84 bytes with kind 22, or 56 bytes with the kind from the type table.
    tagRecord record = NewRecord(control, limits ? kPanelLimitsLength : kPanelLength,
                                 limits ? kPanelLimitsKind : GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    PutPackageU16(at + 44, ColorTo565(control->GetLineColor()));
    // Half the shorter side is the largest radius that fits the control: 200 by 150 gives 75.
    PutPackageU16(at + 46, static_cast<WORD>(std::min(control->GetWidth(), control->GetHeight()) / 2));
    if (limits) {
      PutPackageU16(at + 56, 1);
      // Each limit is stored in the form of the panel's variable type and has 12 bytes to itself,
      // at 60 and at 72, which ends at 84.
      record_fields::PutTyped(at + 60, panel->GetVarType(), panel->GetUpperLimit());
      record_fields::PutTyped(at + 72, panel->GetVarType(), panel->GetDownLimit());
      defaults.RaiseRequiredFirmware(207, 6);
    }
    return record;
  }
  if (auto* slider = dynamic_cast<CControlSliderBarPic*>(control)) {
    tagRecord record = NewRecord(control, kSliderLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    PutPackageU16(at + 20, static_cast<WORD>(slider->GetMax()));
    PutPackageU16(at + 24, static_cast<WORD>(slider->GetMin()));
    WORD width = 0, height = 0;
    slider->GetPointerSize(width, height);
    PutPackageU16(at + 60, width);
    PutPackageU16(at + 62, height);
    PutPackageU16(at + 64, static_cast<WORD>(slider->GetMode()));
    return record;
  }
  if (auto* dial = dynamic_cast<CControlPanelPic*>(control)) {
    BYTE* image = nullptr;
    UINT size = 0;
    dial->RenderDialImage(&image, &size);
    // The rendered image is owned from here on, so it is freed on each way out, also when
    // allocating the record throws.
    std::unique_ptr<BYTE[]> owned(image);
    // The length is cut down to a multiple of four: 1003 bytes become 1000 and the last three are
    // dropped. Without an image it is 0 and the record is the 68 bytes alone.
    const UINT imageLength = image ? size & ~3u : 0;
    tagRecord record = NewRecord(control, kDialHeadLength + imageLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    int x = 0, y = 0;
    const LPCSTR format = Text(dial->GetFormat());
    // The font is laid out for as many characters as the format text has; x and y come back as the
    // text's offsets, and y is stored one row lower.
    at[53] = static_cast<BYTE>(FontIndex(control, static_cast<int>(std::strlen(format)), &x, &y));
    PutPackageU16(at + 54, To565p(control->GetForeColor()));
    PutPackageU16(at + 56, static_cast<WORD>(x));
    PutPackageU16(at + 58, static_cast<WORD>(y + 1));
    if (imageLength) std::memcpy(at + kDialBase, image, imageLength);
    defaults.RaiseRequiredFirmware(210, 3);
    return record;
  }
  if (auto* qr = dynamic_cast<CControlQRCodeGenerate*>(control)) {
    tagRecord record = NewRecord(control, kQrLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    // The length is held between 0 and 256, so 300 is stored as 256.
    PutPackageU16(at + 36, static_cast<WORD>(std::clamp(qr->GetTextLength(), 0, kDeviceCorvaneJVQ2020GaugeRecordsQrTextLimit)));
    PutPackageU16(at + 38, To565p(control->GetForeColor()));
    PutPackageU16(at + 40, To565p(control->GetBackColor()));
    at[42] = control->IsTransparent() ? 1 : 0;
    // A dot size of 3 is stored as 8; sizes up to 126 fit the byte.
    at[43] = static_cast<BYTE>(2 * qr->GetDisplayDotSize() + 2);
    defaults.RaiseRequiredFirmware(212, 2);
    return record;
  }
  return {};
}
