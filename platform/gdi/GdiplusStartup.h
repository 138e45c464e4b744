// Start-up and shut-down of the Gdiplus namespace. The layer needs no background thread
// and no global set-up, so this is bookkeeping: tokens of the start-ups still open and of
// the notification hooks a caller that suppressed the background thread must install.
// Drawing does not check it; IsGdiplusStarted answers for the kit's own checks and tests.
#pragma once

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

using DebugEventProc = void (*)(INT level, CHAR* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
  GdiplusStartupInput() = default;
  GdiplusStartupInput(DebugEventProc callback, BOOL suppressBackgroundThread = FALSE, BOOL suppressExternalCodecs = FALSE)
      : DebugEventCallback(callback),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
};

// The hooks are given only when the background thread is suppressed, as on the platform.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook = nullptr;
  NotificationUnhookProc NotificationUnhook = nullptr;
};

// Version 1 only (UnsupportedGdiplusVersion otherwise); InvalidParameter without a token, or
// without an output when the background thread is suppressed.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Unknown tokens are ignored.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace platform {

bool IsGdiplusStarted();
// Notification hooks installed and not yet removed.
int GdiplusHookCount();

}  // namespace platform
