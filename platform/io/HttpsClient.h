// One HTTPS (or plain HTTP) client on a single server: requests go over one kept connection,
// which a new server setting replaces. Failures come back as the WinINet numbers the system
// shows to the user, each with the library's own words.
//
// The peer is checked as a browser would: its certificate chain against the system's
// authorities (and a CA file when one is given) and its name against the host. Turning the
// check off is a setting for test servers with self-signed certificates.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::io {

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_SECURE_FAILURE = 12175;

class CHttpsClient {
 public:
  // Replies are kept up to this many bytes; the rest of a longer body is never read: the
  // connection is dropped instead, so an endless reply costs no more than a short one.
  static constexpr std::size_t kMaxReply = 8191;
  // The limits of one request after its connection is up. Sending stops when no byte of the
  // body has gone out for kSendLimitMs: a large picture on a slow line keeps going while it
  // moves, and the body is finite. Once the service has taken the whole body (the socket's
  // send queue is empty), the whole reply must come within kReceiveLimitMs (not a speed rule,
  // which a trickling peer would satisfy for ever).
  static constexpr long kSendLimitMs = 2000;
  static constexpr long kReceiveLimitMs = 5000;

  CHttpsClient();
  ~CHttpsClient();
  CHttpsClient(const CHttpsClient&) = delete;
  CHttpsClient& operator=(const CHttpsClient&) = delete;

  // The next request opens a new connection to this server.
  void SetServer(const char* host, int port, bool secure);
  // With verify off the peer is taken unchecked; a CA file adds its authorities to the system's.
  void SetVerification(bool verify, const char* caFile);
  // While the flag is non-zero, or the test says so, a running request ends at once (as
  // connection aborted).
  void SetStopFlag(const std::atomic<int>* stop) { m_stop = stop; }
  void SetCancelTest(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
  // Other limits than the standing ones, for a test that needs them shorter or longer.
  void SetLimits(long sendLimitMs, long receiveLimitMs) {
    m_sendLimitMs = sendLimitMs;
    m_receiveLimitMs = receiveLimitMs;
  }

  // Sends one request and reads the reply. `headers` holds header lines, each ended by a line
  // feed. Returns 0 when a reply came (whatever its status), else a WinINet error number with
  // GetErrorText() saying why.
  DWORD Send(const char* verb, const char* path, const char* headers, const BYTE* body, std::size_t bodySize);

  long GetStatus() const { return m_status; }
  // The reply's status line as "HTTP 500 Internal Server Error" (the reason when one came).
  std::string GetStatusText() const;
  // The reply body, at most kMaxReply bytes, zero-terminated.
  const char* GetReply() const { return m_reply; }
  std::size_t GetReplyLength() const { return m_replyLength; }
  // The reply was longer than kMaxReply and was cut there (one of exactly kMaxReply is whole).
  bool ReplyWasCut() const { return m_replyFull; }
  const std::string& GetErrorText() const { return m_errorText; }

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void ApplyTransportOptions();
  bool Stopped() const;
  // Bytes of the request in the socket's send queue: handed to the kernel, not yet taken by
  // the peer.
  long long QueuedBytes() const;
  // Runs the prepared transfer until it ends, is stopped or runs over its send or receive limit.
  int RunTransfer(std::size_t bodySize);
  std::string Url(const char* path) const;
  // RunTransfer's outcomes beside libcurl's own codes.
  static constexpr int kCancelled = -1;
  static constexpr int kTimedOut = -2;
  static constexpr int kSendStalled = -3;

  void* m_curl = nullptr;
  std::string m_host;
  int m_port = 443;
  bool m_secure = true;
  bool m_verify = true;
  std::string m_caFile;
  bool m_freshConnection = true;
  void* m_multi = nullptr;
  const std::atomic<int>* m_stop = nullptr;
  std::function<bool()> m_cancelled;
  long m_sendLimitMs = kSendLimitMs;
  long m_receiveLimitMs = kReceiveLimitMs;
  long m_status = 0;
  std::string m_reason;
  bool m_replyFull = false;
  bool m_replyStarted = false;
  // The sockets libcurl has opened and not yet closed, in the order opened.
  std::vector<int> m_openSockets;
  char m_reply[kMaxReply + 1] = {};
  std::size_t m_replyLength = 0;
  std::string m_errorText;
};

// The WinINet number for a libcurl result (CURLcode); 0 for success.
DWORD InternetErrorFromCurl(int curlCode);

}  // namespace platform::io
