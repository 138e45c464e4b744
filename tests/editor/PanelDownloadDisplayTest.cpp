// F8 in the real `tavolex` on an X server of its own downloads the project to the developers'
// fake panel (`tvx fake-panel`) over Modbus/TCP, as a person at a panel on the bench does: the
// download window runs to "Download OK!" and the panel then holds the package `tvx compile`
// makes of the same project. The editor's Modbus/TCP channel always talks to port 502 of this
// machine, so the fake panel listens there: that needs root (CI has it), and the CTest entry
// holds a lock on the port so no other test takes it meanwhile. And the download program
// an integrator exports, as its customer starts it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "comm/export/DlgDownloadPackage.h"
#include "editor/support/EditorOnDisplay.h"
#include "support/ToolChild.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr int kToolWaitMs = 30000;

// A dialog window of the editor shows (the download window or the message that ends it): a
// top-level one, not the dialog bars in the frame.
bool ShowsDialog(const std::string& places) { return Lists(places, "0 #32770 at="); }

using PanelDownloadDisplay = EditorDisplay;

TEST_F(PanelDownloadDisplay, F8DownloadsTheProjectToTheFakePanel) {
  if (const std::string refusal = PanelPortRefusal(); !refusal.empty())
    GTEST_SKIP() << "cannot listen on 127.0.0.1:" << kPanelPort << " (" << refusal
                 << "): the editor's Modbus/TCP channel uses that port alone, which needs root";
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  const std::string package = m_folder / "package.bin";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "compile '" + project + "' '" + package + "'").exitCode, 0);
  const std::string expected = ReadAll(package);
  ASSERT_FALSE(expected.empty());

  const std::string image = m_folder / "panel.bin";
  tool_test::CToolChild panel({"fake-panel", "--tcp", "127.0.0.1:" + std::to_string(kPanelPort), "--image", image});
  ASSERT_TRUE(panel.WaitForText("listening on", kToolWaitMs)) << panel.Output();

  // The download settings as OK in their dialog leaves them after Modbus/TCP was chosen: the
  // kind, and the address record (127.0.0.1, a byte as two letters, low half first).
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[DownloadSettings]\r\nType=3\r\nNet=PHAAAABA\r\n";

  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");

  // F8; a key that came before the editor took input is pressed again.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F8")) << editor.Places();
    started = editor.WaitForPlaces(ShowsDialog);
  }
  ASSERT_TRUE(started) << SeenAtFailure(editor, "F8");
  // The download's window opens centred over the editor, clear of its menu bar.
  for (const tagShownWindow& window : editor.Windows()) {
    if (window.id != "0" || window.className != "#32770") continue;
    const LONG across = (window.place.left + window.place.right) - (frame->place.left + frame->place.right);
    const LONG down = (window.place.top + window.place.bottom) - (frame->place.top + frame->place.bottom);
    EXPECT_LE(std::abs(across), 2) << SeenAtFailure(editor, "the download window's place");
    EXPECT_LE(std::abs(down), 2) << SeenAtFailure(editor, "the download window's place");
    EXPECT_GT(window.place.top, frame->parts.at("menu 0").bottom) << SeenAtFailure(editor, "the download window's place");
    break;
  }
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text Download OK!"); }))
      << SeenAtFailure(editor, "download") << "\nthe panel said:\n" << panel.Output();
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsDialog(places); }))
      << SeenAtFailure(editor, "message closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);

  // The panel writes what it received as it stops: the package, block padding after it, with
  // only the compile's time fields apart from `tvx compile`'s.
  ASSERT_EQ(panel.Finish(kToolWaitMs, true), 0) << panel.Output();
  EXPECT_NE(panel.Output().find("finished: image of"), std::string::npos) << panel.Output();
  const std::string received = ReadAll(image);
  ASSERT_GE(received.size(), expected.size()) << panel.Output();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += received[i] != expected[i] ? 1 : 0;
  EXPECT_LE(differing, 16u) << "more than the time fields differ";
}

// The programs an integrator hands a customer, started as the customer starts them: on the
// customer's display, as another user's home with nothing of the editor's in it, from a folder
// whose name has blanks and Chinese letters, without arguments but the places file the test
// reads.
using ExportedProgramsDisplay = EditorDisplay;

// `tvx export --exe` writes a copy of tvx; the copy is the download program it says it is:
// its download window shows (never tvx's usage), it keeps its settings beside itself, and
// its close button ends it.
TEST_F(ExportedProgramsDisplay, TvxExportedDownloadProgramShowsItsWindowToACustomer) {
  const std::string project = m_folder / "Line1.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2030 '" + project + "'").exitCode, 0);
  const std::filesystem::path handedOver = m_folder / "customer/交付 line 1";
  std::filesystem::create_directories(handedOver);
  const std::string program = (handedOver / "TavolexDN(Line1).exe").string();
  const auto exported = tool_test::RunProgram(TAVOLEX_TVX, "export --exe '" + project + "' '" + program + "'");
  ASSERT_EQ(exported.exitCode, 0) << exported.output;

  m_environment.Unset("TAVOLEX_HOME");
  m_environment.Set("HOME", m_folder / "customer");
  CRunningEditor download(program, m_folder.Path());
  const std::string deviceList = std::to_string(CDlgDownloadPackage::kDeviceListId) + " ";
  ASSERT_TRUE(download.WaitForPlaces([&](const std::string& places) { return Lists(places, deviceList); }))
      << SeenAtFailure(download, "the download window");
  const std::optional<tagShownWindow> window = WindowWithPart(download.Windows(), "close");
  ASSERT_TRUE(window && download.ShownOnServer(window->place)) << SeenAtFailure(download, "shown");
  EXPECT_FALSE(ShowsFrame(download.Places()));
  ScreenAt("download-window");

  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(window->parts.at("close")) + " click 1"), 0);
  EXPECT_EQ(download.WaitForExit(), 0);
  EXPECT_TRUE(std::filesystem::exists(handedOver / "TavolexDN(Line1).INI"));
  EXPECT_FALSE(std::filesystem::exists(m_folder / "customer/.config/tavolex/Tavolex.INI"));
}

// Every exported program ends cleanly with the session, its window open on the display: a
// logout (SIGHUP, SIGTERM) or an interrupt ends it with 0, never a crash, whichever program
// tvx made and whichever signal came.
TEST_F(ExportedProgramsDisplay, ExportedProgramsEndCleanlyWithTheSession) {
  const std::string project = m_folder / "Line1.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2030 --plc 2001 --sample '" + project + "'").exitCode, 0);
  const struct {
    const char* kind;
    int signal;
  } cases[] = {{"--exe", SIGTERM}, {"--exe", SIGHUP}, {"--product", SIGINT}, {"--runtime", SIGTERM}, {"--runtime", SIGHUP}};
  m_environment.Unset("TAVOLEX_HOME");
  m_environment.Set("HOME", m_folder / "customer");
  int number = 0;
  for (const auto& each : cases) {
    const std::string label = std::string(each.kind) + " " + strsignal(each.signal);
    const std::string program = m_folder / ("program" + std::to_string(++number) + ".exe");
    const auto exported = tool_test::RunProgram(TAVOLEX_TVX, std::string("export ") + each.kind + " '" + project + "' '" + program + "'");
    ASSERT_EQ(exported.exitCode, 0) << label << exported.output;
    CRunningEditor running(program, m_folder.Path());
    ASSERT_TRUE(running.WaitForPlaces([](const std::string& places) { return !ParsePlaces(places).empty(); }))
        << SeenAtFailure(running, label);
    const tagShownWindow window = running.Windows().front();
    ASSERT_TRUE(running.ShownOnServer(window.place)) << SeenAtFailure(running, label + " shown");
    running.Signal(each.signal);
    EXPECT_EQ(running.WaitForExit(), 0) << label;
  }
}

}  // namespace
}  // namespace editor_test
