// Who is at the other end of a local socket: the kernel's answer (SO_PEERCRED) and the rule
// both ends of the system's own sockets apply to it. The window channel between processes
// and the HID socket of the loopback panels both take only a process of this user.
#pragma once

#include <sys/types.h>

namespace platform::io {

// The decision about the process at the other end. `expectedProcess` is the process the
// connecting side meant to reach (0 on the listening side, which takes anyone of its own user).
bool PeerCredentialsAccepted(uid_t peerUser, pid_t peerProcess, uid_t ownUser, pid_t expectedProcess);
bool CheckPeerCredentials(int socket, pid_t expectedProcess);

}  // namespace platform::io
