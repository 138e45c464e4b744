// The private-profile functions: sections, keys and values of INI files as text.
//
// A file that does not exist reads as empty, so every look-up gives its default. A file name
// without a folder names a file in the profile folder (the per-user counterpart of the
// desktop platform's system folder). Writes replace the file at once (a temporary in the
// same folder, then a rename), so a crash never leaves half of an INI file; a new file is
// created readable by its owner only.
#pragma once

#include "platform/win/WinTypes.h"

// A null section lists the section names and a null key the section's keys, each ending in
// a zero and the list in a second zero; a list that does not fit is cut, ends in two zeros
// and returns size - 2. A value is cut to size - 1 characters. A missing key gives the default
// (null means empty) without its trailing blanks.
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returnedString, DWORD size,
                               LPCSTR fileName);
// Decimal digits after an optional sign, or hexadecimal after "0x"; digits stop at the first
// other character (no digits give 0). A missing or empty value gives the default.
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName);
// The key lines of a section as "key=value" texts in the list form above.
DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returnedString, DWORD size, LPCSTR fileName);
// A null value deletes the key, a null key the section.
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);
// Replaces the section's lines by a list of "key=value" texts that ends in a second zero; a
// null list deletes the section.
BOOL WritePrivateProfileSectionA(LPCSTR appName, LPCSTR lines, LPCSTR fileName);

inline constexpr auto& GetPrivateProfileString = GetPrivateProfileStringA;
inline constexpr auto& GetPrivateProfileInt = GetPrivateProfileIntA;
inline constexpr auto& GetPrivateProfileSection = GetPrivateProfileSectionA;
inline constexpr auto& WritePrivateProfileString = WritePrivateProfileStringA;
inline constexpr auto& WritePrivateProfileSection = WritePrivateProfileSectionA;
