// A person's project stays as they keep it, in the real `tavolex` on an X server of its own
// driven with xdotool: a save reaches the file behind a link with the file's own mode, a file the
// person may not write is refused and kept, the automatic save keeps a recovery copy and never
// writes the project file, a killed editor offers what it had, a project only opened is never
// written, a file changed by another program is not silently replaced, a file cut short opens with
// what it holds whole, and a relative name is kept whole in the recent files.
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
namespace work_kept {
namespace {

// The message box's buttons.
constexpr char kYes[] = "6";
constexpr char kNo[] = "7";
constexpr char kCancel[] = "2";
constexpr char kOk[] = "1";

class WorkKeptDisplay : public DialogsKeptDisplay {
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

  // The recovery copies the automatic save has left in the user's data folder (without the notes
  // that say whose they are).
  std::vector<std::string> RecoveryCopies() const {
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "state/Recovery", error))
      if (entry.path().extension() == ".RVLM") copies.push_back(entry.path().string());
    return copies;
  }

  // A message box whose text starts so shows (its text as the places file says it).
  static bool AsksWith(CRunningEditor& editor, const std::string& start) {
    return editor.WaitForPlaces([&](const std::string& places) { return Lists(places, "text " + start); });
  }

  // Clicks the message box's button until the box has gone.
  static bool Answer(CRunningEditor& editor, const char* button) {
    return ClickUntil(
        editor, [&] { return PlaceOfWindow(editor, button, "Button"); },
        [](const std::string& places) { return !Lists(places, "text "); });
  }

  // The editor started on the project with the commands, its frame and a screen shown.
  bool StartOn(std::optional<CRunningEditor>& editor, const std::string& project, std::vector<std::string> commands = {}) {
    commands.insert(commands.begin(), project);
    editor.emplace(m_program, m_folder.Path(), commands);
    return Started(*editor);
  }

  // Closes the editor with the main window's close button and answers "Save changes" with
  // `button`; true once it has ended.
  bool CloseAnswering(CRunningEditor& editor, const char* button) {
    const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
    if (!frame || !frame->parts.count("close")) return false;
    if (test::Shell("xdotool mousemove " + Centre(frame->parts.at("close")) + " click 1") != 0) return false;
    if (!AsksWith(editor, "Save changes to ")) return false;
    // The answer ends the editor, which then writes no places: its end is what is waited for.
    const std::optional<RECT> answer = PlaceOfWindow(editor, button, "Button");
    if (!answer || !editor.HolderShownOnServer(*answer)) return false;
    if (test::Shell("xdotool mousemove " + Centre(*answer) + " click 1") != 0) return false;
    return editor.WaitForExit() == 0;
  }

  static std::timespec WrittenAt(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mtim;
  }
};

bool SameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Opened through a link, a page added and saved: the file the link names holds the save, the
// link stays a link, the file stays private.
TEST_F(WorkKeptDisplay, SaveThroughALinkKeepsTheLinkAndThePrivateFile) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  std::filesystem::create_directories(m_folder / "real");
  std::filesystem::create_directories(m_folder / "lnk");
  const std::string real = m_folder / "real/p.RVLM";
  const std::string link = m_folder / "lnk/p.RVLM";
  std::filesystem::rename(m_project, real);
  ::chmod(real.c_str(), 0600);
  std::filesystem::create_symlink(real, link);
  const int screens = ScreensIn(real);
  ASSERT_GT(screens, 0);

  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, link, {"--do", "new-page"})) << Seen(*editor, "start");
  m_project = real;
  EXPECT_TRUE(SaveUntil(*editor, [&](CProject& project) { return project.GetScreenCount() == screens + 1; }))
      << Seen(*editor, "save");
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced by a file";
  struct stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  StillRunsThenEnd(*editor);
}

// A file the person may not write (mode 444; as root, without root's override of file modes):
// the save says access was denied and the file stays as it was, read-only.
TEST_F(WorkKeptDisplay, ReadOnlyFileIsRefusedAndKept) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  ::chmod(m_project.c_str(), 0444);
  const std::string before = ReadAll(m_project);
  // The editor runs as the person would: root gives up the override that writes any file.
  if (::geteuid() == 0) {
    if (!test::OnPath("setpriv")) GTEST_SKIP() << "setpriv is not installed (util-linux)";
    const std::string wrapper = m_folder / "bin/tavolex-as-a-person";
    std::ofstream(wrapper) << "#!/bin/sh\nexec setpriv --bounding-set=-dac_override --inh-caps=-dac_override '"
                           << m_program << "' \"$@\"\n";
    ::chmod(wrapper.c_str(), 0755);
    m_program = wrapper;
  }
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page"})) << Seen(*editor, "start");
  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  EXPECT_TRUE(AsksWith(*editor, "Access to " + m_project + " was denied.")) << Seen(*editor, "refusal");
  EXPECT_TRUE(Answer(*editor, kOk)) << Seen(*editor, "OK");
  EXPECT_EQ(ReadAll(m_project), before);
  struct stat status {};
  ASSERT_EQ(::stat(m_project.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  StillRunsThenEnd(*editor);
}

// The automatic save keeps the edits in a recovery copy and leaves the file and the modified
// flag alone; "No" on close leaves the file as last saved and drops the copy.
TEST_F(WorkKeptDisplay, AutomaticSaveKeepsACopyAndNoKeepsTheFileAsSaved) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const std::string before = ReadAll(m_project);
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page", "--do", "auto-save"})) << Seen(*editor, "start");
  ASSERT_TRUE(test::WaitFor([&] { return RecoveryCopies().size() == 1; }, 60)) << Seen(*editor, "recovery copy");
  EXPECT_EQ(ScreensIn(RecoveryCopies()[0]), ScreensIn(m_project) + 1);
  EXPECT_EQ(ReadAll(m_project), before);
  // Still modified: closing asks, and "No" keeps the file as the person saved it.
  ASSERT_TRUE(CloseAnswering(*editor, kNo)) << Seen(*editor, "No on close");
  EXPECT_EQ(ReadAll(m_project), before);
  EXPECT_TRUE(RecoveryCopies().empty());
}

// The editor killed after an automatic save: the next start on the file asks whether to open the
// recovered state, and Yes opens it, modified; its save drops the copy.
TEST_F(WorkKeptDisplay, KilledEditorOffersTheRecoveredStateAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const int screens = ScreensIn(m_project);
  {
    std::optional<CRunningEditor> editor;
    ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page", "--do", "auto-save"})) << Seen(*editor, "start");
    ASSERT_TRUE(test::WaitFor([&] { return RecoveryCopies().size() == 1; }, 60)) << Seen(*editor, "recovery copy");
    editor->Signal(SIGKILL);
    editor->WaitForExit();
  }
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(AsksWith(editor, "A recovery copy of " + m_project)) << Seen(editor, "recovery question");
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "recovered");
  EXPECT_EQ(ScreensIn(m_project), screens);
  EXPECT_TRUE(SaveUntil(editor, [&](CProject& project) { return project.GetScreenCount() == screens + 1; }))
      << Seen(editor, "save");
  EXPECT_TRUE(test::WaitFor([&] { return RecoveryCopies().empty(); }, 30));
  StillRunsThenEnd(editor);
}

// A new project never saved, whose editor ended: the next start without a file offers it (in
// Chinese here) before anything is opened; Yes opens it unnamed, so a save asks for a name.
TEST_F(WorkKeptDisplay, NeverSavedProjectIsOfferedAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  UseLanguage(1);
  std::filesystem::copy_file(m_project, m_folder / "state/Tavolex.AutoSave.RVLM");
  CRunningEditor editor(m_program, m_folder.Path());
  const std::string question = platform::WideToUtf8(u"编辑器结束时，一个从未保存过的新工程");
  ASSERT_TRUE(AsksWith(editor, question)) << Seen(editor, "question");
  ASSERT_TRUE(Answer(editor, kYes)) << Seen(editor, "Yes");
  ASSERT_TRUE(Started(editor)) << Seen(editor, "recovered");
  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  EXPECT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << Seen(editor, "save asks for a name");
  editor.Signal(SIGKILL);
}

// A project opened and left, whose file says an automatic save is pending (as a new project's
// file does): the automatic save writes nothing, neither the file nor a copy, and the editor
// closes without asking.
TEST_F(WorkKeptDisplay, ProjectOnlyOpenedIsNeverWritten) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const std::string before = ReadAll(m_project);
  const std::timespec written = WrittenAt(m_project);
  CRunningEditor editor(m_program, m_folder.Path(), {m_project, "--do", "auto-save", "--quit"});
  EXPECT_EQ(editor.WaitForExit(), 0) << "the editor asked something or did not end";
  EXPECT_EQ(ReadAll(m_project), before);
  EXPECT_TRUE(SameTime(WrittenAt(m_project), written)) << "the file was written again";
  EXPECT_TRUE(RecoveryCopies().empty());
}

// The file changed on disk after this editor opened it (another editor saved it): Ctrl+S asks;
// Cancel keeps the other's file, Yes replaces it.
TEST_F(WorkKeptDisplay, FileSavedElsewhereIsNotSilentlyReplaced) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  const int screens = ScreensIn(m_project);
  std::optional<CRunningEditor> editor;
  ASSERT_TRUE(StartOn(editor, m_project, {"--do", "new-page"})) << Seen(*editor, "start");
  // The other editor's save: a project of its own, written over the file.
  const std::string other = m_folder / "other.RVLM";
  ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "new", "--device", "2050", "--plc", "2001", other},
                                          m_folder / "other.txt"),
                              120),
            0);
  std::filesystem::copy_file(other, m_project, std::filesystem::copy_options::overwrite_existing);
  const std::string theirs = ReadAll(m_project);

  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  ASSERT_TRUE(AsksWith(*editor, m_project + " has been changed on disk")) << Seen(*editor, "question");
  ASSERT_TRUE(Answer(*editor, kCancel)) << Seen(*editor, "Cancel");
  EXPECT_EQ(ReadAll(m_project), theirs);
  ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
  ASSERT_TRUE(AsksWith(*editor, m_project + " has been changed on disk")) << Seen(*editor, "question again");
  ASSERT_TRUE(Answer(*editor, kYes)) << Seen(*editor, "Yes");
  EXPECT_TRUE(test::WaitFor([&] { return ScreensIn(m_project) == screens + 1; }, 30)) << Seen(*editor, "replaced");
  StillRunsThenEnd(*editor);
}

// A file cut short inside its later pages: the damaged-file question, and OK opens the pages
// read whole as a project without the file's name, so a save asks where and the damaged file
// stays as it was. A file that is not there is said to be missing, not damaged.
TEST_F(WorkKeptDisplay, CutFileOpensWithItsWholePagesAndAMissingFileIsSaidMissing) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const std::string whole = ReadAll(m_project);
  const std::string cut = whole.substr(0, whole.size() * 71 / 100);
  int kept = 0;
  {
    CProject project;
    theApp.SetCurrentProject(&project);
    if (project.Load(reinterpret_cast<const BYTE*>(cut.data()), static_cast<UINT>(cut.size())) > 0)
      kept = project.GetScreenCount();
    theApp.SetCurrentProject(nullptr);
  }
  ASSERT_GT(kept, 0) << "the cut is to be past the first page";
  ASSERT_LT(kept, ScreensIn(m_project)) << "the cut is to be inside the pages";
  std::ofstream(m_project, std::ios::binary | std::ios::trunc) << cut;
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(AsksWith(editor, "The current file is corrupted!")) << Seen(editor, "question");
    ASSERT_TRUE(Answer(editor, kOk)) << Seen(editor, "OK");
    ASSERT_TRUE(Started(editor)) << Seen(editor, "opened");
    ASSERT_EQ(test::Shell("xdotool key ctrl+s"), 0);
    EXPECT_TRUE(editor.WaitForPlaces(ShowsOpenDialog)) << Seen(editor, "save asks for a name");
    EXPECT_TRUE(ReadAll(m_project) == cut) << "the damaged file was written over";
    editor.Signal(SIGKILL);
    editor.WaitForExit();
  }
  const std::string missing = m_folder / "gone.RVLM";
  CRunningEditor editor(m_program, m_folder.Path(), {missing});
  EXPECT_TRUE(AsksWith(editor, missing + " was not found.")) << Seen(editor, "missing");
  StillRunsThenEnd(editor);
}

// Opened by a name relative to the folder the editor started in: the recent files keep the whole
// path, so a start from elsewhere opens the same file.
TEST_F(WorkKeptDisplay, RelativeNameIsKeptWholeInTheRecentFiles) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(false));
  std::filesystem::create_directories(m_folder / "jobs");
  std::filesystem::create_directories(m_folder / "elsewhere");
  const std::string project = m_folder / "jobs/plant.RVLM";
  std::filesystem::rename(m_project, project);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(m_folder / "elsewhere");
  int ended = -1;
  {
    CRunningEditor editor(m_program, m_folder.Path(), {"../jobs/plant.RVLM", "--quit"});
    ended = editor.WaitForExit();
  }
  std::filesystem::current_path(before);
  ASSERT_EQ(ended, 0);
  EXPECT_NE(ReadAll(m_folder / "state/Tavolex.INI").find("File1=" + project + "\r\n"), std::string::npos)
      << ReadAll(m_folder / "state/Tavolex.INI");
}

}  // namespace
}  // namespace work_kept
}  // namespace editor_test
