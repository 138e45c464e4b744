// The texts the cloud requests and documents are made of: formatted from templates, with
// every inserted text in UTF-8 and escaped as a JSON string's content, so that a name can
// neither end its string nor add members.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

CString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A UTF-8 text escaped: quotation mark, reverse solidus and control characters.
CString JsonEscaped(const CString& text);
// A text of the system code page, converted to UTF-8 and escaped.
CString AnsiJson(LPCSTR text);
// A UTF-16 text, converted to UTF-8 and escaped.
CString WideJson(LPCWSTR text);
