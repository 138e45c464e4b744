#include "cloud/CurveChannelCount.h"

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"

int GetCurveChannelCount(CControlBase* control) {
  constexpr int kTrendCurveType = 20;
  if (control == nullptr || control->GetType() != kTrendCurveType) return 0;
  auto* curve = dynamic_cast<CControlCurve*>(control);
  const tagCurveData* data = curve != nullptr ? curve->GetCurveData() : nullptr;
  return data != nullptr ? static_cast<int>(data->channels.size()) : 0;
}
