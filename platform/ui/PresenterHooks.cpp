/*
 * Holds the callbacks a presenter installs and calls them on the window layer's behalf. Each
 * setter stores into an atomic, and each notifier loads it and does nothing when it is null; the
 * event pump is further tied to one thread.
 */
#include "platform/ui/PresenterHooks.h"

#include <atomic>

#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

std::atomic<EventPump> g_pump{nullptr};
std::atomic<DWORD> g_pumpThread{0};
std::atomic<PictureObserver> g_pictureObserver{nullptr};
std::atomic<CaptionDragHandler> g_captionDrag{nullptr};
std::atomic<bool> g_textInput{false};
thread_local bool t_pumping = false;

}  // namespace

void SetEventPump(DWORD threadId, EventPump pump) {
  g_pump.store(threadId ? pump : nullptr);
  g_pumpThread.store(pump ? threadId : 0);
}

void RunEventPump() {
  const EventPump pump = g_pump.load();
  // t_pumping stops recursion: a message loop started from inside the pump comes back here and
  // returns at once.
  if (!pump || t_pumping || g_pumpThread.load() != GetCurrentThreadId()) return;
  t_pumping = true;
  pump();
  t_pumping = false;
}

// Stays true while the pump is running, unlike the test in RunEventPump.
bool HasEventPump() { return g_pump.load() && g_pumpThread.load() == GetCurrentThreadId(); }

void SetPictureObserver(PictureObserver observer) { g_pictureObserver.store(observer); }

void NotifyPictureChanging(HWND hwnd, const RECT& windowRect) {
  if (const PictureObserver observer = g_pictureObserver.load()) observer(hwnd, windowRect);
}

void SetCaptionDragHandler(CaptionDragHandler handler) { g_captionDrag.store(handler); }

void NotifyCaptionPressed(HWND hwnd, POINT screen) {
  if (const CaptionDragHandler handler = g_captionDrag.load()) handler(hwnd, screen);
}

void SetCharactersFromTextInput(bool on) { g_textInput.store(on); }
bool CharactersFromTextInput() { return g_textInput.load(); }

}  // namespace platform::ui
