#include "platform/io/HttpsClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/io/SocketSendQueue.h"

namespace platform::io {

namespace {

constexpr long kConnectTimeoutMs = 5000;
// How often a running transfer looks at its stop flags and limits while the line is quiet.
constexpr int kPollMs = 20;
// Where Debian keeps the system authorities: one bundle, and the hashed folder searched beside
// a CA file of our own.
constexpr char kSystemCaFile[] = "/etc/ssl/certs/ca-certificates.crt";
constexpr char kSystemCaPath[] = "/etc/ssl/certs";

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The system's bundle as OpenSSL programs find it: the environment's choice first.
const char* SystemCaFile() {
  if (const char* file = Environment("SSL_CERT_FILE")) return file;
  if (const char* file = Environment("CURL_CA_BUNDLE")) return file;
  return kSystemCaFile;
}

const char* SystemCaPath() {
  if (const char* path = Environment("SSL_CERT_DIR")) return path;
  return kSystemCaPath;
}

void InitialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Handle(void* curl) { return static_cast<CURL*>(curl); }

}  // namespace

DWORD InternetErrorFromCurl(int curlCode) {
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
      return 0;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return ERROR_INTERNET_SECURE_FAILURE;
    default:
      return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

CHttpsClient::CHttpsClient() {
  InitialiseCurl();
  m_curl = curl_easy_init();
  m_multi = curl_multi_init();
}

CHttpsClient::~CHttpsClient() {
  if (m_curl != nullptr) curl_easy_cleanup(Handle(m_curl));
  if (m_multi != nullptr) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void CHttpsClient::SetServer(const char* host, int port, bool secure) {
  m_host = host != nullptr ? host : "";
  m_port = port;
  m_secure = secure;
  m_freshConnection = true;
}

void CHttpsClient::SetVerification(bool verify, const char* caFile) {
  m_verify = verify;
  m_caFile = caFile != nullptr ? caFile : "";
  m_freshConnection = true;
}

std::string CHttpsClient::Url(const char* path) const {
  std::string url = m_secure ? "https://" : "http://";
  const bool literalV6 = m_host.find(':') != std::string::npos;
  if (literalV6) url += '[';
  url += m_host;
  if (literalV6) url += ']';
  url += ':' + std::to_string(m_port);
  if (path == nullptr || path[0] != '/') url += '/';
  if (path != nullptr) url += path;
  return url;
}

void CHttpsClient::ApplyTransportOptions() {
  CURL* curl = Handle(m_curl);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // One connection at a time: a fresh one replaces the one kept before.
  curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttpsClient::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CHttpsClient::OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
  // The sockets of the connections, for the send queue of a running request.
  const curl_sockopt_callback opened = [](void* self, curl_socket_t socket, curlsocktype) {
    static_cast<CHttpsClient*>(self)->m_openSockets.push_back(socket);
    return static_cast<int>(CURL_SOCKOPT_OK);
  };
  const curl_closesocket_callback closed = [](void* self, curl_socket_t socket) {
    std::vector<int>& open = static_cast<CHttpsClient*>(self)->m_openSockets;
    open.erase(std::remove(open.begin(), open.end(), socket), open.end());
    return close(socket);
  };
  curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, opened);
  curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closed);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, m_verify ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, m_verify ? 2L : 0L);
  if (m_caFile.empty()) {
    // Without a CA file of our own the system's trust store decides, as it does for any other
    // program on the machine (an environment's SSL_CERT_FILE or CURL_CA_BUNDLE included).
    curl_easy_setopt(curl, CURLOPT_CAINFO, SystemCaFile());
    curl_easy_setopt(curl, CURLOPT_CAPATH, SystemCaPath());
  } else {
    curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemCaPath);
  }
  // Proxies come from the environment (https_proxy, no_proxy), which libcurl reads itself.
}

DWORD CHttpsClient::Send(const char* verb, const char* path, const char* headers, const BYTE* body,
                         std::size_t bodySize) {
  m_status = 0;
  m_reason.clear();
  m_replyFull = false;
  m_replyStarted = false;
  m_replyLength = 0;
  m_reply[0] = '\0';
  m_errorText.clear();
  if (Stopped()) {
    m_errorText = "The request was cancelled.";
    return ERROR_INTERNET_CONNECTION_ABORTED;
  }
  if (m_curl == nullptr || m_multi == nullptr) {
    m_errorText = "The HTTP library could not be started.";
    return ERROR_INTERNET_CONNECTION_ABORTED;
  }
  CURL* curl = Handle(m_curl);
  ApplyTransportOptions();
  const std::string url = Url(path);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, m_freshConnection ? 1L : 0L);

  const std::string_view method = verb != nullptr ? verb : "GET";
  if (method == "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bodySize > 0 ? reinterpret_cast<const char*>(body) : "");
    const std::string customVerb(method);  // libcurl keeps its own copy
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method == "POST" ? nullptr : customVerb.c_str());
  }

  curl_slist* lines = nullptr;
  std::string_view rest = headers != nullptr ? headers : "";
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    if (!line.empty()) lines = curl_slist_append(lines, line.c_str());
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  // The whole body goes at once; no waiting for an interim "100 Continue".
  lines = curl_slist_append(lines, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);

  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  const int outcome = RunTransfer(bodySize);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_slist_free_all(lines);
  m_freshConnection = false;
  m_reply[m_replyLength] = '\0';

  // A reply cut at the buffer's size leaves the rest unread on the connection: the next
  // request needs a fresh one.
  if (m_replyFull) m_freshConnection = true;
  const auto result = static_cast<CURLcode>(outcome);
  if (outcome == kCancelled || outcome == kTimedOut || outcome == kSendStalled) {
    m_errorText = outcome == kCancelled    ? "The request was cancelled."
                  : outcome == kTimedOut ? "The server's reply did not come within " +
                                               std::to_string(m_receiveLimitMs / 1000) + " seconds."
                                         : "The server took none of the request for " +
                                               std::to_string(m_sendLimitMs / 1000) + " seconds.";
    m_replyLength = 0;
    m_reply[0] = '\0';
    m_freshConnection = true;
    return outcome == kCancelled ? ERROR_INTERNET_CONNECTION_ABORTED : ERROR_INTERNET_TIMEOUT;
  }
  if (result == CURLE_WRITE_ERROR && m_replyFull) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_status);
    return 0;
  }
  if (result != CURLE_OK) {
    m_errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
    if (m_errorText.size() > kMaxReply) m_errorText.resize(kMaxReply);
    m_replyLength = 0;
    m_reply[0] = '\0';
    // The next request must not try the connection that just failed.
    m_freshConnection = true;
    return InternetErrorFromCurl(result);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_status);
  return 0;
}

int CHttpsClient::RunTransfer(std::size_t bodySize) {
  using Clock = std::chrono::steady_clock;
  CURL* curl = Handle(m_curl);
  auto* multi = static_cast<CURLM*>(m_multi);
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  // Sending is timed from the last byte that the service took, the reply from the body's end.
  Clock::time_point lastSent{};
  curl_off_t takenBefore = -1;
  Clock::time_point receiveStart{};
  // Only the transfer's own word that it is done makes it a success.
  int outcome = CURLE_RECV_ERROR;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      outcome = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) outcome = message->data.result;
      break;
    }
    if (Stopped()) {
      outcome = kCancelled;
      break;
    }
    // The connection is up once the transfer may begin; the body is sent then. It has reached
    // the service only when the socket's send queue has drained: libcurl counts a byte as sent
    // once the kernel has it, and a slow line holds a large part of the body there. From then
    // on only the reply is awaited; until then a queue that drains counts as the send going on.
    curl_off_t connected = 0;
    curl_off_t sent = 0;
    curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &connected);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    const bool handedOver = connected > 0 && static_cast<std::size_t>(sent) >= bodySize;
    const long long queued = handedOver && !m_replyStarted ? QueuedBytes() : 0;
    const curl_off_t taken = sent - static_cast<curl_off_t>(queued);
    const Clock::time_point now = Clock::now();
    if (connected > 0 && taken != takenBefore) {
      lastSent = now;
      takenBefore = taken;
    }
    if (handedOver && queued == 0 && receiveStart == Clock::time_point{}) receiveStart = now;
    const auto since = [&now](Clock::time_point start) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    };
    const bool sendOver = lastSent != Clock::time_point{} && receiveStart == Clock::time_point{} &&
                          since(lastSent) >= m_sendLimitMs;
    const bool receiveOver = receiveStart != Clock::time_point{} && since(receiveStart) >= m_receiveLimitMs;
    if (sendOver || receiveOver) {
      outcome = sendOver ? kSendStalled : kTimedOut;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Taken off mid-transfer, the connection is closed: whatever the peer still sends is not read.
  curl_multi_remove_handle(multi, curl);
  return outcome;
}

long long CHttpsClient::QueuedBytes() const {
  // libcurl names no socket of a running transfer; the request's connection is the one opened
  // last of those still open (an older kept connection, or the loser of a race between two
  // addresses, may be open beside it for a while). A socket that cannot tell: nothing waits.
  if (m_openSockets.empty()) return 0;
  return std::max(QueuedSendBytes(m_openSockets.back()), 0LL);
}

bool CHttpsClient::Stopped() const {
  return (m_stop != nullptr && m_stop->load() != 0) || (m_cancelled && m_cancelled());
}

std::size_t CHttpsClient::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* client = static_cast<CHttpsClient*>(self);
  const std::size_t bytes = size * count;
  const std::size_t room = kMaxReply - client->m_replyLength;
  const std::size_t kept = std::min(bytes, room);
  std::memcpy(client->m_reply + client->m_replyLength, data, kept);
  client->m_replyLength += kept;
  // A reply that just fills the buffer is whole; a byte more than it holds cuts it, and a
  // count short of what came stops the transfer rather than read on.
  if (kept == bytes) return bytes;
  client->m_replyFull = true;
  return kept;
}

std::size_t CHttpsClient::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* client = static_cast<CHttpsClient*>(self);
  const std::size_t bytes = size * count;
  // A reply that has begun tells that the service is done with the body (or will not read it).
  client->m_replyStarted = true;
  const std::string_view line(data, bytes);
  if (line.rfind("HTTP/", 0) != 0) return bytes;
  // "HTTP/1.1 500 Internal Server Error": the reason is what follows the code.
  const std::size_t code = line.find(' ');
  const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
  client->m_reason.clear();
  if (reason == std::string_view::npos) return bytes;
  std::string_view text = line.substr(reason + 1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  client->m_reason = std::string(text.substr(0, 200));
  return bytes;
}

std::string CHttpsClient::GetStatusText() const {
  std::string text = "HTTP " + std::to_string(m_status);
  if (!m_reason.empty()) text += " " + m_reason;
  return text;
}

}  // namespace platform::io
