// Records of the controls that write when touched or signal a coil: bit, word and page
// buttons, lamps, the beep and the message box.
#include <algorithm>
#include <cstring>

#include "controls/ControlBButton.h"
#include "controls/ControlBeep.h"
#include "controls/ControlMessageBox.h"
#include "controls/ControlPButton.h"
#include "controls/ControlWButton.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/RecordFields.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"

namespace {

// Byte 56 takes the jump page, byte 57 the action code and byte 58 the reset flag, so a button
// record has to reach past offset 58.
constexpr UINT kButtonLength = 60;
constexpr UINT kLightLength = 52;
constexpr UINT kBeepLength = 44;
constexpr UINT kMessageBoxLength = 100;
constexpr UINT kLimitAt = 20;     // the address record's maximum
constexpr UINT kResetAt = 24;     // the address record's minimum
constexpr UINT kOperateAt = 52;
constexpr UINT kActionAt = 57;
constexpr int kBeepLimitMs = 10000;

// The set modes of a register write: set within a maximum, within a minimum, or plain.
enum RegisterMode { kUpToMax = 0, kDownToMin = 1, kPlain = 2 };
constexpr BYTE kActionUpToMax = 6, kActionDownToMin = 7, kActionPlain = 8;

// Modes other than kDownToMin and kPlain end up as kActionUpToMax, so an unknown mode still gets a
// defined code.
BYTE RegisterAction(int mode) {
  return mode == kDownToMin ? kActionDownToMin : mode == kPlain ? kActionPlain : kActionUpToMax;
}

// Set values 0 to 3 are the action codes themselves; anything else, such as -1 or 4, becomes 0.
BYTE CoilAction(int setValue) { return setValue >= 0 && setValue <= 3 ? static_cast<BYTE>(setValue) : 0; }

void RequestStateless(CControlBase* control) {
  if (control->GetItemCount() == 0) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(210, 4);
}

// A rectangle of the message box, relative to the control, turned on vertical models the way
// the record head is, with the control's width in place of the panel's.
void PutBoxRect(BYTE* at, int x, int y, int width, int height, int controlWidth, bool vertical) {
  // Example with a control 200 wide: x 100, y 5, 48 by 20 turns into x 5, y 200 - 100 - 48 = 52,
  // 20 by 48. An empty rectangle stays unturned, since turning would give it a position derived
  // from nothing.
  if (vertical && (width || height)) {
    // Computed before x is overwritten, because it needs the unturned x and width.
    const int turnedY = controlWidth - x - width;
    x = y;
    y = turnedY;
    std::swap(width, height);
  }
  PutPackageU16(at, static_cast<WORD>(x));
  PutPackageU16(at + 2, static_cast<WORD>(y));
  PutPackageU16(at + 4, static_cast<WORD>(width));
  PutPackageU16(at + 6, static_cast<WORD>(height));
}

}  // namespace

// The numeric types 12, 17 and 30 are settled first, then the control's class picks the layout.
// Within a branch the address record goes in before the fields of the control, so later writes to
// the same offsets win. A control that matches no branch gets an empty record.
CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildButtonRecord(CControlBase* control) {
  const int type = control->GetType();
  const int kind = GetRecordKind(control);
  if (type == 12 || type == 17) {
    tagRecord record = NewRecord(control, kLightLength, kind);
    PutAddressRecord(control, record.bytes.get());
    return record;
  }
  if (type == 30) {
    tagRecord record = NewRecord(control, kBeepLength, kind);
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    if (auto* beep = dynamic_cast<CControlBeep*>(control)) {
      // The clamp keeps both intervals within 0 to 10000, which also fits the 16-bit field: 12000
      // is written as 10000 and -5 as 0.
      PutPackageU16(at + 36, static_cast<WORD>(std::clamp(beep->GetBeepInterval(), 0, kBeepLimitMs)));
      PutPackageU16(at + 38, static_cast<WORD>(std::clamp(beep->GetStopInterval(), 0, kBeepLimitMs)));
    }
    return record;
  }
  if (auto* bit = dynamic_cast<CControlBButton*>(control)) {
    tagRecord record = NewRecord(control, kButtonLength, kind);
    PutAddressRecord(control, record.bytes.get());
    record.bytes[kActionAt] = CoilAction(bit->GetSetValue());
    RequestStateless(control);
    return record;
  }
  if (auto* word = dynamic_cast<CControlWButton*>(control)) {
    tagRecord record = NewRecord(control, kButtonLength, kind);
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    const int varType = word->GetVarType();
    const int mode = word->GetSetValue();
    const int reset = word->IsResetOverLimit();
    // The limit and the reset value trade places with the direction. Counting up to 100 with a
    // reset to 0 puts 100 at kLimitAt and 0 at kResetAt; counting down to 0 with a reset to 100
    // gives the same two fields. Plain mode leaves both as PutAddressRecord left them.
    if (mode == kUpToMax) {
      record_fields::PutTyped(at + kLimitAt, varType, word->GetLimit());
      if (reset) record_fields::PutTyped(at + kResetAt, varType, word->GetResetValue());
    } else if (mode == kDownToMin) {
      if (reset) record_fields::PutTyped(at + kLimitAt, varType, word->GetResetValue());
      record_fields::PutTyped(at + kResetAt, varType, word->GetLimit());
    }
    record_fields::PutTyped(at + kOperateAt, varType, word->GetOperateValue());
    at[kActionAt] = RegisterAction(mode);
    if (reset) {
      at[58] = 1;
      CDefaultAttributes::GetInstance().RaiseRequiredFirmware(207, 7);
    }
    RequestStateless(control);
    return record;
  }
  if (auto* page = dynamic_cast<CControlPButton*>(control)) {
    tagRecord record = NewRecord(control, kButtonLength, kind);
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    const int jumpBack = page->GetJumpType() == 1;
    const int concurrency = page->GetConcurrency();
    // The code for a bare page change, 5 for back and 4 for a given page; a register or coil write
    // done along with the jump replaces it below.
    BYTE action = jumpBack ? 5 : 4;
    if (concurrency == 1) {
      const int varType = page->GetVarType();
      const int mode = page->GetSetRegister();
      if (mode == kUpToMax) record_fields::PutTyped(at + kLimitAt, varType, page->GetLimit());
      if (mode == kDownToMin) record_fields::PutTyped(at + kResetAt, varType, page->GetLimit());
      record_fields::PutTyped(at + kOperateAt, varType, page->GetOperateValue());
      action = RegisterAction(mode);
    } else if (concurrency == 2) {
      action = CoilAction(page->GetSetCoil());
    }
    if (!jumpBack) at[56] = static_cast<BYTE>(page->GetJumpPage());
    // Action codes stay below 16, so the jump kind fits in the bits above them: a bare jump back
    // is 5 | 32 = 37, a page jump with a plain register write 8 | 16 = 24.
    at[kActionAt] = static_cast<BYTE>(action | (jumpBack ? 32 : 16));
    RequestStateless(control);
    return record;
  }
  if (auto* box = dynamic_cast<CControlMessageBox*>(control)) {
    tagRecord record = NewRecord(control, kMessageBoxLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    // The message box has its own address layout, so PutAddressRecord is not used in this branch.
    EncodeMessageBoxAddresses(control, at);
    // The box's picture is drawn on the overlay key colour; the panel cuts the picture out by it.
    PutPackageU32(at + 68, To565p(CControlBase::kOverlayKeyColor));
    const int width = control->GetWidth(), height = control->GetHeight();
    const bool vertical = IsVertical() != 0;
    PutBoxRect(at + 72, width - 48, 0, 48, box->GetTitleHeight(), width, vertical);
    // Buttons are 80 by 28, with 8 pixels free at the right and 4 below. In a box 240 wide the
    // right one starts at 152 and the left one at 68, which leaves a gap of 4 between them.
    const int rightX = width - 88, y = height - 32;
    const int leftX = rightX - 84;
    const int ok = box->IsShowOK(), cancel = box->IsShowCancel();
    // OK moves to the left place when Cancel is shown too; alone it takes the right one.
    if (ok) PutBoxRect(at + 80, ok && cancel ? leftX : rightX, y, 80, 28, width, vertical);
    if (cancel) PutBoxRect(at + 88, rightX, y, 80, 28, width, vertical);
    CDefaultAttributes::GetInstance().RaiseRequiredFirmware(216, 1);
    return record;
  }
  return {};
}
