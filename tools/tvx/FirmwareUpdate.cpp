#include "tools/tvx/FirmwareUpdate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comm/AutoUpdateMG.h"
#include "comm/drivers/KlHidDrive.h"
#include "platform/io/HidLoopback.h"
#include "platform/ui/Message.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"

namespace {

// The update's last status text: what a failure names as its reason.
std::string g_lastStatus;

void PrintStatus(LPCSTR text) {
  g_lastStatus = text ? text : "";
  std::fprintf(stderr, "%s\n", g_lastStatus.c_str());
}

// A tool program that cannot run fails the update before any window is awaited: the reason.
std::string UnrunnableTool(const char* tool) {
  struct stat status {};
  if (stat(tool, &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return "not a program file";
  // The update runs a private copy of the tool, made executable there: reading it is enough.
  if (access(tool, R_OK) != 0) return std::strerror(errno);
  return "";
}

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

  if (tool) {
    const std::string reason = UnrunnableTool(tool);
    if (!reason.empty()) {
      std::fprintf(stderr, "firmware update: failed: cannot run the firmware tool %s: %s\n", tool, reason.c_str());
      return 1;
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
  if (result == 1) {
    std::fprintf(stderr, "firmware update: written\n");
    return 0;
  }
  if (result == CAutoUpdateMG::kUpdateNoPanel) {
    std::fprintf(stderr, "firmware update: failed: no panel answered on the USB port\n");
    return 1;
  }
  std::fprintf(stderr, "firmware update: failed%s%s\n", g_lastStatus.empty() ? "" : ": ", g_lastStatus.c_str());
  return 1;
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
