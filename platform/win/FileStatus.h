// What the file system says about a file, in the desktop platform's terms: attribute bits
// and file times (100-nanosecond steps since 1601).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/WinTypes.h"

namespace platform {

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// The last component of a path, ignoring trailing separators ("a/b/" gives "b").
std::string_view LastPathComponent(std::string_view path);

// A name beginning with a dot is hidden; "." and ".." are not.
bool IsHiddenName(std::string_view name);

// Read-only is a missing owner write bit; hidden comes from the name; regular files carry
// the archive bit. Bits with no meaning here (system, compressed, encrypted, offline,
// sparse, temporary) are never set.
DWORD AttributesFromMode(unsigned mode, std::string_view path);

}  // namespace platform
