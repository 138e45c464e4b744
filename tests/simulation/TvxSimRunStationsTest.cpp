// tvx sim-run of a project whose controls read four stations on one RTU line, against a slave
// whose stations fall silent and come back, and against a line that loses and repeats bytes:
// what the tool prints while it runs is read as it comes.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/support/PtyPair.h"
#include "platform/ResourceTestSupport.h"
#include "simulation/support/SimulatedProject.h"
#include "simulation/support/SocatPair.h"
#include "tools/modbusslave/ModbusSlave.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int kStations[] = {10, 255, 3, 7};
constexpr int kWaitSeconds = 60;

// tvx sim-run as a child whose output is read while it runs; ended by SIGTERM.
class CSimRun {
 public:
  explicit CSimRun(std::vector<std::string> arguments) {
    int out[2];
    if (::pipe(out) != 0) return;
    arguments.insert(arguments.begin(), {TAVOLEX_TVX, "sim-run"});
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
  }
  ~CSimRun() {
    Finish();
    if (m_output >= 0) ::close(m_output);
  }
  CSimRun(const CSimRun&) = delete;
  CSimRun& operator=(const CSimRun&) = delete;

  // Reads on until the output from `from` on holds a match, or the wait is over; the
  // position just past the match, std::string::npos when none came.
  std::size_t WaitFor(const std::regex& pattern, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    for (;;) {
      std::smatch match;
      const std::string rest = from < m_text.size() ? m_text.substr(from) : std::string();
      if (std::regex_search(rest, match, pattern)) return from + match.position(0) + match.length(0);
      if (std::chrono::steady_clock::now() >= deadline || !ReadSome()) return std::string::npos;
    }
  }
  // Ends it as a person's Ctrl+C does; its exit code.
  int Finish() {
    if (m_pid <= 0) return m_exit;
    ::kill(m_pid, SIGTERM);
    while (ReadSome()) {
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_exit;
  }
  const std::string& Text() const { return m_text; }

 private:
  bool ReadSome() {
    pollfd waiting{m_output, POLLIN, 0};
    if (::poll(&waiting, 1, 1000) < 0) return false;
    if ((waiting.revents & (POLLIN | POLLHUP)) == 0) return true;
    char chunk[4096];
    const ssize_t got = ::read(m_output, chunk, sizeof chunk);
    if (got <= 0) return false;
    m_text.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  pid_t m_pid = -1;
  int m_output = -1;
  int m_exit = -1;
  std::string m_text;
};

// Number displays reading one register of each station (placed down the page), a bit button
// on station 255 at 10,300 and a function button, which writes nothing, at 200,300.
std::string SaveStationsProject(const resource_test::CTemporaryFolder& folder) {
  sim_test::CSimulatedProject sample;
  int y = 10;
  for (int station : kStations) {
    CControlBase* number = sample.AddRegisterControl(0, 13, 10, y, 100 + station);
    number->SetPLCStation(station);
    number->ShowPLCStation(1);
    y += 50;
  }
  CControlBase* bit = sample.Add(0, 8, 10, 300);
  sim_test::SetData(*bit, {"Coil"}, CPLCMitsubishiBase::kCoilM);
  bit->SetCoilAddr(0);
  bit->SetPLCStation(255);
  bit->ShowPLCStation(1);
  sim_test::SetData(*bit, {"Set Value"}, 0);  // SET ON
  sample.Add(0, 11, 200, 300);
  const int size = sample.Project().Save(nullptr, 0);
  if (size <= 0) return std::string();
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  if (sample.Project().Save(bytes.data(), static_cast<UINT>(size)) != size) return std::string();
  const std::string file = (folder / "stations.RVLM").string();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
  return file;
}

// One station silent: the status says so and names it for as long as it does not answer,
// while the other three answer, and says "Communication Successful" once it answers again.
TEST(TvxSimRunStations, ASilentStationIsShownUntilItAnswersAgain) {
  resource_test::CTemporaryFolder folder;
  const std::string file = SaveStationsProject(folder);
  ASSERT_FALSE(file.empty());
  sim_test::CSocatPair line(folder.Path().string());
  ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartRtu(line.EndA(), 9600, 10));
  slave.SetStations({10, 255, 3, 7});
  CSimRun run({file, "--serial", line.EndB(), "--baud", "9600", "--parity", "E", "--seconds", "300"});
  const std::regex good("status: Communication Successful\n");
  std::size_t at = run.WaitFor(good);
  ASSERT_NE(at, std::string::npos) << run.Text();
  auto waitForRequests = [&](int station, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    while (slave.GetRequestCount(station) < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return slave.GetRequestCount(station) >= count;
  };
  for (int station : kStations) ASSERT_TRUE(waitForRequests(station, 1)) << "station " << station << " never asked";

  slave.SetStations({10, 255, 7});
  const std::size_t lastGood = at;
  at = run.WaitFor(std::regex("status: Communication Error.*\n"), at);
  ASSERT_NE(at, std::string::npos) << run.Text();
  EXPECT_NE(run.Text().find("status: Communication Error (station 3)\n", lastGood), std::string::npos)
      << run.Text().substr(lastGood);
  // The others answer on: none of their answers may show the line as good.
  ASSERT_TRUE(waitForRequests(10, slave.GetRequestCount(10) + 5)) << "station 10 was not asked on";
  // Everything the tool took from the master before now is printed with the next second.
  const std::size_t seen = run.WaitFor(std::regex("second [0-9]+"), run.Text().size());
  ASSERT_NE(seen, std::string::npos);
  EXPECT_EQ(run.Text().find("Successful", at), std::string::npos) << run.Text().substr(at);

  slave.SetStations({10, 255, 3, 7});
  EXPECT_NE(run.WaitFor(good, seen), std::string::npos) << run.Text().substr(at);
  EXPECT_EQ(run.Finish(), 0) << run.Text();
}

// Nothing answers: the status says so instead of naming one station, on a serial line when
// every station falls silent and over TCP when the PLC's process ends.
TEST(TvxSimRunStations, TheWholeLineDownIsNamedAsSuch) {
  resource_test::CTemporaryFolder folder;
  const std::string file = SaveStationsProject(folder);
  ASSERT_FALSE(file.empty());
  const std::regex good("status: Communication Successful\n");
  {
    sim_test::CSocatPair line(folder.Path().string());
    ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
    CModbusSlave slave;
    ASSERT_TRUE(slave.StartRtu(line.EndA(), 9600, 10));
    slave.SetStations({10, 255, 3, 7});
    CSimRun run({file, "--serial", line.EndB(), "--baud", "9600", "--parity", "E", "--seconds", "300"});
    std::size_t at = run.WaitFor(good);
    ASSERT_NE(at, std::string::npos) << run.Text();
    slave.SetStations({});
    const std::size_t lastGood = at;
    // The first error already says it: no list of the stations that happened to fail first.
    at = run.WaitFor(std::regex("status: Communication Error.*\n"), at);
    ASSERT_NE(at, std::string::npos) << run.Text();
    EXPECT_EQ(run.Text().substr(lastGood, at - lastGood).find("status: Communication Error (no station answers)\n"),
              run.Text().substr(lastGood, at - lastGood).find("status: "))
        << run.Text().substr(lastGood);
    slave.SetStations({10, 255, 3, 7});
    EXPECT_NE(run.WaitFor(good, at), std::string::npos) << run.Text();
    EXPECT_EQ(run.Finish(), 0);
  }
  CModbusSlave slave;
  slave.OnlyOwnStation();
  ASSERT_TRUE(slave.StartTcp(0, 10));
  slave.SetStations({10, 255, 3, 7});
  CSimRun run({file, "--tcp", "127.0.0.1:" + std::to_string(slave.GetPort()), "--seconds", "300"});
  std::size_t at = run.WaitFor(good);
  ASSERT_NE(at, std::string::npos) << run.Text();
  slave.Stop();
  at = run.WaitFor(std::regex("status: Communication Error \\(no connection\\)\n"), at);
  EXPECT_NE(at, std::string::npos) << run.Text();
  ASSERT_TRUE(slave.StartTcp(slave.GetPort(), 10));
  slave.SetStations({10, 255, 3, 7});
  EXPECT_NE(run.WaitFor(good, at), std::string::npos) << run.Text();
  EXPECT_EQ(run.Finish(), 0);
}

// A touch while no connection can be made is never sent: its write is counted lost.
TEST(TvxSimRunStations, ATouchWithNoConnectionIsLost) {
  resource_test::CTemporaryFolder folder;
  const std::string file = SaveStationsProject(folder);
  ASSERT_FALSE(file.empty());
  CModbusSlave gone;
  ASSERT_TRUE(gone.StartTcp(0, 10));
  const int port = gone.GetPort();
  gone.Stop();
  CSimRun run({file, "--tcp", "127.0.0.1:" + std::to_string(port), "--seconds", "300", "--touch", "15,305"});
  const std::size_t touched = run.WaitFor(std::regex("write coils station 255 first [0-9]+ count 1 value 1\n"));
  ASSERT_NE(touched, std::string::npos) << run.Text();
  EXPECT_NE(run.WaitFor(std::regex("writes lost: 1\n"), touched), std::string::npos) << run.Text().substr(touched);
  EXPECT_EQ(run.Text().find("writes unconfirmed"), std::string::npos) << "a write never sent was said to be sent";
  EXPECT_EQ(run.Finish(), 1);
}

// A touch on a station that is silent is tried in its cycle, said to be unconfirmed (the PLC
// may have taken it), and does not reach the PLC once it answers again.
TEST(TvxSimRunStations, ATouchOnASilentStationIsNotSentWhenItAnswersAgain) {
  resource_test::CTemporaryFolder folder;
  const std::string file = SaveStationsProject(folder);
  ASSERT_FALSE(file.empty());
  sim_test::CSocatPair line(folder.Path().string());
  ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
  CModbusSlave slave;
  ASSERT_TRUE(slave.StartRtu(line.EndA(), 9600, 10));
  slave.SetStations({10, 3, 7});
  CSimRun run({file, "--serial", line.EndB(), "--baud", "9600", "--parity", "E", "--seconds", "300", "--touch",
               "15,305"});
  const std::size_t touched = run.WaitFor(std::regex("write coils station 255 first [0-9]+ count 1 value 1\n"));
  ASSERT_NE(touched, std::string::npos) << run.Text();
  std::smatch first;
  const std::string touch = run.Text().substr(0, touched);
  ASSERT_TRUE(std::regex_search(touch, first, std::regex("station 255 first ([0-9]+)")));
  const int coil = std::stoi(first[1]);
  const std::size_t lost = run.WaitFor(std::regex("writes unconfirmed: 1\n"), touched);
  ASSERT_NE(lost, std::string::npos) << run.Text().substr(touched);
  slave.SetStations({10, 255, 3, 7});
  const std::size_t good = run.WaitFor(std::regex("status: Communication Successful\n"), lost);
  ASSERT_NE(good, std::string::npos) << run.Text().substr(lost);
  // A round more for a write held back to arrive.
  const int asked = slave.GetRequestCount(255);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
  while (slave.GetRequestCount(255) < asked + 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(slave.GetRequestCount(255), asked + 2);
  EXPECT_FALSE(slave.GetCoil(coil)) << "the touch reached the PLC after its cycle";
  EXPECT_EQ(run.Finish(), 0);
}

// A line that loses and repeats bytes (station 255's replies always lose their last byte, the
// others' every third repeats one): each touch prints the writes it made, a touch on the
// function button none, although the bit button's writes still wait to be sent; and what
// reaches the line is the bit button's write and nothing else.
TEST(TvxSimRunStations, ANoisyLinePrintsEachTouchWithItsOwnWrites) {
  resource_test::CTemporaryFolder folder;
  const std::string file = SaveStationsProject(folder);
  ASSERT_FALSE(file.empty());
  comm_test::CPtyPair pty;
  ASSERT_FALSE(pty.PortPath().empty());
  std::atomic<int> stop{0};
  std::mutex lock;
  std::vector<Bytes> writes;
  std::thread peer([&] {
    int replies = 0;
    while (stop.load() == 0) {
      const Bytes request = pty.PeerRead(1, 20);
      if (request.empty()) continue;
      Bytes frame = request;
      // A request is one write of the master: whatever follows within a few characters' time.
      for (Bytes more; !(more = pty.PeerRead(1, 10)).empty();) frame.insert(frame.end(), more.begin(), more.end());
      if (frame.size() < 8 || !ModbusCheckCrc(frame.data(), static_cast<int>(frame.size()))) continue;
      Bytes reply;
      const int count = frame[4] << 8 | frame[5];
      if (frame[1] == 3 || frame[1] == 1) {
        const int bytes = frame[1] == 3 ? 2 * count : (count + 7) / 8;
        reply = {frame[0], frame[1], static_cast<unsigned char>(bytes)};
        reply.resize(reply.size() + static_cast<std::size_t>(bytes), 0);
      } else {
        std::lock_guard<std::mutex> hold(lock);
        writes.push_back(frame);
        reply.assign(frame.begin(), frame.begin() + 6);
      }
      reply.resize(reply.size() + 2);
      ModbusAppendCrc(reply.data(), static_cast<int>(reply.size()));
      if (frame[0] == 255) reply.pop_back();
      else if (++replies % 3 == 0) reply.insert(reply.begin() + 2, reply[2]);
      pty.PeerWrite(reply);
    }
  });
  CSimRun run({file, "--serial", pty.PortPath(), "--baud", "9600", "--parity", "E", "--seconds", "9", "--touch",
               "15,305", "--touch", "15,305", "--touch", "15,305", "--touch", "205,305"});
  const std::size_t end = run.WaitFor(std::regex("good replies: [0-9]+\n"));
  EXPECT_NE(end, std::string::npos) << run.Text();
  run.Finish();
  stop.store(1);
  peer.join();
  const std::string& text = run.Text();
  const std::regex bitTouch("touch 15,305: control [0-9]+ \\(type 8\\)\n  write coils station 255 first [0-9]+ count 1 "
                            "value 1\n(?!  write)");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), bitTouch), std::sregex_iterator()), 3)
      << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("touch 205,305: control [0-9]+ \\(type 11\\)\nsecond"))) << text;
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_FALSE(writes.empty()) << "no write reached the line";
  for (const Bytes& write : writes) {
    EXPECT_EQ(write[0], 255);
    EXPECT_EQ(write[1], 15);
  }
}

}  // namespace
