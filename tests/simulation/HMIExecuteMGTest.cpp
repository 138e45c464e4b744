// The PC runtime executable: its kind marker, the three-quarters rule of the packaged
// project's load, and copies of the export probe that carry a project, run as children.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"
#include "simulation/HMIExecuteMG.h"

namespace {

using resource_test::CTemporaryFolder;
using Bytes = std::vector<BYTE>;

class RuntimeExecutable : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new CTemporaryFolder;
    s_project = (*s_folder / "Line1.rvlm").string();
    const std::string command = std::string(TAVOLEX_TVX) + " new --device 2030 '" + s_project + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) s_project.clear();
  }
  static void TearDownTestSuite() {
    delete s_folder;
    s_folder = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(s_project.empty()) << "tvx new failed"; }
  void TearDown() override { CHMIExecuteMG::GetInstance().FreeProject(); }

  static Bytes ProjectBytes() {
    const std::string text = resource_test::ReadFile(s_project);
    return Bytes(text.begin(), text.end());
  }

  // Exports `bytes` as the project of a copy of the probe and returns what the copy reports.
  resource_test::RunResult ExportAndReport(const std::string& projectFile, const std::string& name) {
    const auto copy = m_folder / name;
    const auto exported = resource_test::Run({TAVOLEX_EXPORT_PROBE, "runtime", projectFile, copy.string()}, m_folder.Path());
    auto report = resource_test::Run({copy.string(), "report"}, m_folder.Path());
    report.exitCode = exported.exitCode * 10 + report.exitCode;
    return report;
  }

  static CTemporaryFolder* s_folder;
  static std::string s_project;
  CTemporaryFolder m_folder;
};

CTemporaryFolder* RuntimeExecutable::s_folder = nullptr;
std::string RuntimeExecutable::s_project;

}  // namespace

TEST(RuntimeMarker, FirstSixteenBytesDecide) {
  BYTE block[CHMIExecuteMG::kMarkerSize];
  CHMIExecuteMG::BuildMarkerBlock(block);
  const BYTE expected[16] = {0x06, 0x9c, 0x59, 0x4a, 0x2e, 0xf4, 0xa0, 0x44,
                             0x88, 0x86, 0x5b, 0x96, 0xb5, 0x59, 0x51, 0x81};
  EXPECT_EQ(std::memcmp(block, expected, 16), 0);
  for (std::size_t i = 16; i < sizeof block; ++i) EXPECT_EQ(block[i], 0) << i;
  EXPECT_TRUE(CHMIExecuteMG::IsRuntimeMarker(block, 16));
  EXPECT_FALSE(CHMIExecuteMG::IsRuntimeMarker(block, 15));
  const BYTE zeros[48] = {};  // the editor's own slot
  EXPECT_FALSE(CHMIExecuteMG::IsRuntimeMarker(zeros, sizeof zeros));
}

TEST_F(RuntimeExecutable, ALoadThatUsedMoreThanThreeQuartersIsAccepted) {
  const Bytes project = ProjectBytes();
  // The load of a project followed by other bytes uses the project's length: the smallest
  // total whose three quarters reach it is refused, one byte less is accepted.
  std::size_t refusedTotal = project.size();
  while (refusedTotal * 3 / 4 < project.size()) ++refusedTotal;
  const struct {
    std::size_t total;
    bool accepted;
  } cases[] = {{project.size(), true}, {refusedTotal - 1, true}, {refusedTotal, false}, {project.size() * 2, false}};
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  for (const auto& c : cases) {
    Bytes bytes = project;
    bytes.resize(c.total, 0);
    EXPECT_EQ(host.LoadProject(bytes.data(), static_cast<DWORD>(bytes.size())), c.accepted) << c.total;
    if (c.accepted) {
      EXPECT_EQ(host.GetDeviceType(), 2030);
    }
    host.FreeProject();
  }
  // Cut inside its fixed parts the project refuses itself.
  EXPECT_FALSE(host.LoadProject(project.data(), 200));
  EXPECT_FALSE(host.LoadProject(nullptr, 0));
}

TEST_F(RuntimeExecutable, CopiesReportTheirProjectOrTheirFault) {
  auto run = ExportAndReport(s_project, "runtime");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("package=0 production=0\nruntime=1 failed=0 device-type=2030\n"), std::string::npos) << run.out;

  // A project that refuses to load: the copy is a runtime that reports its fault.
  const Bytes project = ProjectBytes();
  resource_test::WriteFile(m_folder / "cut.rvlm", std::string(project.begin(), project.begin() + 200));
  run = ExportAndReport((m_folder / "cut.rvlm").string(), "cut");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("runtime=0 failed=1 device-type=2020\n"), std::string::npos) << run.out;

  // Without a project the export says it failed and writes nothing: no plain program is left
  // where a runtime was asked for.
  const auto exported =
      resource_test::Run({TAVOLEX_EXPORT_PROBE, "runtime", "-", (m_folder / "none").string()}, m_folder.Path());
  EXPECT_EQ(exported.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(m_folder / "none"));
}
