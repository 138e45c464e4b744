// The cloud upload dialog in the real `tavolex` on an X server of its own, as a person uses it
// against the local stand-in of the service: the login typed into its fields, Enter, the
// dialog grown to its logged-in state with the names to upload under, Escape closing it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cloud/DlgCloudUpload.h"
#include "editor/support/EditorOnDisplay.h"
#include "support/CloudService.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

const std::string kUserName = std::to_string(CDlgCloudUpload::kUserNameId);
const std::string kPassword = std::to_string(CDlgCloudUpload::kPasswordId);
const std::string kElement = std::to_string(CDlgCloudUpload::kElementId);

bool ShowsControl(const std::string& places, const std::string& id) { return Lists(places, id + " "); }

class CloudUploadDisplay : public EditorDisplay, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    EditorDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_environment.Set("no_proxy", "127.0.0.1,localhost");
    std::filesystem::create_directories(m_folder / "uploaded");
    m_service = std::make_unique<cloud_test::CCloudService>("", m_folder / "uploaded");
    ASSERT_GT(m_service->Port(), 0);
    // The service is the profile's own host, its certificate the one trusted.
    std::filesystem::create_directories(m_folder / "state");
    std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
        << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=" << (std::string(GetParam()) == "zh" ? 1 : 0)
        << "\r\n[CLOUD_DOMAIN_SETTING]\r\nKEY_DS_CUSTOM=1\r\nKEY_DS_DOMAIN=127.0.0.1\r\nKEY_DS_PORT="
        << m_service->Port() << "\r\nKEY_DS_SECURE=1\r\nKEY_DS_CAFILE=" << m_service->CertificateFile() << "\r\n";
  }
  void TearDown() override { m_service.reset(); }

  // Types into a field of the dialog as a person does: a click into it, then the keys (the
  // display hands them over in that order, so the click's focus takes them).
  void TypeInto(CRunningEditor& editor, const std::string& id, const std::string& text) {
    std::optional<tagShownWindow> field;
    for (const tagShownWindow& window : editor.Windows())
      if (window.id == id) field = window;
    ASSERT_TRUE(field) << editor.Places();
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(field->place) + " click 1 type --delay 30 '" + text + "'"), 0);
  }

  std::unique_ptr<cloud_test::CCloudService> m_service;
};

TEST_P(CloudUploadDisplay, PersonLogsInWithEnterAndClosesWithEscape) {
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  // A host of the user's own shows the project's cover page, so the cover page is opened first.
  CRunningEditor editor(m_program, m_folder.Path(), {project, "--do", "cloud-cover", "--do", "cloud-upload"});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return ShowsControl(p, kUserName); })) << editor.Places();
  const std::optional<tagShownWindow> dialog = CaptionedWindowHolding(editor.Windows(), kUserName);
  ASSERT_TRUE(dialog) << editor.Places();
  ASSERT_TRUE(editor.ShownOnServer(dialog->place)) << editor.Places();
  EXPECT_EQ(dialog->place.bottom - dialog->place.top, CDlgCloudUpload::kCollapsedHeight);
  EXPECT_FALSE(ShowsControl(editor.Places(), kElement));

  ASSERT_NO_FATAL_FAILURE(TypeInto(editor, kUserName, "ana"));
  ASSERT_NO_FATAL_FAILURE(TypeInto(editor, kPassword, "pw-1"));
  ASSERT_EQ(test::Shell("xdotool key Return"), 0);
  // Logged in: the dialog grows and shows the names the upload would use.
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return ShowsControl(p, kElement); }))
      << m_service->Requests().size() << " requests; " << editor.Places();
  const std::optional<tagShownWindow> grown = CaptionedWindowHolding(editor.Windows(), kElement);
  ASSERT_TRUE(grown) << editor.Places();
  EXPECT_EQ(grown->place.bottom - grown->place.top, CDlgCloudUpload::kExpandedHeight);
  // One login went out, with what was typed.
  int logins = 0;
  for (const cloud_test::tagLoggedRequest& request : m_service->Requests()) {
    if (request.method != "POST" || request.path != "/login") continue;
    ++logins;
    EXPECT_NE(request.body.find("username=ana"), std::string::npos) << request.body;
    EXPECT_NE(request.body.find("password=pw-1"), std::string::npos) << request.body;
  }
  EXPECT_EQ(logins, 1);

  ASSERT_EQ(test::Shell("xdotool key Escape"), 0);
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& p) { return !ShowsControl(p, kUserName) && ShowsFrame(p); }))
      << editor.Places();
  // The cover page added a page to the project, so a polite end would wait on the save
  // question: the test ends the editor it started outright.
  editor.Signal(SIGKILL);
  editor.WaitForExit();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CloudUploadDisplay, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace editor_test
