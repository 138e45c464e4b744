// The developers' tool downloads to the fake panel as a child process, over loopback TCP and
// a pty, and its exit code tells a confirmed download from every way of failing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "comm/support/PtyPair.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "support/ToolChild.h"

namespace {

using fake_panel::Bytes;

// `tvx download` as a child with its stderr collected; killed when it outlives the test's limit.
class CDownloadChild : public tool_test::CToolChild {
 public:
  explicit CDownloadChild(std::vector<std::string> arguments)
      : CToolChild(WithCommand(std::move(arguments)), "", Collect::kErrorsOnly) {}

 private:
  static std::vector<std::string> WithCommand(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "download");
    return arguments;
  }
};

class TvxDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("tvx-download-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  std::string WritePackage(const Bytes& package, const char* name = "package.bin") {
    const std::filesystem::path path = m_folder / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(package.data()),
                                                static_cast<std::streamsize>(package.size()));
    return path.string();
  }
  // A package the tool takes: a new project of the model compiled, followed by filler up to
  // `size` bytes where a test needs many blocks.
  Bytes Package(std::size_t size, int model = 2020) {
    const std::string project = (m_folder / ("new-" + std::to_string(model) + ".RVLM")).string();
    const std::string compiled = (m_folder / ("new-" + std::to_string(model) + ".bin")).string();
    const std::string tvx = TAVOLEX_TVX;
    const std::string device = std::to_string(model);
    if (std::system((tvx + " new --device " + device + " " + project + " >/dev/null 2>&1").c_str()) != 0 ||
        std::system((tvx + " compile " + project + " " + compiled + " >/dev/null 2>&1").c_str()) != 0) {
      ADD_FAILURE() << "a new project of model " << model << " did not compile";
      return {};
    }
    std::ifstream in(compiled, std::ios::binary);
    Bytes package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = package.size(); i < size; ++i) package.push_back(static_cast<std::uint8_t>((i * 13 + 5) & 0xFF));
    return package;
  }
  // The window's first three steps (the third reported twice: by the window and as the
  // transfer starts), then one step per further block up to the total.
  static std::string ProgressLines(std::size_t size) {
    const std::size_t last = size / 240 + 3;
    const std::string total = "/" + std::to_string(last) + "\n";
    std::string lines = "progress 1" + total + "progress 2" + total + "progress 3" + total;
    for (std::size_t step = 3; step <= last; ++step) lines += "progress " + std::to_string(step) + total;
    return lines;
  }
  static void ExpectImageIs(const Bytes& image, const Bytes& package) {
    ASSERT_GE(image.size(), package.size());
    EXPECT_TRUE(std::equal(package.begin(), package.end(), image.begin()));
  }

  std::filesystem::path m_folder;
  fake_panel::CFakePanel m_panel;
};

TEST_F(TvxDownload, TcpDownloadEndsWithTheConfirmedFinish) {
  const Bytes package = Package(0);
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), WritePackage(package)});
  EXPECT_EQ(tool.Finish(60000), 0) << tool.Output();
  EXPECT_EQ(tool.Output(), ProgressLines(package.size()) + "result 0\nDownload OK!\n");
  ExpectImageIs(m_panel.Image(), package);
  EXPECT_EQ(m_panel.Finishes(), 3);
}

TEST_F(TvxDownload, SerialDownloadOverAPty) {
  comm_test::CPtyPair pty;
  const Bytes package = Package(5000);
  m_panel.faults.strayBytes = 2;
  auto server = fake_panel::CFakePanelServer::ServeStream(m_panel, pty.PeerFd());
  CDownloadChild tool({"--serial", pty.PortPath(), "--baud", "115200", WritePackage(package)});
  EXPECT_EQ(tool.Finish(60000), 0) << tool.Output();
  ExpectImageIs(m_panel.Image(), package);
}

TEST_F(TvxDownload, RefusedBlocksFail) {
  m_panel.faults.refuseBlock = 2;
  m_panel.faults.refuseTimes = 6;
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), WritePackage(Package(1000))});
  EXPECT_EQ(tool.Finish(60000), 1);
  EXPECT_NE(tool.Output().find("result 29\n"), std::string::npos) << tool.Output();
  EXPECT_EQ(m_panel.Finishes(), 3);
}

// Fifty identification requests, each waiting its first 300 ms and then 200 ms more.
TEST_F(TvxDownload, SilentPanelFailsWithinItsTimeOuts) {
  comm_test::CPtyPair pty;
  m_panel.faults.silent = true;
  auto server = fake_panel::CFakePanelServer::ServeStream(m_panel, pty.PeerFd());
  CDownloadChild tool({"--serial", pty.PortPath(), WritePackage(Package(100))});
  EXPECT_EQ(tool.Finish(90000), 1);
  EXPECT_NE(tool.Output().find("result 1460\n"), std::string::npos) << tool.Output();
  EXPECT_EQ(m_panel.Requests(), 50);
}

// A stop signal ends the download between blocks; the panel still gets its finish writes.
TEST_F(TvxDownload, InterruptStopsBetweenTransactions) {
  comm_test::CPtyPair pty;
  auto server = fake_panel::CFakePanelServer::ServeStream(m_panel, pty.PeerFd(), 115200);
  CDownloadChild tool({"--serial", pty.PortPath(), WritePackage(Package(240 * 400))});
  ASSERT_TRUE(tool.WaitForText("progress 6/", 60000)) << tool.Output();
  tool.Signal(SIGINT);
  EXPECT_EQ(tool.Finish(30000), 130) << tool.Output();
  EXPECT_NE(tool.Output().find("result 995\n"), std::string::npos) << tool.Output();
  EXPECT_LT(m_panel.BlockAddresses().size(), 400u);
  EXPECT_EQ(m_panel.Finishes(), 3);
}

// A compiled package names its model: a panel of another class refuses it with the editor's
// message, and a file that is no whole package never reaches the panel.
TEST_F(TvxDownload, APackageIsCheckedBeforeItIsSent) {
  const Bytes package = Package(0);
  ASSERT_FALSE(package.empty());
  m_panel.identity.hardwareClass = 101;
  {
    auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
    CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), WritePackage(package)});
    EXPECT_EQ(tool.Finish(60000), 1);
    EXPECT_NE(tool.Output().find("result 483\n"), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find("The device type ["), std::string::npos) << tool.Output();
    EXPECT_TRUE(m_panel.Announced().empty());
  }
  Bytes broken = package;
  broken[0x10] ^= 0xFF;  // inside the system block's checksum
  const std::string text = WritePackage(Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "notes.bin");
  for (const std::string& file : {WritePackage(broken, "broken.bin"), text}) {
    fake_panel::CFakePanel panel;
    auto server = fake_panel::CFakePanelServer::ServeTcp(panel);
    CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), file});
    EXPECT_EQ(tool.Finish(60000), 1) << file;
    EXPECT_NE(tool.Output().find("is not a download package"), std::string::npos) << tool.Output();
    EXPECT_EQ(panel.Requests(), 0) << file;
  }
}

// A package past the 8 MiB the panel model's flash holds is refused as the editor's download
// refuses it, with its words and exit 1, before any request reaches the panel.
TEST_F(TvxDownload, APackageLargerThanThePanelTakesIsRefused) {
  const Bytes package = Package((8u << 20) + 1);
  ASSERT_GT(package.size(), 8u << 20);
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), WritePackage(package)});
  EXPECT_EQ(tool.Finish(60000), 1);
  EXPECT_NE(tool.Output().find("exceeds the maximum (8 MB (8388608 bytes))"), std::string::npos) << tool.Output();
  EXPECT_EQ(m_panel.Requests(), 0);
}

TEST_F(TvxDownload, WrongModelFailsBeforeAnyData) {
  const std::string project = (m_folder / "panel.RVLM").string();
  const std::string compiled = (m_folder / "panel.bin").string();
  const std::string tvx = TAVOLEX_TVX;
  ASSERT_EQ(std::system((tvx + " new --device 2060 " + project + " >/dev/null 2>&1").c_str()), 0);
  // Every registered model compiles a new project: a failing compile is a fault, not a skip.
  ASSERT_EQ(std::system((tvx + " compile " + project + " " + compiled + " >/dev/null 2>&1").c_str()), 0);
  m_panel.identity.hardwareClass = 101;
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), project});
  EXPECT_EQ(tool.Finish(60000), 1);
  EXPECT_NE(tool.Output().find("result 483\n"), std::string::npos) << tool.Output();
  EXPECT_TRUE(m_panel.Announced().empty());
}

// A project is compiled first; the panel receives what the compile writes.
TEST_F(TvxDownload, ProjectIsCompiledAndDownloaded) {
  const std::string project = (m_folder / "panel.rvlm").string();
  const std::string compiled = (m_folder / "panel.bin").string();
  const std::string tvx = TAVOLEX_TVX;
  ASSERT_EQ(std::system((tvx + " new --device 2020 " + project + " >/dev/null 2>&1").c_str()), 0);
  // Every registered model compiles a new project: a failing compile is a fault, not a skip.
  ASSERT_EQ(std::system((tvx + " compile " + project + " " + compiled + " >/dev/null 2>&1").c_str()), 0);
  std::ifstream in(compiled, std::ios::binary);
  const Bytes package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto server = fake_panel::CFakePanelServer::ServeTcp(m_panel);
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), project});
  EXPECT_EQ(tool.Finish(60000), 0) << tool.Output();
  ExpectImageIs(m_panel.Image(), package);
}

// A failed download says why, in the download window's words.
TEST_F(TvxDownload, FailuresAreWordedAsTheDownloadWindowWordsThem) {
  const std::string project = (m_folder / "panel.RVLM").string();
  const std::string tvx = TAVOLEX_TVX;
  ASSERT_EQ(std::system((tvx + " new --device 2020 " + project + " >/dev/null 2>&1").c_str()), 0);
  struct Case {
    const char* fault;
    const char* result;
    const char* words;
  };
  const Case cases[] = {
      {"refused blocks", "result 29\n", "Download failed! File send failed!\n"},
      {"old firmware", "result 1638\n", "Download failed! The device firmware version is low.\n"},
  };
  for (const Case& c : cases) {
    fake_panel::CFakePanel panel;
    if (std::string(c.fault) == "refused blocks") {
      panel.faults.refuseBlock = 2;
      panel.faults.refuseTimes = 6;
    } else {
      panel.identity.firmwareMajor = 1;
    }
    auto server = fake_panel::CFakePanelServer::ServeTcp(panel);
    CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), project});
    EXPECT_EQ(tool.Finish(60000), 1) << c.fault;
    EXPECT_NE(tool.Output().find(std::string(c.result) + c.words), std::string::npos) << c.fault << "\n" << tool.Output();
  }
  // Nobody listens on the port: the panel cannot be reached at all.
  std::uint16_t closed = 0;
  {
    fake_panel::CFakePanel panel;
    closed = fake_panel::CFakePanelServer::ServeTcp(panel)->Port();
  }
  CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(closed), project});
  EXPECT_EQ(tool.Finish(60000), 1);
  EXPECT_NE(tool.Output().find("Download failed! File send failed!\n"), std::string::npos) << tool.Output();
}

// A project file cut short loads only in part: the panel would get it without what was lost
// (alarms, data saving, recipes), so nothing is sent and the tool says why. The cuts lie in
// the middle of the alarms and of the recipes (found from the sections' sizes, which end the
// file) and in the screens.
TEST_F(TvxDownload, AProjectThatDidNotLoadWholeIsNotSent) {
  const std::string project = (m_folder / "sample.RVLM").string();
  const std::string tvx = TAVOLEX_TVX;
  ASSERT_EQ(std::system((tvx + " new --device 2020 --plc 2001 --sample " + project + " >/dev/null 2>&1").c_str()), 0);
  const std::string dumped = (m_folder / "dump.txt").string();
  ASSERT_EQ(std::system((tvx + " dump " + project + " >" + dumped + " 2>&1").c_str()), 0);
  std::ifstream dump(dumped);
  const std::string all((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  ASSERT_NE(all.find("sections:"), std::string::npos) << all;
  const std::string listing = all.substr(all.find("sections:"));
  std::ifstream in(project, std::ios::binary);
  const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::pair<std::string, std::size_t>> sections;
  std::size_t sectionBytes = 0;
  const std::regex line("\n  ([a-zA-Z][a-zA-Z ]*[a-zA-Z]) +([0-9]+) bytes");
  for (auto at = std::sregex_iterator(listing.begin(), listing.end(), line); at != std::sregex_iterator(); ++at) {
    sections.emplace_back((*at)[1].str(), std::stoul((*at)[2].str()));
    sectionBytes += sections.back().second;
  }
  ASSERT_GE(sections.size(), 3u) << listing;
  ASSERT_EQ(sections[0].first, "alarms") << listing;
  ASSERT_EQ(sections[2].first, "recipes") << listing;
  ASSERT_GT(sections[0].second, 16u) << "the sample has alarms";
  const std::size_t alarmsStart = whole.size() - sectionBytes;
  const std::size_t recipesStart = alarmsStart + sections[0].second + sections[1].second;
  for (const std::size_t keep :
       {alarmsStart + sections[0].second / 2, recipesStart + sections[2].second / 2, alarmsStart / 2}) {
    const std::string cut =
        WritePackage(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)), "cut.RVLM");
    fake_panel::CFakePanel panel;
    auto server = fake_panel::CFakePanelServer::ServeTcp(panel);
    CDownloadChild tool({"--tcp", "127.0.0.1:" + std::to_string(server->Port()), cut});
    EXPECT_EQ(tool.Finish(60000), 1) << "kept " << keep << " of " << whole.size() << "\n" << tool.Output();
    EXPECT_NE(tool.Output().find("The current file is corrupted!\ntvx download: a project that did not load whole "
                                 "is not sent\n"),
              std::string::npos)
        << "kept " << keep << "\n" << tool.Output();
    EXPECT_EQ(panel.Requests(), 0) << "kept " << keep;
  }
}

TEST_F(TvxDownload, WrongCommandLinesAndFiles) {
  const std::string package = WritePackage(Package(10));
  const std::string empty = WritePackage({}, "empty.bin");
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {package},
      {"--tcp", "127.0.0.1:502"},
      {"--tcp", "localhost:502", package},
      {"--tcp", "127.0.0.1:0", package},
      {"--tcp", "127.0.0.1:502", "--serial", "/dev/null", package},
      {"--serial", "/dev/null", "--baud", "fast", package},
      {"--tcp", "127.0.0.1:502", "--baud", "9600", package},
      {"--tcp", "127.0.0.1:502", empty},
  };
  for (const auto& arguments : wrong) {
    CDownloadChild tool(arguments);
    EXPECT_EQ(tool.Finish(30000), 2) << (arguments.empty() ? "" : arguments.back()) << tool.Output();
  }
  // A file that cannot be read is a failure like any other tvx command's, not a wrong
  // command line.
  CDownloadChild missing({"--tcp", "127.0.0.1:502", (m_folder / "missing.bin").string()});
  EXPECT_EQ(missing.Finish(30000), 1) << missing.Output();
}

}  // namespace
