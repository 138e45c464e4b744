#include "platform/ui/SessionSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

std::atomic<int> g_asked{0};
std::atomic<DWORD> g_thread{0};
bool g_answering = false;
int g_wake[2] = {-1, -1};

// Only what a signal handler may do: note the signal and wake the watcher.
void OnSignal(int signal) {
  const int saved = errno;
  int expected = 0;
  g_asked.compare_exchange_strong(expected, signal);
  if (g_wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
  }
  errno = saved;
}

// Wakes the answering thread's message wait, which the signal handler cannot do itself.
void Watch() {
  for (;;) {
    char byte = 0;
    const ssize_t got = ::read(g_wake[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    PostThreadMessageA(g_thread.load(), WM_NULL, 0, 0);
  }
}

}  // namespace

void WatchSessionSignals() {
  g_thread.store(GetCurrentThreadId());
  if (g_wake[0] < 0) {
    if (::pipe2(g_wake, O_CLOEXEC) != 0) return;
    std::thread(&Watch).detach();
  }
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool SessionSignalsWatched() { return g_thread.load() != 0; }

void AskSessionEnd(int signal) {
  int expected = 0;
  g_asked.compare_exchange_strong(expected, signal);
  if (g_thread.load() != 0) PostThreadMessageA(g_thread.load(), WM_NULL, 0, 0);
}

void AnswerAskedSessionEnd() {
  const int signal = g_asked.load();
  if (signal == 0 || g_answering || g_thread.load() != GetCurrentThreadId()) return;
  g_answering = true;
  if (AnswerSessionEnd()) return;
  // Nobody keeps anything: the signal ends the program as it would have.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace platform::ui
