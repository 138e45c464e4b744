// The editor run by a script (`--do` commands, `--quit`), as a CI job runs it to build a
// project's package: a run that built nothing ends with exit 1 and says why on stderr, on a
// display (where nobody answers either) and without one; what it is given that it does not
// take is refused or said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/support/EditorOnDisplay.h"
#include "platform/ResourceTestSupport.h"

namespace {

using editor_test::ReadAll;

class ScriptsTruthDisplay : public editor_test::EditorDisplay {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped()) return;
    // What the tool says, without the leak checker's table of third-party leaks it left out.
    m_environment.Set("LSAN_OPTIONS", "print_suppressions=0");
  }

  // The editor as a script runs it, bounded in time: a run that waits for a person fails.
  resource_test::RunResult RunEditor(std::vector<std::string> arguments, bool onDisplay) {
    if (onDisplay) m_environment.Unset("TAVOLEX_NO_WINDOWS");
    else m_environment.Set("TAVOLEX_NO_WINDOWS", "1");
    arguments.insert(arguments.begin(), {"timeout", "-k", "10", "120", m_program});
    return resource_test::Run(arguments, m_folder.Path());
  }
  resource_test::RunResult Tvx(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TAVOLEX_TVX);
    return resource_test::Run(arguments, m_folder.Path());
  }
  std::string Path(const std::string& name) const { return m_folder / name; }

  // A sample project of four pages, and one whose Number Set's Max its data type cannot hold.
  void MakeProjects() {
    ASSERT_EQ(Tvx({"new", "--device", "2020", "--plc", "2001", "--sample", Path("sample.RVLM")}).exitCode, 0);
    ASSERT_EQ(Tvx({"set", Path("sample.RVLM"), Path("errors.RVLM"), "--screen", "0", "--control", "14",
                   "Max=99999999999"})
                  .exitCode,
              0);
  }
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Each run asks to compile and export; none has anything to build from, or a name to export
// to, so each ends with exit 1, the reason on stderr and no file written.
TEST_F(ScriptsTruthDisplay, RunsThatBuiltNothingFailWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(MakeProjects());
  std::ofstream(Path("notes.RVLM")) << "plain text, not a project";
  std::filesystem::create_directory(Path("folder.RVLM"));
  const std::string sample = ReadAll(Path("sample.RVLM"));
  std::ofstream(Path("cut.RVLM"), std::ios::binary) << sample.substr(0, sample.size() * 7 / 10);
  const std::string cut = ReadAll(Path("cut.RVLM"));
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> commands;
    std::vector<std::string> says;  // lines or parts of lines on stderr
    bool onDisplayToo;
  };
  const std::string out = Path("out.exe");
  const std::vector<std::string> build = {"--do", "compile", "--do", "export-exe=" + out, "--quit"};
  const Case cases[] = {
      {"missing", Path("missing.RVLM"), build, {"missing.RVLM was not found.", "missing.RVLM did not open\n"}, true},
      {"not a project", Path("notes.RVLM"), build, {"Open file error: (" + Path("notes.RVLM") + ")"}, true},
      {"folder", Path("folder.RVLM"), build, {"folder.RVLM did not open\n"}, true},
      {"endless device", "/dev/zero", build, {"Open file error: (/dev/zero)", "/dev/zero did not open\n"}, true},
      {"cut short", Path("cut.RVLM"), build, {"The current file is corrupted!", "cut.RVLM did not open\n"}, true},
      {"compile errors", Path("errors.RVLM"), build,
       {"tavolex: --do compile: the project has compile errors:\n",
        "\nScreen:[Controls 1], Control:[Number Set_14]: Max (99999999999) is outside the range of its data type "
        "[-32768, 32767]\n"},
       true},
      {"export without a path", Path("sample.RVLM"), {"--do", "export-exe", "--quit"},
       {"--do export-exe opened a file dialog and gave it no PATH", "tavolex: --do export-exe built nothing\n"},
       false},
      {"no such component", Path("sample.RVLM"), {"--do", "component=2590", "--quit"},
       {"there is no built-in component 2590\n"}, false},
  };
  for (const Case& c : cases) {
    for (const bool onDisplay : {false, true}) {
      if (onDisplay && !c.onDisplayToo) continue;
      SCOPED_TRACE(std::string(c.name) + (onDisplay ? " on a display" : " without a display"));
      std::vector<std::string> arguments = {c.file};
      arguments.insert(arguments.end(), c.commands.begin(), c.commands.end());
      const resource_test::RunResult run = RunEditor(arguments, onDisplay);
      EXPECT_EQ(run.exitCode, 1) << run.err;
      for (const std::string& part : c.says) EXPECT_TRUE(Holds(run.err, part)) << part << "\n---\n" << run.err;
      EXPECT_TRUE(Holds(run.err, "failed; the run ends\n")) << run.err;
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
  // The damaged file stays as it was: nothing was saved over it.
  EXPECT_EQ(ReadAll(Path("cut.RVLM")), cut);
}

// The file a tool wrote opens and saves in the editor to the same bytes: a project kept in
// git stays clean when the editor only opened and saved it.
TEST_F(ScriptsTruthDisplay, WhatTheToolWritesTheEditorSavesUnchanged) {
  ASSERT_EQ(Tvx({"new", "--device", "2030", "--plc", "9000", Path("new.RVLM")}).exitCode, 0);
  ASSERT_EQ(Tvx({"edit", Path("new.RVLM"), Path("pages.RVLM"), "--screen", "0", "paste-text=Line 1"}).exitCode, 0);
  ASSERT_EQ(Tvx({"set", Path("pages.RVLM"), Path("set.RVLM"), "--screen", "0", "Page Name=Main"}).exitCode, 0);
  // The samples hold every control: the curves draw their preview lines when the page shows.
  ASSERT_EQ(Tvx({"new", "--device", "2030", "--plc", "9001", "--sample", Path("sample-2030.RVLM")}).exitCode, 0);
  ASSERT_EQ(Tvx({"new", "--device", "3000", "--plc", "9001", "--sample", Path("sample-3000.RVLM")}).exitCode, 0);
  for (const char* name : {"new.RVLM", "pages.RVLM", "set.RVLM", "sample-2030.RVLM", "sample-3000.RVLM"}) {
    SCOPED_TRACE(name);
    const std::string saved = Path(std::string("saved-") + name);
    const resource_test::RunResult run = RunEditor({Path(name), "--do", "save-as=" + saved, "--quit"}, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ReadAll(saved) == ReadAll(Path(name))) << Tvx({"dump", saved}).out << Tvx({"dump", Path(name)}).out;
  }
}

// A command line that gives what the editor does not take: a second project is said not to
// open, a PATH given to a command that takes none is refused before anything runs.
TEST_F(ScriptsTruthDisplay, WhatTheRunDoesNotTakeIsSaid) {
  ASSERT_NO_FATAL_FAILURE(MakeProjects());
  const resource_test::RunResult two = RunEditor({Path("sample.RVLM"), Path("errors.RVLM"), "--quit"}, false);
  EXPECT_EQ(two.exitCode, 0) << two.err;
  EXPECT_TRUE(Holds(two.err, "one project opens at a time; " + Path("errors.RVLM") + " is not opened\n")) << two.err;
  for (const char* command : {"compile=x", "quit=y.RVLM", "new-page=2"}) {
    const resource_test::RunResult refused = RunEditor({Path("sample.RVLM"), "--do", command, "--quit"}, false);
    EXPECT_EQ(refused.exitCode, 2) << command;
    EXPECT_TRUE(Holds(refused.err, std::string("takes no PATH: --do ") + command + "\n")) << refused.err;
  }
}

// A start reopens the last project; `--do new` without a display takes its settings dialog's
// default answer and makes no project, so the run ends there: the page it would have added
// and the save at `--quit` would land in the last project.
TEST_F(ScriptsTruthDisplay, NewThatMadeNoProjectEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(MakeProjects());
  ASSERT_EQ(RunEditor({Path("sample.RVLM"), "--quit"}, false).exitCode, 0);
  const std::string before = ReadAll(Path("sample.RVLM"));
  const resource_test::RunResult run = RunEditor({"--do", "new", "--do", "new-page", "--quit"}, false);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(Holds(run.err, "--do new made no new project")) << run.err;
  EXPECT_TRUE(Holds(run.err, "tavolex: --do new failed; the run ends\n")) << run.err;
  EXPECT_TRUE(ReadAll(Path("sample.RVLM")) == before) << "the last project was changed";
}
