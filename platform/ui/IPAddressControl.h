// The IP address class ("SysIPAddress32"): four number fields of 0 to 255 separated by dots.
// A field takes at most three digits; a number above 255 typed into it is refused (the field
// keeps what it held), and the third digit moves on to the next field.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr char WC_IPADDRESSA[] = "SysIPAddress32";

constexpr UINT IPM_CLEARADDRESS = 0x0400 + 100;
constexpr UINT IPM_SETADDRESS = 0x0400 + 101;  // lParam: the address, first field highest
constexpr UINT IPM_GETADDRESS = 0x0400 + 102;  // lParam: DWORD*; returns the fields not blank
constexpr UINT IPM_SETFOCUS = 0x0400 + 104;    // wParam: the field
constexpr UINT IPM_ISBLANK = 0x0400 + 105;

constexpr DWORD MAKEIPADDRESS(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
  return static_cast<DWORD>(b1) << 24 | static_cast<DWORD>(b2) << 16 | static_cast<DWORD>(b3) << 8 | b4;
}
constexpr BYTE FIRST_IPADDRESS(DWORD address) { return static_cast<BYTE>(address >> 24); }
constexpr BYTE SECOND_IPADDRESS(DWORD address) { return static_cast<BYTE>(address >> 16); }
constexpr BYTE THIRD_IPADDRESS(DWORD address) { return static_cast<BYTE>(address >> 8); }
constexpr BYTE FOURTH_IPADDRESS(DWORD address) { return static_cast<BYTE>(address); }

namespace platform::ui {
// The control ids of the four fields (child edits of the control), first to last.
constexpr UINT kIPAddressFieldIds[4] = {1, 2, 3, 4};
}  // namespace platform::ui

LRESULT IPAddressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
