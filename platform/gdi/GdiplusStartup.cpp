/*
 * Hands out tokens and remembers which are open, in one process-wide record behind a mutex.
 * Start-ups and hooks draw on the same counter but are kept in separate sets, so closing one kind
 * never affects the other. The platform functions only read those sets.
 */
#include "platform/gdi/GdiplusStartup.h"

#include <mutex>
#include <set>

namespace {

struct Bookkeeping {
  std::mutex lock;
  // Starts at 1, so 0 is never issued at first use: a start-up, a hook and a start-up get 1, 2 and
  // 3.
  ULONG_PTR nextToken = 1;
  std::set<ULONG_PTR> startups;
  std::set<ULONG_PTR> hooks;
};

Bookkeeping& Books() {
  // Built on first use, which C++ makes thread-safe, so callers need no set-up order.
  static Bookkeeping books;
  return books;
}

Gdiplus::Status Hook(ULONG_PTR* token) {
  if (!token) return Gdiplus::InvalidParameter;
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  *token = books.nextToken++;
  books.hooks.insert(*token);
  return Gdiplus::Ok;
}

void Unhook(ULONG_PTR token) {
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  books.hooks.erase(token);
}

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  // The checks come before the counter is touched, so a refused call uses up no token and leaves
  // the caller's unchanged.
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) {
    output->NotificationHook = input->SuppressBackgroundThread ? Hook : nullptr;
    output->NotificationUnhook = input->SuppressBackgroundThread ? Unhook : nullptr;
  }
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  *token = books.nextToken++;
  books.startups.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  books.startups.erase(token);
}

}  // namespace Gdiplus

namespace platform {

bool IsGdiplusStarted() {
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  return !books.startups.empty();
}

int GdiplusHookCount() {
  Bookkeeping& books = Books();
  std::lock_guard<std::mutex> guard(books.lock);
  return static_cast<int>(books.hooks.size());
}

}  // namespace platform
