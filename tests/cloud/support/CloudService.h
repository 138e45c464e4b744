// The local stand-in for the cloud service (fixtures/cloudsvc.py) as a child process: a
// certificate made for 127.0.0.1 with openssl at start, the answer rules of the test, and the
// log of what arrived, read back as records.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace cloud_test {

struct tagLoggedRequest {
  std::string method;
  std::string path;
  std::vector<std::string> headers;
  std::string body;
  int port = 0;
};

class CCloudService {
 public:
  // `rules` is the JSON list the script answers from; with `outFolder` the service answers
  // from its own store instead and saves what is uploaded there.
  explicit CCloudService(const std::string& rules, const std::string& outFolder = "") {
    char folder[] = "/tmp/tavolex-cloudsvc-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    m_folder = folder;
    m_cert = m_folder + "/cert.pem";
    const std::string key = m_folder + "/key.pem";
    if (Run({"openssl", "req", "-x509", "-nodes", "-newkey", "rsa:2048", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", m_cert}) != 0) {
      return;
    }
    std::ofstream(m_folder + "/rules.json") << rules;
    m_log = m_folder + "/requests.log";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments{"python3", TAVOLEX_CLOUD_SERVICE, "--log", m_log, "--cert", m_cert, "--key", key};
    if (outFolder.empty()) {
      arguments.insert(arguments.end(), {"--script", m_folder + "/rules.json"});
    } else {
      arguments.insert(arguments.end(), {"--out", outFolder});
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    m_port = ReadPort(pipeEnds[0]);
    close(pipeEnds[0]);
  }
  ~CCloudService() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  CCloudService(const CCloudService&) = delete;
  CCloudService& operator=(const CCloudService&) = delete;

  int Port() const { return m_port; }
  // The server's own certificate, which is its CA as well.
  const std::string& CertificateFile() const { return m_cert; }

  std::vector<tagLoggedRequest> Requests() const {
    std::vector<tagLoggedRequest> requests;
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line)) {
      const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded()) continue;
      tagLoggedRequest request;
      request.method = record.value("method", "");
      request.path = record.value("path", "");
      request.headers = record.value("headers", std::vector<std::string>{});
      const std::string hex = record.value("body", "");
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        request.body += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
      request.port = record.value("port", 0);
      requests.push_back(std::move(request));
    }
    return requests;
  }

 private:
  static int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copies = arguments;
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
  // The first line the server prints; 0 when none comes within 30 s (a loaded machine starts
  // Python slowly).
  static int ReadPort(int fd) {
    std::string line;
    char c = 0;
    pollfd ready{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 30000) > 0 && read(fd, &c, 1) == 1) line += c;
    return std::atoi(line.c_str());
  }

  std::string m_folder;
  std::string m_cert;
  std::string m_log;
  pid_t m_pid = -1;
  int m_port = 0;
};

}  // namespace cloud_test
