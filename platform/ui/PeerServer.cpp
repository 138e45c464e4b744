// The listening end of the window channel: one thread accepts, one thread per connection
// reads requests and answers them. Each operation runs on the thread that owns the window,
// as a message sent from another thread would, so window procedures never run elsewhere.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/io/PeerCredentials.h"
#include "platform/ui/PeerChannel.h"
#include "platform/ui/PeerFrame.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

// Filled in before the exit handler is registered. The owner is the process that created the
// socket, which lets the handler tell it from a forked child.
struct ListenerState {
  std::string path;
  pid_t owner = 0;
};

ListenerState& Listener() {
  static ListenerState* state = new ListenerState;  // read by the exit handler
  return *state;
}

void RemoveSocketAtExit() {
  // A child made by fork() shares the path but does not own it.
  if (Listener().owner == getpid()) unlink(Listener().path.c_str());
}

HWND HandleOf(std::uint32_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }
// Keeps the low 32 bits, and a null handle becomes 0, which the client reads as no window.
std::uint32_t ValueOf(HWND hwnd) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd)); }

// Runs work on the thread that owns the window and returns its result.
LRESULT OnWindowThread(HWND hwnd, std::function<LRESULT()> work) {
  // Zero is returned when the window or its thread's queue has gone, which looks the same to the
  // caller as work that returned 0.
  const DWORD threadId = GetWindowThreadProcessId(hwnd, nullptr);
  if (threadId == 0) return 0;
  // Already on the right thread: run directly, since waiting on its own queue would block the
  // thread that has to do the work.
  if (threadId == GetCurrentThreadId()) return work();
  const auto queue = CMessageQueue::OfThread(threadId);
  if (!queue) return 0;
  // The callers' lambdas capture locals by reference, so this relies on the call not returning
  // while the work can still run.
  return queue->RunFromOtherThread(std::move(work));
}

// None of these messages needs a pointer in lParam, and ServeOnWindow sends them with 0. A message
// that needs one cannot simply be added here.
bool IsServedSend(UINT message) {
  switch (message) {
    case CB_GETCOUNT:
    case CB_GETLBTEXTLEN:
    case CB_SETCURSEL:
    case BM_SETCHECK:
    case BM_GETCHECK:
    case BM_CLICK:
    case WM_CLOSE:
      return true;
    default:
      return false;
  }
}

// Other indexes are refused, among them GWL_WNDPROC, whose value is an address that means nothing
// coming from another process.
bool IsStyleIndex(int index) { return index == GWL_STYLE || index == GWL_EXSTYLE; }

// Only the fixed positions in the z-order, or a window of this process, may be named.
bool InsertAfterValue(std::int64_t value, HWND& insertAfter) {
  if (value == 0 || value == 1 || value == -1 || value == -2) {
    // Widened with its sign, so -1 becomes the same all-ones handle that SetWindowPos expects.
    insertAfter = reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
    return true;
  }
  // Must come before the cast to 32 bits: 0x100000005 would otherwise be cut to 5 and could name
  // an unrelated window.
  if (value < 0 || value > 0x7FFFFFFF) return false;
  insertAfter = HandleOf(static_cast<std::uint32_t>(value));
  return FindWindowRecord(insertAfter) != nullptr;
}

void ListTopLevel(PeerReply& reply) {
  CWindowTable& table = CWindowTable::Instance();
  // Held for the whole walk, so the list and the records it leads to are read under one lock; the
  // texts are copied into the reply.
  auto lock = table.Lock();
  for (HWND top : table.TopLevel()) {
    const WindowPtr window = table.Find(top);
    if (!window) continue;
    reply.windows.push_back(PeerWindowEntry{ValueOf(top), static_cast<std::uint32_t>(getpid()), window->threadId,
                                            window->text, window->windowClass ? window->windowClass->name : ""});
  }
}

void ServeText(HWND hwnd, const PeerRequest& request, PeerReply& reply) {
  if (request.message == WM_GETTEXT) {
    // The limit includes the ending zero: a request for 10000 becomes 4097, which is 4096 bytes
    // and the zero, and a negative one becomes 0.
    const std::int64_t limit = request.args[0] < 0 ? 0 : std::min<std::int64_t>(request.args[0], kMaxPeerText + 1);
    // One byte more than the window is told about, so there is a zero at the end even if the
    // procedure fills the whole limit.
    std::string buffer(static_cast<std::size_t>(limit) + 1, '\0');
    const LRESULT length = limit == 0 ? 0
                                      : OnWindowThread(hwnd, [&] {
                                          return SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(limit),
                                                              reinterpret_cast<LPARAM>(buffer.data()));
                                        });
    reply.result = length;
    // The length is whatever the window procedure returned, so it is clamped before it is used to
    // read the buffer.
    reply.text.assign(buffer.data(), static_cast<std::size_t>(std::clamp<LRESULT>(length, 0, limit)));
    return;
  }
  if (request.message != CB_GETLBTEXT) {
    reply.status = PeerStatus::kRefused;
    return;
  }
  const WPARAM index = static_cast<WPARAM>(request.wParam);
  // Both messages go out in one piece of work on the owning thread, so the buffer is measured and
  // filled in a single visit.
  reply.result = OnWindowThread(hwnd, [&]() -> LRESULT {
    const LRESULT length = SendMessageA(hwnd, CB_GETLBTEXTLEN, index, 0);
    // A bad index gives a negative length, which is passed on; used as a size, it would make the
    // buffer wrong.
    if (length < 0) return length;
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    // The copied count is the procedure's word too, so no more than the measured length is taken.
    if (copied > 0) reply.text.assign(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(copied), length));
    return copied;
  });
}

void ServePost(HWND hwnd, const PeerRequest& request, PeerReply& reply) {
  if (request.message == WM_CLOSE) {
    // Posting needs no trip to the window's thread. The result says only that the message was
    // queued, not that it was handled.
    reply.result = PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return;
  }
  // The control named in lParam must be one of ours: the receiver handles the notification
  // as from its own control.
  const bool controlOk = request.lParam == 0 || (request.lParam > 0 && request.lParam <= 0x7FFFFFFF &&
                                                 FindWindowRecord(HandleOf(static_cast<std::uint32_t>(request.lParam))));
  // A zero lParam is allowed, as for a command from a menu. The range test above runs before the
  // handle is narrowed to 32 bits.
  if (request.message != WM_COMMAND || !controlOk) {
    reply.status = PeerStatus::kRefused;
    return;
  }
  // WM_COMMAND packs the id and the notification code into the low 32 bits, so nothing above them
  // is kept.
  reply.result = PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(static_cast<std::uint32_t>(request.wParam)),
                              static_cast<LPARAM>(request.lParam));
}

// In this switch a return means the operation was served, and a break falls to the end, where the
// reply is marked refused. A new case must leave by the right one.
void ServeOnWindow(HWND hwnd, const PeerRequest& request, PeerReply& reply) {
  const auto& args = request.args;
  switch (request.operation) {
    case PeerOperation::kGetText:
      ServeText(hwnd, request, reply);
      return;
    case PeerOperation::kGetDlgItem: {
      const HWND item = GetDlgItem(hwnd, args[0]);
      // With no such control both fields are 0, and the client turns that into a null handle.
      reply.result = ValueOf(item);
      reply.threadId = item ? GetWindowThreadProcessId(item, nullptr) : 0;
      return;
    }
    case PeerOperation::kSend:
      if (!IsServedSend(request.message)) break;
      reply.result = OnWindowThread(hwnd, [&] {
        return SendMessageA(hwnd, request.message, static_cast<WPARAM>(request.wParam), 0);
      });
      return;
    case PeerOperation::kPost:
      ServePost(hwnd, request, reply);
      return;
    case PeerOperation::kShowWindow:
      if (args[0] < 0 || args[0] > SW_SHOWDEFAULT) break;
      reply.result = OnWindowThread(hwnd, [&] { return static_cast<LRESULT>(ShowWindow(hwnd, args[0])); });
      return;
    case PeerOperation::kGetLong:
      if (!IsStyleIndex(args[0])) break;
      // Going through unsigned keeps the result non-negative: a style of 0x80000000 is sent as
      // 2147483648, and the client restores the sign.
      reply.result = static_cast<std::uint32_t>(GetWindowLongA(hwnd, args[0]));
      return;
    case PeerOperation::kSetLong:
      if (!IsStyleIndex(args[0])) break;
      reply.result = OnWindowThread(hwnd, [&] {
        return static_cast<LRESULT>(static_cast<std::uint32_t>(
            SetWindowLongA(hwnd, args[0], static_cast<LONG>(static_cast<std::uint32_t>(request.lParam)))));
      });
      return;
    case PeerOperation::kSetPosition: {
      HWND insertAfter = nullptr;
      if (!InsertAfterValue(request.lParam, insertAfter)) break;
      reply.result = OnWindowThread(hwnd, [&] {
        return static_cast<LRESULT>(
            SetWindowPos(hwnd, insertAfter, args[0], args[1], args[2], args[3], static_cast<UINT>(args[4])));
      });
      return;
    }
    case PeerOperation::kExecute:
      if (request.message != WM_DDE_EXECUTE) break;
      reply.result = OnWindowThread(hwnd, [&] {
        // The pointer refers to the request's own text, which lives until the reply is written;
        // the window must not keep it after the message returns.
        return SendMessageA(hwnd, WM_DDE_EXECUTE, 0, reinterpret_cast<LPARAM>(request.text.c_str()));
      });
      return;
    // Not reached from Serve, which answers this operation before it looks up a window.
    case PeerOperation::kListWindows:
      break;
  }
  reply.status = PeerStatus::kRefused;
}

PeerReply Serve(const PeerRequest& request) {
  PeerReply reply;
  if (request.operation == PeerOperation::kListWindows) {
    ListTopLevel(reply);
    return reply;
  }
  const HWND hwnd = HandleOf(request.window);
  // Foreign handles are refused, so a request is not passed on to a third process. The lookup
  // comes last, once the value is known to be in the local range.
  if (request.window > 0x7FFFFFFF || IsForeignWindow(hwnd) || !FindWindowRecord(hwnd)) {
    reply.status = PeerStatus::kNoWindow;
    reply.lastError = ERROR_INVALID_WINDOW_HANDLE;
    return reply;
  }
  // The thread serves many requests, so an error left by an earlier one must not be reported as
  // this one's.
  SetLastError(ERROR_SUCCESS);
  ServeOnWindow(hwnd, request, reply);
  reply.lastError = GetLastError();
  return reply;
}

// Owns the descriptor and closes it on every way out. Requests on one connection are answered
// strictly in turn, which is what lets the client match a reply to its request without a number.
void ServeConnection(int connection) {
  std::vector<std::uint8_t> payload;
  PeerRequest request;
  // Waiting for a frame is separate from the timed read, because clients keep their connection
  // open between calls. A frame that does not decode ends the connection.
  while (WaitForPeerFrame(connection) && ReadPeerFrame(connection, payload, kPeerCallTimeoutMs) &&
         DecodePeerRequest(payload.data(), payload.size(), request)) {
    if (!WritePeerFrame(connection, EncodePeerReply(Serve(request)), kPeerCallTimeoutMs)) break;
  }
  close(connection);
}

void AcceptConnections(int listener) {
  for (;;) {
    // SOCK_CLOEXEC keeps the connection from being inherited by programs this process starts.
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      // These two errors concern a single attempt. Any other ends the thread, after which no new
      // connections are accepted, though existing ones go on.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!platform::io::CheckPeerCredentials(connection, 0)) {
      close(connection);
      continue;
    }
    // The new thread takes over the descriptor, so it must not be closed here. Being detached, it
    // is never joined.
    std::thread(ServeConnection, connection).detach();
  }
}

}  // namespace

void StartPeerListener() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string folder = PeerSocketFolder();
    // An early return still counts as done for call_once, so a later call does not try again.
    if (folder.empty()) return;
    const std::string path = PeerSocketPath(folder, getpid());
    const int listener = ListenAtPath(path);
    if (listener < 0) return;
    // The path and owner are stored only once listening has succeeded, and before the handler is
    // registered. A failed start therefore leaves nothing for the handler to remove.
    Listener().path = path;
    Listener().owner = getpid();
    std::atexit(RemoveSocketAtExit);
    std::thread(AcceptConnections, listener).detach();
  });
}

}  // namespace platform::ui
