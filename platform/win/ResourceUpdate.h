// Writing resources into a copy of an executable: the new resources go into a section
// behind the file's ELF image, ended by a trailer (AppendedResources.h), which the copy reads
// when it runs. Updating an updated file again replaces its section; the file always ends up
// longer than its ELF image.
#pragma once

#include "platform/win/WinTypes.h"

// Opens `fileName` (an ELF executable, readable and writable) for update. Unless
// `deleteExistingResources`, the resources of an earlier update are kept; with it, the copy
// will also no longer see its built-in resources. Null on failure (ERROR_BAD_EXE_FORMAT for
// a file that is not an executable or whose appended section is damaged).
HANDLE BeginUpdateResourceA(LPCSTR fileName, BOOL deleteExistingResources);
// Adds or replaces one resource; null data with size 0 deletes it. Nothing reaches the file
// before EndUpdateResourceA.
BOOL UpdateResourceA(HANDLE update, LPCSTR type, LPCSTR name, WORD language, LPVOID data, DWORD size);
// Writes the section and the trailer (or, with `discard`, drops the changes) and closes the
// handle.
BOOL EndUpdateResourceA(HANDLE update, BOOL discard);

inline HANDLE BeginUpdateResource(LPCSTR fileName, BOOL deleteExistingResources) {
  return BeginUpdateResourceA(fileName, deleteExistingResources);
}
inline BOOL UpdateResource(HANDLE update, LPCSTR type, LPCSTR name, WORD language, LPVOID data, DWORD size) {
  return UpdateResourceA(update, type, name, language, data, size);
}
inline BOOL EndUpdateResource(HANDLE update, BOOL discard) { return EndUpdateResourceA(update, discard); }
