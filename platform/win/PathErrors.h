// The desktop platform's error for a failed operation on a path: a missing file is told
// apart from a missing folder on the way to it.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace platform {

// Sets the last error from errno for an operation on the native path and returns it.
DWORD SetLastErrorForPath(const std::string& nativePath);

// The system's own words for a file error ("No space left on device", "File name too long"),
// empty for an error that has none.
std::string SystemReason(DWORD win32Error);

// The folder part of a native path ("." when it has none, "/" for the root).
std::string ParentFolder(const std::string& nativePath);

}  // namespace platform
