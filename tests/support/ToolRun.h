// Runs a program of the build through the shell and keeps its exit code and output (stdout
// and stderr together), for the tests of command-line tools.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tool_test {

struct ToolRun {
  int exitCode = -1;
  std::string output;
};

inline ToolRun RunProgram(const std::string& program, const std::string& arguments) {
  ToolRun run;
  const std::string command = program + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) run.output += chunk;
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tool_test
