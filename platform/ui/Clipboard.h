// The clipboard: standard and registered formats, data handed over as global memory blocks.
//
// Data given to SetClipboardData belongs to the clipboard from then on (it frees the block
// when the content is replaced); a block from GetClipboardData stays the clipboard's. Text
// and device-independent bitmaps are offered in their sibling formats as well (CF_TEXT ↔
// CF_UNICODETEXT, CF_DIB ↔ CF_DIBV5), converted when they are first asked for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

using CLIPFORMAT = WORD;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_DIBV5 = 17;

// The same name gives the same number (0xC000 and above); names compare without case.
UINT RegisterClipboardFormatA(LPCSTR name);
inline UINT RegisterClipboardFormat(LPCSTR name) { return RegisterClipboardFormatA(name); }
// The registered name of a format, cut to fit `capacity` with its terminator; 0 (and no
// name) for a standard or unknown format.
int GetClipboardFormatNameA(UINT format, LPSTR name, int capacity);

// Fails (ERROR_ACCESS_DENIED) while another window or thread has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees the content and makes the opener the owner.
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The formats in the order they were put, then the ones offered by conversion; 0 at the end.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();

namespace platform::ui {

// The number of a format registered in this process under `name` (any letter case); 0 when
// none was, and nothing is registered by asking.
UINT FindClipboardFormat(const std::string& name);
// Opens the clipboard for `owner`, empties it and puts the bytes in `format`; false when
// another window holds the clipboard open or the block cannot be made.
bool PutClipboardBlock(HWND owner, UINT format, const void* bytes, std::size_t size);
// The bytes of `format` on the clipboard (offered by conversion too); empty when there are
// none or the clipboard is held open elsewhere.
std::vector<BYTE> ClipboardBlock(HWND owner, UINT format);

}  // namespace platform::ui
