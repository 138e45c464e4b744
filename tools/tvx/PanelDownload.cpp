#include "tools/tvx/PanelDownload.h"

#include <signal.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "comm/JVQCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/SerialComm.h"
#include "editor/TavolexAppState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/Wnd.h"
#include "project/DefaultAttributes.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/PackageReader.h"
#include "foundation/common/Language.h"
#include "project/Project.h"
#include "tools/tvx/CompileErrorsTool.h"
#include "tools/tvx/PanelLink.h"
#include "tools/tvx/ProjectCompileTool.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;
constexpr int kDefaultBaud = 115200;
constexpr int kBlockSize = 240;
constexpr int kRunnerSteps = 3;
constexpr UINT kDeviceMismatchText = 10421;
constexpr UINT kCorruptedFileText = 312;
constexpr UINT kDownloadOkText = 10418;
constexpr UINT kSendFailedText = 10417;
constexpr UINT kFirmwareTooOldText = 10425;

volatile sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int) { g_stopSignal = 1; }

// What the hidden notify window learns while the download runs.
struct tagDownloadState {
  int total = 0;
  int result = -1;
  bool done = false;
};

tagDownloadState* g_state = nullptr;

LRESULT NotifyProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_state == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == UWM_DOWNLOAD_PROGRESS) {
    const int total = static_cast<int>(lParam & 0xFFFF);
    if (total != 0) g_state->total = total;
    std::fprintf(stderr, "progress %d/%d\n", static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF),
                 g_state->total);
    return 0;
  }
  if (message == UWM_THREAD_RESULT) {
    g_state->result = static_cast<int>(lParam);
    g_state->done = true;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

int DownloadUsage() {
  std::fprintf(stderr,
               "usage: tvx download --tcp HOST:PORT FILE | tvx download --serial DEVICE [--baud 115200] FILE\n");
  return kExitUsage;
}

bool EndsWithProjectSuffix(const std::string& path) {
  static const char kSuffix[] = ".rvlm";
  const std::size_t length = sizeof kSuffix - 1;
  if (path.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - length + i])) != kSuffix[i]) return false;
  return true;
}

void ReportStep(HWND window, int step, int total) {
  SendMessage(window, UWM_DOWNLOAD_PROGRESS, 0, static_cast<LPARAM>((static_cast<DWORD>(step) << 16) | (total & 0xFFFF)));
}

HWND CreateNotifyWindow() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = NotifyProcedure;
    windowClass.lpszClassName = "TvxDownloadNotify";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "TvxDownloadNotify", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

struct tagDownloadArguments {
  std::string tcp;
  std::string serial;
  int baud = kDefaultBaud;
  std::string file;
};

bool ParseArguments(int argc, char** argv, tagDownloadArguments& arguments) {
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue && arguments.tcp.empty()) {
      arguments.tcp = argv[++i];
    } else if (std::strcmp(argv[i], "--serial") == 0 && hasValue && arguments.serial.empty()) {
      arguments.serial = argv[++i];
    } else if (std::strcmp(argv[i], "--baud") == 0 && hasValue) {
      char* end = nullptr;
      const long baud = std::strtol(argv[++i], &end, 10);
      if (end == nullptr || *end != 0 || baud <= 0 || baud > 4000000) return false;
      arguments.baud = static_cast<int>(baud);
    } else if (argv[i][0] != '-' && arguments.file.empty()) {
      arguments.file = argv[i];
    } else {
      return false;
    }
  }
  // --baud belongs to the serial form only.
  if (!arguments.tcp.empty() && arguments.baud != kDefaultBaud) return false;
  return arguments.tcp.empty() != arguments.serial.empty() && !arguments.file.empty();
}

// A compiled package must be one whole (its system block and every checksum sound) before
// any byte goes to a panel; its system block names the model it was compiled for, which the
// panel's identification is checked against as for a project.
bool CheckCompiledPackage(const std::string& file, const Bytes& package, std::unique_ptr<CDeviceBase>& device) {
  if (package.empty()) return true;  // reported as an empty file by the caller
  int model = 0;
  if (!CheckPackage(package.data(), static_cast<UINT>(package.size()), model)) {
    std::fprintf(stderr, "tvx download: %s is not a download package (its system block or a checksum is wrong)\n",
                 file.c_str());
    return false;
  }
  device = CDeviceCollection::GetInstance().CreateDevice(model);
  if (device) return true;
  std::fprintf(stderr, "tvx download: %s is a package for panel model %d, which is unknown\n", file.c_str(), model);
  return false;
}

// The package: a project is compiled first and gives its panel model; anything else must be
// a compiled package, whose model its system block gives.
bool LoadPackage(const std::string& file, CProject& project, Bytes& package, CDeviceBase*& device,
                 std::unique_ptr<CDeviceBase>& packageDevice) {
  device = nullptr;
  Prepare();
  if (!EndsWithProjectSuffix(file)) {
    if (!ReadFile(file.c_str(), package)) {
      std::fprintf(stderr, "tvx download: cannot read %s\n", file.c_str());
      return false;
    }
    if (!CheckCompiledPackage(file, package, packageDevice)) return false;
    device = packageDevice.get();
    return true;
  }
  Bytes bytes;
  const bool loaded = Load(file.c_str(), project, bytes);
  // The editor asks whether to go on with a project that did not load whole; nobody is
  // here to answer, and the panel would get it without the sections that were lost.
  if (!bytes.empty() && (!loaded || project.GetLoadReport().complete == 0)) {
    const std::string warning = CLanguage::GetInstance().LoadText(kCorruptedFileText);
    std::fprintf(stderr, "tvx download: %s: %s\n", file.c_str(), warning.substr(0, warning.find('\n')).c_str());
    std::fprintf(stderr, "tvx download: a project that did not load whole is not sent\n");
    return false;
  }
  if (!loaded) return false;
  // As the document does: the compile runs only when the project check finds nothing, and
  // pictures are rendered for a project that has a place on disk.
  if (!CheckAndPrintErrors(project)) return false;
  CCompileExImageMG::GetInstance().SetProjectPath(file.c_str());
  if (CompileProject(project, package) <= 0) return false;
  device = project.GetDevice();
  return true;
}

// The message the editor shows when the panel is of another model than the package.
void PrintModelMismatch(const CJVQCommLogic& logic) {
  int projectModel = 0, panelModel = 0;
  logic.MapHardwareToModel(projectModel, panelModel);
  const CDeviceCollection& models = CDeviceCollection::GetInstance();
  // A class the catalogue has no model for is named by its number.
  CString panel;
  if (LPCSTR name = models.GetDeviceName(panelModel))
    panel = name;
  else
    panel.Format("class %u", static_cast<unsigned>(logic.GetHardwareClass()));
  LPCSTR project = models.GetDeviceName(projectModel);
  CString text;
  text.Format(CLanguage::GetInstance().LoadText(kDeviceMismatchText), panel.GetString(), project != nullptr ? project : "");
  std::fprintf(stderr, "%s\n", text.GetString());
}

// The download window's words for a result; the model mismatch has its own message.
void PrintResultReason(int result) {
  if (result == kCommModelMismatch) return;
  UINT text = kSendFailedText;
  if (result == kCommOk) text = kDownloadOkText;
  // The editor then offers the firmware update instead of a message.
  if (result == kCommFirmwareTooOld) text = kFirmwareTooOldText;
  std::fprintf(stderr, "%s\n", CLanguage::GetInstance().LoadText(text));
}

// Stops the logic between transactions once a stop signal came; runs beside the message loop.
class CStopWatcher {
 public:
  explicit CStopWatcher(CJVQCommLogic& logic)
      : m_thread([this, &logic] {
          while (!m_done) {
            if (g_stopSignal != 0) {
              logic.RequestStop();
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  ~CStopWatcher() {
    m_done = true;
    m_thread.join();
  }
  CStopWatcher(const CStopWatcher&) = delete;
  CStopWatcher& operator=(const CStopWatcher&) = delete;

 private:
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

int RunLogic(CSystemCommDevMG& channels, CDeviceBase* device, DWORD address, WORD port, const Bytes& package) {
  tagDownloadState state;
  g_state = &state;
  CWnd window;
  window.Attach(CreateNotifyWindow());
  if (window.GetSafeHwnd() == nullptr) {
    g_state = nullptr;
    std::fprintf(stderr, "tvx download: no notify window\n");
    return kExitFailed;
  }
  bool finishConfirmed = false;
  {
    CJVQCommLogic logic(0, &window);
    logic.SetChannelManager(&channels);
    logic.SetDevice(device);
    if (address != 0) logic.SetTarget(address, port);
    const DWORD size = static_cast<DWORD>(package.size());
    // The download window's own first steps, as the editor shows them.
    const int total = static_cast<int>((size / kBlockSize + kRunnerSteps) & 0xFFFF);
    ReportStep(window.GetSafeHwnd(), 1, total);
    ReportStep(window.GetSafeHwnd(), 2, 0);
    CStopWatcher watcher(logic);
    if (logic.StartDownload(package.data(), size, 0)) {
      ReportStep(window.GetSafeHwnd(), 3, 0);
      MSG message{};
      while (!state.done && GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
    }
    finishConfirmed = logic.IsFinishConfirmed();
    if (state.result == kCommModelMismatch) PrintModelMismatch(logic);
  }
  DestroyWindow(window.Detach());
  g_state = nullptr;
  std::fprintf(stderr, "result %d\n", state.result);
  if (g_stopSignal != 0) return kExitStopped;
  PrintResultReason(state.result == kCommOk && !finishConfirmed ? kCommNoReply : state.result);
  return state.result == kCommOk && finishConfirmed ? kExitDone : kExitFailed;
}

}  // namespace

int RunDownload(int argc, char** argv) {
  tagDownloadArguments arguments;
  if (!ParseArguments(argc, argv, arguments)) return DownloadUsage();
  DWORD address = 0;
  WORD port = 0;
  if (!arguments.tcp.empty() && !ParseEndpoint(arguments.tcp, address, port)) return DownloadUsage();

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  CProject project;
  Bytes package;
  CDeviceBase* device = nullptr;
  std::unique_ptr<CDeviceBase> packageDevice;
  const bool loaded = LoadPackage(arguments.file, project, package, device, packageDevice);
  int exitCode = kExitUsage;
  if (!loaded) {
    // Nothing to send: the file could not be read, or the project not compiled.
    exitCode = kExitFailed;
  } else if (package.empty()) {
    std::fprintf(stderr, "tvx download: %s is empty\n", arguments.file.c_str());
  } else if (const std::string tooLarge = PackageTooLargeText(device, package.size()); !tooLarge.empty()) {
    // As the editor's download: a package the panel's flash cannot hold is not sent.
    PrintTextTo(stderr, "tvx download: %s\n", tooLarge.c_str());
    exitCode = kExitFailed;
  } else {
    // The user's firmware option applies; the saved download channel is left alone.
    CDefaultAttributes::GetInstance().LoadFirmwareOptions();
    CSystemCommDevMG channels;
    if (!arguments.tcp.empty()) {
      channels.UseType(kDriveModbusTcp);
    } else {
      channels.UseType(kDriveSerial);
      AimSerialLine(static_cast<CSerialComm&>(*channels.GetDriver(kDriveSerial)), arguments.serial, arguments.baud);
    }
    exitCode = RunLogic(channels, device, address, port, package);
  }
  if (EndsWithProjectSuffix(arguments.file)) {
    project.ClearCompileCaches();
    CCompileExImageMG::GetInstance().SetProjectPath("");
    theApp.SetCurrentProject(nullptr);
  }
  return exitCode;
}
