// The six user-level passwords a new 2020-generation device starts with. They are settings,
// not code: section "DEVICE_DEFAULT_PASSWORDS" of the profile, keys "PASSWORD_1" to
// "PASSWORD_6", each a decimal number 0..4294967295. A key that is missing or does not hold
// such a number gives the built-in value of that level. The values are secrets: nothing
// writes them into logs or text output.
#pragma once

#include "platform/win/WinTypes.h"

constexpr int kDefaultPasswordCount = 6;
constexpr char kDefaultPasswordSection[] = "DEVICE_DEFAULT_PASSWORDS";

// Read from the application's profile each time a device is made.
void ReadDefaultPasswords(DWORD (&passwords)[kDefaultPasswordCount]);
