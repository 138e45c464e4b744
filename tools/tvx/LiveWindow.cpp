/*
 * Starts the display for a window and runs its message loop until the window is gone.
 */
#include "tools/tvx/LiveWindow.h"

#include <cstdio>

#include "platform/presenter/Presenter.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WindowMessages.h"

bool OpenLiveDisplay() {
  if (!platform::presenter::DisplayWanted()) {
    std::fprintf(stderr, "tvx: --show needs a display: DISPLAY or WAYLAND_DISPLAY set, TAVOLEX_NO_WINDOWS unset\n");
    return false;
  }
  return platform::presenter::StartPresenter();
}

void RunUntilClosed(HWND window, bool preTranslate) {
  MSG message{};
  // IsWindow is tested first because GetMessageA could wait forever once the window is gone;
  // WM_QUIT or an error also ends the loop.
  while (IsWindow(window) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == window || IsChild(window, message.hwnd))) {
      // Sent, not posted, so the window has handled the close before the loop tests it again.
      SendMessageA(window, WM_CLOSE, 0, 0);
      continue;
    }
    // A message taken by one step goes no further.
    if (preTranslate && CWnd::WalkPreTranslateTree(nullptr, &message)) continue;
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  platform::presenter::StopPresenter();
}
