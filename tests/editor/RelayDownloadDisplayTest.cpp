// F8 in the real `tavolex` with the download going through the cloud relay, whose broker's host
// drops every connection request (a full listener stands in for a firewall): the download
// fails, and the editor then closes on its close button like any other time, however long the
// system would go on trying to connect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"
#include "support/UnacceptingListener.h"

namespace editor_test {
namespace {

// The system gives up on a connect that is never answered after about two minutes; a closed
// editor must be gone long before.
constexpr int kClosedWithinSeconds = 30;

bool ShowsDialog(const std::string& places) { return Lists(places, "0 #32770 at="); }

using RelayDownloadDisplay = EditorDisplay;

TEST_F(RelayDownloadDisplay, F8ToABrokerThatNeverAnswersFailsAndTheEditorStillCloses) {
  test::CUnacceptingListener broker;
  ASSERT_TRUE(broker.Error().empty()) << broker.Error();
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);

  // The download settings as OK in their dialog leaves them after the relay and a panel id
  // were chosen; the relay's broker is the profile's.
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n"
      << "[DownloadSettings]\r\nType=2\r\nKLNetType=1\r\nKLNetHisCnt=1\r\nKLNetHisIdx_0=P77\r\n"
      << "[CLOUD_MQTT_SETTING]\r\nKEY_MQTT_HOST=127.0.0.1\r\nKEY_MQTT_PORT=" << broker.Port() << "\r\n";

  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");

  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F8")) << editor.Places();
    started = editor.WaitForPlaces(ShowsDialog);
  }
  ASSERT_TRUE(started) << SeenAtFailure(editor, "F8");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text Download failed!"); }))
      << SeenAtFailure(editor, "download");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsDialog(places); }))
      << SeenAtFailure(editor, "message closed");

  const std::optional<tagShownWindow> shown = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(shown) << SeenAtFailure(editor, "frame after the download");
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(shown->parts.at("close")) + " click 1"), 0);
  EXPECT_EQ(editor.WaitForExit(kClosedWithinSeconds), 0)
      << "the editor was still running " << kClosedWithinSeconds << " s after its close button";
}

}  // namespace
}  // namespace editor_test
