// The channel between processes of the same user that own windows: one Unix-domain socket
// per process, "win-<pid>.sock", in a folder only the user can enter. Both ends ask the
// kernel who is at the other end (platform/io/PeerCredentials.h) and close a connection from
// anyone else.
//
// Every exchange is bounded in time (kPeerCallTimeoutMs) and in size (kMaxPeerFrame).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

constexpr int kPeerCallTimeoutMs = 2000;

// "<TAVOLEX_HOME>/windows/" when that is set, else "$XDG_RUNTIME_DIR/tavolex/", else the
// profile folder's "windows/"; created 0700. Empty when the folder is not a directory that
// belongs to this user and that nobody else may enter.
std::string PeerSocketFolder();
std::string PeerSocketPath(const std::string& folder, pid_t processId);
// The process ids of the sockets in the folder, this process's own left out.
std::vector<pid_t> ListPeerProcesses(const std::string& folder);

// A listening socket at the path (a leftover file of an ended process is replaced), or -1.
int ListenAtPath(const std::string& path);
// A connection to the process's socket whose other end passed the credential check, or -1.
int ConnectToPeer(const std::string& folder, pid_t processId);

// One frame's payload, each within the time limit; a read that runs out of time, meets the
// end of the stream or a malformed length gives false.
bool WritePeerFrame(int socket, const std::vector<std::uint8_t>& payload, int timeoutMs);
bool ReadPeerFrame(int socket, std::vector<std::uint8_t>& payload, int timeoutMs);
// Waits for the first byte of the next frame without a time limit; false when the stream ended.
bool WaitForPeerFrame(int socket);

}  // namespace platform::ui
