// The shell's "open": an executable is started directly with the parameters split into its
// arguments; a document or folder is handed to the desktop's opener (xdg-open) as one
// argument. Nothing goes through a shell.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;

// ShellExecute's results at or below 32 are these errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;
constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOA;
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;

// The verb is "open" or none; a relative file is looked for in `directory` (else the current
// folder), and a bare name of a program also in PATH. The child runs in `directory`.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
inline HINSTANCE ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  return ShellExecuteA(hwnd, verb, file, parameters, directory, show);
}
// With SEE_MASK_NOCLOSEPROCESS the started process's handle is left in hProcess (the
// opener's, for a document).
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
inline BOOL ShellExecuteEx(LPSHELLEXECUTEINFOA info) { return ShellExecuteExA(info); }

namespace platform {
// The program that opens documents and folders ("xdg-open"); tests put a probe in its place.
void SetDocumentOpener(const std::string& program);
}  // namespace platform
