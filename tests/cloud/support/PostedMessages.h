// Waiting, bounded, for what the cloud code posts to a window or hands to a callback.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace cloud_test {

// A plain window that only collects posted messages.
inline HWND MakeReceiver() {
  return CreateWindowExA(0, "Static", "receiver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Takes the first posted message in [first, last] for the window; false after `waitMs`.
inline bool WaitForPosted(HWND window, UINT first, UINT last, MSG& taken, int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (true) {
    if (PeekMessage(&taken, window, first, last, PM_REMOVE)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

inline bool WaitUntil(const std::function<bool()>& condition, int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace cloud_test
