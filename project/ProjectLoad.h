// The first steps of reading a project file, the same for the editor's document and for the
// developers' tool, so that both read a file alike.
#pragma once

#include "platform/win/WinTypes.h"

class CProject;

// Reads `data` into `project`: the file version counts as unknown until the header is read,
// the project is marked just loaded (its current screen, read from the file, is not a
// change) and is the current project while its records are read, as the controls look it
// up. Returns the bytes used, 0 when the project refuses the data; the just-loaded mark
// stays for the caller to clear, and on refusal the current project is the one before.
int LoadProjectBytes(CProject& project, const BYTE* data, UINT length);
