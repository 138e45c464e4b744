/*
 * Writes a command's result and keeps it apart from the text the command reports.
 * KeepReportsOffOutput has to run before the writes: it fills g_dataOutput and
 * g_namesOfDataOutput, which WriteOutputFile and OutputPath then search. The names are compared as
 * exact strings, so a path must be passed on just as it stood in the arguments.
 */
#include "tools/tvx/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/AtomicFile.h"
#include "platform/win/PathErrors.h"

namespace {

// Standard output as it was when the command started, and the arguments that name it.
int g_dataOutput = -1;
std::vector<std::string> g_namesOfDataOutput;

// Repeats write until all bytes are out, since a pipe or device may take only part of them. A call
// interrupted by a signal is tried again; a return of 0 counts as failure, or the loop might never
// end.
bool WriteAll(int descriptor, const void* bytes, std::size_t size, std::string& reason) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      reason = written < 0 ? std::strerror(errno) : "nothing more could be written";
      return false;
    }
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// An error of 0 is reported as EIO, so that a failure is never explained with the text for
// success.
std::string WriterReason(const platform::CAtomicFile& file, const std::string& target) {
  switch (file.Error()) {
    case EISDIR: return "it is a folder";
    case ENOENT: return "its folder " + platform::ParentFolder(target) + " is not there";
    case ENXIO: return "it is a pipe that nobody reads";
    default: return std::strerror(file.Error() ? file.Error() : EIO);
  }
}

}  // namespace

bool WriteOutputFile(const std::string& path, const void* bytes, std::size_t size, std::string& reason) {
  for (const std::string& name : g_namesOfDataOutput)
    if (name == path) return WriteAll(g_dataOutput, bytes, size, reason);
  // Through a link the file it names is written, and the link stays.
  const std::string target = platform::FileBehindLinks(path);
  platform::CAtomicFile file(target);
  // The chain stops at the first step that fails, and the reason is then read from the same file
  // object.
  if (!file.OpenReplacing(platform::NewFileMode()) || !file.Write(bytes, size) || !file.Commit(true)) {
    reason = WriterReason(file, target);
    return false;
  }
  return true;
}

void KeepReportsOffOutput(int argc, char** argv) {
  struct stat output {};
  // A regular file as standard output is a file like any other: it is written as one.
  if (::fstat(STDOUT_FILENO, &output) != 0 || S_ISREG(output.st_mode)) return;
  for (int i = 0; i < argc; ++i) {
    struct stat named {};
    // Comparing device and inode finds standard output under any name or link. Arguments that are
    // not paths fail stat and are skipped.
    if (::stat(argv[i], &named) != 0 || named.st_dev != output.st_dev || named.st_ino != output.st_ino) continue;
    g_namesOfDataOutput.emplace_back(argv[i]);
  }
  if (g_namesOfDataOutput.empty()) return;
  // Text still in the buffer belongs to the old output; flushed after dup2, it would land on
  // standard error.
  std::fflush(stdout);
  g_dataOutput = ::dup(STDOUT_FILENO);
  // With the names cleared after a failure, later writes treat the path like any other.
  if (g_dataOutput < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) g_namesOfDataOutput.clear();
}

std::string OutputPath(const std::string& out) {
  for (const std::string& name : g_namesOfDataOutput)
    if (name == out) return "/proc/self/fd/" + std::to_string(g_dataOutput);
  return out;
}

bool OutputPlaceExists(const char* command, const std::string& out) {
  std::string why;
  struct stat status {};
  const std::string folder = platform::ParentFolder(out);
  // An OUT that does not exist yet passes, provided its folder does.
  if (::stat(out.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    why = "it is a folder";
  else if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    why = "its folder " + folder + " is not there";
  if (why.empty()) return true;
  std::fprintf(stderr, "tvx %s: %s cannot be written: %s\n", command, out.c_str(), why.c_str());
  return false;
}

bool OutputIsInput(const char* command, const std::string& in, const std::string& out) {
  struct stat input {};
  struct stat output {};
  // An output that is not there yet cannot be the input, so a failed stat answers false.
  if (::stat(in.c_str(), &input) != 0 || ::stat(out.c_str(), &output) != 0) return false;
  if (input.st_dev != output.st_dev || input.st_ino != output.st_ino) return false;
  std::fprintf(stderr, "tvx %s: %s is the input %s; nothing was written\n", command, out.c_str(), in.c_str());
  return true;
}
