// An HTTPS peer inside the test process that answers every request in one bad way: a body
// that never ends, a body that trickles a few bytes at a time, headers and then silence, or a
// chosen status. It serves on a free port of 127.0.0.1 with a certificate made for it, one
// connection at a time, and counts what it sent, so a test can tell how much a client read.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cloud_test {

class CHostileHttpsPeer {
 public:
  enum class Mode { kEndless, kTrickle, kSilentAfterHeaders, kStatus };

  // `statusLine` and `body` are used by kStatus; kTrickle sends 10 bytes each `trickleMs`.
  explicit CHostileHttpsPeer(Mode mode, std::string statusLine = "", std::string body = "", int trickleMs = 1000)
      : m_mode(mode), m_statusLine(std::move(statusLine)), m_body(std::move(body)), m_trickleMs(trickleMs) {
    signal(SIGPIPE, SIG_IGN);
    char folder[] = "/tmp/tavolex-hostile-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    m_folder = folder;
    m_cert = m_folder + "/cert.pem";
    const std::string key = m_folder + "/key.pem";
    if (Run({"openssl", "req", "-x509", "-nodes", "-newkey", "rsa:2048", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", m_cert}) != 0)
      return;
    m_context = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_file(m_context, m_cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_context, key.c_str(), SSL_FILETYPE_PEM) != 1)
      return;
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~CHostileHttpsPeer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) close(m_listener);
    if (m_context != nullptr) SSL_CTX_free(m_context);
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  CHostileHttpsPeer(const CHostileHttpsPeer&) = delete;
  CHostileHttpsPeer& operator=(const CHostileHttpsPeer&) = delete;

  int Port() const { return m_port; }
  const std::string& CertificateFile() const { return m_cert; }
  // Requests whose headers arrived, and body bytes written to all connections so far.
  int Requests() const { return m_requests.load(); }
  long long BodyBytesSent() const { return m_bodyBytes.load(); }
  // True once the client has dropped the connection being served (or none is being served).
  bool ClientGone() const { return !m_serving.load(); }
  // The request's body is read 4 KB at a time with this pause between reads (a slow line);
  // a negative pause reads none of it.
  void SetBodyReadPause(int microseconds) { m_readPauseUs = microseconds; }
  long long BodyBytesRead() const { return m_bodyBytesRead.load(); }

 private:
  static int Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool Readable(int fd, int ms) const {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, ms) > 0;
  }

  void Serve() {
    while (!m_stop) {
      if (!Readable(m_listener, 50)) continue;
      const int fd = accept(m_listener, nullptr, nullptr);
      if (fd < 0) continue;
      // A client that stops reading must not hold the peer in a write for ever.
      timeval limit{0, 200000};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      SSL* ssl = SSL_new(m_context);
      SSL_set_fd(ssl, fd);
      m_serving = true;
      if (SSL_accept(ssl) == 1) Answer(ssl, fd);
      m_serving = false;
      SSL_free(ssl);
      close(fd);
    }
  }

  // Reads one request's headers and any body its Content-Length names.
  bool ReadRequest(SSL* ssl, int fd) {
    std::string text;
    char chunk[4096];
    std::size_t headerEnd = std::string::npos;
    while (!m_stop && headerEnd == std::string::npos) {
      if (SSL_pending(ssl) == 0 && !Readable(fd, 50)) continue;
      const int got = SSL_read(ssl, chunk, sizeof chunk);
      if (got <= 0 && Retry(ssl, got)) continue;
      if (got <= 0) return false;
      text.append(chunk, static_cast<std::size_t>(got));
      headerEnd = text.find("\r\n\r\n");
    }
    if (headerEnd == std::string::npos) return false;
    std::size_t length = 0;
    const std::size_t field = text.find("Content-Length: ");
    if (field != std::string::npos && field < headerEnd) length = std::strtoul(text.c_str() + field + 16, nullptr, 10);
    while (!m_stop && text.size() < headerEnd + 4 + length) {
      if (m_readPauseUs < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      if (m_readPauseUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(m_readPauseUs.load()));
      if (SSL_pending(ssl) == 0 && !Readable(fd, 50)) continue;
      const int got = SSL_read(ssl, chunk, sizeof chunk);
      if (got <= 0 && Retry(ssl, got)) continue;
      if (got <= 0) return false;
      text.append(chunk, static_cast<std::size_t>(got));
      m_bodyBytesRead += got;
    }
    ++m_requests;
    return true;
  }

  // False once the client is gone (or the peer is ending).
  bool Send(SSL* ssl, const std::string& bytes, bool body) {
    std::size_t at = 0;
    while (!m_stop && at < bytes.size()) {
      const int wrote = SSL_write(ssl, bytes.data() + at, static_cast<int>(bytes.size() - at));
      if (wrote > 0) {
        at += static_cast<std::size_t>(wrote);
        if (body) m_bodyBytes += wrote;
        continue;
      }
      const int error = SSL_get_error(ssl, wrote);
      if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ && !(error == SSL_ERROR_SYSCALL && errno == EAGAIN))
        return false;
      ERR_clear_error();
    }
    return at == bytes.size();
  }

  static bool Retry(SSL* ssl, int result) {
    const int error = SSL_get_error(ssl, result);
    ERR_clear_error();
    return error == SSL_ERROR_WANT_READ;
  }

  // The client sends nothing more after its request: anything readable is its goodbye.
  bool Gone(SSL* ssl, int fd) const {
    if (SSL_pending(ssl) == 0 && !Readable(fd, 0)) return false;
    char byte = 0;
    const int got = SSL_read(ssl, &byte, 1);
    if (got > 0) return false;
    const int error = SSL_get_error(ssl, got);
    ERR_clear_error();
    return error != SSL_ERROR_WANT_READ;
  }

  void Answer(SSL* ssl, int fd) {
    while (!m_stop && ReadRequest(ssl, fd)) {
      if (m_mode == Mode::kStatus) {
        if (!Send(ssl, m_statusLine + "\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\n\r\n" + m_body, false))
          return;
        continue;
      }
      if (!Send(ssl, "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n", false)) return;
      Stream(ssl, fd);
      return;
    }
  }

  // The body of the bad modes: until the client leaves or the peer ends.
  void Stream(SSL* ssl, int fd) {
    const std::string block(m_mode == Mode::kEndless ? 16384 : 10, 'x');
    // Starts like a reply of the service, so only its length is wrong.
    if (!Send(ssl, "{\"code\":200,\"msg\":\"", true)) return;
    while (!m_stop && !Gone(ssl, fd)) {
      if (m_mode == Mode::kSilentAfterHeaders) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      if (!Send(ssl, block, true)) return;
      if (m_mode == Mode::kTrickle) {
        for (int waited = 0; waited < m_trickleMs && !m_stop && !Gone(ssl, fd); waited += 50)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }

  Mode m_mode;
  std::string m_statusLine;
  std::string m_body;
  int m_trickleMs;
  std::string m_folder;
  std::string m_cert;
  SSL_CTX* m_context = nullptr;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_serving{false};
  std::atomic<int> m_requests{0};
  std::atomic<long long> m_bodyBytes{0};
  std::atomic<int> m_readPauseUs{0};
  std::atomic<long long> m_bodyBytesRead{0};
  std::thread m_thread;
};

}  // namespace cloud_test
