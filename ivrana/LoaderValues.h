// Values the firmware tool and the devices' IAP loader agree on. The command register, the
// slaves and the loader's line are the device protocol's; the reboot value, the launch values
// and the stamping constants are this system's own choice, shared by the tool and by the test
// loader, so that both sides always agree.
#pragma once

#include "platform/win/WinTypes.h"

namespace ivrana {

constexpr BYTE kLoaderSlave = 219;
constexpr BYTE kApplicationSlave = 255;
constexpr DWORD kLoaderBaudRate = 38400;
// The first register of the chip information (version, transform pair, stamp word, type).
constexpr WORD kChipInfoRegister = 10;
constexpr WORD kChipInfoCount = 11;
// Writing a launch value here in the loader starts the application; the reboot value written
// here in the application restarts the device into its loader.
constexpr WORD kCommandRegister = 8946;
constexpr WORD kRebootValue = 0x5A0B;
constexpr WORD kLaunchValueFirst = 0xA501;
constexpr WORD kLaunchValueSecond = 0xA502;
// Image stamping: the stamp addend K, the length mask M and the check mask C.
constexpr WORD kStampAddend = 0x3C5A;
constexpr DWORD kLengthMask = 0x5AC3E71Bu;
constexpr WORD kCheckMask = 0xC35A;

}  // namespace ivrana
