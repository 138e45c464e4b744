/*
 * Keeps a process-wide registry of accelerator tables and turns key messages into WM_COMMAND.
 * Tables enter it from parsed resources or from caller arrays, both through AddTable, and are
 * known from then on by handle. Translation copies a table out under the registry's mutex, finds
 * the first entry that matches the message, then asks the window's menu whether the command is
 * enabled before sending it. The resource parser and writer share one little-endian 8-byte layout.
 */
#include "platform/ui/Accelerator.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuModel.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

namespace {

constexpr std::size_t kEntrySize = 8;
constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

struct Tables {
  std::mutex mutex;
  std::map<HACCEL, std::vector<ACCEL>> entries;
  // Keyed by the address of the resource's bytes, not by its name.
  std::map<const void*, HACCEL> fromResources;  // the same resource gives the same table
  UINT_PTR next = 0x8000;
};

// Allocated once and not deleted, so the registry stays usable while static objects are destroyed
// at exit.
Tables& AllTables() {
  static auto* tables = new Tables;
  return *tables;
}

// The caller must hold the mutex. Handles only count up (the first is 0x8004), so a destroyed
// table's handle is not given to a later one.
HACCEL AddTable(Tables& tables, std::vector<ACCEL> entries) {
  tables.next += 4;
  const HACCEL handle = reinterpret_cast<HACCEL>(tables.next);
  tables.entries.emplace(handle, std::move(entries));
  return handle;
}

// Gives a copy, so callers work without the lock; TranslateAcceleratorA sends messages whose
// handlers may themselves create or destroy tables.
bool FindEntries(HACCEL table, std::vector<ACCEL>& entries) {
  Tables& tables = AllTables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  const auto it = tables.entries.find(table);
  if (it == tables.entries.end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return false;
  }
  entries = it->second;
  return true;
}

bool Held(UINT key) { return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0; }

bool Matches(const ACCEL& entry, const MSG& message) {
  const bool alt = Held(VK_MENU);
  // The modifiers must match both ways: a Ctrl+S entry does not fire while Shift is held too,
  // which leaves Ctrl+Shift+S free for an entry of its own.
  if (entry.fVirt & FVIRTKEY) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (entry.key != (message.wParam & 0xFFFF)) return false;
    return ((entry.fVirt & FSHIFT) != 0) == Held(VK_SHIFT) && ((entry.fVirt & FCONTROL) != 0) == Held(VK_CONTROL) &&
           ((entry.fVirt & FALT) != 0) == alt;
  }
  if (message.message != WM_CHAR && message.message != WM_SYSCHAR) return false;
  // A character already reflects Shift and Ctrl, so only Alt is compared, and it is told by the
  // message kind rather than by the key state.
  return entry.key == (message.wParam & 0xFFFF) && ((entry.fVirt & FALT) != 0) == (message.message == WM_SYSCHAR);
}

// Lets the window's update handlers set the item's state first, as opening the menu would.
bool CommandEnabledInMenu(HWND hwnd, WORD command) {
  const HMENU menu = GetMenu(hwnd);
  // A command the menu does not hold has no state to forbid it, so it counts as enabled.
  if (!menu || GetMenuState(menu, command, MF_BYCOMMAND) == static_cast<UINT>(-1)) return true;
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  HMENU popup = nullptr;
  UINT index = 0;
  if (platform::ui::FindPopupHoldingCommand(menu, command, popup, index))
    SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
  // Read again because the handlers just called may have greyed, enabled or removed the item.
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  const HRSRC resource = FindResourceA(instance, name, RT_ACCELERATOR);
  if (!resource) return nullptr;
  const void* bytes = LockResource(LoadResource(instance, resource));
  std::vector<ACCEL> entries;
  if (!platform::ui::ParseAcceleratorResource(bytes, SizeofResource(instance, resource), entries)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  Tables& tables = AllTables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  // A repeated load returns the first handle and drops the entries just parsed. There is no load
  // count: one DestroyAcceleratorTable ends the table for everyone who loaded it.
  const auto known = tables.fromResources.find(bytes);
  if (known != tables.fromResources.end()) return known->second;
  const HACCEL table = AddTable(tables, std::move(entries));
  tables.fromResources.emplace(bytes, table);
  return table;
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Tables& tables = AllTables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  return AddTable(tables, std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  Tables& tables = AllTables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  if (!tables.entries.erase(table)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  // Without this a later load of the same resource would find the destroyed handle instead of
  // making a new table.
  std::erase_if(tables.fromResources, [table](const auto& entry) { return entry.second == table; });
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  std::vector<ACCEL> all;
  if (!FindEntries(table, all)) return 0;
  if (!entries) return static_cast<int>(all.size());
  // A negative count copies nothing and returns 0.
  const int copied = std::min(count, static_cast<int>(all.size()));
  std::copy(all.begin(), all.begin() + std::max(copied, 0), entries);
  return std::max(copied, 0);
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG message) {
  if (!message || !IsWindow(hwnd)) return 0;
  std::vector<ACCEL> entries;
  if (!FindEntries(table, entries)) return 0;
  const auto match = std::find_if(entries.begin(), entries.end(),
                                  [message](const ACCEL& entry) { return Matches(entry, *message); });
  if (match == entries.end()) return 0;
  // Only the sending depends on the menu; a disabled command still returns 1, so the caller does
  // not process the key further.
  if (CommandEnabledInMenu(hwnd, match->cmd)) SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(match->cmd, 1), 0);
  return 1;
}

namespace platform::ui {

bool ParseAcceleratorResource(const void* data, std::size_t size, std::vector<ACCEL>& entries) {
  entries.clear();
  if (!data || size < kEntrySize) return false;
  const auto* bytes = static_cast<const BYTE*>(data);
  for (std::size_t at = 0; at + kEntrySize <= size; at += kEntrySize) {
    const WORD flags = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
    const WORD key = static_cast<WORD>(bytes[at + 2] | (bytes[at + 3] << 8));
    const WORD command = static_cast<WORD>(bytes[at + 4] | (bytes[at + 5] << 8));
    // An unknown flag bit rejects the whole table. On failure `entries` may still hold those read
    // before it, so callers must heed the result.
    if (flags & ~(kKnownFlags | kAcceleratorLastEntry)) return false;
    entries.push_back(ACCEL{static_cast<BYTE>(flags & kKnownFlags), key, command});
    if (flags & kAcceleratorLastEntry) return true;
  }
  return false;  // no entry was marked last
}

std::vector<BYTE> WriteAcceleratorResource(const std::vector<ACCEL>& entries) {
  std::vector<BYTE> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Only the final entry gets the end mark. An empty list writes no bytes, which the parser
    // refuses.
    const WORD flags = static_cast<WORD>(entries[i].fVirt | (i + 1 == entries.size() ? kAcceleratorLastEntry : 0));
    // Low byte first: a single Ctrl+S entry (flags 0x01 | 0x08 | 0x80, key 0x53) with command
    // 0x0102 becomes 89 00 53 00 02 01 00 00.
    for (WORD value : {flags, entries[i].key, entries[i].cmd, WORD{0}}) {
      out.push_back(static_cast<BYTE>(value & 0xFF));
      out.push_back(static_cast<BYTE>(value >> 8));
    }
  }
  return out;
}

}  // namespace platform::ui
