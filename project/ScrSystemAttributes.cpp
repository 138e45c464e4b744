/*
 * Builds the list of panel settings shown with a screen and decides which of its rows are visible.
 * The constructor creates the attributes from one table; Bind then fills the slots, attaches
 * editors, fillers and change handlers by slot range, and finally sets the read-only and shown
 * states. Three groups of rows, for the saver, the saver brightness and the page loop, depend on
 * the value of the screen display row. Any slot may be empty, so each use tests it first.
 */
#include "project/ScrSystemAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventHardwareExParamsChanged.h"
#include "properties/AttrDspCreators.h"
#include "properties/DevicePLCChangeDspF.h"

namespace {

// A row's index is its slot, so the rows follow the Slot enum; the name ids need not be in numeric
// order.
constexpr CAttrList::tagAttrSlot kScrSystemAttributesSlots[CScrSystemAttributes::kSlotCount] = {
    {7260, CAttributeBase::kTypeString},  // "Device Type"
    {7261, CAttributeBase::kTypeString},  // "PLC Type"
    {7262, CAttributeBase::kTypeString},  // "COM1"
    {7263, CAttributeBase::kTypeString},  // "COM2"
    {7264, CAttributeBase::kTypeString},  // "COM3"
    {7265, CAttributeBase::kTypeString},  // "Page Control Register"
    {7266, CAttributeBase::kTypeString},  // "Bright Control Register"
    {7267, CAttributeBase::kTypeString},  // "RTC Control Register"
    {7293, CAttributeBase::kTypeString},  // "Touch Control Register"
    {7294, CAttributeBase::kTypeString},  // "Permission Control Register"
    {7268, CAttributeBase::kTypeEnum},    // "Display Comm Error"
    {7269, CAttributeBase::kTypeBool},    // "Screen Saver"
    {7282, CAttributeBase::kTypeEnum},    // "Startup Setting"
    {7274, CAttributeBase::kTypeEnum},    // "Screen Display"
    {7273, CAttributeBase::kTypeInt},     // "Screen Saver Time (s)"
    {7271, CAttributeBase::kTypeInt},     // "Screen Bright"
    {7272, CAttributeBase::kTypeInt},     // "Screen Saver Bright"
    {7290, CAttributeBase::kTypeInt},     // "Loop Start"
    {7291, CAttributeBase::kTypeInt},     // "Loop End"
    {7292, CAttributeBase::kTypeInt},     // "Loop Switch Time"
    {7278, CAttributeBase::kTypeEnum},    // "Screen Saver Jump"
    {7240, CAttributeBase::kTypeEnum},    // "Screensaver brightness setting"
    {7241, CAttributeBase::kTypeInt},     // "Screensaver display brightness"
};
// Slots 0 to 20 are bound by their position in the list. The last two, 21 and 22, are looked up by
// name id in Bind, so they do not depend on where they stand.
constexpr int kPositionalCount = CScrSystemAttributes::kSaverBrightnessSetting;

void ShowOf(CAttributeBase* attribute, int flag) {
  if (attribute) attribute->SetShown(flag);
}

}  // namespace

CScrSystemAttributes::CScrSystemAttributes(CScreenBase* owner, int create) : CScrAttrList(owner, kKindScrSystem) {
  SetCaptionById(kCaptionId);
  if (!create) return;
  CreateSlotAttributes(kScrSystemAttributesSlots, kSlotCount);
  Bind();
}

void CScrSystemAttributes::Bind() {
  BindPositions(kScrSystemAttributesSlots, kPositionalCount, 0, 1);
  for (int slot = kPositionalCount; slot < kSlotCount; ++slot) {
    CAttributeBase* found = FindNamed(kScrSystemAttributesSlots[slot].nameId);
    GiveOwnerScreen(found);
    SetBound(slot, found);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (GetBound(slot)) GetBound(slot)->SetEditorCreator(CAttrDspSystemConfig::GetInstance());
  }
  // The range loops here and in ApplyFlags rely on the enum keeping the device, port and register
  // rows together at slots 0 to 9. A slot inserted among them gets the filler and becomes
  // read-only too.
  for (int slot = kDeviceType; slot <= kPermissionControlRegister; ++slot) {
    if (GetBound(slot)) GetBound(slot)->SetFiller(CDevicePLCChangeDspF::GetInstance());
  }
  // From "Display Comm Error" on, the settings are the panel's system parameters.
  for (int slot = kDisplayCommError; slot < kSlotCount; ++slot) {
    if (GetBound(slot)) GetBound(slot)->SetPostChangeHandler(CEventHardwareExParamsChanged::GetInstance());
  }
  // Both calls work through the bound slots, so they must come after the binding above. They touch
  // different shown flags, so their order does not matter.
  ApplyFlags();
  FollowScreenDisplay();
}

void CScrSystemAttributes::ApplyFlags() {
  for (int slot = kDeviceType; slot <= kPermissionControlRegister; ++slot) {
    if (GetBound(slot)) GetBound(slot)->SetReadOnly(1);
  }
  ShowOf(GetBound(kPermissionControlRegister), 0);
  ShowOf(GetBound(kScreenSaver), 0);
  ShowOf(GetBound(kScreenBright), 1);
  ShowOf(GetBound(kScreenSaverBright), 0);
}

// Value 1 shows the saver time, saver jump and saver brightness rows and hides the loop rows;
// value 2 does the reverse; 0 or any other value hides both sets. An empty slot counts as
// kDisplayAlways.
void CScrSystemAttributes::FollowScreenDisplay() {
  const int display = GetBound(kScreenDisplay) ? GetBound(kScreenDisplay)->ToInt() : kDisplayAlways;
  ShowScreenSaverSettings(display == kDisplayScreenSaver);
  ShowLoopSettings(display == kDisplayScreenLoop);
  ShowScreensaverBrightness(display == kDisplayScreenSaver);
}

void CScrSystemAttributes::ShowScreenSaverSettings(int flag) {
  ShowOf(GetBound(kScreenSaverTime), flag);
  ShowOf(GetBound(kScreenSaverJump), flag);
}

void CScrSystemAttributes::ShowLoopSettings(int flag) {
  ShowOf(GetBound(kLoopStart), flag);
  ShowOf(GetBound(kLoopEnd), flag);
  ShowOf(GetBound(kLoopSwitchTime), flag);
}

void CScrSystemAttributes::ShowScreensaverBrightness(int flag) {
  ShowOf(GetBound(kSaverBrightnessSetting), flag);
  // With flag 1 and setting 0 the setting row is shown but the brightness row stays hidden; with
  // flag 0 both are hidden whatever the setting.
  const int setting = GetBound(kSaverBrightnessSetting) ? GetBound(kSaverBrightnessSetting)->ToInt() : 0;
  ShowOf(GetBound(kSaverDisplayBrightness), flag && setting == 1);
}
