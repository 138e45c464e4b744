/*
 * Turns a time mode into a sample of the current local time and stores it as text in another
 * attribute of the same control, whose type picks both the format table and the attribute to
 * write.
 */
#include "project/events/EventTimeModeChanged.h"

#include <ctime>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kHistoryListType = 24;

// Every mode of 3 or more yields an empty format. A negative mode gets the full date and time
// here, whereas HistoryListFormat gives it an empty format.
LPCSTR AlarmFormat(int mode) {
  if (mode == 1) return "%Y/%m/%d";
  if (mode == 2) return "%H:%M:%S";
  if (mode >= 3) return "";
  return "%Y/%m/%d %H:%M:%S";
}

LPCSTR HistoryListFormat(int mode) {
  switch (mode) {
    case 0: return "%Y/%m/%d %H:%M";
    case 1: return "%Y/%m/%d";
    case 2: return "%H:%M:%S";
    default: return "";
  }
}
}  // namespace

CEventTimeModeChanged* CEventTimeModeChanged::GetInstance() {
  static CEventTimeModeChanged instance;
  return &instance;
}

int CEventTimeModeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute || !attribute->GetOwnerControl()) return 0;
  UpdateSample(attribute->GetOwnerControl(), attribute->ToInt());
  return 1;
}

void CEventTimeModeChanged::UpdateSample(CControlBase* control, int mode) {
  if (!control) return;
  const bool historyList = control->GetType() == kHistoryListType;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char sample[64] = {};
  // With an empty format strftime writes only the terminator, so such modes blank the target text.
  std::strftime(sample, sizeof sample, historyList ? HistoryListFormat(mode) : AlarmFormat(mode), &local);
  CAttributeBase* target =
      EventAttributes::Find(control, historyList ? EventNames::kDisplayTextFormat : EventNames::kDisplayFormat);
  if (target) target->SetString(sample);
}
