// The record in which copied controls travel between screens and between editor processes:
//
//   u32 thread id of the copying program's UI thread
//   u32 number of the copied screen in the copying process (CScreenBase::GetProcessNumber)
//   the selection block (u32 size, u32 tick count, u32 count, the control records)
//   the GIF copy list of the GIFs the controls use (absent when none)
//   the string table entries the controls' texts use (absent when none)
//
// The same record is what the clipboard holds in the editor's private format and what
// `tvx edit … copy-to=` writes, so either can be pasted by the other.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/WinTypes.h"

class CScreenBase;

namespace controls_clipboard {

// Name of the private clipboard format; every editor process registers it and gets the same number.
inline constexpr char kFormatName[] = "C84F4A38-C052-452F-B0F6-5DD947E5A664";
// Bytes before the selection block, and before its count field.
inline constexpr std::size_t kRecordHead = 8;
inline constexpr std::size_t kCountOffset = 16;

// The record of the screen's selected controls, written by `threadId`; with `cut` the
// copied controls leave the screen. Empty when nothing is selected or a pass fails (then
// nothing was cut).
std::vector<BYTE> BuildRecord(CScreenBase& screen, int cut, DWORD threadId);

// Pastes a record into the screen; `threadId` is the pasting program's UI thread, so a
// record from the same thread and screen is placed off the copied controls. Each part is
// read from the bytes the parts before it left. The number of controls pasted; 0 for a
// record too short to hold its heads.
int PasteRecord(CScreenBase& screen, const BYTE* record, std::size_t size, DWORD threadId);

}  // namespace controls_clipboard
