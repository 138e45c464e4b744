// The copies of unsaved edits that the automatic save keeps in the user's data folder, and the
// lock beside a project file that says which editor holds it.
//
// Every editor keeps copies of its own: a copy's name carries the editor that made it, and a
// note beside it says who that is (host, process, when it started), which file the copy is of
// and how that file stood when the edits began. A copy is offered only once its editor is gone,
// and is deleted only when the person has said so (No to the question, or a save).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/String.h"

namespace recovery {

// A file as it stood on the disk: identity, size and time; `known` false when it was not there.
struct tagFileStamp {
  bool known = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long seconds = 0, nanoseconds = 0;
  bool operator==(const tagFileStamp&) const = default;
};
tagFileStamp StampOf(const CString& path);

// A running (or once running) editor: where, which process, and when that process started, so
// that a process number used again by another program is not taken for the editor.
struct tagEditor {
  std::string host;
  long pid = 0;
  unsigned long long started = 0;
};
tagEditor ThisEditor();
// Whether that editor still runs. One on another host is taken to run: nobody here can tell.
bool IsRunning(const tagEditor& editor);

// A copy left in the folder.
struct tagCopy {
  CString path;  // the copy itself
  CString file;  // the project file it is a copy of; empty for a project never saved
  bool ownerKnown = false;
  tagEditor owner;
  tagFileStamp base;  // the file as it stood when the copy's edits began
  long long written = 0;  // when the copy was last written (seconds since 1970)
};

CString Folder();
// This editor's copy of the project at `file` (never saved: empty).
CString CopyPathFor(const CString& file);
// The copy's bytes, whole or nothing, private to the user, and its note; false when either
// could not be written.
bool WriteCopy(const CString& copyPath, const CString& file, const tagFileStamp& base, const std::string& bytes);
// The copy and its note go.
void RemoveCopy(const CString& copyPath);
// The copies whose editor is gone: those of `file` (its every name), or with `file` empty the
// ones that no open of a file will show: never-saved projects' and those whose file is gone.
// Newest first.
std::vector<tagCopy> LeftCopiesOf(const CString& file);
std::vector<tagCopy> LeftCopiesWithoutFile();
// The copy becomes this editor's own copy of `file` (the base kept): its path afterwards.
CString AdoptCopy(const tagCopy& copy, const CString& file);
// Takes the copy out of reach of other editors by one rename to this editor's name for a copy
// of `file`, before its bytes are read: of two editors answering Yes to the same copy only one
// gets it. Its path afterwards; none when another editor took it first. `OwnTakenCopy` then
// writes this editor's note for it; `GiveBackCopy` puts it back as it was when it was not used.
std::optional<CString> TakeCopy(const tagCopy& copy, const CString& file);
void OwnTakenCopy(const tagCopy& copy, const CString& taken, const CString& file);
void GiveBackCopy(const tagCopy& copy, const CString& taken);

// The lock beside a project file.
struct tagLock {
  std::string user;
  tagEditor editor;
  long long since = 0;
};
// The lock another running editor holds on the file; none when it is free, stale or this
// editor's.
std::optional<tagLock> HeldByAnother(const CString& file);
// Takes the file's lock for this editor unless another running editor holds it; a folder that
// takes no lock is no reason to refuse the file.
bool TakeLock(const CString& file);
// Gives back the lock when it is this editor's.
void ReleaseLock(const CString& file);
// Removes the locks that editors on this host left when they were killed, in the folders of
// the files the copies' notes name (a file renamed or deleted since leaves its lock there).
void RemoveStaleLocks();

}  // namespace recovery
