// Sending, posting and retrieving messages, the message loop's calls, and timers.
//
// Each thread has its own queue (MessageQueue.h). SendMessage to a window of the calling
// thread calls its procedure directly; to a window of another thread it waits while that
// thread answers, and answers messages sent to the caller meanwhile, so two threads that
// send to each other do not lock up. Timers run on the process clock (platform/win/Clock.h).
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Fails with ERROR_INVALID_THREAD_ID until the thread has a queue.
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// 0 for WM_QUIT, -1 for a filter window that does not exist, else nonzero.
BOOL GetMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR (WM_SYSCHAR) for a key that types a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
void PostQuitMessage(int exitCode);
LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(hwnd, message, wParam, lParam);
}
inline BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageA(hwnd, message, wParam, lParam);
}
inline BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostThreadMessageA(threadId, message, wParam, lParam);
}
inline BOOL GetMessage(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax) {
  return GetMessageA(message, hwnd, filterMin, filterMax);
}
inline BOOL PeekMessage(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return PeekMessageA(message, hwnd, filterMin, filterMax, removeFlags);
}
inline LRESULT DispatchMessage(const MSG* message) { return DispatchMessageA(message); }
inline LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(procedure, hwnd, message, wParam, lParam);
}
inline LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Timers of a window belong to the window's thread; a null window makes a thread timer
// with a new id. Periods below 10 ms count as 10 ms. WM_TIMER comes when the thread's queue
// is otherwise empty, at most one per timer however long the thread was busy.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace platform::ui {

// Runs `callback(context, hwnd)` on the next window the calling thread creates, before it
// receives any message (the framework attaches its window objects through it).
using CreationHook = void (*)(void* context, HWND hwnd);
void SetCreationHook(CreationHook hook, void* context);

// Dispatches every message the calling thread's queue holds now (and the paints and timers
// that are due), without waiting. Returns false once WM_QUIT was taken (it is posted again).
bool PumpMessages();

}  // namespace platform::ui
