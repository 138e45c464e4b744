// The developers' tool end to end: tvx sim-run of the sample project against tvx
// modbus-slave, both real processes on loopback.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ResourceTestSupport.h"
#include "simulation/support/SimulatedProject.h"
#include "simulation/support/SocatPair.h"

namespace {

using Bytes = std::vector<unsigned char>;

// tvx modbus-slave, over TCP on a free port unless other arguments are given, ended by pid.
class CSlaveProcess {
 public:
  explicit CSlaveProcess(const char* station = nullptr)
      : CSlaveProcess(station != nullptr ? std::vector<std::string>{"--tcp", "0", "--station", station}
                                         : std::vector<std::string>{"--tcp", "0"}) {}
  explicit CSlaveProcess(std::vector<std::string> arguments) {
    int out[2];
    if (::pipe(out) != 0) return;
    arguments.insert(arguments.begin(), {TAVOLEX_TVX, "modbus-slave"});
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execv(TAVOLEX_TVX, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    m_output = out[0];
    // The first line says where it serves: "listening on 127.0.0.1:PORT, station 1" or
    // "serving DEVICE at 9600 8E1, station 10".
    while (m_first.find('\n') == std::string::npos) {
      char c = 0;
      pollfd waiting{m_output, POLLIN, 0};
      if (::poll(&waiting, 1, 20000) <= 0 || ::read(m_output, &c, 1) != 1) break;
      m_first += c;
    }
    std::smatch match;
    if (std::regex_search(m_first, match, std::regex(":([0-9]+),"))) m_port = std::stoi(match[1]);
  }
  ~CSlaveProcess() { Finish(); }
  CSlaveProcess(const CSlaveProcess&) = delete;
  CSlaveProcess& operator=(const CSlaveProcess&) = delete;
  int Port() const { return m_port; }
  bool Serving() const { return m_first.rfind("serving ", 0) == 0 || m_port > 0; }
  // Ends it; the requests it answered, -1 when it did not say.
  int Finish() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      std::string rest;
      char chunk[256];
      for (;;) {
        pollfd waiting{m_output, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) <= 0) break;
        const ssize_t got = ::read(m_output, chunk, sizeof chunk);
        if (got <= 0) break;
        rest.append(chunk, static_cast<std::size_t>(got));
      }
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      m_pid = -1;
      std::smatch match;
      if (std::regex_search(rest, match, std::regex("answered ([0-9]+) requests"))) m_answered = std::stoi(match[1]);
    }
    if (m_output >= 0) ::close(m_output);
    m_output = -1;
    return m_answered;
  }

 private:
  pid_t m_pid = -1;
  int m_output = -1;
  int m_port = 0;
  int m_answered = -1;
  std::string m_first;
};

// The sample project: a control of each type on its own addresses; empty when tvx failed.
std::string MakeSample(const resource_test::CTemporaryFolder& folder) {
  const std::string sample = (folder / "sample.RVLM").string();
  const auto made = resource_test::Run({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", "--sample", sample},
                                       folder.Path());
  return made.exitCode == 0 ? sample : std::string();
}

TEST(TvxSimulation, SimRunShowsTheSampleProjectsValuesCountingUp) {
  resource_test::CTemporaryFolder folder;
  const std::string sample = MakeSample(folder);
  ASSERT_FALSE(sample.empty());
  CSlaveProcess slave;
  ASSERT_GT(slave.Port(), 0);
  // The same control's value in the first and the last second differ: the slave counts up. A
  // loaded machine may poll it only once in a short run; a longer one is then given the time.
  const std::regex item("control 13 \\(type 13\\) item 0 [0-9.]+: ([0-9]+)");
  resource_test::RunResult run;
  std::vector<int> values;
  for (const char* seconds : {"3", "10", "40"}) {
    run = resource_test::Run(
        {TAVOLEX_TVX, "sim-run", sample, "--tcp", "127.0.0.1:" + std::to_string(slave.Port()), "--seconds", seconds},
        folder.Path());
    values.clear();
    for (auto at = std::sregex_iterator(run.out.begin(), run.out.end(), item); at != std::sregex_iterator(); ++at)
      values.push_back(std::stoi((*at)[1]));
    if (run.exitCode != 0 || (values.size() >= 2 && values.front() != values.back())) break;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("read plan:\n page 0 station"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("status: Communication Successful"), std::string::npos);
  ASSERT_GE(values.size(), 2u) << "two reads of control 13 in 40 s awaited; the run printed:\n" << run.out;
  EXPECT_NE(values.front(), values.back()) << run.out;

  const std::string endpoint = "127.0.0.1:" + std::to_string(slave.Port());
  for (const char* wrong : {"--csv", "--touch"}) {
    const resource_test::RunResult refused =
        resource_test::Run({TAVOLEX_TVX, "sim-run", sample, "--tcp", endpoint, wrong, "no-folder"}, folder.Path());
    EXPECT_EQ(refused.exitCode, 2) << wrong;
  }
  EXPECT_EQ(resource_test::Run({TAVOLEX_TVX, "sim-run", sample}, folder.Path()).exitCode, 2);
}

TEST(TvxSimulation, SimRunTouchesAWordButtonAndWritesBothCsvFiles) {
  resource_test::CTemporaryFolder folder;
  const std::string sample = MakeSample(folder);
  ASSERT_FALSE(sample.empty());
  CSlaveProcess slave;
  ASSERT_GT(slave.Port(), 0);
  const std::string endpoint = "127.0.0.1:" + std::to_string(slave.Port());
  // The first run says where the page's word button lies.
  const resource_test::RunResult look =
      resource_test::Run({TAVOLEX_TVX, "sim-run", sample, "--tcp", endpoint, "--seconds", "1"}, folder.Path());
  std::smatch place;
  ASSERT_TRUE(std::regex_search(look.out, place, std::regex("control ([0-9]+) \\(type 9\\) at ([0-9]+),([0-9]+)")))
      << look.out;
  const std::string touch = std::to_string(std::stoi(place[2]) + 5) + "," + std::to_string(std::stoi(place[3]) + 5);

  const resource_test::RunResult run =
      resource_test::Run({TAVOLEX_TVX, "sim-run", sample, "--tcp", endpoint, "--seconds", "5", "--touch", touch,
                          "--csv", folder.Path().string()},
                         folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("touch " + touch + ": control " + place[1].str() + " (type 9)\n  write registers station"),
            std::string::npos)
      << run.out;
  const std::string page = resource_test::ReadFile((folder / "page-data.csv").string());
  EXPECT_EQ(page.rfind("station,address,type,data,\r\n", 0), 0u) << page;
  EXPECT_NE(page.find(",Signed Word,"), std::string::npos) << page;
  // The sample saves its item every two seconds: the run saved it at least once, with the
  // time and the value the slave's register held.
  const std::string saved = resource_test::ReadFile((folder / "saved-data.csv").string());
  EXPECT_EQ(saved.rfind("Time,Temperature\r\n", 0), 0u) << saved;
  EXPECT_TRUE(std::regex_search(saved, std::regex("\r\n[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9:]{8},-?[0-9.]+\r\n"))) << saved;
}

// A Modbus/TCP PLC in the test: answers only units 1, 2 and 5 (reads with zeros, writes with
// their echo) and keeps every request it was sent.
class CRecordingPlc {
 public:
  struct Request {
    int unit, function, address, count;
    std::vector<unsigned char> data;  // a write's register bytes
  };
  CRecordingPlc() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(m_listener, 4);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~CRecordingPlc() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
  }
  int Port() const { return m_port; }
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
  }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd entry{m_listener, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      const int connection = ::accept(m_listener, nullptr, nullptr);
      if (connection < 0) continue;
      Converse(connection);
      ::close(connection);
    }
  }
  // One connection at a time: the master opens the next only after closing this one.
  void Converse(int connection) {
    std::vector<unsigned char> pending;
    while (!m_stop) {
      pollfd entry{connection, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      unsigned char chunk[512];
      const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
      if (got <= 0) return;
      pending.insert(pending.end(), chunk, chunk + got);
      while (pending.size() >= 12 && pending.size() >= 6u + pending[5]) {
        const std::vector<unsigned char> frame(pending.begin(), pending.begin() + 6 + pending[5]);
        pending.erase(pending.begin(), pending.begin() + 6 + pending[5]);
        Answer(connection, frame);
      }
    }
  }
  void Answer(int connection, const std::vector<unsigned char>& frame) {
    Request request{frame[6], frame[7], frame[8] << 8 | frame[9], frame[10] << 8 | frame[11], {}};
    if (frame.size() > 13) request.data.assign(frame.begin() + 13, frame.end());
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_requests.push_back(request);
    }
    if (request.unit != 1 && request.unit != 2 && request.unit != 5) return;
    std::vector<unsigned char> reply(frame.begin(), frame.begin() + 8);
    if (request.function == 3 || request.function == 1) {
      const int bytes = request.function == 3 ? 2 * request.count : (request.count + 7) / 8;
      reply.push_back(static_cast<unsigned char>(bytes));
      reply.resize(reply.size() + static_cast<std::size_t>(bytes), 0);
    } else {
      reply.insert(reply.end(), frame.begin() + 8, frame.begin() + 12);
    }
    reply[4] = 0;
    reply[5] = static_cast<unsigned char>(reply.size() - 6);
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<Request> m_requests;
  std::thread m_thread;
};

// A double-word number on station 1 and a double-word button on station 2: each control's
// own station and two registers go on the wire, and the button's value with both its words.
TEST(TvxSimulation, SimRunSendsEachControlsStationAndBothWordsOfADoubleWord) {
  resource_test::CTemporaryFolder folder;
  const std::string file = (folder / "stations.RVLM").string();
  int numberAddress = 0, buttonAddress = 0;
  {
    sim_test::CSimulatedProject sample;
    CControlBase* number = sample.AddRegisterControl(0, 13, 10, 10, 100);
    sim_test::SetData(*number, {"Var Type"}, 3);
    CControlBase* button = sample.AddRegisterControl(0, 9, 10, 100, 200);
    button->SetPLCStation(2);
    // As on a port whose PLC is addressed by station.
    number->ShowPLCStation(1);
    button->ShowPLCStation(1);
    sim_test::SetData(*button, {"Var Type"}, 4);
    sim_test::SetData(*button, {"Set Value"}, 2);  // a constant
    sim_test::SetData(*button, {"Operate Value"}, 70000);
    numberAddress = sample.Register(100);
    buttonAddress = sample.Register(200);
    const int size = sample.Project().Save(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    ASSERT_EQ(sample.Project().Save(bytes.data(), static_cast<UINT>(size)), size);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
  }
  CRecordingPlc plc;
  const resource_test::RunResult run =
      resource_test::Run({TAVOLEX_TVX, "sim-run", file, "--tcp", "127.0.0.1:" + std::to_string(plc.Port()),
                          "--seconds", "3", "--touch", "15,105"},
                         folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  bool numberRead = false, buttonRead = false, written = false;
  for (const CRecordingPlc::Request& request : plc.Requests()) {
    EXPECT_TRUE(request.unit == 1 || request.unit == 2) << "unit " << request.unit;
    if (request.function == 3 && request.address == numberAddress)
      numberRead = numberRead || (request.unit == 1 && request.count == 2);
    if (request.function == 3 && request.address == buttonAddress)
      buttonRead = buttonRead || (request.unit == 2 && request.count == 2);
    EXPECT_NE(request.function, 6) << "a double word goes out whole";
    if (request.function == 16) {
      EXPECT_EQ(request.unit, 2);
      EXPECT_EQ(request.address, buttonAddress);
      EXPECT_EQ(request.count, 2);
      // 70000 = 0x00011170: the low word first, each high byte first.
      EXPECT_EQ(request.data, (std::vector<unsigned char>{0x11, 0x70, 0x00, 0x01}));
      written = true;
    }
  }
  EXPECT_TRUE(numberRead) << run.out;
  EXPECT_TRUE(buttonRead) << run.out;
  EXPECT_TRUE(written) << run.out;
}

// A control whose station is 0 (none chosen) talks to the project's default station, 5 here,
// wherever its station is read: the communication list, the compiled package's read blocks and
// address records, and the simulated panel's requests. A control of station 5 chosen as such
// is the same station, not a second one; a control of station 2 keeps its own.
TEST(TvxSimulation, StationZeroIsTheProjectsDefaultStationEverywhere) {
  resource_test::CTemporaryFolder folder;
  const std::string file = (folder / "default-station.RVLM").string();
  int unchosenAddress = 0, ownAddress = 0;
  {
    sim_test::CSimulatedProject sample;
    // A Modbus PLC: its protocol carries the station, so the package keeps it.
    sample.Project().GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9000));
    sample.Project().GetDevice()->SetSysParam(CDeviceBase::kDefaultStationParam, 5);
    CControlBase* unchosen = sample.AddRegisterControl(0, 13, 10, 10, 100);
    CControlBase* chosen = sample.AddRegisterControl(0, 13, 10, 60, 110);
    unchosen->SetPLCStation(0);
    chosen->SetPLCStation(5);
    EXPECT_EQ(sample.Project().UsesSeveralStations(), 0);
    CControlBase* own = sample.AddRegisterControl(0, 13, 10, 110, 200);
    own->SetPLCStation(2);
    for (CControlBase* control : {unchosen, chosen, own}) control->ShowPLCStation(1);
    EXPECT_NE(sample.Project().UsesSeveralStations(), 0);
    unchosenAddress = sample.Register(100);
    ownAddress = sample.Register(200);
    const int size = sample.Project().Save(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    ASSERT_EQ(sample.Project().Save(bytes.data(), static_cast<UINT>(size)), size);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
  }
  const resource_test::RunResult list = resource_test::Run({TAVOLEX_TVX, "comm-list", file}, folder.Path());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("COM1:5@W100"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("COM1:5@W110"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("COM1:2@W200"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find(":0@"), std::string::npos) << list.out;

  const std::string package = (folder / "default-station.bin").string();
  const resource_test::RunResult compiled = resource_test::Run({TAVOLEX_TVX, "compile", file, package}, folder.Path());
  ASSERT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
  const resource_test::RunResult dump =
      resource_test::Run({TAVOLEX_TVX, "dump-package", "--records", package}, folder.Path());
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  // The unchosen and the chosen station 5 share one read block; station 2 reads its own.
  EXPECT_TRUE(std::regex_search(
      dump.out, std::regex("read: port 0 station 5 code 3 count [0-9]+ start " + std::to_string(unchosenAddress) + " ")))
      << dump.out;
  EXPECT_TRUE(std::regex_search(
      dump.out, std::regex("read: port 0 station 2 code 3 count [0-9]+ start " + std::to_string(ownAddress) + " ")))
      << dump.out;
  EXPECT_EQ(std::regex_search(dump.out, std::regex("read: port 0 station 0 |address: .*station 0,")), false)
      << dump.out;

  CRecordingPlc plc;
  const resource_test::RunResult run = resource_test::Run(
      {TAVOLEX_TVX, "sim-run", file, "--tcp", "127.0.0.1:" + std::to_string(plc.Port()), "--seconds", "3"},
      folder.Path());
  EXPECT_NE(run.out.find(" page 0 station 5\n"), std::string::npos) << run.out;
  bool unchosenRead = false, ownRead = false;
  for (const CRecordingPlc::Request& request : plc.Requests()) {
    EXPECT_TRUE(request.unit == 5 || request.unit == 2) << "unit " << request.unit;
    if (request.function == 3 && request.address == unchosenAddress) unchosenRead = unchosenRead || request.unit == 5;
    if (request.function == 3 && request.address == ownAddress) ownRead = ownRead || request.unit == 2;
  }
  EXPECT_TRUE(unchosenRead) << run.out;
  EXPECT_TRUE(ownRead) << run.out;
}

// One request through tvx rtu: the reply's bytes as it prints them, empty when none came.
std::string Ask(int port, const std::string& frame, const resource_test::CTemporaryFolder& folder) {
  const resource_test::RunResult run =
      resource_test::Run({TAVOLEX_TVX, "rtu", "--tcp", "127.0.0.1:" + std::to_string(port), frame}, folder.Path());
  return run.exitCode == 0 ? run.out : std::string();
}

// A slave named by its station answers that unit only (and a broadcast write); every slave
// serves discrete inputs and input registers as it serves coils and holding registers.
TEST(TvxSimulation, ModbusSlaveAnswersItsOwnStationAndServesInputs) {
  resource_test::CTemporaryFolder folder;
  CSlaveProcess own("5");
  CSlaveProcess any;
  ASSERT_GT(own.Port(), 0);
  ASSERT_GT(any.Port(), 0);
  struct Case {
    const CSlaveProcess* slave;
    const char* frame;
    const char* replyStart;  // nullptr: no reply
  } cases[] = {
      {&own, "050300000002", "05 03 04 "},  {&own, "060300000002", nullptr},
      {&own, "050400000002", "05 04 04 "},  {&own, "050200000004", "05 02 01 "},
      {&own, "000300000001", nullptr},      {&own, "000600017530", "00 06 00 01 75 30 "},
      {&any, "060300000002", "06 03 04 "},  {&any, "F80400000001", "F8 04 02 "},
  };
  for (const Case& c : cases) {
    const std::string reply = Ask(c.slave->Port(), c.frame, folder);
    if (c.replyStart == nullptr) {
      EXPECT_EQ(reply, "") << c.frame;
    } else {
      EXPECT_EQ(reply.rfind(c.replyStart, 0), 0u) << c.frame << ": " << reply;
    }
  }
  // The broadcast wrote 30000 into register 1, which has counted on from there since.
  const std::string read = Ask(own.Port(), "050300010001", folder);
  unsigned high = 0, low = 0;
  ASSERT_EQ(std::sscanf(read.c_str(), "05 03 02 %x %x", &high, &low), 2) << read;
  EXPECT_GE(high << 8 | low, 30000u) << read;
}

// The tools reach a PLC at the project's own station: on a serial line the line settings and
// station of the project's PLC (the sample's is station 10), or those given; over TCP the
// forwarding station 248, which the slave takes like any other.
TEST(TvxSimulation, TheToolsReachThePlcAtTheProjectsStation) {
  resource_test::CTemporaryFolder folder;
  const std::string sample = MakeSample(folder);
  ASSERT_FALSE(sample.empty());
  const std::string home = "TAVOLEX_HOME=" + folder.Path().string();
  struct Case {
    const char* tool;
    const char* station;  // the slave's
    std::vector<std::string> options;
  } cases[] = {
      {"sim-run", "10", {}},
      {"sim-run", "7", {"--station", "7", "--baud", "19200", "--parity", "N"}},
      {"simulate", "10", {}},
  };
  int made = 0;
  for (const Case& c : cases) {
    const std::filesystem::path lines = folder / ("line" + std::to_string(made++));
    std::filesystem::create_directory(lines);
    sim_test::CSocatPair line(lines.string());
    ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
    CSlaveProcess slave({"--rtu", line.EndA(), "--station", c.station});
    ASSERT_TRUE(slave.Serving()) << c.tool << " " << c.station;
    std::vector<std::string> command = {"/usr/bin/env", "TAVOLEX_NO_WINDOWS=1", home, TAVOLEX_TVX, c.tool, sample,
                                        "--serial", line.EndB(), "--seconds", "3"};
    command.insert(command.end(), c.options.begin(), c.options.end());
    const resource_test::RunResult run = resource_test::Run(command, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << c.tool << " " << c.station << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(", station ") + c.station + "\n"), std::string::npos) << run.out;
    EXPECT_GT(slave.Finish(), 0) << c.tool << " at station " << c.station << " got no request answered";
  }
  CSlaveProcess forwarding("248");
  ASSERT_GT(forwarding.Port(), 0) << "the slave refused station 248";
  const resource_test::RunResult run =
      resource_test::Run({TAVOLEX_TVX, "sim-run", sample, "--tcp", "127.0.0.1:" + std::to_string(forwarding.Port()),
                          "--seconds", "2"},
                         folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const std::string endpoint = "127.0.0.1:" + std::to_string(forwarding.Port());
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--serial", "COM1", "--station", "0"}, {"--serial", "COM1", "--station", "256"},
        {"--serial", "COM1", "--parity", "X"}, {"--serial", "COM1", "--baud", "0"}, {"--tcp", endpoint, "--station", "5"}}) {
    std::vector<std::string> command = {TAVOLEX_TVX, "sim-run", sample};
    command.insert(command.end(), wrong.begin(), wrong.end());
    EXPECT_EQ(resource_test::Run(command, folder.Path()).exitCode, 2) << wrong[2] << " " << wrong[3];
  }
  for (const char* station : {"0", "256"}) {
    CSlaveProcess refused(station);
    EXPECT_EQ(refused.Port(), 0) << station;
  }
}

// One Modbus/TCP request on an open connection: the reply, empty when none came.
Bytes Exchange(int connection, const Bytes& request) {
  if (::send(connection, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return {};
  Bytes reply;
  while (reply.size() < 6 || reply.size() < 6u + (reply[4] << 8 | reply[5])) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, 20000) <= 0) break;
    unsigned char chunk[300];
    const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    reply.insert(reply.end(), chunk, chunk + got);
  }
  return reply;
}

// What a slave does: a function it does not serve gets exception 01, a count no slave takes
// exception 03, both on the connection that stays open, and over a serial line the same. The
// exception's function is the request's with bit 7 set, for functions that have it already
// too (0x81 answered as 0x01 would read as a coil reply).
TEST(TvxSimulation, ModbusSlaveAnswersRequestsItDoesNotServeWithExceptions) {
  resource_test::CTemporaryFolder folder;
  CSlaveProcess slave;
  ASSERT_GT(slave.Port(), 0);
  const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(slave.Port()));
  ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Bytes writeMany = {0, 3, 0, 0, 0, 0xFF, 1, 16, 0, 0, 0, 124, 248};
  writeMany.resize(writeMany.size() + 248, 0x55);
  struct Case {
    const char* what;
    Bytes request;
    Bytes reply;
  } cases[] = {
      {"unknown function", {0, 1, 0, 0, 0, 4, 1, 0x41, 0, 0}, {0, 1, 0, 0, 0, 3, 1, 0xC1, 1}},
      {"exception status", {0, 2, 0, 0, 0, 2, 1, 7}, {0, 2, 0, 0, 0, 3, 1, 0x87, 1}},
      {"function 0x80", {0, 5, 0, 0, 0, 2, 1, 0x80}, {0, 5, 0, 0, 0, 3, 1, 0x80, 1}},
      {"function 0x81", {0x12, 0x34, 0, 0, 0, 4, 1, 0x81, 0, 1}, {0x12, 0x34, 0, 0, 0, 3, 1, 0x81, 1}},
      {"function 0xC3", {0, 6, 0, 0, 0, 6, 1, 0xC3, 0, 0, 0, 1}, {0, 6, 0, 0, 0, 3, 1, 0xC3, 1}},
      {"function 0xFF", {0, 7, 0, 0, 0, 2, 1, 0xFF}, {0, 7, 0, 0, 0, 3, 1, 0xFF, 1}},
      {"124 registers", writeMany, {0, 3, 0, 0, 0, 3, 1, 0x90, 3}},
      {"read after them", {0, 4, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1}, {0, 4, 0, 0, 0, 5, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    const Bytes reply = Exchange(connection, c.request);
    ASSERT_GE(reply.size(), c.reply.size()) << c.what;
    EXPECT_TRUE(std::equal(c.reply.begin(), c.reply.end(), reply.begin())) << c.what;
  }
  ::close(connection);

  sim_test::CSocatPair line(folder.Path().string());
  ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
  CSlaveProcess serial({"--rtu", line.EndA(), "--station", "10"});
  ASSERT_TRUE(serial.Serving());
  const std::pair<const char*, const char*> frames[] = {
      {"0A4100000000", "0A C1 01 "}, {"0A07", "0A 87 01 "}, {"0A0300000001", "0A 03 02 "},
      {"0A81", "0A 81 01 "},         {"0A80", "0A 80 01 "}, {"0AC300000001", "0A C3 01 "}};
  for (const auto& [frame, start] : frames) {
    const resource_test::RunResult run =
        resource_test::Run({TAVOLEX_TVX, "rtu", "--serial", line.EndB(), frame}, folder.Path());
    EXPECT_EQ(run.out.rfind(start, 0), 0u) << frame << ": " << run.out << run.err;
  }
}

TEST(TvxSimulation, SimRunWithoutAPlcEndsWithOne) {
  resource_test::CTemporaryFolder folder;
  const std::string sample = MakeSample(folder);
  ASSERT_FALSE(sample.empty());
  // Nothing listens on port 1 of the loopback: every connection is refused.
  const resource_test::RunResult run =
      resource_test::Run({TAVOLEX_TVX, "sim-run", sample, "--tcp", "127.0.0.1:1", "--seconds", "1"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("status: Communication Error"), std::string::npos) << run.out;
}

}  // namespace

// The simulation window without a display: it runs for the seconds asked, writes its redraws,
// and ends normally; a wrong command line or a run nobody could end is refused.
TEST(TvxSimulation, SimulateRunsTheWindowAndWritesItsFrames) {
  resource_test::CTemporaryFolder folder;
  const std::string sample = MakeSample(folder);
  ASSERT_FALSE(sample.empty());
  CSlaveProcess slave;
  ASSERT_GT(slave.Port(), 0);
  const std::string frames = (folder / "frames").string();
  std::filesystem::create_directory(frames);
  const std::string home = "TAVOLEX_HOME=" + folder.Path().string();
  const std::string endpoint = "127.0.0.1:" + std::to_string(slave.Port());
  const resource_test::RunResult run =
      resource_test::Run({"/usr/bin/env", "TAVOLEX_NO_WINDOWS=1", home, TAVOLEX_TVX, "simulate", sample, "--tcp",
                          endpoint, "--frames", frames, "--seconds", "2", "--touch", "260,100"},
                         folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  int written = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "wrote %d frames", &written), 1) << run.out;
  EXPECT_GE(written, 2);
  EXPECT_TRUE(std::filesystem::exists(folder / "frames" / "frame-0000.png"));
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--seconds", "2"}, {"--tcp", endpoint}, {"--tcp", endpoint, "--serial", "COM1", "--seconds", "1"},
        {"--tcp", endpoint, "--seconds", "2", "--frames", (folder / "none").string()}}) {
    std::vector<std::string> command = {"/usr/bin/env", "TAVOLEX_NO_WINDOWS=1", home, TAVOLEX_TVX, "simulate", sample};
    command.insert(command.end(), wrong.begin(), wrong.end());
    EXPECT_EQ(resource_test::Run(command, folder.Path()).exitCode, 2) << wrong[0];
  }
}
