// How many channels a trend curve reads: the web export and the simulation both walk them.
#pragma once

class CControlBase;

// The channel count of a trend-curve control (type 20); 0 for any other control.
int GetCurveChannelCount(CControlBase* control);
