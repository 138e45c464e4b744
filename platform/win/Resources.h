// Finding and loading the running executable's resources, and its string tables.
//
// There is one module: the running executable. Its resources are the images the resource
// compiler linked into it, overridden by what a resource update appended to its file. A
// look-up without a language takes the thread's UI language (Locale.h), then neutral, then
// English, then any language the resource has. Data handed out stays valid until exit.
//
// The unsuffixed names are inline functions rather than macros, so that members named
// LoadString or FindResource elsewhere keep their names.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;

#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)

// The running executable for a null name; any other module (an optional resource library)
// does not exist here: null with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR moduleName);
inline HMODULE GetModuleHandle(LPCSTR moduleName) { return GetModuleHandleA(moduleName); }

// A null module means the running executable. Names and types are MAKEINTRESOURCE numbers
// or texts (compared case-insensitively; "#123" is the number 123).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Exactly the given language; language 0 makes the usual choice, as FindResourceA.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
inline HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) { return FindResourceA(module, name, type); }
inline HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return FindResourceExA(module, type, name, language);
}
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources are never unloaded: always FALSE, as on the desktop platform.
BOOL FreeResource(HGLOBAL loaded);

// String `id` in the thread's UI language, converted to the ANSI code page; at most size - 1
// bytes (never half a double-byte character) and a terminating zero. Returns the bytes
// copied; 0 for an id the table lacks.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size);
// As LoadStringA in UTF-16 units. With size 0, `buffer` receives a read-only pointer to the
// text inside the resource (not zero-terminated) and the result is its length.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);
inline int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  return LoadStringA(module, id, buffer, size);
}

namespace platform {

// Makes a resource image (ResourceImage.h) part of the running executable's resources. The
// build's generated start-up code calls it; the bytes must stay valid until exit.
bool RegisterResourceImage(const void* data, std::size_t size);
// Counts the images registered so far: a cache of looked-up resources is current while the
// count it saw stays the same.
std::size_t RegisteredResourceImages();
// True when the running executable's file carries resources behind its image that are
// damaged (a changed byte, a cut end); `problem` then says what is wrong with them. Such a
// file is an exported program that cannot be trusted to be what it says.
bool OwnAppendedResourcesDamaged(std::string* problem = nullptr);

}  // namespace platform
