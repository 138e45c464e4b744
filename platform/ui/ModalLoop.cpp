#include "platform/ui/ModalLoop.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/ui/DialogApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

std::mutex g_mutex;
ModalHook& Hook() {
  static auto* hook = new ModalHook;
  return *hook;
}
bool g_presenterAttached = false;
SessionEndHandler& SessionEnd() {
  static auto* handler = new SessionEndHandler;
  return *handler;
}

ModalHook CurrentHook() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Hook();
}

bool PresenterAttached() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_presenterAttached;
}

// Nobody can answer: the window ends with its default answer, and the log says so.
void AnswerByDefault(HWND dialog) {
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  const INT_PTR answer = DefaultAnswer(dialog);
  // The terminal reads UTF-8; the caption is in the program's code page.
  std::fprintf(stderr, "tavolex: no modal hook and no display: \"%s\" ends with its default answer %ld\n",
               platform::AnsiToUtf8(caption).c_str(), static_cast<long>(answer));
  EndDialog(dialog, answer);
}

void Dispatch(HWND dialog, MSG& message, const ModalLoopCallbacks& callbacks) {
  if (callbacks.preTranslate) {
    if (callbacks.preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return;
  }
  if (IsDialogMessageA(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

// However the dialog was opened (a key, a menu, a double click whose release is still on its
// way to the window under it), the keys are the dialog's once it shows: its own choice of
// control when it made one, else its first tab stop, else the dialog itself.
void TakeKeyboard(HWND dialog) {
  const HWND focus = GetFocus();
  if (focus && (focus == dialog || IsChild(dialog, focus))) return;
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  SetFocus(first ? first : dialog);
}

// Dialogs and message boxes take the activation. Owned popups without a caption do not: menus
// (whose own modal run disables the window they belong to), drop-down lists and tool tips,
// which show above everything of their own accord and close at a press elsewhere.
bool TakesActivation(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD extended = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  if (extended & WS_EX_NOACTIVATE) return false;
  return (style & WS_CAPTION) == WS_CAPTION || !(style & WS_POPUP);
}

BOOL CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

}  // namespace

bool CloseProgramAsAPerson() {
  EndMenu();
  std::vector<HWND> windows;
  EnumLocalWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  bool asked = false;
  for (HWND hwnd : windows) {
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) continue;
    const bool owned = GetWindow(hwnd, GW_OWNER) != nullptr;
    if (IsDialogModal(hwnd) && !IsDialogEnded(hwnd)) {
      EndDialog(hwnd, IDCANCEL);
      asked = asked || !owned;
      continue;
    }
    if (IsWindowVisible(hwnd) && !owned && !IsDialogModal(hwnd)) {
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      asked = true;
    }
  }
  return asked;
}

void SetSessionEndHandler(SessionEndHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  SessionEnd() = std::move(handler);
}

bool AnswerSessionEnd() {
  SessionEndHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = SessionEnd();
  }
  if (!handler) return false;
  handler();
  return true;
}

HWND ModalWindowBlocking(HWND window) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (!root) return nullptr;
  std::vector<HWND> windows;
  EnumLocalWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows) {  // topmost first
    if (hwnd == root || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) continue;
    if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd) || !TakesActivation(hwnd)) continue;
    for (HWND owner = GetWindow(hwnd, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
      if (GetAncestor(owner, GA_ROOT) == root) return hwnd;
  }
  return nullptr;
}

ModalHook SetModalHook(ModalHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ModalHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void SetPresenterAttached(bool attached) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_presenterAttached = attached;
}

HWND FocusBeforeModal() { return GetFocus(); }

void GiveFocusBackAfterModal(HWND focus, HWND owner) {
  const bool usable = focus && IsWindow(focus) && IsWindowVisible(focus) && IsWindowEnabled(focus);
  // Nothing had the keys as the modal window opened (the window that had them closed just
  // before, as a progress window does), or that window is gone: the owner takes them, as the
  // desktop activates it, and a frame hands them on to the view a person works in. Keys that
  // go nowhere would leave Ctrl+S and every other shortcut dead until a click.
  const HWND root = GetAncestor(usable ? focus : owner, GA_ROOT);
  if (!root || GetActiveWindow() != root || !IsWindowVisible(root) || !IsWindowEnabled(root)) return;
  const HWND now = GetFocus();
  if (now && (now == focus || GetAncestor(now, GA_ROOT) != root || !usable)) return;
  SetFocus(usable ? focus : root);
}

INT_PTR RunModalLoop(HWND dialog, const ModalLoopCallbacks& callbacks) {
  INT_PTR result = 0;
  if (IsDialogEnded(dialog, &result)) return result;
  ShowWindow(dialog, SW_SHOWNORMAL);
  TakeKeyboard(dialog);
  UpdateWindow(dialog);
  if (const ModalHook hook = CurrentHook())
    hook(dialog);
  else if (!PresenterAttached())
    AnswerByDefault(dialog);
  MSG message{};
  while (!IsDialogEnded(dialog, &result)) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && callbacks.idle) callbacks.idle();
    if (!GetMessageA(&message, nullptr, 0, 0)) {
      // WM_QUIT ends the nested loop and goes on to the outer one.
      PostQuitMessage(static_cast<int>(message.wParam));
      EndDialog(dialog, DefaultAnswer(dialog));
      break;
    }
    Dispatch(dialog, message, callbacks);
  }
  IsDialogEnded(dialog, &result);
  return result;
}

}  // namespace platform::ui
