// tvx as a script uses it: what stops a build goes to stderr with exit 1, a file cut short
// builds nothing, an export from a package names the package's panel model, a number typed
// wrong is refused by name instead of taken as 0 or 1, the English attribute names work under
// a Chinese interface, and a text that is not UTF-8 is refused naming its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ResourceTestSupport.h"

namespace {

class TvxScriptsTruth : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("s.RVLM")}).exitCode, 0);
  }
  std::string Path(const std::string& name) const { return (m_folder / name).string(); }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  resource_test::CTemporaryFolder m_folder;
};

}  // namespace

// The check's errors are on stderr, where a script that keeps stdout for the report reads
// its failures; a file cut short is refused by compile and every export, as by download.
TEST_F(TvxScriptsTruth, WhatStopsABuildIsOnStderrAndACutFileBuildsNothing) {
  ASSERT_EQ(Tvx({"set", Path("s.RVLM"), Path("bad.RVLM"), "--screen", "0", "--control", "14", "Max=99999999999"})
                .exitCode,
            0);
  const std::string error = "Control:[Number Set_14]: Max (99999999999) is outside the range";
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"compile", Path("bad.RVLM"), Path("bad.bin")}, {"export", "--exe", Path("bad.RVLM"), Path("bad.exe")}}) {
    const resource_test::RunResult run = Tvx(command);
    EXPECT_EQ(run.exitCode, 1) << command[0];
    EXPECT_NE(run.err.find(error), std::string::npos) << command[0] << run.err;
    EXPECT_EQ(run.out.find(error), std::string::npos) << command[0] << run.out;
  }

  const std::string whole = Read("s.RVLM");
  std::ofstream(Path("cut.RVLM"), std::ios::binary) << whole.substr(0, whole.size() * 7 / 10);
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"compile", Path("cut.RVLM"), Path("cut.bin")},
           {"export", "--bin", Path("cut.RVLM"), Path("cut.bin")},
           {"export", "--exe", Path("cut.RVLM"), Path("cut.bin")},
           {"export", "--runtime", Path("cut.RVLM"), Path("cut.bin")}}) {
    const resource_test::RunResult run = Tvx(command);
    EXPECT_EQ(run.exitCode, 1) << command[1] << run.err;
    EXPECT_NE(run.err.find("cut.RVLM did not load whole; nothing is built from it\n"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists("cut.bin")) << command[1];
  }
}

// The download program builds its panel from the model it carries: exported from a package,
// that is the model the package was compiled for, not the base model.
TEST_F(TvxScriptsTruth, AnExportFromAPackageCarriesThePackagesModel) {
  const struct {
    const char* model;
    const char* kind;
  } cases[] = {{"2030", "--exe"}, {"2021", "--exe"}, {"3100", "--product"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string project = Path(std::string("p") + c.model + ".RVLM");
    const std::string package = Path(std::string("p") + c.model + ".pkg");
    const std::string program = Path(std::string("p") + c.model + ".exe");
    ASSERT_EQ(Tvx({"new", "--device", c.model, "--plc", "9000", project}).exitCode, 0);
    ASSERT_EQ(Tvx({"compile", project, package}).exitCode, 0);
    const resource_test::RunResult exported = Tvx({"export", c.kind, package, program});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const resource_test::RunResult info = Tvx({"pkginfo", program});
    EXPECT_NE(info.out.find(std::string("model: ") + c.model + "\n"), std::string::npos) << info.out;
  }
  // Bytes that are no package give no model to carry.
  std::ofstream(Path("junk.pkg"), std::ios::binary) << std::string(4096, '\x5A');
  const resource_test::RunResult junk = Tvx({"export", "--exe", Path("junk.pkg"), Path("junk.exe")});
  EXPECT_EQ(junk.exitCode, 1);
  EXPECT_NE(junk.err.find("is not a whole download package"), std::string::npos) << junk.err;
  EXPECT_FALSE(Exists("junk.exe"));
}

// A typo in a number, an index or a model is refused by name with exit 1 and nothing written,
// never taken as what its first digits (or nothing) say.
TEST_F(TvxScriptsTruth, TyposInNumbersAreRefusedByName) {
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"set", "s.RVLM", "o.RVLM", "--screen", "abc", "Page Name=X"}, "--screen abc is not a screen number"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "1abc", "Page Name=X"}, "--screen 1abc is not a screen number"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14x", "Max=5"}, "--control 14x is not a control number"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14", "Register Addr=zz"},
       "Register Addr takes a number; \"zz\" is none"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14", "X=abc"}, "X takes a number; \"abc\" is none"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14", "Max=1,5"}, "Max takes a number; \"1,5\" is none"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14", "Upper Limit=1,5"},
       "Upper Limit takes a number; \"1,5\" is none"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "14", "Max="}, "Max takes a number; \"\" is none"},
      {{"set", "s.RVLM", "o.RVLM", "--screen", "0", "--control", "9", "Var Type=1x"}, "Var Type has no choice \"1x\""},
      {{"new", "--device", "2020abc", "--plc", "2001", "o.RVLM"}, "the panel model 2020abc is not a whole number"},
      {{"new", "--device", "2020", "--plc", "9000x", "o.RVLM"}, "the PLC protocol 9000x is not a whole number"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments)
      if (argument.size() > 5 && argument.compare(argument.size() - 5, 5, ".RVLM") == 0) argument = Path(argument);
    const resource_test::RunResult run = Tvx(arguments);
    EXPECT_EQ(run.exitCode, 1) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(Exists("o.RVLM")) << c.says;
  }
  // A number written whole is still taken.
  const resource_test::RunResult whole =
      Tvx({"set", Path("s.RVLM"), Path("o.RVLM"), "--screen", "0", "--control", "14", "Max=1e3", "X=12"});
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_NE(whole.out.find("Max: 32767 -> 1000\n"), std::string::npos) << whole.out;
}

// The same script under a Chinese interface: the English names and choices are taken (the
// README's example among them), as the Chinese ones are.
TEST_F(TvxScriptsTruth, EnglishNamesWorkWhateverTheInterfaceLanguage) {
  const std::string home = Path("zh-home");
  std::filesystem::create_directories(home);
  const std::vector<std::string> chinese = {"env", "LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8", "TAVOLEX_HOME=" + home,
                                            TAVOLEX_TVX};
  auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), chinese.begin(), chinese.end());
    return resource_test::Run(arguments, m_folder.Path());
  };
  const resource_test::RunResult page = run({"set", Path("s.RVLM"), Path("z.RVLM"), "--screen", "0", "Page Name=主画面"});
  ASSERT_EQ(page.exitCode, 0) << page.err;
  EXPECT_NE(page.out.find("页面名称: Controls 1 -> 主画面\n"), std::string::npos) << page.out;
  const resource_test::RunResult control =
      run({"set", Path("z.RVLM"), Path("z2.RVLM"), "--screen", "0", "--control", "9", "Var Type=Unsigned Word",
           "Bold=Yes", "宽度=90"});
  ASSERT_EQ(control.exitCode, 0) << control.err;
  for (const char* line : {"数据类型: 有符号字 -> 无符号字\n", "粗体: 否 -> 是\n"})
    EXPECT_NE(control.out.find(line), std::string::npos) << line << control.out;
}

// A terminal in another encoding sends bytes that are not UTF-8: they are named, not stored as
// replacement characters.
TEST_F(TvxScriptsTruth, TextThatIsNotUtf8IsRefusedNamingItsBytes) {
  const resource_test::RunResult run =
      Tvx({"set", Path("s.RVLM"), Path("t.RVLM"), "--screen", "0", "--control", "9", "Text=\xC4\xE3\xBA\xC3"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the value of Text is not UTF-8: \\xC4\\xE3\\xBA\\xC3"), std::string::npos) << run.err;
  EXPECT_FALSE(Exists("t.RVLM"));
}

// Every subcommand answers --help with its usage and exit 0; "-" as OUT is refused rather than
// written as a file of that name.
TEST_F(TvxScriptsTruth, HelpAndDashAsOut) {
  const resource_test::RunResult all = Tvx({"--help"});
  ASSERT_EQ(all.exitCode, 0);
  std::istringstream lines(all.out);
  std::string line;
  int subcommands = 0;
  while (std::getline(lines, line)) {
    std::smatch name;
    if (!std::regex_search(line, name, std::regex("^  tvx ([a-z0-9-]+)"))) continue;
    ++subcommands;
    const resource_test::RunResult help = Tvx({name[1], "--help"});
    EXPECT_EQ(help.exitCode, 0) << name[1] << help.err;
    EXPECT_EQ(help.out.rfind("usage: tvx " + name[1].str(), 0), 0u) << help.out;
  }
  EXPECT_GT(subcommands, 40);
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"compile", Path("s.RVLM"), "-"}, {"export", "--bin", Path("s.RVLM"), "-"},
                                             {"new", "--device", "2020", "-"}}) {
    const resource_test::RunResult run = Tvx(command);
    EXPECT_NE(run.exitCode, 0) << command[0];
    EXPECT_NE(run.err.find("OUT - is refused"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists("-")) << command[0];
  }
}
