// Sharing modes of open files, honoured between handles of this process and between
// processes that use this layer.
//
// Each handle announces what it does (reads, writes) and what it refuses to others (reading,
// writing) by holding shared open-file-description locks on marker bytes far beyond any
// file's data. Such locks conflict between descriptors even inside one process, and they go
// away with the descriptor, so a crashed process never leaves a file locked.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {

// False with ERROR_SHARING_VIOLATION when a handle that is open on the same file conflicts;
// otherwise the descriptor now carries the markers of its access and sharing.
bool ClaimFileSharing(int descriptor, DWORD desiredAccess, DWORD shareMode);

}  // namespace platform
