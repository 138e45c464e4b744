/*
 * Makes and uses the Unix-domain sockets over which processes exchange length-prefixed frames.
 * PeerSocketFolder gives the folder, ListPeerProcesses finds peers by file name, and ListenAtPath
 * and ConnectToPeer make the two ends. WritePeerFrame and ReadPeerFrame then carry one payload
 * each against a deadline fixed at their start. No state is kept here between calls, and the
 * caller closes the descriptors it is given.
 */
#include "platform/ui/PeerChannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/io/PeerCredentials.h"
#include "platform/ui/PeerFrame.h"
#include "platform/win/StateFolders.h"

namespace platform::ui {

namespace {

using Clock = std::chrono::steady_clock;

// lstat does not follow links, so a symbolic link in the folder's place is refused. The mask 077
// covers the group and other permissions: 0700 passes, while 0750 leaves 050 and fails.
bool FolderIsPrivate(const std::string& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must both fit: sun_path holds 108 bytes on Linux, so 107
  // characters pass and 108 fail.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A passed deadline gives 0, not a negative number, which poll would take as no time limit.
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitReady(int socket, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{socket, events, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    // After a signal the wait starts again with only the time left, so signals do not stretch the
    // limit.
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool ReadExactly(int socket, std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!WaitReady(socket, POLLIN, deadline)) return false;
    const ssize_t got = recv(socket, data, size, 0);
    if (got == 0) return false;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Signal 0 tests for existence without sending anything. Only ESRCH counts as gone; EPERM means
// the process exists but may not be signalled.
bool ProcessIsGone(pid_t processId) { return kill(processId, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string PeerSocketFolder() {
  std::string folder = TavolexHomeFolder();
  if (!folder.empty()) {
    folder += "/windows";
  } else {
    folder = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
    folder = folder.empty() ? NativeHomeFolder() + "/.config/tavolex/windows" : folder + "/tavolex";
  }
  CreateFolderTree(folder, 0700);
  // Checked after the creation because a folder that already existed may have another owner or
  // wider permissions.
  if (!FolderIsPrivate(folder)) return std::string();
  return folder + "/";
}

std::string PeerSocketPath(const std::string& folder, pid_t processId) {
  return folder + "win-" + std::to_string(processId) + ".sock";
}

std::vector<pid_t> ListPeerProcesses(const std::string& folder) {
  std::vector<pid_t> processes;
  DIR* directory = opendir(folder.c_str());
  if (!directory) return processes;
  const pid_t own = getpid();
  while (const dirent* entry = readdir(directory)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, "win-", 4) != 0) continue;
    char* end = nullptr;
    const long value = std::strtol(name + 4, &end, 10);
    // "win-123.sock" gives 123, while "win-12x.sock", "win-.sock" and "win-0.sock" are passed
    // over.
    if (value <= 0 || end == name + 4 || std::strcmp(end, ".sock") != 0 || value == own) continue;
    processes.push_back(static_cast<pid_t>(value));
  }
  closedir(directory);
  return processes;
}

int ListenAtPath(const std::string& path) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  unlink(path.c_str());  // only an ended process with this id can have left it
  // chmod comes before listen, so nobody can connect until the file's permissions have been
  // narrowed.
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 16) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

int ConnectToPeer(const std::string& folder, pid_t processId) {
  const std::string path = PeerSocketPath(folder, processId);
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Kept at once, because close may change errno.
    const int error = errno;
    close(connection);
    // A socket file nobody listens at any more is the leftover of an ended process.
    if ((error == ECONNREFUSED || error == ENOENT) && ProcessIsGone(processId)) unlink(path.c_str());
    return -1;
  }
  if (!platform::io::CheckPeerCredentials(connection, processId)) {
    close(connection);
    return -1;
  }
  return connection;
}

bool WritePeerFrame(int socket, const std::vector<std::uint8_t>& payload, int timeoutMs) {
  if (payload.empty() || payload.size() > kMaxPeerFrame) return false;
  std::vector<std::uint8_t> frame;
  frame.reserve(payload.size() + 4);
  AppendPeerFrameLength(frame, payload.size());
  frame.insert(frame.end(), payload.begin(), payload.end());
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    if (!WaitReady(socket, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that could end the
    // process. MSG_DONTWAIT keeps send from blocking past the deadline when the socket buffer
    // takes only part of the frame.
    const ssize_t written = send(socket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    sent += static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadPeerFrame(int socket, std::vector<std::uint8_t>& payload, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::uint8_t prefix[4] = {};
  std::uint32_t length = 0;
  if (!ReadExactly(socket, prefix, sizeof prefix, deadline) || !ReadPeerFrameLength(prefix, length)) return false;
  // Until here a failure leaves `payload` untouched; if the body then fails to arrive, it is
  // already resized and perhaps partly filled, so its content counts only when true is returned.
  payload.resize(length);
  return ReadExactly(socket, payload.data(), length, deadline);
}

bool WaitForPeerFrame(int socket) {
  for (;;) {
    pollfd entry{socket, POLLIN, 0};
    const int ready = poll(&entry, 1, -1);
    if (ready > 0) return (entry.revents & POLLIN) != 0;
    if (errno != EINTR) return false;
  }
}

}  // namespace platform::ui
