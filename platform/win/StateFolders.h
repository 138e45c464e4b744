// Where the system keeps its own files: per user, never beside the executable (which is
// read-only once installed).
//
// The environment variable TAVOLEX_HOME moves all of them into one folder (the documents
// folder the system starts its file dialogs and unsaved backups in too: ShellFolder.h); a
// relative value is relative to the working folder. Otherwise the
// profile lives in $XDG_CONFIG_HOME/tavolex (default ~/.config/tavolex) and automatic saves
// and backups in $XDG_DATA_HOME/tavolex (default ~/.local/share/tavolex); environment
// values that are not absolute paths are ignored, as the XDG rules say. Folders are ANSI
// paths ending in '/', created (mode 0700) when missing.
#pragma once

#include <string>

namespace platform {

std::string ProfileFolder();
std::string DataFolder();
// The profile folder's "Tavolex.INI".
std::string ProfileFilePath();
// A private folder of this process for executables the system writes and starts; made once
// (mode 0700), and removed with its contents when the process exits. Empty when it cannot be
// made: nothing is then written or started anywhere else.
std::string PrivateRunFolder();
// The folder the private run folder is made in (native path): TAVOLEX_HOME, else TMPDIR, else
// /tmp; for telling the user where it could not be made.
std::string PrivateRunParent();
// False when no program in the folder (an ANSI path) can be started because its file system
// is mounted without execution (noexec), so that a failed start can say why.
bool FolderRunsPrograms(const std::string& folder);

// The user's home folder (native path, no trailing '/'): $HOME, else the password database.
std::string NativeHomeFolder();
// An absolute path from the environment, or empty.
std::string AbsolutePathFromEnvironment(const char* name);
// TAVOLEX_HOME as an absolute native path without a trailing '/', or empty when unset. A
// relative value is taken relative to the working folder the process had when it first
// asked (a later change of folder does not move it).
std::string TavolexHomeFolder();
// Creates the folder and any missing parents with the given mode; true when it exists.
bool CreateFolderTree(const std::string& nativePath, unsigned mode);

}  // namespace platform
