// Reading a file that a person names as an input: only a regular file is read, and one larger
// than the caller can take is refused by its size before a byte of it is read. A pipe, a
// terminal or a device (which may never end, or never begin) is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Opens `nativePath` for reading, without waiting on a pipe that has no writer; -1 with the
// reason in `reason` (and the last error set) when it is not a regular file of at most
// `largest` bytes. The caller closes the descriptor.
int OpenRegularFile(const std::string& nativePath, std::uint64_t largest, std::string& reason);

// The whole file, with the same refusals.
bool ReadRegularFile(const std::string& nativePath, std::uint64_t largest, std::vector<unsigned char>& bytes,
                     std::string& reason);

}  // namespace platform
