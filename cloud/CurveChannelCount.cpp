/*
 * Reads a trend curve's channels straight from its curve data: one function counts them, the other
 * uses that count to check an index before copying the channel's address into a record.
 */
#include "cloud/CurveChannelCount.h"

#include "controls/ControlCurve.h"
#include "cloud/CommNode.h"
#include "controls/CurveRecords.h"

int GetCurveChannelCount(CControlBase* control) {
  constexpr int kTrendCurveType = 20;
  if (control == nullptr || control->GetType() != kTrendCurveType) return 0;
  auto* curve = dynamic_cast<CControlCurve*>(control);
  const tagCurveData* data = curve != nullptr ? curve->GetCurveData() : nullptr;
  return data != nullptr ? static_cast<int>(data->channels.size()) : 0;
}

int GetCurveChannelAddress(CControlBase* control, int channel, COMM_NODE* record) {
  if (record == nullptr || channel < 0 || channel >= GetCurveChannelCount(control)) return 0;
  // The unchecked cast and lookup hold because a channel below the count proves that the control
  // is a curve with data.
  const tagCurveChannel& settings = static_cast<CControlCurve*>(control)->GetCurveData()->channels[channel];
  record->port = static_cast<BYTE>(settings.port);
  record->station = static_cast<BYTE>(settings.station);
  record->dataType = static_cast<BYTE>(settings.varType);
  record->addressType = static_cast<BYTE>(settings.dataType);
  record->address = static_cast<WORD>(settings.address);
  return 1;
}
