// TCP client sockets for the drivers that talk to a peer over the network: a connect that
// gives up after a time-out, sends that never raise SIGPIPE, receives that wait by poll, and
// the Winsock error numbers the system stores and shows.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;

namespace platform::io {

// The Winsock number for a C library errno value (beside Win32ErrorFromErrno).
int WsaErrorFromErrno(int error);

// A connected TCP stream socket in non-blocking mode; closes itself.
class CTcpSocket {
 public:
  CTcpSocket() = default;
  ~CTcpSocket();
  CTcpSocket(const CTcpSocket&) = delete;
  CTcpSocket& operator=(const CTcpSocket&) = delete;

  // Connects to an IPv4 address (network byte order) and port within the time-out. 0 when
  // connected, else the Winsock error (WSAETIMEDOUT when the time ran out); a failed
  // connect leaves the socket closed.
  int Connect(DWORD addressNetworkOrder, WORD port, DWORD timeoutMs);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  int Descriptor() const { return m_fd; }

  // Sends everything within the time-out: the count sent (less than asked when the time ran
  // out, with WSAEWOULDBLOCK in `error`), or -1 with the Winsock error.
  int Send(const BYTE* data, std::size_t length, DWORD timeoutMs, int& error);
  // Waits up to the time-out for bytes and receives what is there: the count, 0 when the
  // peer has closed the connection, or -1 with the Winsock error (WSAEWOULDBLOCK when
  // nothing came in time).
  int Receive(BYTE* buffer, std::size_t size, DWORD timeoutMs, int& error);

 private:
  int m_fd = -1;
};

}  // namespace platform::io
