#include "platform/io/HttpsClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

namespace platform::io {

namespace {

constexpr long kConnectTimeoutMs = 5000;
// A reply that stalls this long (no byte either way) ends as a time-out: the send and receive
// limits of the request.
constexpr long kStallSeconds = 5;
// Where Debian keeps the hashed system authorities; searched beside a CA file of our own.
constexpr char kSystemCaPath[] = "/etc/ssl/certs";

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
}

CHttpsClient::~CHttpsClient() {
  if (m_curl != nullptr) curl_easy_cleanup(Handle(m_curl));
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
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // One connection at a time: a fresh one replaces the one kept before.
  curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttpsClient::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CHttpsClient::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, m_verify ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, m_verify ? 2L : 0L);
  if (m_caFile.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  } else {
    curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemCaPath);
  }
  // Proxies come from the environment (https_proxy, no_proxy), which libcurl reads itself.
}

DWORD CHttpsClient::Send(const char* verb, const char* path, const char* headers, const BYTE* body,
                         std::size_t bodySize) {
  m_status = 0;
  m_replyLength = 0;
  m_reply[0] = '\0';
  m_errorText.clear();
  if (m_curl == nullptr) {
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
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_slist_free_all(lines);
  m_freshConnection = false;
  m_reply[m_replyLength] = '\0';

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

std::size_t CHttpsClient::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* client = static_cast<CHttpsClient*>(self);
  const std::size_t bytes = size * count;
  const std::size_t room = kMaxReply - client->m_replyLength;
  const std::size_t kept = std::min(bytes, room);
  std::memcpy(client->m_reply + client->m_replyLength, data, kept);
  client->m_replyLength += kept;
  return bytes;
}

int CHttpsClient::OnProgress(void* self, long long, long long, long long, long long) {
  const auto* client = static_cast<CHttpsClient*>(self);
  return client->m_stop != nullptr && client->m_stop->load() != 0 ? 1 : 0;
}

}  // namespace platform::io
