/*
 * Keeps a control of type 19 in step with its display type: which attributes are shown, which
 * clock register it uses, and the sample text it carries. Execute takes the display type from the
 * control, not from the changed attribute, so a change of another attribute can also rebuild the
 * sample. The shown settings follow only when the display type itself changed.
 */
#include "project/events/EventAsciiTimeChanged.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "devices/DeviceBase.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "project/events/EventAttributes.h"
#include "properties/InsideFontASCDspF.h"
#include "properties/InsideFontDspF.h"

namespace {
constexpr int kDateTimeTextType = 19;
constexpr int kAsciiText = 0;
constexpr int kDateAndTime = 1;
constexpr int kDateOnly = 2;
constexpr int kTimeOnly = 3;
// A length from a damaged file must not make a sample of any size.
constexpr int kLongestSample = 1024;

std::string TimeSample(LPCSTR format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  // The longest format passed in gives 19 characters for a four-digit year, so 64 bytes leave room
  // for the terminator.
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string SampleOf(int displayType, int textLength) {
  switch (displayType) {
    case kAsciiText: {
      // Clamping first keeps a negative length from turning into a huge size_t; a missing length
      // attribute reads as 0 and gives an empty sample.
      std::string letters(static_cast<std::size_t>(std::clamp(textLength, 0, kLongestSample)), 'A');
      // Wraps after Z: a length of 28 gives A to Z and then AB.
      for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = static_cast<char>('A' + i % 26);
      return letters;
    }
    case kDateAndTime: return TimeSample("%Y/%m/%d %H:%M:%S");
    case kDateOnly: return TimeSample("%Y/%m/%d");
    case kTimeOnly: return TimeSample("%H:%M:%S");
    default: return std::string();
  }
}

void ShowTextSettings(CControlBase* control, int displayType) {
  using namespace EventNames;
  EventAttributes::Show(control, kFontName, 1);
  EventAttributes::Show(control, kFontSize, 1);
  EventAttributes::Show(control, kTextLength, displayType == kAsciiText);
  CAttributeBase* insideFont = EventAttributes::Find(control, kInsideFont);
  if (!insideFont) return;
  if (displayType == kAsciiText) insideFont->SetFiller(CInsideFontASCDspF::GetInstance());
  else insideFont->SetFiller(CInsideFontDspF::GetInstance());
}

// Panels with their own clock show it from fixed registers.
void UseClockRegister(CControlBase* control, int displayType) {
  CScreenBase* screen = control->GetOwnerScreen();
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  // Without a screen, a device or built-in clock registers, the control's own register stays as it
  // was.
  if (!device || device->HasBuiltInClockRegisters() != 1) return;
  control->SetRegisterType(device->GetClockRegisterType());
  // Only the date-only type takes the date register; date with time uses the time register, like
  // time alone.
  control->SetRegisterAddr(displayType == kDateOnly ? device->GetClockDateRegister() : device->GetClockTimeRegister());
}
}  // namespace

CEventAsciiTimeChanged* CEventAsciiTimeChanged::GetInstance() {
  static CEventAsciiTimeChanged instance;
  return &instance;
}

int CEventAsciiTimeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || control->GetType() != kDateTimeTextType) return 0;
  const int displayType = EventAttributes::GetInt(control, EventNames::kDisplayType);
  if (EventAttributes::IsNamed(attribute, EventNames::kDisplayType)) ShowTextSettings(control, displayType);
  const std::string sample = SampleOf(displayType, EventAttributes::GetInt(control, EventNames::kTextLength));
  if (displayType >= kDateAndTime && displayType <= kTimeOnly) UseClockRegister(control, displayType);
  control->SetText(sample.c_str());
  return 1;
}
