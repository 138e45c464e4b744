// Copies of the running executable's resources, into memory or into files.
#pragma once

#include "platform/win/WinTypes.h"

// Copies resource `id` of `type` (the platform's usual language choice) into a new[] block
// owned by the caller; 0 when it does not exist.
BOOL LoadResourceData(HMODULE module, UINT id, LPCSTR type, BYTE*& block, DWORD& size);
// The same, looked up exactly in Chinese (2052) or English (1033).
BOOL LoadResourceDataLang(HMODULE module, UINT id, LPCSTR type, BYTE*& block, DWORD& size, BOOL chinese);
// Writes the resource's bytes as the whole file at `path`.
BOOL SaveResourceToFile(HMODULE module, UINT id, LPCSTR type, LPCSTR path);
