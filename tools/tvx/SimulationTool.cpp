/*
 * Two command line tools live here: a Modbus slave whose registers change by themselves, and a run
 * of a project's communication, pages and logic that reports to the terminal. In the second, the
 * master and the logic both notify one hidden window; its procedure merely records what arrives in
 * g_statuses and g_exportsDone, and the thread that pumps messages reads them there. A stop signal
 * sets g_stop, which ends the main loop of either tool and lets its teardown run. The order of
 * setup and teardown in RunSimRun matters, because the master, the logic and the project's
 * controls refer to each other.
 */
#include "tools/tvx/SimulationTool.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorStartup.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/HMIExecuteMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/DeviceBase.h"
#include "tools/tvx/TerminalText.h"
#include "foundation/common/SystemHelpers.h"
#include "tools/modbusslave/ModbusSlave.h"
#include "tools/tvx/PanelLink.h"

namespace {

// The serial device of the command line is reached through this COM number.
constexpr int kSimulationPort = 9998;

// Written from a signal handler, so it has the one integer type the C++ standard lets a handler
// store to; the loops poll it instead of being interrupted.
volatile std::sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

void CatchStopSignals() {
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

// Whole seconds given on the command line; false for anything else.
bool ParseCount(const char* text, int& out) {
  // The end pointer refuses both "" (nothing read) and "12x" (something left over). A number too
  // large for long comes back as LONG_MAX and falls to the upper limit, so the cast to int cannot
  // lose digits.
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || value < 0 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

// Gives back exit code 2, so a caller can print the usage and leave in one statement.
int SlaveUsage() {
  std::fprintf(stderr,
               "usage: tvx modbus-slave --tcp PORT | --rtu DEVICE [--baud N] [--parity N|E|O] [--station N] "
               "[--seconds S]\n");
  return 2;
}

int SimUsage() {
  std::fprintf(stderr,
               "usage: tvx sim-run FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--baud N] [--parity N|E|O] [--stop 1|2] "
               "[--station N] [--page N] [--seconds S] [--touch X,Y]... [--csv DIR]\n");
  return 2;
}

}  // namespace

// Exit code 2 stands for a bad command line, 1 for a port or device that could not be served, 0
// for a run that ended by time or signal.
int RunModbusSlave(int argc, char** argv) {
  std::string rtu;
  // -1 means not given, for the port and for the seconds. Port 0 passes the check below as a given
  // port, and the line printed later takes its number from the slave, not from this variable.
  int port = -1, station = 1, seconds = -1, baud = 9600;
  char parity = 'E';
  bool stationGiven = false;
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue) {
      if (!ParseCount(argv[++i], port) || port > 65535) return SlaveUsage();
    } else if (std::strcmp(argv[i], "--rtu") == 0 && hasValue) {
      rtu = argv[++i];
    } else if (std::strcmp(argv[i], "--baud") == 0 && hasValue) {
      if (!ParseCount(argv[++i], baud) || baud == 0) return SlaveUsage();
    } else if (std::strcmp(argv[i], "--parity") == 0 && hasValue) {
      const std::string given = argv[++i];
      if (given != "N" && given != "E" && given != "O") return SlaveUsage();
      parity = given[0];
    } else if (std::strcmp(argv[i], "--station") == 0 && hasValue) {
      // Any unit id a request can carry but the broadcast: 248 is the one a panel forwards.
      if (!ParseCount(argv[++i], station) || station < 1 || station > 255) return SlaveUsage();
      stationGiven = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
      if (!ParseCount(argv[++i], seconds)) return SlaveUsage();
    } else {
      return SlaveUsage();
    }
  }
  // Exactly one of the two transports must be given: with both, the sides are true and true; with
  // neither, false and false; either way they are equal and the usage is shown.
  if ((port >= 0) == !rtu.empty()) return SlaveUsage();
  CModbusSlave slave;
  // Over TCP a slave named by its station answers that station only; without one it stands
  // for a PLC behind a panel, which any unit id reaches.
  if (stationGiven) slave.OnlyOwnStation();
  const bool started = rtu.empty() ? slave.StartTcp(port, station) : slave.StartRtu(rtu, baud, station, parity);
  if (!started) {
    std::fprintf(stderr, "tvx modbus-slave: cannot serve %s\n", rtu.empty() ? "the port" : rtu.c_str());
    return 1;
  }
  if (rtu.empty() && stationGiven) {
    std::printf("listening on 127.0.0.1:%d, station %d\n", slave.GetPort(), station);
  } else if (rtu.empty()) {
    std::printf("listening on 127.0.0.1:%d, any station\n", slave.GetPort());
  } else {
    std::printf("serving %s at %d 8%c1, station %d\n", rtu.c_str(), baud, parity, station);
  }
  // Output to a pipe or file is buffered in full, so without the flush a script waiting for this
  // line would not see it while the slave runs.
  std::fflush(stdout);
  CatchStopSignals();
  const ULONGLONG start = GetTickCount64();
  ULONGLONG lastCount = start;
  // Registers count up each second; a coil or input follows the lowest bit of the register
  // of the same number.
  const auto countUp = [](uint16_t* registers, int count, uint8_t* bits, int bitCount) {
    // The 16-bit registers wrap from 65535 to 0. Bits are set after the increment, so a register
    // going from 6 to 7 turns its bit on and the next step to 8 turns it off; bits beyond the last
    // register stay untouched.
    for (int i = 0; i < count; ++i) ++registers[i];
    for (int i = 0; i < bitCount && i < count; ++i) bits[i] = registers[i] & 1;
  };
  // A negative limit, the default, means there is none, and the loop runs until a signal comes.
  while (g_stop == 0 && (seconds < 0 || GetTickCount64() - start < static_cast<ULONGLONG>(seconds) * 1000)) {
    if (GetTickCount64() - lastCount >= 1000) {
      // Moves on by a fixed step and not to the current time, so the 20 ms sleeps do not add up to
      // a drift. After a stall of three seconds the next passes catch up, one count each.
      lastCount += 1000;
      slave.Update(countUp);
      slave.UpdateInputs(countUp);
    }
    Sleep(20);
  }
  slave.Stop();
  std::printf("answered %d requests\n", slave.GetRequestCount());
  return 0;
}

namespace {

// Filled by StatusProc and emptied by the main loop of RunSimRun. Both run on the thread that
// created the window, so no lock is needed.
std::vector<WPARAM> g_statuses;
int g_exportsDone = 0;

LRESULT StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UWM_SIM_COMM_STATUS) g_statuses.push_back(wParam);
  if (message == UWM_SIM_EXPORT_DONE) ++g_exportsDone;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The window is created without WS_VISIBLE and never shown; it exists to give the workers a handle
// to notify. It belongs to the calling thread, so that thread must pump messages or nothing
// reaches StatusProc.
HWND MakeStatusWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = StatusProc;
  windowClass.lpszClassName = "TvxSimulationStatus";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "TvxSimulationStatus", "simulation", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

// A plan entry may lack any of its groups, and a null one prints nothing. GetNext takes the
// position by reference and walks the runs until it returns null.
void PrintGroup(const char* kind, const CNumberGroup* group) {
  if (group == nullptr) return;
  std::size_t position = 0;
  while (const auto* run = group->GetNext(position)) std::printf("  %s %u..%u\n", kind, run->first, run->last);
}

void PrintPlan(const CHMICommManager& master, CScreensList& screens) {
  std::printf("read plan:\n");
  for (const auto& entry : master.GetPlan()) {
    // Stays -1 in the output when the entry's screen is not in the project's list.
    int page = -1;
    for (int i = 0; i < screens.GetScreenCount(); ++i)
      if (screens.GetScreenAt(i) == entry->screen) page = i;
    std::printf(" page %d station %d\n", page, entry->station);
    PrintGroup("registers", entry->registers.get());
    PrintGroup("coils", entry->coils.get());
    PrintGroup("internal registers", entry->localRegisters.get());
    PrintGroup("internal coils", entry->localCoils.get());
  }
}

// Prints one line for each item of each control that has a communication node. An item without
// values shows " -", which keeps it apart from one whose value is 0.
void PrintValues(CScreenBase& screen) {
  for (auto* node = screen.GetControls().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    CHMIControlsCommNode* items = control != nullptr ? control->GetCommNode() : nullptr;
    if (items == nullptr) continue;
    for (int i = 0; i < items->GetItemCount(); ++i) {
      BYTE station = 0, internal = 0;
      DWORD first = 0, last = 0;
      items->GetItem(i, station, internal, first, last);
      std::vector<WORD> words;
      items->GetValues(i, words);
      std::printf("  control %d (type %d) item %d %s%u..%u:", control->GetID(), control->GetType(), i,
                  internal ? "internal " : "", first, last);
      if (words.empty()) std::printf(" -");
      for (WORD word : words) std::printf(" %u", word);
      std::printf("\n");
    }
  }
}

// Gives the index used by --page, counted from 0, or -1 when the page is not in the list.
int PageIndex(CScreensList& screens, const CScreenBase* page) {
  for (int i = 0; i < screens.GetScreenCount(); ++i)
    if (screens.GetScreenAt(i) == page) return i;
  return -1;
}

// Where each operable control of the page lies, for touches given on the command line.
void PrintOperable(CScreenBase& screen, int page) {
  std::printf("page %d operable controls:\n", page);
  for (auto* node = screen.GetControls().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (control == nullptr || !control->IsOperableType()) continue;
    std::printf("  control %d (type %d) at %d,%d size %dx%d\n", control->GetID(), control->GetType(), control->GetX(),
                control->GetY(), control->GetWidth(), control->GetHeight());
  }
}

void PrintWrites(const std::vector<CHMICommManager::tagCommWriteNode>& writes) {
  for (const CHMICommManager::tagCommWriteNode& write : writes)
    std::printf("  write %s station %d first %d count %d value %u\n", write.kind != 0 ? "registers" : "coils",
                write.station, write.first, write.count, static_cast<unsigned>(write.value));
}

// Plays a press and a release at one point and prints the writes they caused. PressAt must come
// first: it picks the control that GetPressedControl then names, and when it finds none the touch
// ends there.
void Touch(CHMIExecuteDrawMG& screens, CHMICommManager& master, POINT point) {
  std::printf("touch %ld,%ld:", static_cast<long>(point.x), static_cast<long>(point.y));
  if (!screens.PressAt(point)) {
    std::printf(" no operable control\n");
    return;
  }
  CControlBase* control = screens.GetPressedControl();
  std::printf(" control %d (type %d)\n", control->GetID(), control->GetType());
  // The writes this touch queued, not the queue: on a slow or noisy line earlier writes
  // still wait there, and the logic worker queues its own meanwhile.
  std::vector<CHMICommManager::tagCommWriteNode> made;
  // The listener can be called from other threads too. Comparing the thread keeps their writes out
  // of the list, and also keeps the unlocked vector to a single thread.
  const std::thread::id touching = std::this_thread::get_id();
  master.SetWriteListener([&made, touching](const CHMICommManager::tagCommWriteNode& write) {
    if (std::this_thread::get_id() == touching) made.push_back(write);
  });
  screens.OnPress(point);
  screens.OnRelease(point);
  // The listener holds a reference to the local vector, so it has to be removed before this
  // function returns.
  master.SetWriteListener(nullptr);
  PrintWrites(made);
}

// The caller keeps the count of events already printed, so each call prints just the new ones.
// With 3 shown and 5 in the list, events 3 and 4 are printed; a list that has become shorter is
// printed from its start.
void PrintAlarmEvents(CHMIExecuteLogicProcess& logic, std::size_t& shown) {
  const std::vector<tagAlarmEventRecord>& events = logic.GetAlarmInfoNodes();
  if (shown > events.size()) shown = 0;
  for (; shown < events.size(); ++shown) {
    const tagAlarmEventRecord& event = events[shown];
    // One byte longer than the stored text and filled with zeros, so a text that uses all
    // kTextSize bytes still ends in a terminator. An event without an alarm prints an empty text.
    char stored[tagAlarmInfoNode::kTextSize + 1] = {};
    if (event.alarm != nullptr) std::memcpy(stored, event.alarm->Info().text, tagAlarmInfoNode::kTextSize);
    PrintText("alarm %s: %s\n", event.state != 0 ? "on" : "off", stored);
  }
}


// Both exports on the logic's thread; each posts its end to the window.
void ExportCsv(CHMIExecuteLogicProcess& logic, const std::string& folder) {
  const std::string files[2] = {folder + "/saved-data.csv", folder + "/page-data.csv"};
  for (int i = 0; i < 2; ++i) {
    // Both exports report through the same counter, so the wait looks for a change from the value
    // held before the request.
    const int done = g_exportsDone;
    if (i == 0) {
      logic.RequestSavedExport(files[i]);
    } else {
      logic.RequestPageExport(files[i]);
    }
    const ULONGLONG start = GetTickCount64();
    // The counter moves in StatusProc, which runs when this loop handles messages; a plain sleep
    // would wait out the full 10 seconds. The limit applies to each file on its own.
    while (g_exportsDone == done && GetTickCount64() - start < 10000) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      Sleep(5);
    }
    std::printf("%s %s\n", g_exportsDone != done ? "wrote" : "could not write", files[i].c_str());
  }
}

}  // namespace

bool ParsePanelPoint(const char* text, POINT& point) {
  long x = 0, y = 0;
  char tail = 0;
  // The extra %c finds trailing text: "10,20" converts two items and passes, "10,20x" converts
  // three and "10" one, and both are refused.
  if (std::sscanf(text, "%ld,%ld%c", &x, &y, &tail) != 2 || x < 0 || y < 0 || x > 100000 || y > 100000) return false;
  point = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  return true;
}

int ParseLineOption(int argc, char** argv, int& i, tagSimulationLine& line) {
  const char* name = argv[i];
  const bool known = std::strcmp(name, "--baud") == 0 || std::strcmp(name, "--parity") == 0 ||
                     std::strcmp(name, "--stop") == 0 || std::strcmp(name, "--station") == 0;
  if (!known) return 0;
  // An option at the very end has no value, which counts as a bad value and not as an unknown
  // option.
  if (i + 1 >= argc) return -1;
  const char* value = argv[++i];
  int number = 0;
  if (std::strcmp(name, "--parity") == 0) {
    // The index in this table is the value stored, so the order must match the codes of
    // tagSimulationLine: "E" is found at 2, which means even.
    static const char* const kParities[] = {"N", "O", "E"};
    for (int parity = 0; parity < 3; ++parity) {
      if (std::strcmp(value, kParities[parity]) != 0) continue;
      line.parity = parity;
      return 1;
    }
    return -1;
  }
  if (!ParseCount(value, number)) return -1;
  if (std::strcmp(name, "--baud") == 0) {
    line.baud = number;
    return number > 0 ? 1 : -1;
  }
  if (std::strcmp(name, "--stop") == 0) {
    // Stop bits are stored as codes, not as a count: "1" becomes 0 and "2" stays 2. Any other
    // number is stored as 0 as well, but the return value of -1 tells the caller to give up.
    line.stopBits = number == 2 ? 2 : 0;
    return number == 1 || number == 2 ? 1 : -1;
  }
  line.station = number;
  return number >= 1 && number <= 255 ? 1 : -1;
}

// Fills the settings in three layers, each over the one before: fixed defaults, the project's
// device, the command line. A project with 19200 8N1 and station 3, run with --baud 115200, ends
// as 115200 8N1, station 3.
void TakeProjectLine(CProject& project, const tagSimulationLine& given,
                     COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& settings, int& station) {
  // A project without a PLC on the port still runs: the line most PLCs ship with.
  settings.SetBaudRate(9600);
  settings.SetDataBits(8);
  settings.SetParity(2);
  settings.SetStopBits(0);
  station = 1;
  CDeviceBase* device = project.GetDevice();
  const int port = device != nullptr ? device->GetSysParam(CDeviceBase::kDefaultComParam) : 0;
  if (COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* own = device != nullptr ? device->GetSerialAttri(port) : nullptr) {
    // A speed of 0 or a data size outside 5 to 8 leaves the default in place, while parity and
    // stop bits are taken as the project has them.
    if (own->GetBaudRate() > 0) settings.SetBaudRate(own->GetBaudRate());
    if (own->GetDataBits() >= 5 && own->GetDataBits() <= 8) settings.SetDataBits(own->GetDataBits());
    settings.SetParity(own->GetParity());
    settings.SetStopBits(own->GetStopBits());
  }
  const int own = device != nullptr ? device->GetPLCStation(port) : 0;
  // A station outside 1 to 255, or a project without a device, keeps station 1.
  if (own >= 1 && own <= 255) station = own;
  if (given.baud > 0) settings.SetBaudRate(given.baud);
  // Parity and stop bits are compared with >= because 0 is a real choice there (none, one stop
  // bit); for speed and station 0 is no valid value.
  if (given.parity >= 0) settings.SetParity(given.parity);
  if (given.stopBits >= 0) settings.SetStopBits(given.stopBits);
  if (given.station > 0) station = given.station;
}

void PrintLine(const char* tool, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& settings, int station) {
  // Indexed by the parity code, with "?" for a code outside the table. Parity 2 and stop bits 0 at
  // 8 data bits print as "8E1"; stop bits 1 prints as "1.5".
  static const char kParities[] = "NOEMS";
  const int parity = settings.GetParity();
  const char* stops = settings.GetStopBits() == 2 ? "2" : settings.GetStopBits() == 1 ? "1.5" : "1";
  std::printf("%s: serial line %d %d%c%s, station %d\n", tool, settings.GetBaudRate(), settings.GetDataBits(),
              parity >= 0 && parity < 5 ? kParities[parity] : '?', stops, station);
}

bool ReadProjectBytes(const char* path, std::vector<BYTE>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// Exit code 2 stands for a bad command line, folder or page, 1 for a project that does not load or
// a run without a good reply. After a successful load, each early return has to free the project
// first.
int RunSimRun(int argc, char** argv) {
  if (argc < 1) return SimUsage();
  const char* file = argv[0];
  std::string tcp, serial, csv;
  int page = -1, seconds = 5;
  std::vector<POINT> touches;
  tagSimulationLine line;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    // Tried before the tool's own options. A result of 0 leaves i where it was, so the chain below
    // still sees the same argument.
    const int lineOption = ParseLineOption(argc, argv, i, line);
    if (lineOption < 0) return SimUsage();
    if (lineOption > 0) continue;
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue) {
      tcp = argv[++i];
    } else if (std::strcmp(argv[i], "--serial") == 0 && hasValue) {
      serial = argv[++i];
    } else if (std::strcmp(argv[i], "--page") == 0 && hasValue) {
      if (!ParseCount(argv[++i], page)) return SimUsage();
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
      if (!ParseCount(argv[++i], seconds)) return SimUsage();
    } else if (std::strcmp(argv[i], "--touch") == 0 && hasValue) {
      POINT point{};
      if (!ParsePanelPoint(argv[++i], point)) return SimUsage();
      touches.push_back(point);
    } else if (std::strcmp(argv[i], "--csv") == 0 && hasValue) {
      csv = argv[++i];
    } else {
      return SimUsage();
    }
  }
  DWORD address = 0;
  WORD port = 0;
  // Needs exactly one transport, and with --tcp an endpoint that parses; ParseEndpoint also fills
  // the address and port that Configure gets later.
  if (tcp.empty() == serial.empty() || (!tcp.empty() && !ParseEndpoint(tcp, address, port))) return SimUsage();
  // The line options describe a serial line.
  const bool lineGiven = line.baud > 0 || line.parity >= 0 || line.stopBits >= 0 || line.station > 0;
  if (!tcp.empty() && lineGiven) return SimUsage();

  // As the runtime starts: the attribute names the simulation looks controls' settings up by
  // are the UI language's texts.
  StartEditorServices({});
  std::vector<BYTE> bytes;
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  if (!ReadProjectBytes(file, bytes) || !host.LoadRuntimeProject(bytes.data(), static_cast<DWORD>(bytes.size())) ||
      host.GetProject() == nullptr || host.GetProject()->GetScreensList() == nullptr) {
    std::fprintf(stderr, "tvx sim-run: cannot load %s\n", file);
    return 1;
  }
  CScreensList& screens = *host.GetProject()->GetScreensList();
  if (!csv.empty() && !IsDirectory(csv.c_str())) {
    std::fprintf(stderr, "tvx sim-run: %s is no folder\n", csv.c_str());
    host.FreeProject();
    return 2;
  }
  // Pages count from 0, so a project with 3 pages takes 0 to 2. The default of -1 passes and
  // leaves the choice of the first page to SetProject.
  if (page >= screens.GetScreenCount()) {
    std::fprintf(stderr, "tvx sim-run: the project has %d pages\n", screens.GetScreenCount());
    host.FreeProject();
    return 2;
  }
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  int serialStation = 1;
  TakeProjectLine(*host.GetProject(), line, settings, serialStation);
  if (!serial.empty()) {
    PrintLine("sim-run", settings, serialStation);
    // A name that begins with COM is used as it is. Any other, such as /dev/ttyUSB0, is registered
    // as the path behind COM9998, and the settings then carry that port name.
    if (serial.rfind("COM", 0) == 0) {
      settings.SetPortName(serial.c_str());
    } else {
      platform::io::CSerialPort::SetPathOverride(kSimulationPort, serial);
      settings.SetPortName(("COM" + std::to_string(kSimulationPort)).c_str());
    }
  }

  // Declared outside the block because the master it is read from is gone when the result is
  // printed.
  int good = 0;
  {
    // Declared first and so destroyed last: the pages, the logic, the collector and the clock are
    // all given its address. The logic sits in a unique_ptr so that it can be ended earlier than
    // the block would end it.
    CHMICommManager master;
    CHMIExecuteDrawMG shownPages(&master);
    auto logic = std::make_unique<CHMIExecuteLogicProcess>(&shownPages, &master);
    CHMIControlsDataMG collector(&master, logic.get());
    collector.CollectProject(host.GetProject());
    CControlBase::SetRuntimeLookup(CHMIControlsCommMG::Lookup);
    PrintPlan(master, screens);
    shownPages.SetProject(host.GetProject());
    if (page >= 0) shownPages.GotoScreenIndex(page);
    CScreenBase* shown = shownPages.GetCurrentScreen();
    // From here page holds the index of the page really shown, which also replaces the -1 of a
    // command line without --page.
    page = PageIndex(screens, shown);
    if (shown != nullptr) PrintOperable(*shown, page);
    const HWND window = MakeStatusWindow();
    master.SetNotifyWindow(window);
    logic->SetNotifyWindow(window);
    logic->SetProject(host.GetProject());
    CHMICommInsideManager clock(&master);
    // One station in the project: the bus address 248 over TCP, the PLC's station on a serial line.
    master.Configure(tcp.empty() ? CHMICommManager::kConnectSerial : CHMICommManager::kConnectModbusTcp, &settings,
                     tcp.empty() ? serialStation : 248, address, port);
    clock.SetRunning(true);
    logic->Start();
    // From here a signal no longer kills the process but ends the loop, so the exports and the
    // teardown below still run.
    CatchStopSignals();
    std::string shownStatus;
    std::size_t alarmsShown = 0, touched = 0;
    int lost = 0, unconfirmed = 0;
    const ULONGLONG start = GetTickCount64();
    ULONGLONG nextPrint = start + 1000;
    while (g_stop == 0 && GetTickCount64() - start < static_cast<ULONGLONG>(seconds) * 1000) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      for (WPARAM status : g_statuses) {
        // Other status codes are dropped, and a text equal to the last one printed is not
        // repeated, so the output shows changes of the link and not each report.
        if (status != CHMICommManager::kCommStatusGood && status != CHMICommManager::kCommStatusError) continue;
        const std::string now = CommStatusText(status, master);
        if (now == shownStatus) continue;
        shownStatus = now;
        PrintText("status: %s\n", now.c_str());
      }
      g_statuses.clear();
      // Writes never sent (their time passed, or no connection) are lost; a write sent without
      // an echo may still have been taken by the PLC, so it is only unconfirmed.
      if (master.GetDroppedWriteCount() != lost) {
        lost = master.GetDroppedWriteCount();
        PrintText("writes lost: %d\n", lost);
      }
      if (master.GetFailedWriteCount() != unconfirmed) {
        unconfirmed = master.GetFailedWriteCount();
        PrintText("writes unconfirmed: %d\n", unconfirmed);
      }
      PrintAlarmEvents(*logic, alarmsShown);
      if (GetTickCount64() >= nextPrint) {
        // A fixed step keeps the prints on whole seconds after the start. With the default of 5
        // seconds they fall due at 1000 to 4000 ms; the loop normally ends before the one at 5000,
        // so about four touches fit into such a run.
        nextPrint += 1000;
        // One touch a second, after the values it acts on were shown once.
        if (touched < touches.size()) Touch(shownPages, master, touches[touched++]);
        // The touch just made, or the logic, may have changed the page, so it is looked up again
        // before its values are printed.
        if (shownPages.GetCurrentScreen() != shown) {
          shown = shownPages.GetCurrentScreen();
          page = PageIndex(screens, shown);
          std::printf("page now %d\n", page);
        }
        // nextPrint has already moved on, hence the -1: at the first print it is start + 2000,
        // which gives second 1.
        std::printf("second %llu, page %d:\n", static_cast<unsigned long long>((nextPrint - start) / 1000 - 1), page);
        if (shown != nullptr) PrintValues(*shown);
        std::fflush(stdout);
      }
      Sleep(10);
    }
    good = master.GetGoodExchangeCount();
    // The exports run on the logic's thread and report to the window, so they must come before the
    // logic is stopped and the window destroyed.
    if (!csv.empty()) ExportCsv(*logic, csv);
    clock.SetRunning(false);
    logic->Stop();
    master.Stop();
    // The logic reads the project's alarms and items until its thread has ended.
    logic.reset();
    CControlBase::SetRuntimeLookup(nullptr);
    // Destroyed after the master and the logic have stopped, as both were given this handle to
    // notify.
    DestroyWindow(window);
    // The controls must not keep links to the master's items once it is gone.
    host.FreeProject();
  }
  std::printf("good replies: %d\n", good);
  // One good reply in the whole run is enough for success, even if the link failed later.
  return good > 0 ? 0 : 1;
}
