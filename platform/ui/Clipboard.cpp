/*
 * Provides the clipboard calls of the desktop platform. Opening, closing, reading and writing go
 * straight to the single CClipboardStore, while the names of registered formats are numbered in a
 * table kept here. PutClipboardBlock and ClipboardBlock wrap a whole open, use and close sequence
 * for callers that only want to move bytes.
 */
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/ClipboardStore.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"

using platform::ui::CClipboardStore;

namespace {

// Kept apart from registered window messages: each table numbers from 0xC000 on its own.
class CClipboardFormatNames {
 public:
  // `added` tells whether the name is new here.
  UINT Register(const std::string& name, bool& added) {
    std::lock_guard<std::mutex> lock(m_mutex);
    added = false;
    const std::string key = Folded(name);
    const auto found = m_numbers.find(key);
    if (found != m_numbers.end()) return found->second;
    // 0xC000 to 0xFFFF leaves room for 16384 names. After that new names get 0, while names
    // already known are still found above.
    if (m_next > kLast) return 0;
    // Both containers must grow together, since a name's index is its number less kFirst: the
    // third name gets 0xC002 and sits at index 2.
    m_numbers.emplace(key, m_next);
    m_names.push_back(name);
    added = true;
    return m_next++;
  }
  // 0 for a name never registered here.
  UINT Find(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_numbers.find(Folded(name));
    return found == m_numbers.end() ? 0 : found->second;
  }
  // The name as it was first registered; empty for a number that is not a registered one.
  std::string Name(UINT format) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lower bound is tested first because the unsigned subtraction would wrap round for a
    // smaller number.
    if (format < kFirst || format - kFirst >= m_names.size()) return {};
    return m_names[format - kFirst];
  }

 private:
  static constexpr UINT kFirst = 0xC000;
  static constexpr UINT kLast = 0xFFFF;

  // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
  static std::string Folded(std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  }

  std::mutex m_mutex;
  std::map<std::string, UINT> m_numbers;
  std::vector<std::string> m_names;  // by number from kFirst
  UINT m_next = kFirst;
};

CClipboardFormatNames& FormatNames() {
  // Never deleted, so a call made while static objects are being destroyed still finds the table.
  static auto* names = new CClipboardFormatNames;
  return *names;
}

}  // namespace

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool added = false;
  const UINT format = FormatNames().Register(name, added);
  if (format == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  // Told only after Register has released the table's lock, so the seam can look up format names
  // from inside the call without deadlock.
  if (added) CClipboardStore::Instance().FormatRegistered();
  return format;
}

int GetClipboardFormatNameA(UINT format, LPSTR name, int capacity) {
  const std::string known = FormatNames().Name(format);
  if (known.empty() || !name || capacity <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One place is kept for the terminator: an 11-letter name with a capacity of 5 is cut to 4
  // letters, and 4 is returned.
  const std::size_t copied = std::min(known.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(name, known.data(), copied);
  name[copied] = '\0';
  return static_cast<int>(copied);
}

BOOL OpenClipboard(HWND owner) { return CClipboardStore::Instance().Open(owner) ? TRUE : FALSE; }
BOOL CloseClipboard() { return CClipboardStore::Instance().Close() ? TRUE : FALSE; }
BOOL EmptyClipboard() { return CClipboardStore::Instance().Empty() ? TRUE : FALSE; }
HANDLE SetClipboardData(UINT format, HANDLE data) { return CClipboardStore::Instance().Set(format, data); }
HANDLE GetClipboardData(UINT format) { return CClipboardStore::Instance().Get(format); }
BOOL IsClipboardFormatAvailable(UINT format) { return CClipboardStore::Instance().IsAvailable(format) ? TRUE : FALSE; }
UINT EnumClipboardFormats(UINT format) { return CClipboardStore::Instance().Enumerate(format); }
int CountClipboardFormats() { return CClipboardStore::Instance().Count(); }
HWND GetClipboardOwner() { return CClipboardStore::Instance().Owner(); }

namespace platform::ui {

UINT FindClipboardFormat(const std::string& name) { return FormatNames().Find(name); }

// The block belongs to this function until SetClipboardData accepts it, so each failure before
// that frees it. After success it must not be touched.
bool PutClipboardBlock(HWND owner, UINT format, const void* bytes, std::size_t size) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  if (size) {
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return false;
  }
  // Emptying before the set drops the formats of the old content, which would otherwise stay
  // beside the new one, and makes `owner` the clipboard's owner.
  EmptyClipboard();
  const bool set = SetClipboardData(format, block) != nullptr;
  if (!set) GlobalFree(block);
  CloseClipboard();
  return set;
}

std::vector<BYTE> ClipboardBlock(HWND owner, UINT format) {
  std::vector<BYTE> bytes;
  if (!OpenClipboard(owner)) return bytes;
  if (const HANDLE block = GetClipboardData(format)) {
    if (const auto* data = static_cast<const BYTE*>(GlobalLock(block))) {
      // Copied while the clipboard is still open: the block stays the clipboard's, and another
      // opener may free it after the close.
      bytes.assign(data, data + GlobalSize(block));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return bytes;
}

}  // namespace platform::ui
