// The calling end of the window channel: the table of foreign handles, one cached connection
// per peer, and the window functions' foreign branch.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/PeerChannel.h"
#include "platform/ui/PeerFrame.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LastError.h"

namespace platform::ui {

namespace {

// Bit 30 marks a handle as foreign. The bits below it carry the slot number, so a handle stays a
// positive 31-bit value.
constexpr std::uintptr_t kForeignBit = 0x40000000;
// The low 30 bits, 0x3FFFFFFF. They hold the slot plus one, so a value with only the marker bit
// set is not a handle.
constexpr std::uintptr_t kForeignIndexMask = kForeignBit - 1;

struct ForeignWindow {
  pid_t processId = 0;
  std::uint32_t peerHandle = 0;
  DWORD threadId = 0;
};

// Slots are only ever appended, never erased or reused. A handle therefore names the same peer
// window for the life of the process, and an index stays valid after the lock is released.
class CForeignTable {
 public:
  HWND HandleFor(pid_t processId, std::uint32_t peerHandle, DWORD threadId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto key = std::make_pair(processId, peerHandle);
    const auto found = m_byPeer.find(key);
    if (found != m_byPeer.end()) {
      // Zero means the caller does not know the thread, so it must not overwrite an id learned
      // earlier.
      if (threadId) m_windows[found->second].threadId = threadId;
      return Handle(found->second);
    }
    // The last slot allowed is kForeignIndexMask - 1. Stored plus one, it just fills the 30 bits;
    // one more would spill into the marker bit.
    if (m_windows.size() >= kForeignIndexMask) return nullptr;
    m_windows.push_back(ForeignWindow{processId, peerHandle, threadId});
    m_byPeer[key] = m_windows.size() - 1;
    return Handle(m_windows.size() - 1);
  }

  // Copies the entry out, because a reference into m_windows could dangle once another thread's
  // push_back moves the vector.
  bool Find(HWND hwnd, ForeignWindow& window) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    // The zero test has to come before the subtraction below, where an index of 0 - 1 would wrap
    // round to a huge number.
    if ((value & ~kForeignIndexMask) != kForeignBit || (value & kForeignIndexMask) == 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t index = (value & kForeignIndexMask) - 1;
    if (index >= m_windows.size()) return false;
    window = m_windows[index];
    return true;
  }

 private:
  // Slot 0 becomes 0x40000001 and slot 4 becomes 0x40000005; Find takes the one off again.
  static HWND Handle(std::size_t index) { return reinterpret_cast<HWND>(kForeignBit | (index + 1)); }

  std::mutex m_mutex;
  std::vector<ForeignWindow> m_windows;
  std::map<std::pair<pid_t, std::uint32_t>, std::size_t> m_byPeer;
};

CForeignTable& ForeignTable() {
  static CForeignTable* table = new CForeignTable;  // used by threads that may outlive static destruction
  return *table;
}

// The mutex is held for a whole exchange, so two threads calling the same peer cannot mix their
// frames or take each other's replies. A socket of -1 means not connected.
struct PeerConnection {
  std::mutex mutex;
  int socket = -1;
};

// Two levels of locking: m_mutex covers only the map lookup, while each peer's own mutex covers
// the slow exchange. A peer that does not answer delays callers of that peer, not callers of
// others.
class CPeerConnections {
 public:
  // One exchange with the peer; false (with the last error set) when it cannot be reached,
  // does not answer in time or answers with a malformed frame.
  bool Call(pid_t processId, const PeerRequest& request, PeerReply& reply) {
    const std::string folder = PeerSocketFolder();
    if (folder.empty()) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    const std::shared_ptr<PeerConnection> peer = Of(processId);
    std::lock_guard<std::mutex> lock(peer->mutex);
    // Connects on first use, and again after a failed exchange has reset the socket to -1.
    if (peer->socket < 0) peer->socket = ConnectToPeer(folder, processId);
    if (peer->socket < 0) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    std::vector<std::uint8_t> answer;
    if (WritePeerFrame(peer->socket, EncodePeerRequest(request), kPeerCallTimeoutMs) &&
        ReadPeerFrame(peer->socket, answer, kPeerCallTimeoutMs) && DecodePeerReply(answer.data(), answer.size(), reply))
      return true;
    // The stream is out of step now: a late answer must never be taken for the next one.
    close(peer->socket);
    peer->socket = -1;
    // Signal 0 delivers nothing and only tests for the process. Any error but ESRCH, such as
    // EPERM, means it still exists, so the failure is reported as a timeout.
    const bool gone = kill(processId, 0) != 0 && errno == ESRCH;
    return Fail(gone ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TIMEOUT);
  }

 private:
  static bool Fail(DWORD error) {
    SetLastError(error);
    return false;
  }

  // Creating the entry under the lock gives every thread that asks for one process the same
  // object, and so the same mutex. Entries are not removed; only their sockets are closed.
  std::shared_ptr<PeerConnection> Of(pid_t processId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<PeerConnection>& peer = m_peers[processId];
    if (!peer) peer = std::make_shared<PeerConnection>();
    return peer;
  }

  std::mutex m_mutex;
  std::map<pid_t, std::shared_ptr<PeerConnection>> m_peers;
};

// Never deleted, for the same reason as the foreign table.
CPeerConnections& Connections() {
  static CPeerConnections* connections = new CPeerConnections;
  return *connections;
}

// Runs one operation on a foreign window; false when it did not reach the window, with the
// last error set. The reply's own last error becomes the caller's.
bool CallWindow(HWND hwnd, PeerRequest request, PeerReply& reply, ForeignWindow* target = nullptr) {
  ForeignWindow window;
  if (!ForeignTable().Find(hwnd, window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Filled before the exchange, so the caller learns the owning process without a second lookup.
  if (target) *target = window;
  // The peer knows only its own handle values, so the local handle is replaced here and callers
  // leave the field unset.
  request.window = window.peerHandle;
  if (!Connections().Call(window.processId, request, reply)) return false;
  SetLastError(reply.lastError);
  return reply.status == PeerStatus::kDone;
}

// A zero can be the peer's real answer or a failed call; only the last error tells them apart.
LRESULT CallForResult(HWND hwnd, const PeerRequest& request) {
  PeerReply reply;
  return CallWindow(hwnd, request, reply) ? static_cast<LRESULT>(reply.result) : 0;
}

PeerRequest Request(PeerOperation operation, UINT message = 0, WPARAM wParam = 0, LPARAM lParam = 0) {
  PeerRequest request;
  request.operation = operation;
  request.message = message;
  request.wParam = static_cast<std::int64_t>(wParam);
  request.lParam = static_cast<std::int64_t>(lParam);
  return request;
}

// A received text goes into a caller's buffer of `size` bytes, ended by a zero.
int CopyReceived(const std::string& text, LPSTR buffer, std::size_t size) {
  // A 10-byte text for a 4-byte buffer gives 3 bytes and the zero, and returns 3. Testing size
  // first keeps size - 1 from wrapping.
  if (!buffer || size == 0) return 0;
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

// Looks at the bits alone, without lock or table, so it is also true for a value that was never
// handed out. Find decides whether the handle exists.
bool IsForeignWindow(HWND hwnd) {
  const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  return (value & ~kForeignIndexMask) == kForeignBit && (value & kForeignIndexMask) != 0;
}

std::vector<ForeignWindowInfo> ListForeignTopLevelWindows() {
  std::vector<ForeignWindowInfo> windows;
  const std::string folder = PeerSocketFolder();
  if (folder.empty()) return windows;
  std::vector<pid_t> peers = ListPeerProcesses(folder);
  std::sort(peers.begin(), peers.end());
  // Each peer that fails to answer sets the last error. One missing peer only shortens the list,
  // so the caller's value is put back at the end.
  const DWORD savedError = GetLastError();
  for (pid_t peer : peers) {
    PeerReply reply;
    if (!Connections().Call(peer, Request(PeerOperation::kListWindows), reply)) continue;
    for (const PeerWindowEntry& entry : reply.windows) {
      // A peer answers for its own windows only.
      if (entry.processId != static_cast<std::uint32_t>(peer)) continue;
      const HWND handle = ForeignTable().HandleFor(peer, entry.window, entry.threadId);
      // A null handle means the table is full; the window is then left out.
      if (handle) windows.push_back(ForeignWindowInfo{handle, entry.processId, entry.threadId, entry.title, entry.className});
    }
  }
  SetLastError(savedError);
  return windows;
}

// lParam may be a pointer, which means nothing in another process. The two text messages use it
// here as the local buffer, and the default branch drops it.
LRESULT SendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT:
      return GetForeignWindowText(hwnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case CB_GETLBTEXT: {
      PeerReply reply;
      if (!CallWindow(hwnd, Request(PeerOperation::kGetText, CB_GETLBTEXT, wParam), reply)) return CB_ERR;
      // A negative result is the peer's own error, such as CB_ERR for a bad index. It is returned
      // with the buffer untouched.
      if (reply.result < 0) return static_cast<LRESULT>(reply.result);
      // As for a window of this process, the caller's buffer holds the length CB_GETLBTEXTLEN gave.
      return CopyReceived(reply.text, reinterpret_cast<LPSTR>(lParam), reply.text.size() + 1);
    }
    default:
      return CallForResult(hwnd, Request(PeerOperation::kSend, message, wParam));
  }
}

BOOL PostToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stays 0 except for a WM_COMMAND that names a control, so no other lParam is forwarded.
  LPARAM peerControl = 0;
  if (message == WM_COMMAND && lParam) {
    ForeignWindow dialog;
    ForeignWindow control;
    // Both handles must belong to one process, because the control is sent as that process's own
    // handle value and would name something unrelated elsewhere.
    if (!ForeignTable().Find(hwnd, dialog) || !ForeignTable().Find(reinterpret_cast<HWND>(lParam), control) ||
        control.processId != dialog.processId) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    peerControl = static_cast<LPARAM>(control.peerHandle);
  }
  return CallForResult(hwnd, Request(PeerOperation::kPost, message, wParam, peerControl)) ? TRUE : FALSE;
}

int GetForeignWindowText(HWND hwnd, LPSTR buffer, int size) {
  // Emptied first, so the caller has a valid string even when the call fails.
  if (buffer && size > 0) buffer[0] = '\0';
  if (!buffer || size <= 0) return 0;
  PeerRequest request = Request(PeerOperation::kGetText, WM_GETTEXT);
  // The limit counts the ending zero, as WM_GETTEXT does. CopyReceived applies it again, so a
  // longer reply cannot overrun the buffer.
  request.args[0] = size;
  PeerReply reply;
  if (!CallWindow(hwnd, request, reply)) return 0;
  return CopyReceived(reply.text, buffer, static_cast<std::size_t>(size));
}

HWND GetForeignDlgItem(HWND dialog, int id) {
  PeerRequest request = Request(PeerOperation::kGetDlgItem);
  request.args[0] = id;
  PeerReply reply;
  ForeignWindow owner;
  // Zero means no such control. The range test comes before the cast, which would otherwise cut a
  // larger value down to a different handle.
  if (!CallWindow(dialog, request, reply, &owner) || reply.result <= 0 || reply.result > 0x7FFFFFFF) return nullptr;
  return ForeignTable().HandleFor(owner.processId, static_cast<std::uint32_t>(reply.result), reply.threadId);
}

BOOL ExecuteInForeignWindow(HWND hwnd, const std::string& command) {
  // A command cut short would name something else (a shorter path): it is not sent at all.
  if (command.size() > kMaxPeerText) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PeerRequest request = Request(PeerOperation::kExecute, WM_DDE_EXECUTE);
  request.text = command;
  return CallForResult(hwnd, request) ? TRUE : FALSE;
}

BOOL ShowForeignWindow(HWND hwnd, int command) {
  PeerRequest request = Request(PeerOperation::kShowWindow);
  request.args[0] = command;
  return CallForResult(hwnd, request) ? TRUE : FALSE;
}

LONG_PTR GetForeignWindowLong(HWND hwnd, int index) {
  PeerRequest request = Request(PeerOperation::kGetLong);
  request.args[0] = index;
  // The peer sends the 32 bits as an unsigned number. The casts restore the sign, so 0x80000000
  // comes back as the negative LONG it is.
  return static_cast<LONG>(static_cast<std::uint32_t>(CallForResult(hwnd, request)));
}

LONG_PTR SetForeignWindowLong(HWND hwnd, int index, LONG_PTR value) {
  // Only the low 32 bits travel, without sign extension: -1 is sent as 0xFFFFFFFF.
  PeerRequest request = Request(PeerOperation::kSetLong, 0, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(value)));
  request.args[0] = index;
  return static_cast<LONG>(static_cast<std::uint32_t>(CallForResult(hwnd, request)));
}

BOOL SetForeignWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto after = reinterpret_cast<std::intptr_t>(insertAfter);
  // A foreign window is translated to the peer's handle. The values -1 and -2 have higher bits set
  // too, so they do not pass as foreign and reach the branch for the fixed positions.
  if (IsForeignWindow(insertAfter)) {
    ForeignWindow target;
    ForeignWindow other;
    if (!ForeignTable().Find(hwnd, target) || !ForeignTable().Find(insertAfter, other) ||
        target.processId != other.processId) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    after = static_cast<std::intptr_t>(other.peerHandle);
  } else if (after != 0 && after != 1 && after != -1 && after != -2) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // a window of this process has no place in the peer's z-order
    return FALSE;
  }
  PeerRequest request = Request(PeerOperation::kSetPosition, 0, 0, static_cast<LPARAM>(after));
  request.args[0] = x;
  request.args[1] = y;
  request.args[2] = width;
  request.args[3] = height;
  request.args[4] = static_cast<std::int32_t>(flags);
  return CallForResult(hwnd, request) ? TRUE : FALSE;
}

DWORD GetForeignWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  ForeignWindow window;
  // On failure *processId is left untouched. The thread id comes from the table, as last reported
  // by the peer.
  if (!ForeignTable().Find(hwnd, window) || !IsForeignWindowAlive(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = static_cast<DWORD>(window.processId);
  return window.threadId;
}

BOOL IsForeignWindowAlive(HWND hwnd) {
  ForeignWindow window;
  if (!ForeignTable().Find(hwnd, window)) return FALSE;
  // Only ESRCH counts as ended; a process that may not be signalled is still alive.
  return kill(window.processId, 0) == 0 || errno != ESRCH ? TRUE : FALSE;
}

}  // namespace platform::ui
