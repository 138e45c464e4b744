/*
 * Fetches a connected local socket's peer from the kernel and accepts it by user and process
 * number, keeping that decision apart from the system call.
 */
#include "platform/io/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform::io {

bool PeerCredentialsAccepted(uid_t peerUser, pid_t peerProcess, uid_t ownUser, pid_t expectedProcess) {
  if (peerUser != ownUser || peerProcess <= 0) return false;
  return expectedProcess == 0 || peerProcess == expectedProcess;
}

bool CheckPeerCredentials(int socket, pid_t expectedProcess) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  // A failed or short answer counts as refusal.
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
    return false;
  return PeerCredentialsAccepted(credentials.uid, credentials.pid, geteuid(), expectedProcess);
}

}  // namespace platform::io
