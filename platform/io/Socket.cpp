/*
 * Runs one non-blocking IPv4 stream socket and turns its waits into poll calls with a time-out.
 * Connect replaces a former connection and stores the descriptor only on success; Send and Receive
 * need that descriptor and otherwise answer WSAENOTSOCK. Send loops until the data is out or the
 * peer stops taking it, while Receive makes one delivery per call. Failures pass from errno
 * through WsaErrorFromErrno to the caller.
 */
#include "platform/io/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::io {

int WsaErrorFromErrno(int error) {
  switch (error) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    // EWOULDBLOCK is the same number on Linux, so this case covers both.
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

namespace {

int PollFor(int fd, short events, DWORD timeoutMs, short& revents) {
  pollfd entry{fd, events, 0};
  int result;
  do {
    result = ::poll(&entry, 1, static_cast<int>(timeoutMs));
  } while (result < 0 && errno == EINTR);
  revents = entry.revents;
  return result;
}

}  // namespace

CTcpSocket::~CTcpSocket() { Close(); }

void CTcpSocket::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

int CTcpSocket::Connect(DWORD addressNetworkOrder, WORD port, DWORD timeoutMs) {
  Close();
  // The descriptor stays local until the connection stands, so each failure leaves m_fd at -1.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return WsaErrorFromErrno(errno);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  peer.sin_addr.s_addr = addressNetworkOrder;
  int error = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    if (errno != EINPROGRESS) {
      error = WsaErrorFromErrno(errno);
    } else {
      // A non-blocking connect reports its outcome later: the socket turns writable on success and
      // on failure alike, and SO_ERROR tells which. A refused connection makes poll return 1 and
      // ends as 10061.
      short revents = 0;
      const int ready = PollFor(fd, POLLOUT, timeoutMs, revents);
      if (ready == 0) {
        error = WSAETIMEDOUT;
      } else if (ready < 0) {
        error = WsaErrorFromErrno(errno);
      } else {
        int socketError = 0;
        socklen_t length = sizeof socketError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
        error = socketError == 0 ? 0 : WsaErrorFromErrno(socketError);
      }
    }
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  const int noDelay = 1;  // one frame per send; the peer should see it at once
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  m_fd = fd;
  return 0;
}

int CTcpSocket::Send(const BYTE* data, std::size_t length, DWORD timeoutMs, int& error) {
  error = 0;
  if (m_fd < 0) {
    error = WSAENOTSOCK;
    return -1;
  }
  std::size_t sent = 0;
  while (sent < length) {
    // With MSG_NOSIGNAL a closed connection gives EPIPE instead of a signal, passed on as
    // WSAECONNRESET.
    const ssize_t put = ::send(m_fd, data + sent, length - sent, MSG_NOSIGNAL);
    if (put >= 0) {
      sent += static_cast<std::size_t>(put);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {
      error = WsaErrorFromErrno(errno);
      return -1;
    }
    short revents = 0;
    // The send buffer is full here. If 600 of 1000 bytes went out before the time ran down, the
    // result is 600 with WSAEWOULDBLOCK, and the caller can go on from byte 600.
    if (PollFor(m_fd, POLLOUT, timeoutMs, revents) <= 0) {
      error = WSAEWOULDBLOCK;
      break;
    }
  }
  return static_cast<int>(sent);
}

int CTcpSocket::Receive(BYTE* buffer, std::size_t size, DWORD timeoutMs, int& error) {
  error = 0;
  if (m_fd < 0) {
    error = WSAENOTSOCK;
    return -1;
  }
  short revents = 0;
  const int ready = PollFor(m_fd, POLLIN, timeoutMs, revents);
  if (ready < 0) {
    error = WsaErrorFromErrno(errno);
    return -1;
  }
  // Reported as -1, because 0 stands for a peer that has closed.
  if (ready == 0) {
    error = WSAEWOULDBLOCK;
    return -1;
  }
  ssize_t received;
  do {
    // One call takes what has arrived; a stream keeps no message borders, so callers join longer
    // messages themselves.
    received = ::recv(m_fd, buffer, size, 0);
  } while (received < 0 && errno == EINTR);
  if (received < 0) {
    error = WsaErrorFromErrno(errno);
    return -1;
  }
  return static_cast<int>(received);
}

}  // namespace platform::io
