// What a tvx command writes: through the platform's one writer, as the editor saves, so that a
// full disk, a size limit or a killed run leaves the old output as it was. OUT that is not a
// regular file (a device such as /dev/full, a pipe) is written where it is: there is no old
// output to keep, and nothing may be renamed over it.
#pragma once

#include <cstddef>
#include <string>

// False with why, in words for the one line of the failure.
bool WriteOutputFile(const std::string& path, const void* bytes, std::size_t size, std::string& reason);

// When an argument names the program's standard output (as /dev/stdout does), the data goes
// there alone: what the command reports goes to standard error from then on.
void KeepReportsOffOutput(int argc, char** argv);
// The path that writes to what `out` named when the command started (standard output, moved
// aside for the reports), or `out` itself.
std::string OutputPath(const std::string& out);

// False (and said on stderr, as "tvx COMMAND: OUT cannot be written: why") when OUT is a folder
// or its folder is not there: found before any work is done.
bool OutputPlaceExists(const char* command, const std::string& out);

// True (and said on stderr) when OUT is IN itself, the same file by device and inode through
// any link: the output would destroy the input before anything else is written.
bool OutputIsInput(const char* command, const std::string& in, const std::string& out);
