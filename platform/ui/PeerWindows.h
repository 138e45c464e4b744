// Windows of other processes of the same user, seen through the channel of PeerChannel.h.
//
// A foreign window is a local handle that stands for (peer process, the peer's own handle);
// the same foreign window always gets the same local handle. Foreign handles never collide
// with this process's own (bit 30 set, still below 2^31). Once the peer has ended every call
// on one of its handles fails with ERROR_INVALID_WINDOW_HANDLE; a peer that does not answer
// within kPeerCallTimeoutMs gives 0 and ERROR_TIMEOUT.
//
// Only these operations cross: the list of top-level windows, WM_GETTEXT, GetDlgItem,
// CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SETCURSEL, BM_SETCHECK, BM_GETCHECK,
// BM_CLICK, WM_CLOSE (sent or posted), a posted WM_COMMAND whose lParam is a control of the
// same peer, ShowWindow, Get/SetWindowLong of GWL_STYLE and GWL_EXSTYLE, SetWindowPos, and a
// command text sent as WM_DDE_EXECUTE.
// They run on the window's own thread in the peer. A text that crosses is at most
// kMaxPeerText bytes (PeerFrame.h): CB_GETLBTEXT, whose buffer size the caller does not
// give, writes at most that many bytes and a zero.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

// A command text for a window (a program's frame carries out "[open(\"PATH\")]"): lParam
// points to the zero-terminated text; a window that took the command answers non-zero.
constexpr UINT WM_DDE_EXECUTE = 0x03E8;

namespace platform::ui {

bool IsForeignWindow(HWND hwnd);

// Starts this process's listener once; called when it makes its first top-level window.
void StartPeerListener();

struct ForeignWindowInfo {
  HWND handle = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  std::string title;
  std::string className;
};
// The top-level windows of every peer, peers in the order of their process ids, each one's
// windows in its own z-order.
std::vector<ForeignWindowInfo> ListForeignTopLevelWindows();

LRESULT SendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int GetForeignWindowText(HWND hwnd, LPSTR buffer, int size);
HWND GetForeignDlgItem(HWND dialog, int id);
// Sends the command to the window as WM_DDE_EXECUTE in its process; FALSE when it is longer
// than kMaxPeerText (ERROR_INVALID_PARAMETER, nothing sent), did not reach the window, or
// the window did not take it.
BOOL ExecuteInForeignWindow(HWND hwnd, const std::string& command);
BOOL ShowForeignWindow(HWND hwnd, int command);
LONG_PTR GetForeignWindowLong(HWND hwnd, int index);
LONG_PTR SetForeignWindowLong(HWND hwnd, int index, LONG_PTR value);
BOOL SetForeignWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
DWORD GetForeignWindowThreadProcessId(HWND hwnd, LPDWORD processId);
// True while the peer that owns the window runs.
BOOL IsForeignWindowAlive(HWND hwnd);

// EnumWindows over this process's own top-level windows only: for the layer's own walks
// (painting, device broadcasts) that must never reach into another process.
BOOL EnumLocalWindows(WNDENUMPROC callback, LPARAM parameter);

}  // namespace platform::ui
