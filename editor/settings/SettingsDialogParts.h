// What the project and editor settings dialogs share: the OK and Cancel pair, the port names,
// the default port and station a new address takes, and decimal edits.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CComboBox;
class CEdit;
class CWnd;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}

namespace settings_dialog {

// OK (text 10101) left of the client's centre line and Cancel (10106) right of it, 70 x 25
// scaled, their bottoms `bottomMargin` above the client's.
void CreateOkCancel(CWnd& parent, std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& ok,
                    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& cancel, int bottomMargin);
// "COM1".."COM<count>" in the UI language's form.
void FillPortNames(CComboBox& list, int count);
// The open project's default port and station (its device's parameters 16 and 17); without a
// project the editor's defaults.
void DefaultPortAndStation(int& port, int& station);
void SetNumber(CEdit& edit, int value);
// The text without surrounding blanks, read as a decimal number up to the first non-digit:
// "25x" is 25, letters alone are 0.
int ReadDecimal(CEdit& edit);
// Whether the edit holds only digits, blanks round them aside, for a number no larger than
// `largest`; empty counts as 0 where `emptyIsZero`. Letters would be read as far as the digits
// go ("abc" as 0) and a number other than the one typed kept without a word.
bool HoldsDecimalUpTo(CEdit& edit, long largest, bool emptyIsZero);

}  // namespace settings_dialog
