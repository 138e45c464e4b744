// A project in the real `tavolex` on an X server of its own, as a person uses it: the
// screens' windows come, Ctrl+Right moves to the next screen and Ctrl+S saves the project,
// the file then holding the screen shown as its current one; the desktop's open hands a
// project to the running editor. The project lies in the folder whose rewrites the running
// editor's waits watch, so a save wakes them too.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "editor/support/EditorOnDisplay.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/LastError.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

std::string Dump(const std::string& project) { return tool_test::RunProgram(TAVOLEX_TVX, "dump '" + project + "'").output; }

using ScreenWindowsDisplay = EditorDisplay;

// The main frames of the editors that run (captioned top-level windows titled with the
// program's name), by process.
std::map<DWORD, HWND> EditorFrames() {
  std::map<DWORD, HWND> frames;
  for (const auto& window : platform::ui::ListForeignTopLevelWindows())
    if (window.title.rfind("Tavolex", 0) == 0 &&
        (platform::ui::GetForeignWindowLong(window.handle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
      frames.emplace(window.processId, window.handle);
  return frames;
}

std::string TitleOf(HWND frame) {
  char title[512] = {};
  GetWindowTextA(frame, title, sizeof title);
  return title;
}

// Asks again until the answer comes or the limit passes: another process's windows show up
// in the list only once that process has made them.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Ends a process that is not this one's child, waiting on its pid descriptor until it has gone.
void EndProcess(DWORD pid) {
  const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (descriptor < 0) return;
  kill(static_cast<pid_t>(pid), SIGTERM);
  pollfd ended{descriptor, POLLIN, 0};
  if (poll(&ended, 1, kWaitLimitMs) <= 0) kill(static_cast<pid_t>(pid), SIGKILL);
  close(descriptor);
}

TEST_F(ScreenWindowsDisplay, NextScreenAndSaveByKeys) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  // The screen window (an MDI child, id 65280) and its view show inside the main window.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << editor.Places();
  // The keys once the editor has them: sent before, they are lost.
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Right ctrl+s")) << editor.Places();
  auto current = [&](int screen) {
    return [&, screen](const std::string&) {
      return Dump(project).find("(current " + std::to_string(screen) + ",") != std::string::npos;
    };
  };
  ASSERT_TRUE(editor.WaitForPlaces(current(1))) << Dump(project);
  ASSERT_TRUE(SendKeysWhenFocused(editor, "ctrl+Right ctrl+s")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces(current(2))) << Dump(project);
  const tool_test::ToolRun roundtrip = tool_test::RunProgram(TAVOLEX_TVX, "roundtrip '" + project + "'");
  EXPECT_EQ(roundtrip.exitCode, 0) << roundtrip.output;
  // SIGTERM ends the editor.
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

// The desktop's open: the project that is open (named another way) brings the running
// editor's window back and the program ends at once; another project goes to a second editor
// that the first starts, and both are listed.
TEST_F(ScreenWindowsDisplay, ShellOpenHandsProjectsToTheRunningEditor) {
  const std::string project = m_folder / "s.RVLM";
  const std::string other = m_folder / "t.RVLM";
  for (const std::string& path : {project, other})
    ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + path + "'").exitCode, 0);
  std::filesystem::create_directories(m_folder / "sub");
  std::filesystem::create_symlink(project, m_folder / "link.RVLM");
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << editor.Places();
  std::map<DWORD, HWND> frames;
  ASSERT_TRUE(Eventually([&] { return (frames = EditorFrames()).size() == 1; }));
  // Named one by one: clang before 16 cannot capture a structured binding in the lambdas below.
  const auto firstProcess = frames.begin()->first;
  const auto firstFrame = frames.begin()->second;

  // Hidden first, so that being brought back shows. A call into another process gives up
  // when that process does not answer in time (ERROR_TIMEOUT), as a busy editor on a loaded
  // machine may not: the call is made again; the places say when the frame has gone.
  ASSERT_TRUE(ShowsFrame(editor.Places())) << editor.Places();  // it is visible
  for (int attempt = 0; attempt < 5; ++attempt) {
    SetLastError(0);
    if (platform::ui::ShowForeignWindow(firstFrame, SW_HIDE) || GetLastError() != ERROR_TIMEOUT) break;
  }
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsFrame(places); })) << editor.Places();
  const tool_test::ToolRun same =
      tool_test::RunProgram("timeout 120 " + m_program, "--shell-open '" + (m_folder / "sub/../link.RVLM") + "'");
  EXPECT_EQ(same.exitCode, 0) << same.output;
  EXPECT_TRUE(editor.WaitForPlaces(ShowsFrame)) << editor.Places();
  EXPECT_EQ(EditorFrames().size(), 1u);

  const tool_test::ToolRun second = tool_test::RunProgram("timeout 120 " + m_program, "--shell-open '" + other + "'");
  EXPECT_EQ(second.exitCode, 0) << second.output;
  ASSERT_TRUE(Eventually([&] { return (frames = EditorFrames()).size() == 2; }));
  DWORD secondProcess = 0;
  for (const auto& [process, frame] : frames)
    if (process != firstProcess) secondProcess = process;
  // The second editor has the other project open: its caption names it.
  EXPECT_TRUE(Eventually([&] { return TitleOf(frames[secondProcess]).find("t.RVLM") != std::string::npos; }))
      << TitleOf(frames[secondProcess]);
  EXPECT_TRUE(Eventually([&] { return TitleOf(firstFrame).find("s.RVLM") != std::string::npos; }))
      << TitleOf(firstFrame);
  const std::string listed = tool_test::RunProgram(TAVOLEX_TVX, "windows").output;
  EndProcess(secondProcess);
  for (const DWORD process : {firstProcess, secondProcess})
    EXPECT_NE(listed.find(std::to_string(process) + "\t"), std::string::npos) << listed;
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
