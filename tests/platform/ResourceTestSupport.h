// Helpers of the resource tests: a private temporary folder, files in it, and running a
// program with its output captured.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace resource_test {

class CTemporaryFolder {
 public:
  CTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolex-resources-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~CTemporaryFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CTemporaryFolder(const CTemporaryFolder&) = delete;
  CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program with arguments (each quoted for the shell) and collects what it printed.
inline RunResult Run(const std::vector<std::string>& command, const std::filesystem::path& scratch) {
  std::string line;
  for (const std::string& part : command) line += "'" + part + "' ";
  const auto out = scratch / "run.out";
  const auto err = scratch / "run.err";
  line += "> '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(line.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

}  // namespace resource_test
