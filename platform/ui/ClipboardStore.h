// The process's clipboard content and who has it open. A presenter that shares the content
// with the desktop's clipboard plugs in through CClipboardSeam.
#pragma once

#include <mutex>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

struct ClipboardItem {
  UINT format = 0;
  std::vector<BYTE> bytes;
};

class CClipboardSeam {
 public:
  virtual ~CClipboardSeam() = default;
  // The content changed here (called when the clipboard is closed after a change).
  virtual void OnContentChanged(const std::vector<ClipboardItem>& items) = 0;
  // A format name was registered for the first time: content elsewhere that was offered in
  // it before the process knew the name can be taken in it now.
  virtual void OnFormatRegistered() {}
  // The process is about to read its content (open the clipboard): content that another
  // program put on the desktop's clipboard and that is still on its way here arrives first,
  // within a bounded wait. Called with the clipboard closed.
  virtual void AwaitIncoming() {}
  // The format of content from elsewhere that is on its way and will replace the process's,
  // else 0. Never waits: asking which formats are there (as every idle pass does) must not
  // depend on another program.
  virtual UINT IncomingFormat() { return 0; }
};

enum class ReplaceResult { kReplaced, kOpen, kSuperseded };

// The seam is not owned; null removes it.
void SetClipboardSeam(CClipboardSeam* seam);
// Content that came from elsewhere (the desktop's clipboard) replaces ours; owner none.
// Fails while the clipboard is open.
bool ReplaceClipboardContent(const std::vector<ClipboardItem>& items);
// Counts the process's own changes to the content (each close after a change).
unsigned ClipboardContentGeneration();
// The same replacement, unless the content changed here since `generation`: a copy made here
// after the other program's is newer and stays (kSuperseded).
ReplaceResult ReplaceClipboardContentIfUnchanged(const std::vector<ClipboardItem>& items, unsigned generation);

class CClipboardStore {
 public:
  static CClipboardStore& Instance();

  bool Open(HWND window);
  bool Close();
  bool Empty();
  HANDLE Set(UINT format, HANDLE data);
  HANDLE Get(UINT format);
  bool IsAvailable(UINT format);
  UINT Enumerate(UINT after);
  int Count();
  HWND Owner();
  bool Replace(const std::vector<ClipboardItem>& items);
  ReplaceResult ReplaceIfUnchanged(const std::vector<ClipboardItem>& items, unsigned generation);
  unsigned Generation();
  void SetSeam(CClipboardSeam* seam);
  void FormatRegistered();

 private:
  struct Entry {
    UINT format = 0;
    HGLOBAL data = nullptr;
    bool converted = false;  // made from a sibling format on request
  };

  CClipboardStore() = default;
  bool IsOpenByCallerLocked() const;
  void AwaitIncomingWhileClosed();
  Entry* FindLocked(UINT format);
  void FreeAllLocked();
  std::vector<UINT> OfferedFormatsLocked();
  std::vector<UINT> KnownFormats();
  void ReplaceLocked(const std::vector<ClipboardItem>& items);
  HGLOBAL ConvertLocked(UINT format);
  std::vector<ClipboardItem> SnapshotLocked();

  std::mutex m_mutex;
  std::vector<Entry> m_entries;
  bool m_open = false;
  DWORD m_openThread = 0;
  HWND m_openWindow = nullptr;
  HWND m_owner = nullptr;
  bool m_changedWhileOpen = false;
  unsigned m_generation = 0;
  CClipboardSeam* m_seam = nullptr;
};

}  // namespace platform::ui
