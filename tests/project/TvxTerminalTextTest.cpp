// The tools talk UTF-8 to the terminal: a page name given on the command line is stored in the
// project's code page and printed back as given, a character the code page cannot hold is
// refused by name, and an alarm text kept in the marked Unicode form is printed as its
// characters.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

class TvxTerminalText : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  std::vector<BYTE> Bytes(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  resource_test::CTemporaryFolder m_folder;
};

TEST_F(TvxTerminalText, AChinesePageNameGoesInAsTypedAndComesBackInUtf8) {
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", Path("s.RVLM")}).exitCode, 0);
  const resource_test::RunResult set = Tvx({"set", Path("s.RVLM"), Path("z.RVLM"), "--screen", "0", "Page Name=主画面"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_TRUE(std::regex_search(set.out, std::regex("Page Name: .* -> 主画面\n"))) << set.out;

  // The file holds the name in the project's code page, whole.
  const std::vector<BYTE> bytes = Bytes("z.RVLM");
  CProject project;
  theApp.SetCurrentProject(&project);
  ASSERT_GT(project.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
  EXPECT_EQ(std::string(project.GetScreensList()->GetScreenAt(0)->GetPageName().GetString()),
            platform::Utf8ToAnsi("主画面"));
  theApp.SetCurrentProject(nullptr);

  const resource_test::RunResult dump = Tvx({"dump", Path("z.RVLM")});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("  0 \"主画面\" "), std::string::npos) << dump.out;
}

// A page name is kept in the code page: a character beyond it is refused with its name and
// exit 1, as a bad value is, and nothing is written.
TEST_F(TvxTerminalText, APageNameCharacterTheCodePageCannotHoldIsRefused) {
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", Path("s.RVLM")}).exitCode, 0);
  for (const char* refused : {"鿏", "😀", "𠀀"}) {
    const resource_test::RunResult set = Tvx(
        {"set", Path("s.RVLM"), Path("r.RVLM"), "--screen", "0", std::string("Page Name=参数") + refused + "设置"});
    EXPECT_EQ(set.exitCode, 1) << refused;
    EXPECT_NE(set.err.find(std::string("tvx: Page Name cannot hold \"") + refused + "\""), std::string::npos)
        << set.err;
    EXPECT_EQ(set.out, "") << "nothing changed";
    EXPECT_FALSE(std::filesystem::exists(Path("r.RVLM"))) << refused;
  }
}

// A control's text takes any character, kept as the attribute pane keeps it (marked where the
// code page cannot hold it), and is printed back as its characters.
TEST_F(TvxTerminalText, AControlTextBeyondTheCodePageIsKeptAndPrintedWhole) {
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("s.RVLM")}).exitCode, 0);
  const resource_test::RunResult page = Tvx({"edit", Path("s.RVLM"), Path("l.RVLM"), "--screen", "0", "select-all"});
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page.out, found, std::regex("control ([0-9]+) type 6 at"))) << page.out;
  const std::string staticText = found[1];
  const resource_test::RunResult set =
      Tvx({"set", Path("s.RVLM"), Path("t.RVLM"), "--screen", "0", "--control", staticText, "Text=温度𠀀😀"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_TRUE(std::regex_search(set.out, std::regex("Text: .* -> 温度𠀀😀\n"))) << set.out;
  const resource_test::RunResult back =
      Tvx({"set", Path("t.RVLM"), Path("u.RVLM"), "--screen", "0", "--control", staticText, "Text=ok"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_NE(back.out.find("Text: 温度𠀀😀 -> ok\n"), std::string::npos) << back.out;
}

// The alarm's text holds characters outside GBK, so the project keeps it as a marker: the
// address list prints the text, not the marker.
TEST_F(TvxTerminalText, TheAddressListPrintsAnAlarmTextBeyondTheCodePageAsItsCharacters) {
  ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("s.RVLM")}).exitCode, 0);
  const std::vector<BYTE> bytes = Bytes("s.RVLM");
  CProject project;
  theApp.SetCurrentProject(&project);
  ASSERT_GT(project.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  ASSERT_GE(alarms->GetCount(), 1);
  CString marked;
  ASSERT_EQ(CUnicodeStringMG::GetInstance().EncodeText(platform::Utf8ToWide("温度𠀀过高😀鿏").c_str(), marked, TRUE), 1);
  alarms->GetNodeAt(0)->SetText(marked);
  std::vector<BYTE> saved(static_cast<std::size_t>(project.Save(nullptr, 0)));
  ASSERT_EQ(project.Save(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  theApp.SetCurrentProject(nullptr);
  std::ofstream(Path("a.RVLM"), std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));

  const resource_test::RunResult list = Tvx({"comm-list", Path("a.RVLM")});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_TRUE(std::regex_search(list.out, std::regex("\n[0-9]+ \\| Alarm \\| 温度𠀀过高😀鿏 \\| COM1:"))) << list.out;
  EXPECT_EQ(list.out.find("UN_"), std::string::npos) << list.out;
}

}  // namespace
