// The application's profile for the framework's parts that keep settings there (the recent
// file list) without knowing the application class. Both do nothing while there is no
// application object.
#pragma once

#include "platform/win/String.h"

// FALSE, leaving `value` as it is, while there is no application object.
BOOL AfxReadAppProfileString(LPCSTR section, LPCSTR entry, CString& value);
// A null value removes the entry.
void AfxWriteAppProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
