/*
 * Builds a block of file names in global memory, posts it to a window as WM_DROPFILES, and reads
 * names and drop point back out of such a block. InjectFileDrop finds the accepting window, packs
 * the block and posts it; from then on the receiver owns the block and ends with DragFinish. Every
 * query parses the block afresh, so nothing is remembered between calls and no query may follow
 * DragFinish.
 */
#include "platform/ui/DropFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"

namespace {

constexpr UINT kCountQuery = 0xFFFFFFFFu;

// The names of a drop block, read within the block's size whatever its header says.
std::vector<std::string> NamesOf(HDROP drop, DROPFILES* header) {
  std::vector<std::string> names;
  const SIZE_T size = GlobalSize(drop);
  const auto* bytes = static_cast<const char*>(GlobalLock(drop));
  // A block too small for the header yields no names and leaves the caller's header as it was,
  // which is zeroed in both callers.
  if (!bytes || size < sizeof(DROPFILES)) {
    if (bytes) GlobalUnlock(drop);
    return names;
  }
  std::memcpy(header, bytes, sizeof(DROPFILES));
  // An offset that points into the header is raised to the header's end; one at or past the
  // block's size gives an empty list.
  for (SIZE_T at = std::max<SIZE_T>(header->pFiles, sizeof(DROPFILES)); at < size;) {
    const auto* terminator = static_cast<const char*>(std::memchr(bytes + at, '\0', size - at));
    // A last name without a terminator ends where the block does.
    const SIZE_T end = terminator ? static_cast<SIZE_T>(terminator - bytes) : size;
    // An empty name marks the end of the list.
    if (end == at) break;
    names.emplace_back(bytes + at, end - at);
    at = end + 1;
  }
  GlobalUnlock(drop);
  return names;
}

HWND AcceptingWindowAt(POINT screenPoint) {
  for (HWND hwnd = WindowFromPoint(screenPoint); hwnd; hwnd = GetParent(hwnd))
    if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return hwnd;
  return nullptr;
}

HGLOBAL MakeDropBlock(const std::vector<std::string>& files, POINT clientPoint, bool outsideClient) {
  // The extra byte is the empty name that ends the list: "a" and "bc" take 2 + 3 bytes after the
  // header, plus 1 that GMEM_ZEROINIT leaves zero.
  SIZE_T size = sizeof(DROPFILES) + 1;
  for (const std::string& file : files) size += file.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) return nullptr;
  DROPFILES header{static_cast<DWORD>(sizeof(DROPFILES)), clientPoint, outsideClient ? TRUE : FALSE, FALSE};
  std::memcpy(bytes, &header, sizeof header);
  SIZE_T at = sizeof(DROPFILES);
  for (const std::string& file : files) {
    std::memcpy(bytes + at, file.c_str(), file.size() + 1);
    at += file.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  const LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  const LONG wanted = accept ? (exStyle | static_cast<LONG>(WS_EX_ACCEPTFILES))
                             : (exStyle & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
  if (wanted != exStyle) SetWindowLongA(hwnd, GWL_EXSTYLE, wanted);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DROPFILES header{};
  const std::vector<std::string> names = NamesOf(drop, &header);
  if (index == kCountQuery) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // One place is kept for the terminator: a 10-character name in a buffer of 5 gives 4 characters
  // and returns 4.
  const UINT copied = std::min<UINT>(static_cast<UINT>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  DROPFILES header{};
  NamesOf(drop, &header);
  if (point) *point = header.pt;
  return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

namespace platform::ui {

bool InjectFileDrop(const std::vector<std::string>& files, POINT screenPoint) {
  HWND target = AcceptingWindowAt(screenPoint);
  if (!target || files.empty()) return false;
  POINT client = screenPoint;
  ScreenToClient(target, &client);
  RECT clientRect{};
  GetClientRect(target, &clientRect);
  // The right and bottom edges are exclusive: in a client area 100 wide, x = 99 is inside and x =
  // 100 is outside.
  const bool outside = client.x < clientRect.left || client.y < clientRect.top || client.x >= clientRect.right ||
                       client.y >= clientRect.bottom;
  HGLOBAL block = MakeDropBlock(files, client, outside);
  if (!block) return false;
  // Once posted, the block is the receiver's to free; only a failed post leaves it to be freed
  // here.
  if (PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) return true;
  GlobalFree(block);
  return false;
}

}  // namespace platform::ui
