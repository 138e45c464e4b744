// The framework's own texts (untitled name, save question, open and save failures). The
// program's string table may carry them in each language; a program whose table lacks one
// gets the English text.
#pragma once

#include "platform/win/String.h"

CString AfxLoadFrameworkText(UINT id);
// The text of `id` with "%1" replaced by `argument`.
void AfxFormatString1(CString& result, UINT id, LPCSTR argument);
