// The conditions the simulated panel's logic tests on polled words: an alarm's state and the
// data-saving trigger. A value of two registers is low word first; a missing word counts as 0.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

namespace logic_condition {

// Comparison codes: 0 equal, 1 not equal, 2 greater than, 3 less than or equal, 4 less than,
// 5 greater than or equal; always value against threshold. Other codes are false.
// Data types: 0 bit, 1 signed 16, 2 unsigned 16, 3 signed 32, 4 unsigned 32, 5 float.
bool Test(int dataType, int comparison, const std::vector<WORD>& words, DWORD threshold);
// An alarm's state: a bit alarm is on when the first word equals the threshold's low byte
// as a signed byte, whatever the comparison code; other types as Test.
bool AlarmState(int dataType, int comparison, const std::vector<WORD>& words, DWORD threshold);

}  // namespace logic_condition
