// Global memory blocks, as the clipboard, image streams and in-memory dialog templates pass
// them. A handle is looked up in a table before use: a freed or forged handle is refused
// (ERROR_INVALID_HANDLE), never dereferenced. GlobalSize is the exact size asked for.
#pragma once

#include "platform/win/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A fixed block's handle is its address; a moveable block's handle is a number that
// GlobalLock turns into the address.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// A block grows in place while its reserve lasts. Beyond that a moveable block moves unless
// it is locked; a fixed block moves only when GMEM_MOVEABLE is passed (and its handle then
// changes). GMEM_ZEROINIT zero-fills the bytes added.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked; FALSE with last error 0 once it is unlocked.
BOOL GlobalUnlock(HGLOBAL block);
// 0 with ERROR_INVALID_HANDLE for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL block);
// Null on success; the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);
