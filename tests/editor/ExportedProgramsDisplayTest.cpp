// The programs an integrator hands a customer, started as the customer starts them: on the
// customer's display, as another user's home with nothing of the editor's in it, from a folder
// whose name has blanks and Chinese letters, without arguments but the places file the test
// reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comm/export/DlgDownloadPackage.h"
#include "editor/support/EditorOnDisplay.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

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

}  // namespace
}  // namespace editor_test
