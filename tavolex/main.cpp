// The editor: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]
//             tavolex --shell-open FILE | --register-file-types | --help
#include <cstdio>
#include <string>
#include <vector>

#include "editor/EditorRun.h"
#include "editor/ShellOpen.h"
#include "editor/TavolexApp.h"

int main(int argc, char** argv) {
  EditorRunOptions options;
  std::vector<char*> rest;
  std::string problem;
  if (!ParseEditorRunOptions(argc, argv, options, rest, problem)) {
    std::fprintf(stderr, "tavolex: %s\n%s", problem.c_str(), EditorUsage());
    return 2;
  }
  // Answered before the display or the profile is touched, so it works anywhere.
  if (options.help) {
    std::fputs(EditorUsage(), stdout);
    return 0;
  }
  if (options.registerFileTypes) return RegisterFileTypes();
  if (!options.shellOpen.empty() && HandOverToRunningEditor(options.shellOpen)) return 0;
  CWinApp::SetCommandLine(static_cast<int>(rest.size()), rest.data());
  CTavolexApp& app = CTavolexApp::GetApp();
  app.SetRunOptions(std::move(options));
  return RunEditor(app);
}
