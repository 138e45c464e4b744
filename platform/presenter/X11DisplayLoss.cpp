#include "platform/presenter/X11DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/ui/ModalLoop.h"
#include "platform/ui/SessionSignals.h"
#include "platform/win/Thread.h"

namespace platform::presenter {

namespace {

XIOErrorHandler g_xlibAnswer = nullptr;
std::atomic<DWORD> g_answeringThread{0};
std::atomic<bool> g_lost{false};
thread_local bool t_answering = false;

int OnDisplayLost(Display* display) {
  if (!g_lost.exchange(true)) std::fprintf(stderr, "tavolex: the display has gone; ending as the session ends\n");
  if (GetCurrentThreadId() == g_answeringThread.load()) {
    // The answer itself may reach the display again; the end it started goes on regardless.
    if (t_answering) std::_Exit(0);
    t_answering = true;
    if (platform::ui::AnswerSessionEnd()) std::_Exit(0);
  } else if (platform::ui::SessionSignalsWatched()) {
    // Another thread's connection saw it first: the answering thread ends the program, and this
    // one touches the display no more.
    platform::ui::AskSessionEnd(SIGHUP);
    for (;;) ::pause();
  }
  return g_xlibAnswer ? g_xlibAnswer(display) : 0;
}

}  // namespace

void WatchDisplayLoss() {
  g_answeringThread.store(GetCurrentThreadId());
  const XIOErrorHandler previous = XSetIOErrorHandler(&OnDisplayLost);
  if (previous != &OnDisplayLost) g_xlibAnswer = previous;
}

}  // namespace platform::presenter
