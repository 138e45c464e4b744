// What every control does about its size and place, its addresses and the data attributes a
// panel model lets it choose.
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "controls/NaturalSize.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "platform/win/Geometry.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/DeviceChangeRescale.h"
#include "project/DisplayAttributes.h"
#include "project/EventBase.h"
#include "project/events/EventAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "properties/PictureEditorBindings.h"
#include "project/events/EventCOMPortChanged.h"
#include "project/events/EventCoilChanged.h"
#include "properties/CtrlDisplayVisibleDsp.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr int kLineType = 1;

// A missing group gives null just as an unbound slot may, so callers need only one null test, on
// the result.
CAttributeBase* SlotOf(CAttrList* group, int slot) { return group ? group->GetBound(slot) : nullptr; }

void SetReadOnlyOf(CAttributeBase* attribute, int flag) {
  if (attribute) attribute->SetReadOnly(flag);
}

int Magnitude(long long value) { return static_cast<int>(value < 0 ? -value : value); }

// One step of `length` from `from` toward `toward`.
int Toward(int from, int toward, long long length) {
  // Equal ends count as forward, so a drag that has not left its starting coordinate steps right
  // or down.
  return static_cast<int>(toward >= from ? from + length : from - length);
}

// Asked only where the port can be chosen; with a built-in PLC, RefreshDataFlags hides the port
// whatever the type.
bool PortIsShownFor(int type) {
  for (int shown : {8, 9, 25, 26, 34, 35, 36}) {
    if (type == shown) return true;
  }
  return (type >= 12 && type <= 19) || (type >= 28 && type <= 32);
}

int Scaled(int value, int target, int source) {
  // The product is taken in double, so it cannot overflow int, and 0.5 rounds a positive result to
  // the nearest pixel: 103 going from 640 to 800 wide is 128.75 and becomes 129. The source must
  // not be zero, which Rescale checks first.
  return static_cast<int>(static_cast<double>(value) * target / source + 0.5);
}

void AddError(CCompileError* errors, CScreenBase* screen, CControlBase* control, int code) {
  // A null list is allowed, so a check can be run for its result alone.
  if (errors) errors->Add(screen, control, code);
}

// A panel keeps a station in one byte.
constexpr int kHighestStation = 255;

double DoubleValueOf(CAttributeBase& attribute) {
  const VARIANT& value = attribute.Value();
  // A stored double is read directly to keep its fraction, which ToInt would lose; other variant
  // kinds go through the integer.
  return value.vt == VT_R8 ? value.dblVal : static_cast<double>(attribute.ToInt());
}

// Positions of the "Var Type" lists.
enum : int {
  // GetValueTypeRange switches on these numbers against the attribute's stored integer, so they
  // must stay in step with the order of the lists. Positions 0 and 1 have no name here and take
  // its default range.
  kUnsignedWordType = 2,
  kSignedDoubleWordType = 3,
  kUnsignedDoubleWordType = 4,
  kFloatType = 5,
  kHexWordType = 6,
  kHexDoubleWordType = 7,
};

}  // namespace

void CControlBase::BindAttributes() {
  // A shape is drawn into the page's background: no register or coil of it is ever read,
  // so none is offered in the grid or labelled on the page.
  if (IsShapeType()) {
    ShowRegister(0);
    ShowRegisterAddr(0);
    ShowCoil(0);
    ShowCoilAddr(0);
  }
  // Returns at once for a shape, so it changes nothing about the hiding done above.
  RefreshDataFlags();
  for (CAttrList* group : m_pGroups) BindPictureEditors(group);
}

// The size is worked out on first use and kept; -1 in either field marks it as not known yet. A
// change that alters the natural size therefore shows only after ResetMinimumSize.
void CControlBase::GetMinimumSize(int& width, int& height) {
  if (m_nMinWidth == -1 || m_nMinHeight == -1) ComputeMinimumSize(m_nMinWidth, m_nMinHeight);
  width = m_nMinWidth;
  height = m_nMinHeight;
}

void CControlBase::ResetMinimumSize() {
  m_nMinWidth = -1;
  m_nMinHeight = -1;
}

int CControlBase::ComputeMinimumSize(int& width, int& height) {
  // Without a natural size the result is 1 by 1 and the return is 0. ConstrainAspectRatio still
  // gets a usable ratio from that, a square one.
  if (GetControlNaturalSize(this, width, height)) return 1;
  width = 1;
  height = 1;
  return 0;
}

// The edge that still lies at the control's stored position is taken as fixed, so the control must
// not be moved until the drag is over. The rectangle is turned so that left/top is the fixed
// corner and right/bottom the dragged one, because ConstrainAspectRatio moves only right and
// bottom. Example: control at (10,10), its top left corner dragged to (0,0), opposite corner
// (110,60), ratio 2:1. The width of 110 allows a height of 55, so the top becomes 5 and the corner
// (110,60) stays.
void CControlBase::ConstrainCornerDrag(RECT& rect) {
  const bool sameX = rect.left == GetX();
  const bool sameY = rect.top == GetY();
  RECT fixedToMoving{sameX ? rect.left : rect.right, sameY ? rect.top : rect.bottom, sameX ? rect.right : rect.left,
                     sameY ? rect.bottom : rect.top};
  ConstrainAspectRatio(fixedToMoving);
  CRect normalised(fixedToMoving);
  // The turned rectangle may have left beyond right or top beyond bottom; the caller gets it back
  // in the usual order.
  normalised.NormalizeRect();
  rect = normalised;
}

void CControlBase::ConstrainAspectRatio(RECT& rect) {
  // Left/top stays put and the side that is too long for the ratio is shortened, so the result
  // never exceeds the dragged rectangle. The lengths are long long to keep the products below from
  // overflowing int.
  const long long dx = Magnitude(static_cast<long long>(rect.left) - rect.right);
  const long long dy = Magnitude(static_cast<long long>(rect.top) - rect.bottom);
  if (GetType() == kLineType) {
    if (dy >= dx) {
      // A line snaps to vertical, horizontal or 45 degrees. With dy 100, a dx of 40 is under half
      // and makes it vertical, while a dx of 60 cuts dy to 60 and gives a diagonal.
      if (dx < dy / 2) rect.right = rect.left;
      else rect.bottom = Toward(rect.top, rect.bottom, dx);
    } else {
      if (dy < dx / 2) rect.bottom = rect.top;
      else rect.right = Toward(rect.left, rect.right, dy);
    }
    return;
  }
  int w0 = 0;
  int h0 = 0;
  GetMinimumSize(w0, h0);
  if (w0 <= 0 || h0 <= 0) return;
  // Cross-multiplying compares the two ratios without rounding. For a minimum of 80 by 40 and a
  // drag of 200 by 150, 12000 is at least 8000, so the height is cut to 200 * 40 / 80 = 100.
  if (w0 * dy >= dx * h0) rect.bottom = Toward(rect.top, rect.bottom, dx * h0 / w0);
  else rect.right = Toward(rect.left, rect.right, dy * w0 / h0);
}

void CControlBase::FitIntoScreen(int width, int height) {
  CScreenBase* screen = GetOwnerScreen();
  if (!screen) return;
  const int sw = screen->GetWidth();
  const int sh = screen->GetHeight();
  if (sw <= 0 || sh <= 0) return;
  double factor = 1.0;
  // One factor serves both sides, the larger overshoot, so the proportions survive. A size of 1600
  // by 600 on an 800 by 480 screen has overshoots of 2 and 1.25 and becomes 800 by 300.
  if (sw < width || sh < height) factor = std::fmax(static_cast<double>(width) / sw, static_cast<double>(height) / sh);
  const int w = static_cast<int>(width / factor + 0.5);
  const int h = static_cast<int>(height / factor + 0.5);
  // The shrunk size is no larger than the screen, so moving the control back to the edge cannot
  // give a negative position.
  if (GetX() + w > sw) SetX(sw - w);
  if (GetY() + h > sh) SetY(sh - h);
  SetWidth(w);
  SetHeight(h);
}

void CControlBase::Rescale(int sourceDeviceType, int targetDeviceType) {
  int sw = 0, sh = 0, tw = 0, th = 0;
  CDeviceCollection::GetResolution(sourceDeviceType, &sw, &sh);
  CDeviceCollection::GetResolution(targetDeviceType, &tw, &th);
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0 || (sw == tw && sh == th)) return;
  // All four values are worked out before the first setter runs, so no handler can feed an already
  // scaled number into the next one.
  const int x = Scaled(GetX(), tw, sw);
  const int y = Scaled(GetY(), th, sh);
  const int width = Scaled(GetWidth(), tw, sw);
  const int height = Scaled(GetHeight(), th, sh);
  // The place moves quietly; the size goes through its handlers, which lay out the content.
  CEventBase::SetGlobalEnabled(0);
  SetX(x);
  SetY(y);
  // The switch is global: a return added between the two calls would leave events off for
  // everything else.
  CEventBase::SetGlobalEnabled(1);
  SetWidth(width);
  SetHeight(height);
  RescaleFont(tw, sw, th, sh);
}

void RescaleFromPreviousDevice(CControlBase& control, const CProject& project) {
  const CDeviceBase* device = project.GetDevice();
  const int previous = device ? device->GetPreviousDeviceType() : 0;
  const int current = project.GetDeviceType();
  // Type 0 counts as unknown and leaves the control alone. Nothing here marks the change as done,
  // so this belongs to one change of model only; a second call would scale the scaled numbers
  // again.
  if (previous == 0 || current == 0 || previous == current) return;
  control.Rescale(previous, current);
  control.CallRefreshDataFlags(0);
}

void CControlBase::RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) {
  CAttributeBase* size = SlotOf(GetDisplayAttributes(), CDisplayAttributes::kFontSize);
  if (!size || !size->IsShown() || oldWidth <= 0 || oldHeight <= 0) return;
  const double points = CFontSizeDspF::IndexToPointSize(GetFontSizeIndex(), 1);
  // The ratio follows the old screen's longer side: height on a portrait panel, otherwise width.
  // The result is rounded down before the index is looked up, so 15 points going from 640 to 800
  // wide is 18.75 and becomes 18.
  const double scaled = oldWidth < oldHeight ? std::floor(points * newHeight / oldHeight)
                                             : std::floor(points * newWidth / oldWidth);
  SetFontSizeIndex(CFontSizeDspF::PointSizeToIndexF(scaled));
}

// Every check runs even after one has failed, so a single pass collects all the errors; the result
// is 1 only if none failed.
int CControlBase::Validate(CCompileError* errors) {
  bool tooSmall = false;
  if (!IsShapeType() && (GetWidth() < GetMinWidth() || GetHeight() < GetMinHeight())) {
    AddError(errors, GetOwnerScreen(), this, CCompileError::kControlTooSmall);
    tooSmall = true;
  }
  const int addresses = CheckAddresses(errors);
  // A limit or constant past its type would reach the panel held to the type's end, not as
  // the pane shows it.
  bool outsideType = false;
  // The search resumes just after the last hit, so each offending value gets its own error, which
  // carries the attribute's position.
  for (int at = FindValueOutsideType(); at >= 0; at = FindValueOutsideType(at + 1)) {
    if (errors) errors->AddItem(CCompileError::kValueOutsideType, at, GetOwnerScreen(), this);
    outsideType = true;
  }
  return !tooSmall && addresses && !outsideType ? 1 : 0;
}

// Gives 1 and a range only for a double attribute in this control's own data group, and only if
// that group has a variable type. A 0 means that no limit applies, and low and high are left
// untouched.
int CControlBase::GetValueTypeRange(const CAttributeBase* attribute, double& low, double& high) {
  CAttrList* data = GetDataAttributes();
  if (!attribute || !data || attribute->GetType() != CAttributeBase::kTypeDouble || !data->FindNode(attribute))
    return 0;
  CAttributeBase* varType = EventAttributes::FindInList(data, EventNames::kVarType);
  if (!varType) return 0;
  switch (varType->ToInt()) {
    case kUnsignedWordType:
    case kHexWordType:
      low = 0, high = 65535.0;
      break;
    case kSignedDoubleWordType:
      low = -2147483648.0, high = 2147483647.0;
      break;
    case kUnsignedDoubleWordType:
    case kHexDoubleWordType:
      low = 0, high = 4294967295.0;
      break;
    case kFloatType:
      // The attribute holds a double, which can go far beyond a float: 1e39 is a valid double but
      // lies outside this range.
      low = -static_cast<double>(FLT_MAX), high = static_cast<double>(FLT_MAX);
      break;
    default:  // a bit and anything unknown go to the panel as a signed word
      low = -32768.0, high = 32767.0;
      break;
  }
  return 1;
}

int CControlBase::CanHoldValue(const CAttributeBase* attribute, double value) {
  double low = 0, high = 0;
  if (!GetValueTypeRange(attribute, low, high)) return 1;
  // Both ends belong to the range: an unsigned word takes 65535 but not 65536. A NaN fails both
  // comparisons and is refused.
  return value >= low && value <= high ? 1 : 0;
}

int CControlBase::FindValueOutsideType(int from) {
  CAttrList* data = GetDataAttributes();
  if (!data) return -1;
  // A negative start means the beginning. Hidden attributes are passed over, so a value the user
  // cannot see raises no error.
  for (int at = from < 0 ? 0 : from; at < data->GetCount(); ++at) {
    CAttributeBase* attribute = data->GetAttributeAt(at);
    if (attribute && attribute->IsShown() && attribute->GetType() == CAttributeBase::kTypeDouble &&
        !CanHoldValue(attribute, DoubleValueOf(*attribute)))
      return at;
  }
  return -1;
}

int CControlBase::CheckAddresses(CCompileError* errors) {
  // A shape is drawn into the page's background and never compiled as a control: nothing
  // reads its addresses, so the zero address a new one takes is no fault even on a PLC whose
  // registers count from 40001.
  if (IsShapeType()) return 1;
  CScreenBase* screen = GetOwnerScreen();
  int valid = 1;
  if (IsRegisterAddrShown()) {
    int panel = 0;
    // Without a screen there is nothing to check against, and a shown address then counts as
    // invalid. The panel flag filled in by the check decides whether the error speaks of an inside
    // address or of a PLC one.
    if (!screen || !screen->CheckPortAddress(GetCOMPort(), GetRegisterType(), GetRegisterAddr(), &panel)) {
      AddError(errors, screen, this, panel ? CCompileError::kInsideRegisterAddress : CCompileError::kRegisterAddress);
      valid = 0;
    }
  }
  if (IsCoilAddrShown()) {
    int panel = 0;
    if (!screen || !screen->CheckCoilAddress(GetCOMPort(), GetCoilType(), GetCoilAddr(), &panel)) {
      AddError(errors, screen, this, panel ? CCompileError::kInsideCoilAddress : CCompileError::kCoilAddress);
      valid = 0;
    }
  }
  // A file may bring a station that no panel can keep (the grid refuses one).
  if (IsPLCStationShown()) {
    const int station = GetPLCStation();
    if (station < 0 || station > kHighestStation) {
      AddError(errors, screen, this, CCompileError::kPLCStation);
      valid = 0;
    }
  }
  BYTE record[CCtrlDisplayVisibleDsp::kRecordSize] = {};
  // Only a first byte of 1 leads to a coil check. Byte 3 is then the coil type and bytes 4 and 5
  // the address, low byte first: 0x2C and 0x01 give 300. The coil is looked up on the control's
  // own port.
  if (IsDisplayControlShown() && ReadDisplayControl(record) && record[0] == 1) {
    int panel = 0;
    const int address = record[4] | (record[5] << 8);
    if (!screen || !screen->CheckCoilAddress(GetCOMPort(), record[3], address, &panel)) {
      AddError(errors, screen, this,
               panel ? CCompileError::kDisplayControlInsideCoil : CCompileError::kDisplayControlCoil);
      valid = 0;
    }
  }
  return valid;
}

int CControlBase::CanHoldNumber(const CAttributeBase* attribute, long long value) {
  // The value comes in as long long so that a number too big for int is refused here, before the
  // cast below could change it.
  if (value < 0 || value > INT_MAX) return 0;
  // This must come before the slot comparisons: DataSlot may give null for a slot, and a null
  // attribute would then match it.
  if (!attribute) return 1;
  const int number = static_cast<int>(value);
  // The station limit needs no panel model, so it is tested before the screen and device are asked
  // for.
  if (attribute == DataSlot(CDataAttributes::kPLCStation)) return number <= kHighestStation ? 1 : 0;
  CScreenBase* screen = GetOwnerScreen();
  // Without a panel model there is no range to hold an address to yet.
  if (!screen || !screen->GetDevice()) return 1;
  int panel = 0;
  // The new number is tested together with the port and type chosen at present, so the same
  // address may pass under one register type and fail under another.
  if (attribute == DataSlot(CDataAttributes::kRegisterAddr))
    return screen->CheckPortAddress(GetCOMPort(), GetRegisterType(), number, &panel);
  if (attribute == DataSlot(CDataAttributes::kCoilAddr))
    return screen->CheckCoilAddress(GetCOMPort(), GetCoilType(), number, &panel);
  return 1;
}

void CControlBase::RefreshDataFlags() {
  if (IsShapeType()) return;
  CAttributeBase* port = SlotOf(GetDataAttributes(), CDataAttributes::kCOMPort);
  CAttributeBase* station = SlotOf(GetDataAttributes(), CDataAttributes::kPLCStation);
  if (CanChoosePort()) {
    UpdateDataFlagByType();
    SetReadOnlyOf(port, 0);
    if (station && station->IsShown()) station->SetReadOnly(0);
    return;
  }
  // Screen and device need no null test here, because CanChoosePort answers 1 when either is
  // missing and that case has already returned. From here on, port and station are held to those
  // of the built-in PLC.
  CDeviceBase* device = GetOwnerScreen()->GetDevice();
  if (port) {
    if (GetCOMPort() != device->GetBuiltInPLCPort()) SetCOMPort(device->GetBuiltInPLCPort());
    port->SetShown(0);
    port->SetReadOnly(1);
  }
  if (station && station->IsShown()) {
    station->SetReadOnly(1);
    if (GetPLCStation() != device->GetBuiltInPLCStation()) SetPLCStation(device->GetBuiltInPLCStation());
  }
}

void CControlBase::UpdateDataFlagByType() {
  if (CAttributeBase* port = SlotOf(GetDataAttributes(), CDataAttributes::kCOMPort))
    port->SetShown(PortIsShownFor(GetType()) ? 1 : 0);
}

int CControlBase::CanChoosePort() {
  CScreenBase* screen = GetOwnerScreen();
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  // With no screen or device yet the answer is yes, so nothing is forced to built-in values before
  // the model is known. RefreshDataFlags relies on this.
  return !device || device->HasExternalPLC() ? 1 : 0;
}

namespace {

// The type and address of one data slot on the new model; 1 when it could be mapped.
int ConvertSlot(BOOL isRegister, int from, int to, CAttributeBase* type, CAttributeBase* address, int& newType,
                int& newAddress) {
  // The outputs start as the current type and address and serve as the inputs of the conversion
  // too. When it gives 0 the callers write nothing back, so the slot keeps its old address.
  newType = type->ToInt();
  newAddress = address->ToInt();
  return CPLCAddressConvert::GetInstance().Convert(isRegister, from, newType, newAddress, to, &newType, &newAddress) ? 1
                                                                                                                   : 0;
}

}  // namespace

// The panel model's own change (rescaling from the previous model) comes with the device
// selection, which knows the previous model.
void CControlBase::UpdatePortDefaults() {
  CProject* project = theApp.GetCurrentProject();
  if (!project) return;
  // Runs before the PLC is looked at, so a change of panel takes effect even when the port has no
  // PLC or its protocol is unchanged.
  RescaleFromPreviousDevice(*this, *project);
  CPLCBase* plc = project->GetPortPLC(GetCOMPort());
  if (!plc) return;
  const int from = plc->GetPreviousProtocolId();
  const int to = plc->GetProtocolId();
  // A previous protocol of 0 means there is nothing to convert from.
  if (from == 0 || from == to) return;
  CAttributeBase* registerType = DataSlot(CDataAttributes::kRegister);
  CAttributeBase* registerAddress = DataSlot(CDataAttributes::kRegisterAddr);
  int type = 0, address = 0;
  // A hidden register is not converted. The two locals are reused for the coil below, where
  // ConvertSlot overwrites them first.
  if (registerType && registerAddress && registerType->IsShown() &&
      ConvertSlot(TRUE, from, to, registerType, registerAddress, type, address)) {
    if (type != registerType->ToInt()) registerType->SetInt(type);
    if (address != registerAddress->ToInt()) registerAddress->SetInt(address);
  }
  CAttributeBase* coilType = DataSlot(CDataAttributes::kCoil);
  CAttributeBase* coilAddress = DataSlot(CDataAttributes::kCoilAddr);
  if (coilType && coilAddress && coilType->IsShown() && ConvertSlot(FALSE, from, to, coilType, coilAddress, type, address)) {
    // The same coil type on another model may differ in octal numbering all the same.
    if (type == coilType->ToInt()) CEventCoilChanged::GetInstance()->Execute(coilType, coilType->Value());
    else coilType->SetInt(type);
    // The address is read again only after the type's handler has run, so the converted address
    // wins even if that handler changed it.
    if (address != coilAddress->ToInt()) coilAddress->SetInt(address);
  }
  ConvertAddresses(from, to);
  // The port number is the same but the PLC behind it is not, so its change handler is run by hand
  // with the current value. It comes last, when the addresses have already been converted.
  if (CAttributeBase* port = DataSlot(CDataAttributes::kCOMPort)) CEventCOMPortChanged::GetInstance()->Execute(port, port->Value());
}
