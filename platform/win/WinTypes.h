// Basic types of the desktop platform the system was designed on, with the widths that the
// system's records rely on (those of 32-bit Windows). Pointer-carrying message parameters are
// pointer-sized here.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD64 = std::uint64_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using FLOAT = float;
using LANGID = std::uint16_t;
using LCID = std::uint32_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;

// UTF-16 code unit. The platform's own wchar_t is 32-bit here, so every UTF-16 text that is
// stored, compiled or sent uses WCHAR.
using WCHAR = char16_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPBOOL = BOOL*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

// Handles are opaque pointers; each kind is its own type so that they do not mix.
#define TAVOLEX_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  using name = name##__*

// Each of these is a pointer to its own struct, so passing an HFONT where an HMENU is expected
// does not compile, while any of them converts to the untyped HANDLE implicitly.
TAVOLEX_DECLARE_HANDLE(HWND);
TAVOLEX_DECLARE_HANDLE(HINSTANCE);
TAVOLEX_DECLARE_HANDLE(HRSRC);
TAVOLEX_DECLARE_HANDLE(HBITMAP);
TAVOLEX_DECLARE_HANDLE(HFONT);
TAVOLEX_DECLARE_HANDLE(HCURSOR);
TAVOLEX_DECLARE_HANDLE(HICON);
TAVOLEX_DECLARE_HANDLE(HMENU);
TAVOLEX_DECLARE_HANDLE(HDC);
TAVOLEX_DECLARE_HANDLE(HMONITOR);
TAVOLEX_DECLARE_HANDLE(HKEY);
using HANDLE = void*;
using HGLOBAL = void*;
using HMODULE = HINSTANCE;

// All bits set, so a null check does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

#ifndef TRUE
// A BOOL is a 32-bit integer in which any non-zero value means true, so test against FALSE, as
// WaitForMultipleObjects does, rather than for equality with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr DWORD MAX_PATH = 260;
// The largest DWORD, so the longest finite time-out is one millisecond less; DeadlineAfter tests
// for it before doing any arithmetic.
constexpr DWORD INFINITE = 0xFFFFFFFFu;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast turns the set top bit into the sign: 0x80004005 becomes -2147467259, which is what
// FAILED tests for.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// S_FALSE is 1 and passes too; a caller that must tell it from S_OK has to compare the value
// itself.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The halves come back unsigned: a coordinate of -1 packed into a word reads as 65535 until it is
// cast to SHORT.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
// The high word is widened before the shift, since a WORD would promote to signed int and 0x8000
// shifted by 16 would reach its sign bit. MAKELONG(0x5678, 0x1234) gives 0x12345678.
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }
// Widened from an unsigned DWORD, so with 64-bit pointers the upper half is zero and a high word
// of 0x8000 does not make the result negative.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(MAKELONG(low, high)); }

// Red sits in the lowest byte, the reverse of the usual RRGGBB notation: RGB(0x11, 0x22, 0x33) is
// 0x00332211.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFF); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>((colour >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>((colour >> 16) & 0xFF); }

// Language identifiers the system uses (English and Chinese).
constexpr LANGID LANG_ENGLISH_US = 1033;
constexpr LANGID LANG_CHINESE_SIMPLIFIED = 2052;

// Resource identifiers: a "name" is either a text or a small integer carried in the pointer.
inline bool IS_INTRESOURCE(const void* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
// The mask keeps the result below 65536, which is how IS_INTRESOURCE recognises it; an id of 65537
// would become 1. The pointer carries a number and must not be dereferenced.
inline LPCSTR MAKEINTRESOURCE(std::uintptr_t id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
#define MAKEINTRESOURCEA MAKEINTRESOURCE

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Sixteen bytes without padding; the first three fields are integers in the machine's byte order,
// Data4 is plain bytes.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};

inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// The day of the week stands between month and day, so a positional initialiser must supply it
// third.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Two DWORDs need only 4-byte alignment, so join the halves through ULARGE_INTEGER rather than by
// casting the pointer to a 64-bit one.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// LowPart comes first to match a little-endian QuadPart, and the signed HighPart carries the sign:
// -1 is LowPart 0xFFFFFFFF with HighPart -1.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};
