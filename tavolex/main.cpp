// The editor: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]
#include <cstdio>
#include <string>
#include <vector>

#include "editor/EditorRun.h"
#include "editor/TavolexApp.h"

int main(int argc, char** argv) {
  EditorRunOptions options;
  std::vector<char*> rest;
  std::string problem;
  if (!ParseEditorRunOptions(argc, argv, options, rest, problem)) {
    std::fprintf(stderr, "tavolex: %s\nusage: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]\n",
                 problem.c_str());
    return 2;
  }
  CWinApp::SetCommandLine(static_cast<int>(rest.size()), rest.data());
  CTavolexApp& app = CTavolexApp::GetApp();
  app.SetRunOptions(std::move(options));
  return RunEditor(app);
}
