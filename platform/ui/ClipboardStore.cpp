/*
 * Holds the process's clipboard content as a list of global memory blocks, together with who has
 * it open and who owns it. A caller opens it, empties, sets or gets, and closes; those steps fail
 * unless the calling thread is the one that opened it. Closing after a change raises the
 * generation and sends a copy of the content to the seam, while content from elsewhere comes in
 * through Replace or ReplaceIfUnchanged. One mutex guards all the state, and the seam is called
 * only after it is released.
 */
#include "platform/ui/ClipboardStore.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardConversions.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

std::vector<BYTE> BytesOf(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  if (!data) return {};
  std::vector<BYTE> bytes(data, data + size);
  GlobalUnlock(block);
  return bytes;
}

HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (void* data = GlobalLock(block)) {
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

// GlobalSize gives 0 for a bad handle but may also do so for a valid block, so the last error
// decides. It is cleared first, because an old value would be mistaken for this call's; the
// caller's own last error is lost.
bool IsLiveBlock(HANDLE data) {
  SetLastError(0);
  GlobalSize(data);
  return GetLastError() != ERROR_INVALID_HANDLE;
}

// The format a format can be made from, or 0.
UINT SiblingOf(UINT format) {
  switch (format) {
    case CF_TEXT: return CF_UNICODETEXT;
    case CF_UNICODETEXT: return CF_TEXT;
    case CF_DIB: return CF_DIBV5;
    case CF_DIBV5: return CF_DIB;
    default: return 0;
  }
}

// `format` is the target, and `source` holds the bytes of its sibling.
std::vector<BYTE> Convert(UINT format, const std::vector<BYTE>& source) {
  switch (format) {
    case CF_TEXT: return UnicodeTextToAnsiText(source);
    case CF_UNICODETEXT: return AnsiTextToUnicodeText(source);
    case CF_DIB: return DibV5ToDib(source);
    case CF_DIBV5: return DibToDibV5(source);
    default: return {};
  }
}

}  // namespace

CClipboardStore& CClipboardStore::Instance() {
  // Never deleted, so the store outlives all static objects that may still call it.
  static auto* store = new CClipboardStore;
  return *store;
}

// Methods ending in Locked expect the caller to hold m_mutex. They must not lock it again, since
// std::mutex is not recursive.
bool CClipboardStore::IsOpenByCallerLocked() const { return m_open && m_openThread == GetCurrentThreadId(); }

// The pointer leads into m_entries and is good only until the list next changes.
CClipboardStore::Entry* CClipboardStore::FindLocked(UINT format) {
  auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.format == format; });
  return found == m_entries.end() ? nullptr : &*found;
}

void CClipboardStore::FreeAllLocked() {
  for (Entry& entry : m_entries) GlobalFree(entry.data);
  m_entries.clear();
}

// A read sees what the desktop's clipboard held when it began, as a paste right after a copy
// in another program expects. While the clipboard is open nothing can arrive (the content
// waits for the close), so there is nothing to wait for.
void CClipboardStore::AwaitIncomingWhileClosed() {
  CClipboardSeam* seam = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open) return;
    seam = m_seam;
  }
  // Called without the lock, because the arriving content comes in through Replace, which takes
  // the same mutex and would otherwise deadlock.
  if (seam) seam->AwaitIncoming();
}

bool CClipboardStore::Open(HWND window) {
  AwaitIncomingWhileClosed();
  std::lock_guard<std::mutex> lock(m_mutex);
  // The same thread may open again for the same window. Opens are not counted, so one Close ends
  // them all.
  if (m_open && !(IsOpenByCallerLocked() && m_openWindow == window)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  m_open = true;
  m_openThread = GetCurrentThreadId();
  m_openWindow = window;
  return true;
}

bool CClipboardStore::Close() {
  std::vector<ClipboardItem> changed;
  CClipboardSeam* seam = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!IsOpenByCallerLocked()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return false;
    }
    m_open = false;
    m_openWindow = nullptr;
    // The generation rises under the same lock that ends the open state, so ReplaceIfUnchanged
    // cannot slip in between and overwrite the new content.
    if (m_changedWhileOpen) ++m_generation;
    if (m_changedWhileOpen && m_seam) {
      // The blocks are copied to plain bytes here, since after the unlock another thread may open
      // the clipboard and free them.
      changed = SnapshotLocked();
      seam = m_seam;
    }
    m_changedWhileOpen = false;
  }
  if (seam) seam->OnContentChanged(changed);
  return true;
}

bool CClipboardStore::Empty() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!IsOpenByCallerLocked()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
  FreeAllLocked();
  // The owner is the window given to Open, so opening with null and then emptying leaves no owner.
  m_owner = m_openWindow;
  m_changedWhileOpen = true;
  return true;
}

HANDLE CClipboardStore::Set(UINT format, HANDLE data) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!IsOpenByCallerLocked()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // A refused block stays the caller's to free; only a returned handle means that the store has
  // taken it.
  if (format == 0 || !data || !IsLiveBlock(data)) {
    SetLastError(format == 0 || !data ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Conversions made from the old content no longer match it.
  std::erase_if(m_entries, [](const Entry& e) {
    if (e.converted) GlobalFree(e.data);
    return e.converted;
  });
  if (Entry* existing = FindLocked(format)) {
    // Setting the very block that is already stored must not free it, or the entry would point to
    // freed memory.
    if (existing->data != data) GlobalFree(existing->data);
    existing->data = data;
  } else {
    m_entries.push_back({format, data, false});
  }
  m_changedWhileOpen = true;
  return data;
}

HGLOBAL CClipboardStore::ConvertLocked(UINT format) {
  const UINT sibling = SiblingOf(format);
  const Entry* source = sibling ? FindLocked(sibling) : nullptr;
  // Only content that was really put here serves as a source, so a conversion is never made from
  // another conversion.
  if (!source || source->converted) return nullptr;
  const std::vector<BYTE> bytes = Convert(format, BytesOf(source->data));
  if (bytes.empty()) return nullptr;
  HGLOBAL block = BlockOf(bytes);
  // Kept in the list so that the next Get finds the same block and the store frees it with the
  // rest. The change flag is left alone, as the content itself is the same.
  if (block) m_entries.push_back({format, block, true});
  return block;
}

HANDLE CClipboardStore::Get(UINT format) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!IsOpenByCallerLocked()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (const Entry* entry = FindLocked(format)) return entry->data;
  HGLOBAL converted = ConvertLocked(format);
  if (!converted) SetLastError(ERROR_INVALID_PARAMETER);
  return converted;
}

std::vector<UINT> CClipboardStore::OfferedFormatsLocked() {
  std::vector<UINT> formats;
  for (const Entry& entry : m_entries)
    if (!entry.converted) formats.push_back(entry.format);
  // The count is fixed before the loop because siblings are appended to the list being walked.
  // Text (1) and a bitmap (8) put in that order give 1, 8, 13, 17.
  const std::size_t own = formats.size();
  for (std::size_t i = 0; i < own; ++i) {
    const UINT sibling = SiblingOf(formats[i]);
    if (sibling && std::find(formats.begin(), formats.end(), sibling) == formats.end()) formats.push_back(sibling);
  }
  return formats;
}

// What the content holds, or, while another program's newer content is on its way, what that
// will hold: known without waiting for it.
std::vector<UINT> CClipboardStore::KnownFormats() {
  CClipboardSeam* seam = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // While the clipboard is open its present content counts, so the seam is not asked.
    seam = m_open ? nullptr : m_seam;
  }
  const UINT incoming = seam ? seam->IncomingFormat() : 0;
  if (incoming == 0) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return OfferedFormatsLocked();
  }
  std::vector<UINT> formats{incoming};
  // Incoming text is listed with Unicode first, whichever of the two was announced.
  if (incoming == CF_UNICODETEXT || incoming == CF_TEXT) formats = {CF_UNICODETEXT, CF_TEXT};
  // The size test keeps text from getting its sibling twice. An incoming CF_DIB gives 8 and 17; a
  // format without a sibling stays alone.
  if (const UINT sibling = SiblingOf(incoming); sibling && formats.size() == 1) formats.push_back(sibling);
  return formats;
}

bool CClipboardStore::IsAvailable(UINT format) {
  const std::vector<UINT> formats = KnownFormats();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

UINT CClipboardStore::Enumerate(UINT after) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!IsOpenByCallerLocked()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  // Clears the last error so that the 0 at the end of the list can be told from a failure.
  SetLastError(ERROR_SUCCESS);
  const std::vector<UINT> formats = OfferedFormatsLocked();
  if (after == 0) return formats.empty() ? 0 : formats.front();
  auto found = std::find(formats.begin(), formats.end(), after);
  // The second test also steps to the next format. With 1, 8, 13, 17 on offer, 8 leads to 13 and
  // 17 ends the walk, as does a format not in the list.
  if (found == formats.end() || ++found == formats.end()) return 0;
  return *found;
}

int CClipboardStore::Count() { return static_cast<int>(KnownFormats().size()); }

HWND CClipboardStore::Owner() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_owner;
}

std::vector<ClipboardItem> CClipboardStore::SnapshotLocked() {
  std::vector<ClipboardItem> items;
  // Conversions are left out, since they can be made again from the formats that were put.
  for (const Entry& entry : m_entries)
    if (!entry.converted) items.push_back({entry.format, BytesOf(entry.data)});
  return items;
}

bool CClipboardStore::Replace(const std::vector<ClipboardItem>& items) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // An opener may be holding a handle from Get, and replacing the content would free it. The
  // generation stays as it is, because it counts only changes made by the process itself.
  if (m_open) return false;
  ReplaceLocked(items);
  return true;
}

ReplaceResult CClipboardStore::ReplaceIfUnchanged(const std::vector<ClipboardItem>& items, unsigned generation) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Tested before the open state, so a copy that is already outdated is reported as such even
  // while the clipboard is open. A change still in progress is not counted until its Close, and
  // gives kOpen.
  if (m_generation != generation) return ReplaceResult::kSuperseded;
  if (m_open) return ReplaceResult::kOpen;
  ReplaceLocked(items);
  return ReplaceResult::kReplaced;
}

unsigned CClipboardStore::Generation() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_generation;
}

void CClipboardStore::ReplaceLocked(const std::vector<ClipboardItem>& items) {
  FreeAllLocked();
  m_owner = nullptr;
  for (const ClipboardItem& item : items) {
    // Format 0 is skipped, and of several items with the same format the first wins. An item whose
    // block cannot be made is left out without failing the rest.
    if (item.format == 0 || FindLocked(item.format)) continue;
    if (HGLOBAL block = BlockOf(item.bytes)) m_entries.push_back({item.format, block, false});
  }
}

void CClipboardStore::SetSeam(CClipboardSeam* seam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_seam = seam;
}

void CClipboardStore::FormatRegistered() {
  CClipboardSeam* seam = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    seam = m_seam;
  }
  // The pointer was read under the lock but is used after it, so the seam may replace the content
  // from inside this call.
  if (seam) seam->OnFormatRegistered();
}

void SetClipboardSeam(CClipboardSeam* seam) { CClipboardStore::Instance().SetSeam(seam); }

bool ReplaceClipboardContent(const std::vector<ClipboardItem>& items) {
  return CClipboardStore::Instance().Replace(items);
}

unsigned ClipboardContentGeneration() { return CClipboardStore::Instance().Generation(); }

ReplaceResult ReplaceClipboardContentIfUnchanged(const std::vector<ClipboardItem>& items, unsigned generation) {
  return CClipboardStore::Instance().ReplaceIfUnchanged(items, generation);
}

}  // namespace platform::ui
