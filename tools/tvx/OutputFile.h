// What a tvx command writes: as the editor saves, under a temporary name beside OUT that is
// flushed and renamed over it once whole, so that a full disk or a size limit leaves the old
// output as it was. OUT that is not a regular file (a device such as /dev/full, a pipe) is
// written where it is: there is no old output to keep, and nothing may be renamed over it.
#pragma once

#include <cstddef>
#include <string>

// False with why, in words for the one line of the failure.
bool WriteOutputFile(const std::string& path, const void* bytes, std::size_t size, std::string& reason);
