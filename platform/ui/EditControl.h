// The edit class ("Edit"): plain text in the ANSI code page with a selection, a length
// limit, read-only and password modes, number-only input and multi-line text. The caret
// and selection are byte offsets that never split a double-byte character. What is shown
// (the first visible character, the caret's pixel place) comes with the painter.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// Edit: the point packed in lParam, answered as the character (low word) and line (high word).
// Rich edit: lParam points at a POINTL, the answer is the character.
constexpr UINT EM_CHARFROMPOS = 0x00D7;
// Edit: wParam the character, answered as its top left packed in a LONG (-1 past the end).
// Rich edit: wParam points at the POINTL that receives it, lParam is the character.
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform::ui {
// An ANSI edit refuses a typed or pasted character that its code page cannot hold instead of
// keeping "?" for it. It beeps and calls the handler, with which the application tells the
// person why; a Unicode edit whose owner keeps its text in the code page refuses the same way.
using UnheldCharactersHandler = void (*)(HWND edit);
void SetUnheldCharactersHandler(UnheldCharactersHandler handler);
void RefuseUnheldCharacters(HWND edit);
}  // namespace platform::ui
