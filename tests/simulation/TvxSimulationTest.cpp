// The developers' tool end to end: tvx sim-run of the sample project against tvx
// modbus-slave, both real processes on loopback.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"

namespace {

// tvx modbus-slave on a free port, ended by pid.
class CSlaveProcess {
 public:
  CSlaveProcess() {
    int out[2];
    if (::pipe(out) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(TAVOLEX_TVX, TAVOLEX_TVX, "modbus-slave", "--tcp", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    m_output = out[0];
    // The first line names the port: "listening on 127.0.0.1:PORT, station 1".
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
      pollfd waiting{m_output, POLLIN, 0};
      if (::poll(&waiting, 1, 20000) <= 0 || ::read(m_output, &c, 1) != 1) break;
      line += c;
    }
    std::smatch match;
    if (std::regex_search(line, match, std::regex(":([0-9]+),"))) m_port = std::stoi(match[1]);
  }
  ~CSlaveProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
    if (m_output >= 0) ::close(m_output);
  }
  CSlaveProcess(const CSlaveProcess&) = delete;
  CSlaveProcess& operator=(const CSlaveProcess&) = delete;
  int Port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  int m_output = -1;
  int m_port = 0;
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
  const resource_test::RunResult run = resource_test::Run(
      {TAVOLEX_TVX, "sim-run", sample, "--tcp", "127.0.0.1:" + std::to_string(slave.Port()), "--seconds", "3"},
      folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("read plan:\n page 0 station"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("status: Communication Successful"), std::string::npos);
  // The same control's value in the first and the last second differ: the slave counts up.
  std::regex item("control 13 \\(type 13\\) item 0 [0-9.]+: ([0-9]+)");
  std::vector<int> values;
  for (auto at = std::sregex_iterator(run.out.begin(), run.out.end(), item); at != std::sregex_iterator(); ++at)
    values.push_back(std::stoi((*at)[1]));
  ASSERT_GE(values.size(), 2u) << run.out;
  EXPECT_NE(values.front(), values.back());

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
