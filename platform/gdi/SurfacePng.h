// Writing a surface to a PNG file, so that any bitmap, DC or window can be looked at.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace platform {

class CSurface;

// `path` is a UTF-8 file name. Opaque surfaces become RGB, the others RGBA with straight
// alpha. False (with the last error set) when the file cannot be written.
bool WriteSurfacePng(const CSurface& surface, const std::string& path);

}  // namespace platform
