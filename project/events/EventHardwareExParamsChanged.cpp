/*
 * Copies a changed system setting into the current project and then adjusts which related settings
 * its screen lists. The attribute's name selects the parameter number through a table. The two
 * steps are independent: an attribute outside the table or a missing project skips the copy, and a
 * missing screen or list skips the visibility update.
 */
#include "project/events/EventHardwareExParamsChanged.h"

#include "editor/TavolexAppState.h"
#include "project/AttributeBase.h"
#include "project/NotifyWindow.h"
#include "project/Project.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr UINT kRefreshPanesMessage = 1025;  // UWM_REFRESH_PANES

struct tagParameterOfName {
  const tagEventName* name;
  int parameter;
};

// Two names may feed one parameter: both saver times write 2, and kScreenSaver and kScreenDisplay
// write 1, so the later change wins.
constexpr tagParameterOfName kParameters[] = {
    {&EventNames::kDisplayCommError, 0},   {&EventNames::kScreenSaver, 1},
    {&EventNames::kScreenDisplay, 1},      {&EventNames::kScreenSaverTime10s, 2},
    {&EventNames::kScreenSaverTime, 2},    {&EventNames::kScreenBright, 3},
    {&EventNames::kScreenSaverBright, 4},  {&EventNames::kLoopStart, 5},
    {&EventNames::kLoopEnd, 6},            {&EventNames::kLoopSwitchTime, 7},
    {&EventNames::kScreenSaverJump, 8},    {&EventNames::kStartupSetting, 9},
    {&EventNames::kSaverBrightnessSetting, 10}, {&EventNames::kSaverDisplayBrightness, 11},
};

int ParameterOf(const CAttributeBase* attribute) {
  for (const tagParameterOfName& entry : kParameters) {
    if (EventAttributes::IsNamed(attribute, *entry.name)) return entry.parameter;
  }
  // Parameter 0 is real, so "not found" has to be negative.
  return -1;
}

void RefreshPanes() { PostToNotifyWindow(kRefreshPanesMessage); }
}  // namespace

CEventHardwareExParamsChanged* CEventHardwareExParamsChanged::GetInstance() {
  static CEventHardwareExParamsChanged instance;
  return &instance;
}

int CEventHardwareExParamsChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int value = attribute->ToInt();
  const int parameter = ParameterOf(attribute);
  CProject* project = theApp.GetCurrentProject();
  // Only the low 16 bits are stored, so -1 goes in as 65535; UpdateVisibility still gets the full
  // number.
  if (project && parameter >= 0) project->SetSystemParameter(parameter, value & 0xFFFF);
  UpdateVisibility(attribute, value);
  return 1;
}

void CEventHardwareExParamsChanged::UpdateVisibility(CAttributeBase* attribute, int value) {
  CScreenBase* screen = attribute ? attribute->GetOwnerScreen() : nullptr;
  CScrSystemAttributes* list = screen ? screen->GetSystemAttributes() : nullptr;
  if (!list) return;
  if (EventAttributes::IsNamed(attribute, EventNames::kScreenDisplay)) {
    // Saver and loop settings exclude each other; a third display value hides both.
    const int saver = value == CScrSystemAttributes::kDisplayScreenSaver ? 1 : 0;
    list->ShowScreenSaverSettings(saver);
    list->ShowLoopSettings(value == CScrSystemAttributes::kDisplayScreenLoop ? 1 : 0);
    list->ShowScreensaverBrightness(saver);
    RefreshPanes();
    return;
  }
  if (EventAttributes::IsNamed(attribute, EventNames::kSaverBrightnessSetting)) {
    if (CAttributeBase* brightness = list->GetAttribute(CScrSystemAttributes::kSaverDisplayBrightness))
      brightness->SetShown(value == 1 ? 1 : 0);
    RefreshPanes();
  }
}
