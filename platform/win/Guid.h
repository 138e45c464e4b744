// New GUIDs: random (version 4, RFC 4122 variant), from the kernel's random source.
#pragma once

#include "platform/win/WinTypes.h"

HRESULT CoCreateGuid(GUID* guid);
