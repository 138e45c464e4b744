// The process's ANSI code page and conversions between it, UTF-16 and UTF-8.
//
// Texts inside the system are bytes in the ANSI code page, as the project, profile and CSV
// files hold them. The code page is 936 (GBK) unless the environment variable
// TAVOLEX_CODEPAGE names another (for example 1252); the layer converts to UTF-8 only at its
// edges: file names given to the operating system, text given to the font renderer.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_COMPOSITE = 0x00000002;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// The ANSI code page of the process (936 unless TAVOLEX_CODEPAGE says otherwise).
UINT GetACP();
// True when the byte starts a two-byte character in the ANSI code page.
BOOL IsDBCSLeadByte(BYTE byte);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);

// As on the desktop platform: a length of -1 converts up to and including the terminating
// zero; an output size of 0 returns the size needed; a result of 0 is a failure (see
// GetLastError). Characters the code page cannot hold become the default character ('?'
// unless given) and set *usedDefaultChar.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace platform {

// Overrides the process's ANSI code page (tests); 0 goes back to the environment's choice.
void SetAnsiCodePage(UINT codePage);

std::u16string AnsiToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToAnsi(std::u16string_view text, UINT codePage = CP_ACP, bool* usedDefaultChar = nullptr);
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);

// A file name as the operating system takes it (UTF-8), from the system's ANSI path.
std::string NativePath(LPCSTR ansiPath);
// The system's ANSI path, from a name the operating system gave. In GBK (936) a character
// it lacks is kept as its four-byte GB18030 sequence, which the conversions from the code
// page read back: the file keeps its name through the system's narrow paths. Other code
// pages put "?" there.
std::string AnsiPathFromNative(std::string_view nativePath);
// Text in the code page with a character it lacks kept as AnsiPathFromNative keeps it, so that
// a file name inside the text reads back whole.
std::string WideToAnsiKeepingNames(std::u16string_view text);

std::size_t WideLength(LPCWSTR text);

}  // namespace platform
