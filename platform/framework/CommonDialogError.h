// The extended error of the file and colour dialogs: 0 when the last dialog of the thread
// ended by OK or by Cancel, else the reason it failed.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

DWORD CommDlgExtendedError();

namespace platform::framework {
void SetCommonDialogError(DWORD error);
}  // namespace platform::framework
