// Component-library start-up per thread. Nothing here loads components; the calls keep the
// count the system's code relies on: the first initialisation on a thread gives S_OK, each
// later one S_FALSE, and only a matching CoUninitialize ends it.
#pragma once

#include "platform/win/WinTypes.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);

// Apartment-threaded.
HRESULT CoInitialize(LPVOID reserved);
// A thread already initialised with the other threading model gets RPC_E_CHANGED_MODE (and
// must not uninitialise for that call).
HRESULT CoInitializeEx(LPVOID reserved, DWORD model);
void CoUninitialize();
