// The toolbar resource (RT_TOOLBAR): WORD version 1, WORD image width, WORD image height,
// WORD button count, then one WORD command per button (0: a separator), little-endian. The
// button images are the bitmap resource of the same name, side by side.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/WinTypes.h"

#define RT_TOOLBAR MAKEINTRESOURCE(241)

namespace platform::framework {

struct ToolbarResource {
  WORD imageWidth = 0;
  WORD imageHeight = 0;
  std::vector<WORD> commands;  // 0 for a separator
};

// False for bytes that are not a whole version-1 toolbar; nothing is read past `size`.
bool ParseToolbarResource(const void* data, std::size_t size, ToolbarResource& toolbar);
std::vector<BYTE> WriteToolbarResource(const ToolbarResource& toolbar);

}  // namespace platform::framework
