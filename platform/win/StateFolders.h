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
// The profile folder's "Tavolex.INI"; for an exported program that chose a folder of its
// own (UseOwnProgramFolder), its own profile there.
std::string ProfileFilePath();

// An exported program (a download, production or PC runtime program handed to a customer)
// keeps its settings and the files it writes for the user apart from the editor's and from
// other such programs: in its own folder, in a profile named after its file ("Line1.exe"
// keeps "Line1.INI"). Where its folder cannot be written, the user's profile folder holds a
// folder named after it instead. The editor's own temporary runtime copies (started from its
// private run folder) stay with the editor's profile.
struct OwnProgramFolder {
  std::string folder;       // ANSI, ending in '/'; empty when the program keeps the editor's
  std::string profilePath;  // ANSI
  bool fellBack = false;    // its own folder could not be written
};
// Chooses and keeps the folder for the program at `nativeProgramPath` for this process.
OwnProgramFolder UseOwnProgramFolder(const std::string& nativeProgramPath);
// The folder the program writes the user's files into (data exports): its own folder when
// one was chosen, else the profile folder. ANSI, ending in '/'.
std::string ProgramFilesFolder();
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
