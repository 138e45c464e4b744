// The firmware download tool: ivrana (no arguments).
#include "ivrana/IvranaApp.h"
#include "platform/presenter/Presenter.h"
#include "platform/ui/ModalLoop.h"

int main() {
  // On a display a person answers the dialog; without one it waits all the same, for the
  // editor that started it drives it from outside and closes it when done.
  if (!platform::presenter::StartPresenter()) platform::ui::SetModalHook([](HWND) {});
  ivrana::CIvranaApp app;
  app.InitInstance();
  app.ExitInstance();
  platform::presenter::StopPresenter();
  return 0;
}
