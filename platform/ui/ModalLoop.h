// Nested message loops of modal dialogs and message boxes, and the modal hook.
//
// Every modal window, once initialised and shown, is handed to the modal hook (tests and
// scripted runs install one): the hook may read and set the window's controls, click its
// buttons (BM_CLICK) and end it. Without a hook and without a presenter to show the window
// to a person, the modal call ends at once with the window's default answer and says so on
// stderr, instead of waiting for input that cannot come.
#pragma once

#include <functional>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

using ModalHook = std::function<void(HWND modalWindow)>;

// Installs the hook for every thread (an empty function removes it); returns the previous one.
ModalHook SetModalHook(ModalHook hook);
// The presenter says whether a person can answer modal windows.
void SetPresenterAttached(bool attached);

struct ModalLoopCallbacks {
  // Returns true when the message was handled before translation (the framework's
  // PreTranslateMessage); by default the dialog manager's IsDialogMessage.
  std::function<bool(MSG&)> preTranslate;
  // Called when the queue is empty (the framework frees its temporary objects).
  std::function<void()> idle;
};

// The desktop asks the program to end (a signal, the session closing): it closes as a person
// would close it. An open menu closes, every modal dialog of the calling thread ends with
// IDCANCEL, and each shown top-level window without an owner is sent WM_CLOSE once the loops
// have unwound (posted, so that it arrives in the outermost loop). Returns whether the
// program was asked to end: a window without an owner was sent WM_CLOSE or, being a modal
// dialog itself (a program whose main window is a dialog), was ended. While the program
// starts, its main window still hidden behind a splash, nothing is asked yet and the caller
// asks again once that window shows.
bool CloseProgramAsAPerson();

// The session asks the program to end (SIGTERM, SIGINT) and waits for no person: a program
// that installs an answer keeps its work there without asking anyone and ends, whatever
// modal window is open. Without one the program is closed as a person would close it.
using SessionEndHandler = std::function<void()>;
void SetSessionEndHandler(SessionEndHandler handler);
// Gives the request to the installed answer; false when there is none.
bool AnswerSessionEnd();

// The window a person must answer first when `window` is disabled by a modal window: the
// topmost shown and enabled window of the calling thread that `window`'s top-level window
// owns, directly or through other owned windows (a message box over a dialog over the main
// window). Owned popups without a caption (menus, drop-down lists, tool tips) do not count.
// Null when there is none.
HWND ModalWindowBlocking(HWND window);

// The window that has the keyboard focus as a modal window opens. Disabling the owner takes
// the focus away, so the caller keeps it and gives it back once the modal window has closed.
HWND FocusBeforeModal();
// The focus goes back to the window that had it before the modal window (as on the desktop:
// the view a person was typing in takes the keys again without a click), unless the
// activation went to another top-level window. When that window is gone, hidden or disabled,
// or none had the focus, and nothing has it now, the owner's top-level window takes it.
void GiveFocusBackAfterModal(HWND focus, HWND owner);

// Runs until EndDialog is called for `dialog`; returns EndDialog's result.
INT_PTR RunModalLoop(HWND dialog, const ModalLoopCallbacks& callbacks = {});

}  // namespace platform::ui
