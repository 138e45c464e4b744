/*
 * Runs a project file in the simulation window against a TCP endpoint or a serial line, with
 * optional scripted touches, saved frames and a time limit. RunSimulate checks the options, loads
 * the project into the CHMIExecuteMG singleton and runs the window modally. The modal hook sees
 * that window first and starts a timer on a hidden helper window; from then on ScheduleProc sends
 * the touches and ends the run, sharing its state with RunSimulate through g_schedule. Services
 * and presenter start before the project is loaded, and the GUI kit shuts down only after the
 * window is gone.
 */
#include "tools/tvx/SimulateTool.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/EditorStartup.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/io/SerialPort.h"
#include "platform/presenter/Presenter.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/SystemTime.h"
#include "simulation/DlgHMIExecute.h"
#include "simulation/HMIExecuteMG.h"
#include "tools/tvx/PanelLink.h"
#include "tools/tvx/SimulationTool.h"

namespace {

// The serial device of the command line is reached through this COM number.
constexpr int kSimulatePort = 9997;
constexpr UINT_PTR kScheduleTimer = 1;
constexpr UINT kScheduleMs = 100;

// The handler only sets this flag, as little else is allowed in a signal handler. ScheduleProc
// looks at it on each tick, so a signal ends the run through the same cancel as the time limit.
volatile std::sig_atomic_t g_simulateStop = 0;
void OnSimulateSignal(int) { g_simulateStop = 1; }

int SimulateUsage() {
  std::fprintf(stderr,
               "usage: tvx simulate FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--baud N] [--parity N|E|O] "
               "[--stop 1|2] [--station N] [--frames DIR --seconds S] [--touch X,Y]...\n");
  return 2;
}

// What the run does besides the window's own work: one touch a second once the simulation
// has started, then the end after the seconds asked for.
struct SimulateSchedule {
  // Null until the modal hook sees the simulation window, which is also how the hook tells that
  // window from later dialogs.
  HWND window = nullptr;
  std::vector<POINT> touches;
  std::size_t touched = 0;
  ULONGLONG start = 0;
  // Zero means that the simulation has not yet been seen started; after that it is the tick count
  // from which the next touch may go out.
  ULONGLONG nextTouch = 0;
  // Negative means no time limit.
  long long seconds = -1;
  bool ended = false;
};
SimulateSchedule g_schedule;

void TouchPanel(HWND window, POINT point, const CRect& panel) {
  // Touches are given in panel coordinates and the window expects its own, so the panel's corner
  // is added: with the panel at (5, 30), a touch at (10, 20) lands at (15, 50).
  const LPARAM at = MAKELPARAM(point.x + panel.left, point.y + panel.top);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

LRESULT ScheduleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER || wParam != kScheduleTimer) return DefWindowProcA(hwnd, message, wParam, lParam);
  SimulateSchedule& s = g_schedule;
  const HWND window = s.window;
  // Once the end has been posted, later ticks do nothing, so the cancel is not posted twice.
  if (window == nullptr || !IsWindow(window) || s.ended) return 0;
  auto* dialog = static_cast<CDlgHMIExecute*>(CWnd::FromHandlePermanent(window));
  const ULONGLONG now = GetTickCount64();
  if (dialog != nullptr && !dialog->IsStartPending() && s.touched < s.touches.size() && now >= s.nextTouch) {
    if (s.nextTouch == 0) {
      // The first touch a second after the start, when the page has shown its values.
      s.nextTouch = now + 1000;
    } else {
      // The index moves on before the touch is sent, so a tick that arrives while the touch is
      // still being handled does not send the same one again.
      TouchPanel(window, s.touches[s.touched++], dialog->GetGeometry().panel);
      s.nextTouch = now + 1000;
    }
  }
  // The time counts from the moment the window was shown, not from program start; a limit of 0
  // ends the run on the first tick that gets here.
  const bool timeUp = s.seconds >= 0 && now - s.start >= static_cast<ULONGLONG>(s.seconds) * 1000;
  if (timeUp || g_simulateStop != 0) {
    s.ended = true;
    // Posted rather than sent, so that the window handles the cancel from its message loop after
    // this timer call has returned.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

HWND MakeScheduleWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ScheduleProc;
  windowClass.lpszClassName = "TvxSimulateSchedule";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "TvxSimulateSchedule", "schedule", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

}  // namespace

int RunSimulate(int argc, char** argv) {
  if (argc < 1) return SimulateUsage();
  const char* file = argv[0];
  std::string tcp, serial, frames;
  long long seconds = -1;
  std::vector<POINT> touches;
  tagSimulationLine line;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    // Below zero the option is refused, above zero it has been dealt with, and zero leaves it to
    // the comparisons below.
    const int lineOption = ParseLineOption(argc, argv, i, line);
    if (lineOption < 0) return SimulateUsage();
    if (lineOption > 0) continue;
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue) {
      tcp = argv[++i];
    } else if (std::strcmp(argv[i], "--serial") == 0 && hasValue) {
      serial = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      frames = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
      char* end = nullptr;
      seconds = std::strtoll(argv[++i], &end, 10);
      // The first test refuses text without a number, the second anything after it, such as "5s".
      if (end == argv[i] || *end != 0 || seconds < 0 || seconds > 1000000) return SimulateUsage();
    } else if (std::strcmp(argv[i], "--touch") == 0 && hasValue) {
      POINT point{};
      if (!ParsePanelPoint(argv[++i], point)) return SimulateUsage();
      touches.push_back(point);
    } else {
      return SimulateUsage();
    }
  }
  DWORD address = 0;
  WORD port = 0;
  // Equal emptiness means that neither or both connections were given; exactly one is required.
  if (tcp.empty() == serial.empty() || (!tcp.empty() && !ParseEndpoint(tcp, address, port))) return SimulateUsage();
  // The line options describe a serial line.
  const bool lineGiven = line.baud > 0 || line.parity >= 0 || line.stopBits >= 0 || line.station > 0;
  if (!tcp.empty() && lineGiven) return SimulateUsage();
  if (!frames.empty() && !IsDirectory(frames.c_str())) {
    std::fprintf(stderr, "tvx simulate: %s is no folder\n", frames.c_str());
    return 2;
  }
  const bool onDisplay = platform::presenter::DisplayWanted() && platform::presenter::StartPresenter();
  // Without a display nobody could end the run: it needs its length.
  if (!onDisplay && seconds < 0) {
    std::fprintf(stderr, "tvx simulate: without a display --seconds is needed\n");
    return 2;
  }
  StartEditorServices({});
  COM_GUI_EX::StartupGUIKit(nullptr);

  std::vector<BYTE> bytes;
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  if (!ReadProjectBytes(file, bytes) || !host.LoadRuntimeProject(bytes.data(), static_cast<DWORD>(bytes.size())) ||
      host.GetProject() == nullptr) {
    std::fprintf(stderr, "tvx simulate: cannot load %s\n", file);
    host.FreeProject();
    COM_GUI_EX::ShutdownGUIKit();
    if (onDisplay) platform::presenter::StopPresenter();
    return 1;
  }
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  int station = 1;
  TakeProjectLine(*host.GetProject(), line, settings, station);
  int type = CDlgHMIExecute::kConnectTcp;
  if (!serial.empty()) {
    type = CDlgHMIExecute::kConnectSerial;
    PrintLine("simulate", settings, station);
    std::fflush(stdout);
    // A name that begins with COM is used as it stands. Any other, such as a device path, is
    // registered as the override for COM9997, and the settings then name that port.
    if (serial.rfind("COM", 0) == 0) {
      settings.SetPortName(serial.c_str());
    } else {
      platform::io::CSerialPort::SetPathOverride(kSimulatePort, serial);
      settings.SetPortName(("COM" + std::to_string(kSimulatePort)).c_str());
    }
  }
  // Splits the address with its lowest byte first.
  const BYTE peer[4] = {static_cast<BYTE>(address), static_cast<BYTE>(address >> 8), static_cast<BYTE>(address >> 16),
                        static_cast<BYTE>(address >> 24)};

  std::signal(SIGTERM, OnSimulateSignal);
  std::signal(SIGINT, OnSimulateSignal);
  int written = 0;
  INT_PTR result = -1;
  {
    // The inner block destroys the window before the GUI kit and the presenter are shut down
    // below.
    CDlgHMIExecute window(host.GetDeviceType());
    // Over TCP the window itself asks for the forwarding station.
    window.OverrideConnection(type, settings, station, peer, port);
    if (!frames.empty()) {
      window.SetFrameSink([&](const COM_GUI_EX::CGUIEXDC& frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%04d.png", written);
        // The counter moves only after a successful write, so the files are numbered without gaps
        // and a frame that failed leaves its number to the next.
        if (platform::WriteDcPng(frame.GetDC()->GetSafeHdc(), frames + name)) ++written;
      });
    }
    const HWND schedule = MakeScheduleWindow();
    // Has to be filled before RunWindow, because the hook and the timer read it while that call is
    // running.
    g_schedule = SimulateSchedule{};
    g_schedule.touches = touches;
    g_schedule.seconds = seconds;
    const auto previous = platform::ui::SetModalHook([&](HWND modal) {
      // The first modal window is the simulation itself: it is remembered, the clock starts and
      // the timer is set. Returning here keeps it from being cancelled as a question.
      if (g_schedule.window == nullptr) {
        g_schedule.window = modal;
        g_schedule.start = GetTickCount64();
        SetTimer(schedule, kScheduleTimer, kScheduleMs, nullptr);
        return;
      }
      // Questions the run asks (a number, a message) are left to a person on the display;
      // without one they end unanswered.
      if (!onDisplay) EndDialog(modal, IDCANCEL);
    });
    // As F5's runtime runs it: the controls draw the live values meanwhile.
    result = host.RunWindow(window);
    // The hook captures locals of this block by reference, so it is taken out before they go.
    platform::ui::SetModalHook(previous);
    KillTimer(schedule, kScheduleTimer);
    DestroyWindow(schedule);
  }
  COM_GUI_EX::ShutdownGUIKit();
  if (onDisplay) platform::presenter::StopPresenter();
  if (!frames.empty()) std::printf("wrote %d frames\n", written);
  // Cancel counts as success because the time limit, a signal and the timer's own end all close
  // the window that way.
  return result == IDCANCEL || result == IDOK ? 0 : 1;
}
