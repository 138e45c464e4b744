// BSTR: UTF-16 text with its byte length stored in the four bytes before the first
// character, as the desktop platform lays it out, so its length is known without a scan and
// it may hold zeros. A null BSTR counts as the empty text.
#pragma once

#include "platform/win/WinTypes.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// Null in, null out.
BSTR SysAllocString(LPCOLESTR text);
// `length` characters; with null text they are zeros.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `length` bytes copied as they are (no conversion); with null text they are zeros.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
