// Keyboard accelerators: tables of key combinations and the commands they give, loaded
// from RT_ACCELERATOR resources or made from ACCEL arrays, and their translation into
// WM_COMMAND in the message loop.
//
// A resource entry is 8 bytes: WORD flags (FVIRTKEY, FSHIFT, FCONTROL, FALT; 0x80 marks
// the last entry), WORD key (a virtual key with FVIRTKEY, else a character), WORD command,
// WORD padding.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/WindowTypes.h"

#define RT_ACCELERATOR MAKEINTRESOURCE(9)

TAVOLEX_DECLARE_HANDLE(HACCEL);

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
constexpr WORD kAcceleratorLastEntry = 0x80;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
using LPACCEL = ACCEL*;

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
inline HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) { return LoadAcceleratorsA(instance, name); }
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
inline HACCEL CreateAcceleratorTable(LPACCEL entries, int count) { return CreateAcceleratorTableA(entries, count); }
BOOL DestroyAcceleratorTable(HACCEL table);
// With a null `entries` gives the number of entries; else copies at most `count`.
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
inline int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count) {
  return CopyAcceleratorTableA(table, entries, count);
}

// A key press (WM_KEYDOWN, WM_SYSKEYDOWN) matching a virtual-key entry with exactly its
// Shift, Ctrl and Alt state, or a character (WM_CHAR, WM_SYSCHAR) matching a character
// entry, sends WM_COMMAND (HIWORD 1) to `hwnd` and returns TRUE. When the command is an
// item of the window's menu, that menu is first initialised (WM_INITMENU, WM_INITMENUPOPUP)
// and a greyed or disabled item sends nothing (the key is still taken).
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG message);
inline int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG message) {
  return TranslateAcceleratorA(hwnd, table, message);
}

namespace platform::ui {
// The entries of an accelerator resource; false for bytes that are not a whole table.
bool ParseAcceleratorResource(const void* data, std::size_t size, std::vector<ACCEL>& entries);
std::vector<BYTE> WriteAcceleratorResource(const std::vector<ACCEL>& entries);
}  // namespace platform::ui
