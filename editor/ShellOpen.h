// The editor and the desktop: a project opened from the file manager goes to the editor that
// already runs (which keeps one project per process and starts another for a different one),
// and the desktop learns of the editor and its project files only when the user asks.
#pragma once

#include <string>

// Hands "[open(\"PATH\")]" (PATH made absolute) to the main frame of a running editor of this
// user. False when none took it, or the command would be longer than a peer accepts: then
// the caller opens the file itself.
bool HandOverToRunningEditor(const std::string& nativePath);

// The desktop entry's Exec value for this program: the path as it stands when it holds only
// plain characters, else quoted and escaped as a desktop entry requires. Empty for a path with
// a line break, which no entry can hold.
std::string DesktopExecProgram(const std::string& program);

// Installs for this user, under $XDG_DATA_HOME (default ~/.local/share): the desktop entry
// (applications/tavolex.desktop, running this program with --shell-open), the project file
// type (mime/packages/tavolex.xml) and the program's icon, then refreshes the desktop's
// caches with update-mime-database and update-desktop-database where they are installed.
// Prints what it wrote; 0 done, 1 when a file could not be written.
int RegisterFileTypes();
