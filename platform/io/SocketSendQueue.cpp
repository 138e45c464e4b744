#include "platform/io/SocketSendQueue.h"

// Compiled on its own: <sys/ioctl.h> and the kernel's terminal headers of the serial port
// define the same structures.
#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace platform::io {

long long QueuedSendBytes(int socket) {
  int queued = 0;
  if (ioctl(socket, SIOCOUTQ, &queued) != 0 || queued < 0) return -1;
  return queued;
}

}  // namespace platform::io
