// The recovery copy and a second editor never cost a person work, in the real `tavolex` on an X
// server of its own driven with xdotool: a copy opened through Ctrl+O over another project, two
// never-saved projects each kept, a file a running editor holds, a file changed after the edits
// were kept, the save of a recovered state over a file changed since, every way an editor ends
// (a closed terminal, SIGTERM without a display, the display's end), a data folder the copy
// cannot be written to, and a last project whose name is not ASCII.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/support/DialogsKeptDisplay.h"
#include "platform/win/CodePage.h"
#include "project/Project.h"

namespace editor_test {
namespace recovery_kept {
namespace {

// The message box's buttons.
constexpr char kYes[] = "6";
constexpr char kNo[] = "7";
constexpr char kCancel[] = "2";

// The screen windows the places list.
int ScreenViews(const std::string& places) {
  int views = 0;
  for (const tagShownWindow& window : ParsePlaces(places))
    if (window.id == kScreenViewId && window.className != "MDICLIENT") ++views;
  return views;
}

class RecoveryKeptDisplay : public DialogsKeptDisplay {
 protected:
  // The screens of the project file at `path`, -1 when it does not load whole.
  static int ScreensIn(const std::string& path) {
    const std::string bytes = ReadAll(path);
    CProject project;
    theApp.SetCurrentProject(&project);
    const int used = project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    const int screens = used > 0 && static_cast<std::size_t>(used) == bytes.size() ? project.GetScreenCount() : -1;
    theApp.SetCurrentProject(nullptr);
    return screens;
  }

  // The recovery copies in the user's data folder (without their notes).
  std::vector<std::string> RecoveryCopies() const {
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "state/Recovery", error))
      if (entry.path().extension() == ".RVLM") copies.push_back(entry.path().string());
    return copies;
  }
  bool CopiesCome(std::size_t count) {
    return test::WaitFor([&] { return RecoveryCopies().size() == count; }, 60);
  }

  // A message box whose text starts so shows, and holds `also` when given.
  static bool AsksWith(CRunningEditor& editor, const std::string& start, const std::string& also = "") {
    return editor.WaitForPlaces([&](const std::string& places) {
      std::istringstream lines(places);
      for (std::string line; std::getline(lines, line);)
        if (line.rfind("text " + start, 0) == 0 && line.find(also) != std::string::npos) return true;
      return false;
    });
  }

  // The text of the message box shown, empty without one.
  static std::string QuestionShown(const std::string& places) {
    std::istringstream lines(places);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("text ", 0) == 0) return line;
    return "";
  }
  // Clicks the button of the box shown until that box has gone, whether another follows or not.
  static bool AnswerThisOne(CRunningEditor& editor, const char* button) {
    const std::string asked = QuestionShown(editor.Places());
    return ClickUntil(
        editor, [&] { return PlaceOfWindow(editor, button, "Button"); },
        [&](const std::string& places) { return QuestionShown(places) != asked; });
  }

  // Clicks the message box's button until the box has gone.
  static bool Answer(CRunningEditor& editor, const char* button) {
    return ClickUntil(
        editor, [&] { return PlaceOfWindow(editor, button, "Button"); },
        [](const std::string& places) { return !Lists(places, "text "); });
  }

  // An editor on the project that ran the commands, left as the commands left it.
  bool StartOn(std::optional<CRunningEditor>& editor, const std::string& project, std::vector<std::string> commands = {}) {
    commands.insert(commands.begin(), project);
    editor.emplace(m_program, m_folder.Path(), commands);
    return Started(*editor);
  }

  // An editor on the project that kept a page more in its recovery copy, then was killed; the
  // screens the copy holds.
  int LeaveACopy(const std::string& project) {
    std::optional<CRunningEditor> editor;
    if (!StartOn(editor, project, {"--do", "new-page", "--do", "auto-save"}) || !CopiesCome(1)) {
      ADD_FAILURE() << Seen(*editor, "copy of " + project);
      return -1;
    }
    editor->Signal(SIGKILL);
    editor->WaitForExit();
    return ScreensIn(RecoveryCopies()[0]);
  }

  // Another program writes a project of its own (and three pages) over the file.
  void WriteOtherProjectOver(const std::string& path) {
    const std::string other = m_folder / "other.RVLM";
    std::filesystem::remove(other);
    ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "new", "--device", "2050", "--plc", "2001", other},
                                            m_folder / "other.txt"),
                                120),
              0);
    std::filesystem::copy_file(other, path, std::filesystem::copy_options::overwrite_existing);
  }

  // Ctrl+O, the path typed over the open dialog's name, and Open.
  bool OpenWithCtrlO(CRunningEditor& editor, const std::string& path) {
    if (!SendKeysWhenFocused(editor, "ctrl+o") || !editor.WaitForPlaces(ShowsOpenDialog)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<tagShownWindow> name = Shown(editor, "1152");
      if (!name || !editor.HolderShownOnServer(name->place)) return false;
      if (test::Shell("xdotool mousemove " + Centre(name->place) + " click 1 key ctrl+a") != 0) return false;
      if (!WaitForKeys(editor)) return false;
      if (test::Shell("xdotool type --delay 20 '" + path + "' && xdotool key Return") != 0) return false;
      if (editor.WaitForPlaces([](const std::string& places) { return !ShowsOpenDialog(places); })) return true;
    }
    return false;
  }
};

// A project open; Ctrl+O on a file whose editor was killed with a page in its copy: Yes opens the
// recovered state, and the editor goes on with it (it used to paint the closed project's page
// under the question, and crash or hang).
TEST_F(RecoveryKeptDisplay, YesThroughCtrlOWithAProjectOpen) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const std::string other = m_folder / "q.RVLM";
  std::filesystem::copy_file(m_project, other);
  const int kept = LeaveACopy(m_project);
  ASSERT_GT(kept, 0);

  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, other)) << Seen(*editor, "start");
  ASSERT_TRUE(OpenWithCtrlO(*editor, m_project)) << Seen(*editor, "open");
  ASSERT_TRUE(AsksWith(*editor, "A recovery copy of " + m_project)) << Seen(*editor, "question");
  ASSERT_TRUE(Answer(*editor, kYes)) << Seen(*editor, "Yes");
  ASSERT_TRUE(Started(*editor)) << Seen(*editor, "recovered");
  EXPECT_TRUE(SaveUntil(*editor, [&](CProject& project) { return project.GetScreenCount() == kept; }))
      << Seen(*editor, "save");
  StillRunsThenEnd(*editor);
}

// Two editors, each with a new project never saved, killed: the next start offers both, one after
// the other; No discards only the one it answers.
TEST_F(RecoveryKeptDisplay, TwoNewProjectsKilledAreBothOffered) {
  std::vector<int> screens;
  for (const int pages : {3, 1}) {
    std::vector<std::string> commands{"--do", "new"};
    for (int i = 0; i < pages; ++i) commands.insert(commands.end(), {"--do", "new-page"});
    commands.insert(commands.end(), {"--do", "auto-save"});
    CRunningEditor editor(m_program, m_folder.Path(), commands);
    // The new project's model: the dialog's OK.
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "1 Button "); }))
        << Seen(editor, "model dialog");
    ASSERT_TRUE(ClickUntil(
        editor, [&] { return PlaceOfWindow(editor, "1", "Button"); },
        [](const std::string& places) { return ScreenViews(places) >= 1; }))
        << Seen(editor, "new project");
    ASSERT_TRUE(CopiesCome(screens.size() + 1)) << Seen(editor, "copy");
    editor.Signal(SIGKILL);
    editor.WaitForExit();
    screens.push_back(pages);
  }
  std::vector<int> kept;
  for (const std::string& copy : RecoveryCopies()) kept.push_back(ScreensIn(copy));
  ASSERT_EQ(kept.size(), 2u);
  ASSERT_NE(kept[0], kept[1]);

  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(AsksWith(editor, "A new project that was never saved")) << Seen(editor, "first");
  ASSERT_TRUE(AnswerThisOne(editor, kNo)) << Seen(editor, "No");
  ASSERT_TRUE(AsksWith(editor, "A new project that was never saved")) << Seen(editor, "second");
  ASSERT_EQ(RecoveryCopies().size(), 1u);
  const int left = ScreensIn(RecoveryCopies()[0]);
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "recovered");
  // Taken, it is this editor's copy now, and a new edit goes to it.
  EXPECT_EQ(RecoveryCopies().size(), 1u);
  StillRunsThenEnd(editor);
  EXPECT_TRUE(left == kept[0] || left == kept[1]);
}

// Editor A runs on the file with its edits in its copy; a second editor on the same file says who
// holds it before anything else, and No leaves A and its copy alone.
TEST_F(RecoveryKeptDisplay, SecondEditorIsToldTheFileIsHeldAndTheCopyKept) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  std::optional<CRunningEditor> first;
  ASSERT_TRUE(StartOn(first, m_project, {"--do", "new-page", "--do", "auto-save"})) << Seen(*first, "A");
  ASSERT_TRUE(CopiesCome(1)) << Seen(*first, "A's copy");
  const std::string copy = RecoveryCopies()[0];
  const std::string kept = ReadAll(copy);

  std::filesystem::create_directories(m_folder / "b");
  CRunningEditor second(m_program, m_folder / "b", {m_project});
  ASSERT_TRUE(AsksWith(second, m_project + " is open in another editor: ", " since ")) << Seen(second, "held");
  ASSERT_TRUE(Answer(second, kNo)) << Seen(second, "No");
  EXPECT_TRUE(second.WaitForPlaces(ShowsFrame)) << Seen(second, "frame");
  EXPECT_EQ(ReadAll(copy), kept);
  StillRunsThenEnd(*first);
  EXPECT_EQ(first->WaitForExit(), 0);
  second.Signal(SIGTERM);
  EXPECT_EQ(second.WaitForExit(), 0);
}

// The edits kept, then another program saves the file, then the editor is killed: the next open
// asks, saying the file changed after the edits began; only No discards the copy.
TEST_F(RecoveryKeptDisplay, NewerFileIsSaidInTheQuestion) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page", "--do", "auto-save"})) << Seen(*editor, "start");
  ASSERT_TRUE(CopiesCome(1)) << Seen(*editor, "copy");
  ASSERT_NO_FATAL_FAILURE(WriteOtherProjectOver(m_project));
  editor->Signal(SIGKILL);
  editor->WaitForExit();

  CRunningEditor again(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(AsksWith(again, "A recovery copy of " + m_project, "changed on disk after these edits began"))
      << Seen(again, "question");
  EXPECT_EQ(RecoveryCopies().size(), 1u) << "the copy went before the person answered";
  ASSERT_TRUE(Answer(again, kNo)) << Seen(again, "No");
  EXPECT_TRUE(test::WaitFor([&] { return RecoveryCopies().empty(); }, 30));
  StillRunsThenEnd(again);
}

// Editor A with an unsaved page; the file is saved elsewhere with more pages; A ends on SIGTERM.
// The recovered state, saved, asks before it replaces the file changed since; Cancel keeps it.
TEST_F(RecoveryKeptDisplay, RecoveredSaveAsksWhenTheFileChangedSince) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  {
    std::optional<CRunningEditor> editor;
    ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page"})) << Seen(*editor, "start");
    ASSERT_NO_FATAL_FAILURE(WriteOtherProjectOver(m_project));
    editor->Signal(SIGTERM);
    ASSERT_EQ(editor->WaitForExit(), 0);
  }
  ASSERT_EQ(RecoveryCopies().size(), 1u);
  const std::string theirs = ReadAll(m_project);

  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(AsksWith(editor, "A recovery copy of " + m_project)) << Seen(editor, "question");
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "recovered");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+s"));
  ASSERT_TRUE(AsksWith(editor, m_project + " has been changed on disk")) << Seen(editor, "changed on disk");
  ASSERT_TRUE(Answer(editor, kCancel)) << Seen(editor, "Cancel");
  EXPECT_EQ(ReadAll(m_project), theirs);
  EXPECT_EQ(RecoveryCopies().size(), 1u);
  StillRunsThenEnd(editor);
}

// However the editor is ended (its terminal closed, SIGTERM without a display, the X server gone),
// an unsaved page goes to the recovery copy and the editor ends with 0.
TEST_F(RecoveryKeptDisplay, EveryEndKeepsTheEdits) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const int screens = ScreensIn(m_project);
  struct tagEnd {
    const char* name;
    bool display;
    int signal;  // 0: the X server ends
  };
  for (const tagEnd& end : {tagEnd{"SIGHUP on a display", true, SIGHUP}, tagEnd{"SIGTERM without one", false, SIGTERM},
                            tagEnd{"SIGINT without one", false, SIGINT}, tagEnd{"the display's end", true, 0}}) {
    SCOPED_TRACE(end.name);
    std::filesystem::remove_all(m_folder / "state/Recovery");
    std::map<std::string, std::string> environment;
    if (!end.display) environment["TAVOLEX_NO_WINDOWS"] = "1";
    // A second page shown in its window is the edit made.
    CRunningEditor editor(m_program, m_folder.Path(), {m_project, "--do", "new-page"}, environment);
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return ScreenViews(places) == 2; }))
        << Seen(editor, "edited");
    if (end.signal != 0)
      editor.Signal(end.signal);
    else
      m_server.End();
    EXPECT_EQ(editor.WaitForExit(), 0);
    ASSERT_EQ(RecoveryCopies().size(), 1u);
    EXPECT_EQ(ScreensIn(RecoveryCopies()[0]), screens + 1);
  }
}

// A data folder the copy cannot be written to is said once, naming the folder; the edits stay
// in the editor, which ends on SIGTERM as ever.
TEST_F(RecoveryKeptDisplay, ReadOnlyDataFolderIsSaid) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const std::string folder = m_folder / "state/Recovery";
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0555);
  // The editor runs as the person would: root gives up the override that writes any folder.
  // What the editor says goes to its output and the terminal's.
  std::vector<std::string> arguments{"sh", "-c", "exec \"$@\" 2>&1", "sh", "env", "TAVOLEX_NO_WINDOWS=1"};
  if (::geteuid() == 0) {
    if (!test::OnPath("setpriv")) GTEST_SKIP() << "setpriv is not installed (util-linux)";
    arguments.insert(arguments.end(), {"setpriv", "--bounding-set=-dac_override", "--inh-caps=-dac_override"});
  }
  arguments.insert(arguments.end(), {m_program, m_project, "--do", "new-page", "--do", "auto-save", "--do", "auto-save"});
  const std::string output = m_folder / "said.txt";
  const pid_t editor = test::Spawn(arguments, output);
  const std::string said = "The automatic save cannot write its recovery copy in " + folder + ":";
  EXPECT_TRUE(test::WaitFor([&] { return ReadAll(output).find(said) != std::string::npos; }, 120)) << ReadAll(output);
  ::kill(editor, SIGTERM);
  EXPECT_EQ(test::WaitForExit(editor, 120), 0);
  const std::string text = ReadAll(output);
  EXPECT_EQ(text.find(said), text.rfind(said)) << "said more than once:\n" << text;
  ::chmod(folder.c_str(), 0755);
  EXPECT_TRUE(RecoveryCopies().empty());
}

// The project renamed after its editor was killed: its copy is offered at a start without a file,
// naming the file it was, and opens as a new project; it stays this editor's copy.
TEST_F(RecoveryKeptDisplay, CopyOfARenamedFileIsOfferedAtAStart) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const int kept = LeaveACopy(m_project);
  ASSERT_GT(kept, 0);
  std::filesystem::rename(m_project, m_folder / "renamed.RVLM");
  CRunningEditor editor(m_program, m_folder.Path());
  ASSERT_TRUE(AsksWith(editor, "A recovery copy of " + m_project + ", a file that is no longer there"))
      << Seen(editor, "question");
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "opened");
  ASSERT_EQ(RecoveryCopies().size(), 1u);
  EXPECT_EQ(ScreensIn(RecoveryCopies()[0]), kept);
  StillRunsThenEnd(editor);
}

// The project renamed after its editor was killed and opened under its new name: the copy is
// offered there, as the same file (it was offered only at a start without a file).
TEST_F(RecoveryKeptDisplay, CopyOfARenamedFileIsOfferedWhenItOpens) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const int kept = LeaveACopy(m_project);
  ASSERT_GT(kept, 0);
  const std::string renamed = m_folder / "renamed.RVLM";
  std::filesystem::rename(m_project, renamed);
  CRunningEditor editor(m_program, m_folder.Path(), {renamed});
  ASSERT_TRUE(AsksWith(editor, "A recovery copy of " + renamed + ", saved automatically at ",
                       "newer than the file"))
      << Seen(editor, "question");
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "recovered");
  ASSERT_EQ(RecoveryCopies().size(), 1u);
  EXPECT_EQ(ScreensIn(RecoveryCopies()[0]), kept);
  StillRunsThenEnd(editor);
}

// The last project, in a folder and under a name that are not ASCII, opens at the next start.
TEST_F(RecoveryKeptDisplay, NonAsciiLastProjectIsReopened) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  std::filesystem::create_directories(m_folder / "中文");
  const std::string project = m_folder / "中文/测试.RVLM";
  std::filesystem::rename(m_project, project);
  {
    CRunningEditor editor(m_program, m_folder.Path(), {project, "--quit"});
    ASSERT_EQ(editor.WaitForExit(), 0);
  }
  CRunningEditor editor(m_program, m_folder.Path());
  EXPECT_TRUE(Started(editor)) << Seen(editor, "reopened");
  StillRunsThenEnd(editor);
}

}  // namespace
}  // namespace recovery_kept
}  // namespace editor_test
