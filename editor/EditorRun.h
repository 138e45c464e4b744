// How the `tavolex` program runs: its command line beyond the project file, the names of
// the commands `--do` reaches, and the file that lists where the visible windows are, so
// that a script or a test clicks where a person would.
//
//   tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]
//   tavolex --shell-open FILE     (the desktop entry: FILE to a running editor, else opened here)
//   tavolex --register-file-types
#pragma once

#include <string>
#include <vector>

#include "editor/TavolexApp.h"

struct EditorCommandName {
  const char* name;
  UINT id;
};

// The commands `--do` knows, by name.
const std::vector<EditorCommandName>& EditorCommandNames();
// The command id of a name; 0 for an unknown name.
UINT FindEditorCommand(const std::string& name);

// Takes the run options out of the arguments; `rest` keeps the program and the files in
// order. False, with `problem`, for an unknown switch, an unknown command name or a switch
// without its value.
bool ParseEditorRunOptions(int argc, char** argv, EditorRunOptions& options, std::vector<char*>& rest,
                           std::string& problem);
// The command line's usage lines and what each option does.
const char* EditorUsage();

// One "ID CLASS at=L,T,R,B" line for every visible top-level window and every visible
// window below it, in screen coordinates; after a top-level window's own line, the places of
// its caption buttons ("close", "maximise", "minimise"), of its menu bar's items ("menu
// POSITION") and, for an open popup menu, of its items ("item COMMAND"). In UTF-8, as scripts
// read it: a Unicode edit's text shows whole.
std::string DescribeVisibleWindows();
// Rewrites the run's places file when what it would say changed.
void UpdatePlacesFile();
// The places file's own refresh timer, which is no reason for the application's idle work.
bool IsPlacesRefresh(const MSG& message);

// A PC runtime copy is started without arguments: it writes its places file where the
// environment's TAVOLEX_RUNTIME_PLACES says, kept up to date on a timer (returned, 0 when none
// is asked for).
UINT_PTR StartRuntimePlacesFile();

// Start-up, the commands of the command line, the message loop, shut-down; the process's
// exit code.
int RunEditor(CTavolexApp& app);

// The whole `tavolex` program from its command line: the usage, the desktop's hand-over and
// the run; the process's exit code. A program that another program exported as a copy of
// itself starts here too.
int EditorMain(int argc, char** argv);
