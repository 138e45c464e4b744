// How many channels a trend curve reads: the web export and the simulation both walk them.
#pragma once

class CControlBase;

// The channel count of a trend-curve control (type 20); 0 for any other control.
int GetCurveChannelCount(CControlBase* control);

struct COMM_NODE;

// 1 and the channel's address in the record (port, station, bit or register data type,
// address type and address) for a channel of a trend curve; 0 otherwise.
int GetCurveChannelAddress(CControlBase* control, int channel, COMM_NODE* record);
