// A whole file's bytes as a string (empty when it cannot be read). Test files take it with a
// using declaration, so the files compiled together in one batch share one definition.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace test_files {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_files
