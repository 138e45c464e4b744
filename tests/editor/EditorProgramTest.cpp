// The `tavolex` program itself, run without a display: its first start, its caption, and
// the copies that carry a download package or a broken PC runtime.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "platform/TempFolder.h"
#include "platform/win/CodePage.h"
#include "platform/win/ResourceUpdate.h"
#include "simulation/HMIExecuteMG.h"
#include "tests/support/FileText.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

using test_files::ReadAll;

class EditorProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home / "state");
    m_environment.Set("HOME", m_home.Path());
    m_environment.Set("TAVOLEX_NO_WINDOWS", "1");
    m_environment.Set("LANG", "C");
    m_environment.Set("LC_ALL", "C");
  }

  // The program's stderr goes with its stdout, or to the file `errors` names.
  ProgramRun Run(const std::string& program, const std::string& arguments, const std::string& errors = {}) {
    ProgramRun run;
    const std::string command = "'" + program + "' " + arguments + (errors.empty() ? " 2>&1" : " 2>'" + errors + "'");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) run.output += chunk;
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // A copy of the editor that can carry resources of its own.
  std::string CopyOfEditor(const std::string& name) {
    const std::string copy = m_home / name;
    std::filesystem::copy_file(TAVOLEX_EDITOR, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
};

}  // namespace

// The first start makes the profile with its four comment lines and ends at --quit.
TEST_F(EditorProgram, FirstStartWritesTheProfileHeaderAndQuits) {
  const ProgramRun run = Run(TAVOLEX_EDITOR, "--quit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string profile = ReadAll(m_home / "state/Tavolex.INI");
  EXPECT_TRUE(std::regex_search(profile, std::regex("^;\r\n; Tavolex.INI create by Tavolex Corvane, Please do not edit.\r\n"
                                                    ";    [0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n;\r\n")))
      << profile;
}

// With the English UI the framework's boxes are captioned "HMI Software".
TEST_F(EditorProgram, EnglishBoxesCarryTheApplicationTitle) {
  std::filesystem::create_directories(m_home / "state");
  std::ofstream(m_home / "state/Tavolex.INI", std::ios::binary) << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n";
  const ProgramRun run = Run(TAVOLEX_EDITOR, "--do english --quit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\"HMI Software\" Language changed, Please restart this software."), std::string::npos)
      << run.output;
}

// Used in Chinese, the line that tells how a box ended reaches the terminal in UTF-8, not in
// the program's code page, and the box is captioned with the Chinese title.
TEST_F(EditorProgram, ChineseBoxLinesAreUtf8) {
  std::filesystem::create_directories(m_home / "state");
  std::ofstream(m_home / "state/Tavolex.INI", std::ios::binary) << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=1\r\n";
  const ProgramRun run = Run(TAVOLEX_EDITOR, "--do english --quit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string told =
      platform::WideToUtf8(u"\"人机界面软件\" 语言已更改，请重新启动本软件。") + " ends with its default answer";
  EXPECT_NE(run.output.find(told), std::string::npos) << run.output;
}

TEST_F(EditorProgram, RefusesAnUnknownCommand) {
  const ProgramRun run = Run(TAVOLEX_EDITOR, "--do no-such-command --quit");
  EXPECT_EQ(run.exitCode, 2) << run.output;
}

// Asking for the usage, or a mistyped switch, ends at once with the usage (on stdout when
// asked for, on stderr with the problem otherwise), before any window: neither is taken for
// the project file of a run that would then wait for ever. No --quit is given, so a run that
// goes on to the editor is ended by the guard and fails.
TEST_F(EditorProgram, HelpAndUnknownSwitchesPrintTheUsageAndEnd) {
  struct Case {
    const char* arguments;
    int exitCode;
    bool usageOnStdout;
  };
  const Case cases[] = {
      {"--help", 0, true},
      {"-h", 0, true},
      {"sample.rvlm --help --places out.txt", 0, true},
      {"--no-such-switch", 2, false},
      {"-x sample.rvlm", 2, false},
      {"--places", 2, false},
  };
  const std::string errors = m_home / "stderr.txt";
  for (const Case& one : cases) {
    SCOPED_TRACE(one.arguments);
    const ProgramRun run = Run("timeout", "120 '" TAVOLEX_EDITOR "' " + std::string(one.arguments), errors);
    const std::string stderrText = ReadAll(errors);
    EXPECT_EQ(run.exitCode, one.exitCode) << run.output << stderrText;
    const std::string& usageText = one.usageOnStdout ? run.output : stderrText;
    const std::string& other = one.usageOnStdout ? stderrText : run.output;
    EXPECT_NE(usageText.find("usage: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]\n"), std::string::npos)
        << usageText;
    EXPECT_NE(usageText.find("--shell-open FILE"), std::string::npos) << usageText;
    EXPECT_EQ(other, "");
    // A wrong command line says what was wrong first.
    if (!one.usageOnStdout) {
      EXPECT_EQ(stderrText.rfind("tavolex: ", 0), 0u) << stderrText;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m_home / "state/Tavolex.INI")) << "the profile was touched";
}

// A copy given a download package is the download tool: its dialog is the whole program and
// the editor's frame (with its MDI client) never comes.
TEST_F(EditorProgram, PackagedCopyRunsItsDownloadDialog) {
  const std::string copy = CopyOfEditor("plant-download");
  const std::vector<BYTE> package(4096, 0x5A);
  CDownloadPackage exporter;
  exporter.SetPackage("plant", package.data(), static_cast<DWORD>(package.size()));
  ASSERT_TRUE(exporter.WritePackageResources(2020, copy.c_str(), 0));
  const std::string places = m_home / "places.txt";
  const ProgramRun run = Run(copy, "--places '" + places + "' --quit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string listed = ReadAll(places);
  EXPECT_NE(listed.find(std::to_string(CDlgDownloadPackage::kDeviceListId) + " "), std::string::npos) << listed;
  EXPECT_EQ(listed.find("MDIClient"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("59648 "), std::string::npos) << listed;
}

// A copy whose PC runtime project cannot be loaded says so and ends.
TEST_F(EditorProgram, DamagedRuntimeSaysSoAndEnds) {
  const std::string copy = CopyOfEditor("broken-runtime");
  BYTE marker[CHMIExecuteMG::kMarkerSize] = {};
  CHMIExecuteMG::BuildMarkerBlock(marker);
  std::vector<BYTE> project(64, 0xEE);
  HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResourceA(update, kPackageResourceType, MAKEINTRESOURCE(CHMIExecuteMG::kProjectResource),
                              kPackageResourceLanguage, project.data(), static_cast<DWORD>(project.size())));
  ASSERT_TRUE(UpdateResourceA(update, kPackageResourceType, MAKEINTRESOURCE(CHMIExecuteMG::kMarkerResource),
                              kPackageResourceLanguage, marker, CHMIExecuteMG::kMarkerSize));
  ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
  const ProgramRun run = Run(copy, "--quit");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("This executable file is not functioning properly"), std::string::npos) << run.output;
}

// A download program or PC runtime damaged on its way to the customer (a byte changed, its
// end cut off) is no longer the program it was made as: it says so and ends, and never opens
// as the editor.
TEST_F(EditorProgram, DamagedExportsSaySoAndEnd) {
  const std::string download = CopyOfEditor("download");
  const std::vector<BYTE> package(4096, 0x5A);
  CDownloadPackage exporter;
  exporter.SetPackage("plant", package.data(), static_cast<DWORD>(package.size()));
  ASSERT_TRUE(exporter.WritePackageResources(2020, download.c_str(), 0));
  const std::string sample = m_home / "s.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + sample + "'").exitCode, 0);
  const std::string runtime = m_home / "runtime.exe";
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + sample + "' --do export-runtime='" + runtime + "' --quit").exitCode, 0);

  struct Damage {
    const char* name;
    bool cut;
  } const damages[] = {{"a byte changed", false}, {"its last 100 bytes cut", true}};
  for (const std::string& program : {download, runtime}) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(program + ": " + damage.name);
      const std::string damaged = program + "-damaged";
      std::filesystem::copy_file(program, damaged, std::filesystem::copy_options::overwrite_existing);
      const auto size = std::filesystem::file_size(damaged);
      if (damage.cut) {
        std::filesystem::resize_file(damaged, size - 100);
      } else {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(size - 400));
        const char byte = static_cast<char>(file.get() ^ 0x10);
        file.seekp(static_cast<std::streamoff>(size - 400));
        file.put(byte);
      }
      const std::string places = m_home / "places.txt";
      std::filesystem::remove(places);
      const ProgramRun run = Run(damaged, "--places '" + places + "' --quit");
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_NE(run.output.find("This executable file is not functioning properly"), std::string::npos) << run.output;
      EXPECT_EQ(ReadAll(places).find("MDIClient"), std::string::npos) << "the editor opened";
    }
  }
}

// Runtimes handed to a customer keep their settings apart, each in a profile named after it
// in its own folder, and not in the user's (and so the editor's) profile; a runtime whose
// folder cannot be written falls back to a folder named after it in the user's profile
// folder, and says so.
TEST_F(EditorProgram, ExportedRuntimesKeepTheirSettingsApart) {
  const std::string sample = m_home / "s.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + sample + "'").exitCode, 0);
  const std::filesystem::path customer = m_home / "customer";
  const struct {
    const char* folder;
    const char* name;
  } runtimes[] = {{"line one", "Line1"}, {"压机", "Press2"}, {"mounted", "Line1"}};
  for (const auto& runtime : runtimes) {
    std::filesystem::create_directories(customer / runtime.folder);
    const std::string path = (customer / runtime.folder / runtime.name).string() + ".exe";
    ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + sample + "' --do export-runtime='" + path + "' --quit").exitCode, 0);
  }
  m_environment.Unset("TAVOLEX_HOME");
  m_environment.Set("HOME", customer.string());
  const std::filesystem::path users = customer / ".config/tavolex";
  for (const auto& runtime : runtimes) {
    if (std::string(runtime.folder) == "mounted") continue;
    const std::filesystem::path folder = customer / runtime.folder;
    const ProgramRun run = Run((folder / runtime.name).string() + ".exe", "--quit");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(runtime.name) + ".INI"))) << runtime.folder;
  }
  EXPECT_FALSE(std::filesystem::exists(users / "Tavolex.INI")) << "a runtime wrote the user's profile";

  if (::geteuid() != 0) GTEST_SKIP() << "a read-only mount of the runtime's folder needs root";
  const std::string mounted = (customer / "mounted").string();
  const ProgramRun run = Run("unshare", "--mount sh -c \"mount --bind '" + mounted + "' '" + mounted +
                                            "' && mount -o remount,bind,ro '" + mounted + "' && exec '" + mounted +
                                            "/Line1.exe' --quit\"");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kept in " + (users / "Line1").string() + "/"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(users / "Line1/Line1.INI"));
  EXPECT_FALSE(std::filesystem::exists(customer / "line one/Line1" / "Line1.INI"));
}

// A project opens headless and the page and file commands run on it: the copy it saves is a
// project file that loads and saves to the same bytes, and the editor's own copy of that copy
// is the same again; Next Page and New Page land in the saved file.
TEST_F(EditorProgram, SavesTheOpenProjectWithItsPageCommands) {
  const std::string sample = m_home / "s.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + sample + "'").exitCode, 0);
  const std::string first = m_home / "first.RVLM";
  const ProgramRun saved = Run(TAVOLEX_EDITOR, "'" + sample + "' --do save-as='" + first + "' --quit");
  ASSERT_EQ(saved.exitCode, 0) << saved.output;
  const ProgramRun roundtrip = Run(TAVOLEX_TVX, "roundtrip '" + first + "'");
  EXPECT_EQ(roundtrip.exitCode, 0) << roundtrip.output;
  // A project without the sample's curves (whose preview values are drawn anew each time)
  // is saved to the same bytes again and again.
  const std::string plain = m_home / "plain.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + plain + "'").exitCode, 0);
  const std::string copy = m_home / "copy.RVLM";
  const std::string again = m_home / "again.RVLM";
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + plain + "' --do save-as='" + copy + "' --quit").exitCode, 0);
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + copy + "' --do save-as='" + again + "' --quit").exitCode, 0);
  EXPECT_FALSE(ReadAll(copy).empty());
  EXPECT_TRUE(ReadAll(copy) == ReadAll(again));
  // The view's margin is part of each screen from its first opening on, so a project the
  // editor has saved is saved again exactly as the round trip of the file writes it.
  EXPECT_EQ(Run(TAVOLEX_TVX, "roundtrip '" + copy + "'").exitCode, 0);

  const std::string before = Run(TAVOLEX_TVX, "dump '" + first + "'").output;
  std::smatch screens;
  ASSERT_TRUE(std::regex_search(before, screens, std::regex("screens: ([0-9]+) \\(current 0,")));
  const int count = std::stoi(screens[1]);
  const std::string paged = m_home / "paged.RVLM";
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + first + "' --do next-page --do save-as='" + paged + "' --quit").exitCode, 0);
  EXPECT_NE(Run(TAVOLEX_TVX, "dump '" + paged + "'").output.find("screens: " + std::to_string(count) + " (current 1,"),
            std::string::npos);
  const std::string added = m_home / "added.RVLM";
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + first + "' --do new-page --do save-as='" + added + "' --quit").exitCode, 0);
  EXPECT_NE(Run(TAVOLEX_TVX, "dump '" + added + "'").output.find("screens: " + std::to_string(count + 1) + " ("),
            std::string::npos);
}

// A file that is not a whole project, opened over the open project, loses nothing: the
// project's own file is not written, the scratch copy it came back through is no recent
// file, and the error is said once. The open failed, so the run ends there with exit 1 and
// the save after it does not run.
TEST_F(EditorProgram, OpeningABadFileKeepsTheOpenProject) {
  const std::string project = m_home / "p.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + project + "'").exitCode, 0);
  const std::string before = ReadAll(project);
  // The project's own first bytes, so that its header is accepted, and then no project.
  const std::string bad = m_home / "bad.RVLM";
  std::ofstream(bad, std::ios::binary) << before.substr(0, 200) << std::string(4000, '\xEE');
  const std::string after = m_home / "after.RVLM";
  const ProgramRun run =
      Run(TAVOLEX_EDITOR, "'" + project + "' --do open='" + bad + "' --do save-as='" + after + "' --quit");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("tavolex: --do open=" + bad + " failed; the run ends\n"), std::string::npos) << run.output;
  std::size_t told = 0;
  for (std::size_t at = run.output.find("Open file error"); at != std::string::npos;
       at = run.output.find("Open file error", at + 1))
    ++told;
  EXPECT_EQ(told, 1u) << run.output;
  EXPECT_TRUE(ReadAll(project) == before);
  EXPECT_FALSE(std::filesystem::exists(after)) << run.output;
  const std::string profile = ReadAll(m_home / "state/Tavolex.INI");
  EXPECT_EQ(profile.find("Reopen"), std::string::npos) << profile;
  EXPECT_NE(profile.find("p.RVLM"), std::string::npos) << profile;
}

// The exports run headless from the command line: the download program written for the
// sample reads back with its name and a package of the size `tvx compile` gives; the BIN
// export holds that same package (scrambled) but for the compile's time fields; the runtime
// export needs no compile.
TEST_F(EditorProgram, ExportsTheSamplesPackageHeadless) {
  const std::string sample = m_home / "Line 1.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + sample + "'").exitCode, 0);
  const std::string package = m_home / "package.bin";
  const ProgramRun compiled = Run(TAVOLEX_TVX, "compile '" + sample + "' '" + package + "'");
  ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
  const std::string expected = ReadAll(package);

  const std::string exe = m_home / "out.exe";
  const ProgramRun exported = Run(TAVOLEX_EDITOR, "'" + sample + "' --do export-exe='" + exe + "' --quit");
  ASSERT_EQ(exported.exitCode, 0) << exported.output;
  EXPECT_NE(exported.output.find("Tavolex HMI Download Package create success."), std::string::npos) << exported.output;
  const ProgramRun info = Run(TAVOLEX_TVX, "pkginfo '" + exe + "'");
  EXPECT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("kind: download\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("name: Line 1\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("size: " + std::to_string(expected.size()) + "\n"), std::string::npos) << info.output;

  const std::string bin = m_home / "out.bin";
  ASSERT_EQ(Run(TAVOLEX_EDITOR, "'" + sample + "' --do export-bin='" + bin + "' --quit").exitCode, 0);
  std::string scrambled = ReadAll(bin);
  ASSERT_EQ(scrambled.size(), expected.size());
  CDownloadPackage::ScrambleBin(reinterpret_cast<BYTE*>(scrambled.data()), scrambled.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += scrambled[i] != expected[i] ? 1 : 0;
  EXPECT_LE(differing, 16u) << "more than the time fields differ";

  const std::string runtime = m_home / "pc.exe";
  const ProgramRun written = Run(TAVOLEX_EDITOR, "'" + sample + "' --do export-runtime='" + runtime + "' --quit");
  ASSERT_EQ(written.exitCode, 0) << written.output;
  EXPECT_NE(Run(TAVOLEX_TVX, "pkginfo '" + runtime + "'").output.find("kind: runtime\n"), std::string::npos);
}

// The desktop's open with no editor running: the program opens the file itself.
TEST_F(EditorProgram, ShellOpenWithNoEditorRunningOpensTheFileItself) {
  const std::string project = m_home / "s.RVLM";
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + project + "'").exitCode, 0);
  const std::string copy = m_home / "copy.RVLM";
  const ProgramRun run = Run(TAVOLEX_EDITOR, "--shell-open '" + project + "' --do save-as='" + copy + "' --quit");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Run(TAVOLEX_TVX, "roundtrip '" + copy + "'").exitCode, 0);
  EXPECT_EQ(Run(TAVOLEX_EDITOR, "--shell-open").exitCode, 2);
}

// The desktop entry names the program where it lies, quoted where the path needs it, and
// what it installs is accepted by the desktop's own checks.
TEST_F(EditorProgram, RegisterFileTypesInstallsTheEntryTypeAndIconForTheUser) {
  const std::string data = m_home / "data";
  m_environment.Set("XDG_DATA_HOME", data);
  std::filesystem::create_directories(m_home / "my bin");
  const std::string program = m_home / "my bin/tavolex";
  std::filesystem::copy_file(TAVOLEX_EDITOR, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const ProgramRun run = Run(program, "--register-file-types");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::string entry = ReadAll(data + "/applications/tavolex.desktop");
  EXPECT_NE(entry.find("\nExec=\"" + program + "\" --shell-open %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-tavolex-project;\n"), std::string::npos) << entry;
  const ProgramRun valid = Run("desktop-file-validate", "'" + data + "/applications/tavolex.desktop'");
  EXPECT_EQ(valid.exitCode, 0) << valid.output;
  EXPECT_NE(ReadAll(data + "/mime/packages/tavolex.xml").find("<glob pattern=\"*.RVLM\"/>"), std::string::npos);
  EXPECT_EQ(ReadAll(data + "/icons/hicolor/32x32/apps/tavolex.png").substr(0, 4), "\x89PNG");
  // The desktop's caches know the type once their tools have run (its globs hold names
  // lower-cased: they match either way).
  EXPECT_NE(ReadAll(data + "/mime/globs2").find("application/x-tavolex-project:*.rvlm"), std::string::npos);
  EXPECT_NE(ReadAll(data + "/applications/mimeinfo.cache").find("application/x-tavolex-project=tavolex.desktop;"),
            std::string::npos);
}

// A script's command that fails ends the run with exit 1 and says so on stderr, instead of
// leaving a dialog up that nobody answers: a name given to a command is taken from the folder
// the run started in (not the file dialog's own), and one that is not there, given relative
// or absolute, is refused by the file dialog. A save at --quit that fails ends the run the
// same way, the file on disk as it was.
TEST_F(EditorProgram, AFailedCommandEndsTheRunWithExitOneAndItsMessage) {
  const std::string work = m_home / "work";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(m_home / "state/Documents");
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + work + "/a.RVLM'").exitCode, 0);
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + work + "/b.RVLM'").exitCode, 0);
  // The dialog's start folder holds a c.RVLM of its own, which a relative name must not find.
  ASSERT_EQ(Run(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + (m_home / "state/Documents/c.RVLM") + "'").exitCode, 0);
  const std::string errors = m_home / "errors.txt";
  // The editor started from the work folder, under the shell's `limits`; its exit code.
  const auto editorIn = [&](const std::string& limits, const std::string& arguments) {
    const std::string command = "cd '" + work + "' && " + limits + "'" + TAVOLEX_EDITOR + "' " + arguments +
                                " > /dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const struct {
    const char* what;
    std::string arguments;
    int exitCode;
    std::string says;
  } cases[] = {
      {"relative names", "a.RVLM --do open=b.RVLM --do save-as=copy.RVLM --quit", 0, ""},
      {"a relative name that is not there", "a.RVLM --do open=c.RVLM --quit", 1,
       "tavolex: --do open=c.RVLM failed; the run ends\n"},
      {"an absolute name that is not there", "a.RVLM --do open=" + work + "/none/d.RVLM --do save --quit", 1,
       "tavolex: --do open=" + work + "/none/d.RVLM failed; the run ends\n"},
      {"a save into a folder that is not there", "a.RVLM --do save-as=none/e.RVLM --quit", 1,
       "tavolex: --do save-as=none/e.RVLM failed; the run ends\n"},
      // Nobody answers the upgrade file's password box without a display: nothing is written.
      {"an export that never asked for its file", "a.RVLM --do export-upt=HMI_DAT.UPT --quit", 1,
       "tavolex: --do export-upt wrote nothing: the command ended before it asked for the file\n"},
  };
  for (const auto& c : cases) {
    const int exitCode = editorIn("", c.arguments);
    const std::string said = ReadAll(errors);
    EXPECT_EQ(exitCode, c.exitCode) << c.what << "\n" << said;
    if (!c.says.empty()) {
      EXPECT_NE(said.find(c.says), std::string::npos) << c.what << "\n" << said;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(work + "/copy.RVLM"));
  EXPECT_FALSE(std::filesystem::exists(m_home / "state/Documents/copy.RVLM"));
  EXPECT_FALSE(std::filesystem::exists(work + "/HMI_DAT.UPT"));

  // A changed project whose save at --quit cannot be written (a size limit far below its size).
  const std::string before = ReadAll(work + "/a.RVLM");
  for (const std::string quit : {"--quit", "--do quit"}) {
    const int exitCode = editorIn("ulimit -f 2 && trap '' XFSZ && ", "a.RVLM --do new-page " + quit);
    const std::string said = ReadAll(errors);
    EXPECT_EQ(exitCode, 1) << quit << "\n" << said;
    EXPECT_NE(said.find("tavolex: " + quit + " failed; the run ends\n"), std::string::npos) << said;
    EXPECT_TRUE(ReadAll(work + "/a.RVLM") == before) << quit;
  }
}
