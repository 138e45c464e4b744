#include "tools/tvx/FirmwareUpdate.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "comm/AutoUpdateMG.h"
#include "comm/drivers/KlHidDrive.h"
#include "platform/io/HidLoopback.h"
#include "platform/ui/Message.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"

namespace {

void PrintStatus(LPCSTR text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

// The update runs on its worker and reports to a window of ours, as for a dialog.
int RunThroughWorker(CAutoUpdateMG& update, const char* port) {
  const HWND hwnd = CreateWindowExA(0, "Static", "tvx fwupdate", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  CWnd owner;
  owner.Attach(hwnd);
  update.SetOwner(&owner);
  update.StartUpdate(port);
  int result = 0;
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == hwnd && message.message == UWM_FWUPDATE_DONE) {
      result = static_cast<int>(message.lParam);
      break;
    }
    DispatchMessageA(&message);
  }
  update.SetOwner(nullptr);
  owner.Detach();
  DestroyWindow(hwnd);
  return result;
}

int FirmwareUsage() {
  std::fprintf(stderr, "usage: tvx fwupdate [--tool PROGRAM] [--port HIDPATH] [--loopback-panel]\n");
  return 2;
}

}  // namespace

int RunFirmwareUpdate(int argc, char** argv) {
  const char* tool = nullptr;
  const char* port = nullptr;
  bool loopback = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tool") == 0 && i + 1 < argc) {
      tool = argv[++i];
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = argv[++i];
    } else if (std::strcmp(argv[i], "--loopback-panel") == 0) {
      loopback = true;
    } else {
      return FirmwareUsage();
    }
  }

  platform::io::CHidLoopbackBackend backend;
  if (loopback) {
    backend.AddDevice(kPanelVendorId, kPanelProductId, u"HMI", "0003:0483:70D8.0001");
    platform::io::InstallHidBackend(&backend);
  }
  int result = 0;
  {
    // The driver's Open says whether a panel (the one named, or any) is attached, as the
    // attached-panel list does.
    CKl_Hid_Drive driver;
    if (port) driver.SetDevicePath(port);
    if (driver.Open() != 1) g_noPanelAttached = 1;
    CAutoUpdateMG update;
    // Without --tool, the firmware tool this program carries, as the editor runs it.
    if (tool) update.SetToolProgram(tool);
    update.SetStatusObserver(PrintStatus);
    result = RunThroughWorker(update, port);
  }
  if (loopback) platform::io::InstallHidBackend(nullptr);
  std::fprintf(stderr, "firmware update: %s\n", result == 1 ? "written" : "failed");
  return result == 1 ? 0 : 1;
}

int RunListWindows(int argc, char**) {
  if (argc != 0) {
    std::fprintf(stderr, "usage: tvx windows\n");
    return 2;
  }
  for (const auto& window : platform::ui::ListForeignTopLevelWindows())
    std::printf("%u\t%u\t%p\t%s\t\"%s\"\n", static_cast<unsigned>(window.processId),
                static_cast<unsigned>(window.threadId), static_cast<void*>(window.handle), window.className.c_str(),
                window.title.c_str());
  return 0;
}
