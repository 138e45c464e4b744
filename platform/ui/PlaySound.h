// Sounds of a program: this layer has no sound output, so a sound is not played; one line on
// standard error says which one would have been. The call never blocks.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_RESOURCE = 0x00040004;

// FALSE: nothing was played (and, with SND_NODEFAULT or not, no default sound either).
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
inline BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags) { return PlaySoundA(sound, module, flags); }
