// The simulation's Modbus master on the wire: its Poll of one 32-register run, called back
// to back (no worker, so no cycle pause), against modbus_read_registers of the same 32
// registers from the same libmodbus slave in the same run; ratio = Poll's requests per second
// / the library's. Over loopback Modbus/TCP, and over a socat pty pair with an RTU slave.
// Then, with its worker running against three stations (RTU at 9600 baud, and TCP): the delay
// from a station falling silent to its error, and from a touch (a queued write) to the write
// reaching the PLC, with every station answering and with one silent; each as a ratio to the
// master's read loop (the longest one exchange waits for its reply) of the same run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "foundation/common/HADEXSerialAttri.h"
#include "platform/io/SerialPort.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteMG.h"
#include "tools/modbusslave/ModbusSlave.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 200;
constexpr int kRunLength = 32;
constexpr int kBenchPort = 9997;
const CScreenBase* const kScreen = reinterpret_cast<const CScreenBase*>(0x1000);

// Polls until the slave answered kRequests requests (a poll after a screen's last run asks
// for nothing, so there are more polls than requests); the seconds taken.
double TimePolls(CHMICommManager& master, const CModbusSlave& slave, int& failures) {
  const int target = slave.GetRequestCount() + kRequests;
  const auto start = Clock::now();
  for (int polls = 0; slave.GetRequestCount() < target && polls < 4 * kRequests; ++polls) master.Poll();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  WORD value = 0;
  if (!master.GetMemory()->ReadValue(1, false, true, kRunLength - 1, value) || value != kRunLength - 1) ++failures;
  return seconds;
}

double TimeLibrary(modbus_t* client, int& failures) {
  uint16_t registers[kRunLength];
  const auto start = Clock::now();
  for (int i = 0; i < kRequests; ++i)
    if (modbus_read_registers(client, 0, kRunLength, registers) != kRunLength) ++failures;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, double ours, double theirs, int failures) {
  const double requests = static_cast<double>(state.iterations()) * kRequests;
  state.counters["poll_per_s"] = requests / ours;
  state.counters["library_per_s"] = requests / theirs;
  state.counters["ratio"] = theirs / ours;
  state.counters["failures"] = failures;
}

void FillSlave(CModbusSlave& slave) {
  for (int i = 0; i < kRunLength; ++i) slave.SetRegister(i, static_cast<uint16_t>(i));
}

void PollAgainstLibraryTcp(benchmark::State& state) {
  CModbusSlave slave;
  FillSlave(slave);
  if (!slave.StartTcp(0, 1)) {
    state.SkipWithError("no slave");
    return;
  }
  CHMIExecuteMG::GetInstance().SetSeveralStations(1);
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  const DWORD address = htonl(INADDR_LOOPBACK);
  const WORD port = static_cast<WORD>(slave.GetPort());
  double ours = 0, theirs = 0;
  int failures = 0;
  {
    // The slave serves one connection at a time: the master's first, then the library's.
    CHMICommManager master(false);
    master.AddRegisterRead(kScreen, 1, 0, kRunLength);
    master.SetCurrentScreen(kScreen);
    master.Configure(CHMICommManager::kConnectModbusTcp, &settings, 1, address, port);
    for (auto _ : state) ours += TimePolls(master, slave, failures);
  }
  modbus_t* client = modbus_new_tcp("127.0.0.1", slave.GetPort());
  modbus_set_slave(client, 1);
  if (modbus_connect(client) != 0) {
    modbus_free(client);
    state.SkipWithError("library could not connect");
    return;
  }
  for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) theirs += TimeLibrary(client, failures);
  modbus_close(client);
  modbus_free(client);
  Report(state, ours, theirs, failures);
}
BENCHMARK(PollAgainstLibraryTcp)->Unit(benchmark::kMillisecond);

// socat's two linked terminals, ended by pid.
class CSocatLine {
 public:
  CSocatLine() {
    m_folder = std::filesystem::temp_directory_path() / ("tavolex-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_a = (m_folder / "A").string();
    m_b = (m_folder / "B").string();
    m_pid = ::fork();
    if (m_pid == 0) {
      ::execlp("socat", "socat", ("pty,raw,echo=0,link=" + m_a).c_str(), ("pty,raw,echo=0,link=" + m_b).c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    struct stat info {};
    while (Clock::now() < deadline && (::stat(m_a.c_str(), &info) != 0 || ::stat(m_b.c_str(), &info) != 0))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_ready = ::stat(m_a.c_str(), &info) == 0 && ::stat(m_b.c_str(), &info) == 0;
  }
  ~CSocatLine() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ready() const { return m_ready; }
  std::string m_a, m_b;

 private:
  std::filesystem::path m_folder;
  pid_t m_pid = -1;
  bool m_ready = false;
};

void PollAgainstLibraryPty(benchmark::State& state) {
  CSocatLine line;
  CModbusSlave slave;
  FillSlave(slave);
  if (!line.Ready() || !slave.StartRtu(line.m_a, 115200, 1)) {
    state.SkipWithError("no line or slave");
    return;
  }
  CHMIExecuteMG::GetInstance().SetSeveralStations(1);
  platform::io::CSerialPort::SetPathOverride(kBenchPort, line.m_b);
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  settings.SetPortName(("COM" + std::to_string(kBenchPort)).c_str());
  settings.SetBaudRate(115200);
  settings.SetParity(2);
  double ours = 0, theirs = 0;
  int failures = 0;
  {
    CHMICommManager master(false);
    master.AddRegisterRead(kScreen, 1, 0, kRunLength);
    master.SetCurrentScreen(kScreen);
    const DWORD address = 0;
    const WORD port = 0;
    master.Configure(CHMICommManager::kConnectSerial, &settings, 1, address, port);
    for (auto _ : state) ours += TimePolls(master, slave, failures);
  }
  modbus_t* client = modbus_new_rtu(line.m_b.c_str(), 115200, 'E', 8, 1);
  modbus_set_slave(client, 1);
  if (modbus_connect(client) != 0) {
    modbus_free(client);
    state.SkipWithError("library could not open the line");
    return;
  }
  for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) theirs += TimeLibrary(client, failures);
  modbus_close(client);
  modbus_free(client);
  platform::io::CSerialPort::SetPathOverride(kBenchPort, "");
  Report(state, ours, theirs, failures);
}
BENCHMARK(PollAgainstLibraryPty)->Unit(benchmark::kMillisecond);

// Three stations, station s reading 100 s..100 s + 3, its worker running.
struct tagStationsLine {
  static constexpr int kStations = 3;
  CModbusSlave slave;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  std::unique_ptr<CSocatLine> line;
  std::unique_ptr<CHMICommManager> master;

  bool Start(bool tcp) {
    CHMIExecuteMG::GetInstance().SetSeveralStations(1);
    DWORD address = 0;
    WORD port = 0;
    if (tcp) {
      slave.OnlyOwnStation();
      if (!slave.StartTcp(0, 1)) return false;
      address = htonl(INADDR_LOOPBACK);
      port = static_cast<WORD>(slave.GetPort());
    } else {
      line = std::make_unique<CSocatLine>();
      if (!line->Ready() || !slave.StartRtu(line->m_a, 9600, 1)) return false;
      platform::io::CSerialPort::SetPathOverride(kBenchPort, line->m_b);
      settings.SetPortName(("COM" + std::to_string(kBenchPort)).c_str());
      settings.SetBaudRate(9600);
      settings.SetParity(2);
    }
    slave.SetStations({1, 2, 3});
    master = std::make_unique<CHMICommManager>();
    for (int station = 1; station <= kStations; ++station)
      master->AddRegisterRead(kScreen, station, static_cast<DWORD>(100 * station), 4);
    master->SetCurrentScreen(kScreen);
    master->Configure(tcp ? CHMICommManager::kConnectModbusTcp : CHMICommManager::kConnectSerial, &settings, 1,
                      address, port);
    return WaitFor([&] { return master->GetGoodExchangeCount() >= 2 * kStations; });
  }
  ~tagStationsLine() {
    if (master) master->Stop();
    master.reset();
    slave.Stop();
    platform::io::CSerialPort::SetPathOverride(kBenchPort, "");
  }
  // Seconds until the condition held; negative when it did not within 30 s.
  static double WaitFor(const std::function<bool()>& condition) {
    const auto start = Clock::now();
    while (!condition()) {
      if (Clock::now() - start > std::chrono::seconds(30)) return -1;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

void SilenceToError(benchmark::State& state) {
  tagStationsLine stations;
  if (!stations.Start(state.range(0) != 0)) {
    state.SkipWithError("no line or slave");
    return;
  }
  CHMICommManager& master = *stations.master;
  double delay = 0, back = 0;
  int failures = 0;
  for (auto _ : state) {
    stations.slave.SetStations({1, 2});
    const double reported = tagStationsLine::WaitFor([&] { return !master.GetLinkState().silentStations.empty(); });
    stations.slave.SetStations({1, 2, 3});
    const double cleared = tagStationsLine::WaitFor([&] { return master.GetLinkState().silentStations.empty(); });
    if (reported < 0 || cleared < 0) ++failures;
    delay += reported;
    back += cleared;
  }
  const double loop = master.GetReadWindowMs() / 1000.0;
  const double n = static_cast<double>(state.iterations());
  state.counters["read_loop_ms"] = loop * 1000;
  state.counters["silence_to_error_ms"] = 1000 * delay / n;
  state.counters["silence_to_error_ratio"] = delay / n / loop;
  state.counters["answer_to_clear_ratio"] = back / n / loop;
  state.counters["failures"] = failures;
}
BENCHMARK(SilenceToError)->Arg(0)->Arg(1)->ArgName("tcp")->Iterations(3)->Unit(benchmark::kMillisecond);

void TouchToWrite(benchmark::State& state) {
  tagStationsLine stations;
  if (!stations.Start(state.range(0) != 0)) {
    state.SkipWithError("no line or slave");
    return;
  }
  CHMICommManager& master = *stations.master;
  // With station 3 silent, a touch on station 1 may come while a read of station 3 waits.
  if (state.range(1) != 0) {
    stations.slave.SetStations({1, 2});
    tagStationsLine::WaitFor([&] { return !master.GetLinkState().silentStations.empty(); });
  }
  double delay = 0;
  int failures = 0;
  uint16_t value = 1;
  for (auto _ : state) {
    ++value;
    master.QueueRegisterWrite(1, 103, 1, value);
    const double written = tagStationsLine::WaitFor([&] { return stations.slave.GetRegister(103) == value; });
    if (written < 0) ++failures;
    delay += written;
  }
  const double loop = master.GetReadWindowMs() / 1000.0;
  const double n = static_cast<double>(state.iterations());
  state.counters["read_loop_ms"] = loop * 1000;
  state.counters["touch_to_write_ms"] = 1000 * delay / n;
  state.counters["touch_to_write_ratio"] = delay / n / loop;
  state.counters["failures"] = failures;
}
BENCHMARK(TouchToWrite)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"tcp", "one_silent"})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
