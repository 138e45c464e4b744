// What the firmware tool knows of the devices it programs, by the chip information their
// loader reports: the device classes that decide chunk sizes and stamping, and the model
// names shown once a device is identified. Every name begins with a blank, as the status
// line puts it straight after the version.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

namespace ivrana {

// Indexes into the chip information (registers 10 to 20 of the loader).
constexpr int kChipVersion = 0;
constexpr int kChipTransformXor = 4;
constexpr int kChipTransformAdd = 5;
constexpr int kChipStamp = 6;
constexpr int kChipTypeWord = 8;
constexpr int kChipSubType = 9;
constexpr int kChipBoard = 10;

inline int DeviceType(WORD typeWord) { return typeWord & 0x7F; }
bool IsSmallDevice(int type);
bool IsHmiPanel(int type);
// Type 19 of versions 630 to 639 writes in 128-byte chunks and transfers whole 256-byte pages.
bool IsPagedServo(int type, WORD version);

// Loaders of these versions erase a flash bank before the write at its start and answer only
// afterwards: the write at that offset may wait for a long silence.
bool LoaderErasesBefore(WORD version, DWORD deviceOffset);

// The largest flash of any device the tool programs (the panels'): no image that a file gives
// may span more.
std::size_t LargestFlashBytes();

// The name of the device in the enter-download catalogue, from its chip information.
std::string LoaderModelName(const WORD chip[11]);
// The panel's name for the switch to the HMI program; empty when the type is no HMI panel.
std::string HmiModelName(int type, WORD subType);

}  // namespace ivrana
