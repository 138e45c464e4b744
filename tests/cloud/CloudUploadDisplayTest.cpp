// The cloud upload in the real `tavolex` on an X server of its own, as a person uses it: the
// document's command opens the dialog on a project with a cover page, the person types the
// user name and password, clicks Login, presses Enter to upload and Escape to leave; the
// local stand-in of the service then holds both documents.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "project/Project.h"
#include "project/ProjectLoad.h"
#include "support/CloudService.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr int kWaitSeconds = 60;

// The top-level window of the dialog as the X server shows it: x, y, width and height.
std::map<std::string, long> Geometry(const std::string& folder) {
  const std::string found = folder + "/geometry.txt";
  std::map<std::string, long> values;
  if (test::Shell("window=$(xdotool search --onlyvisible --name 'HMI Cloud Version Upload' | head -n 1) && "
                  "[ -n \"$window\" ] && xdotool getwindowgeometry --shell \"$window\" > '" + found + "' 2> /dev/null") != 0)
    return values;
  std::istringstream lines(ReadAll(found));
  for (std::string line; std::getline(lines, line);)
    if (const std::size_t equals = line.find('='); equals != std::string::npos)
      values[line.substr(0, equals)] = std::atol(line.c_str() + equals + 1);
  return values;
}

// The sample project with a cloud cover page, which an upload to a host of one's own needs.
bool AddCoverPage(const std::string& path) {
  const std::string bytes = ReadAll(path);
  device_test::CDeviceTestEnvironment environment;
  CProject project;
  const int used = LoadProjectBytes(project, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  project.SetJustLoaded(0);
  const bool covered = used > 0 && project.GetCloudCoverScreen() != nullptr;
  const int size = project.Save(nullptr, 0);
  std::string saved(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  const bool written = covered && size > 0 &&
                       project.Save(reinterpret_cast<BYTE*>(saved.data()), static_cast<UINT>(size)) == size;
  theApp.SetCurrentProject(nullptr);
  if (written) std::ofstream(path, std::ios::binary | std::ios::trunc) << saved;
  return written;
}

using CloudUploadDisplay = EditorDisplay;

TEST_F(CloudUploadDisplay, LoginByClicksThenEnterUploadsAndEscapeLeaves) {
  const std::string out = m_folder / "service";
  const std::string project = m_folder / "cover.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  ASSERT_TRUE(AddCoverPage(project));
  // The project was read here with a profile of its own; the editor reads the one below.
  m_environment.Set("TAVOLEX_HOME", m_folder / "state");
  cloud_test::CCloudService service("", out);
  ASSERT_GT(service.Port(), 0);
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[CLOUD_DOMAIN_SETTING]\r\nKEY_DS_CUSTOM=1\r\nKEY_DS_DOMAIN=127.0.0.1\r\n"
      << "KEY_DS_PORT=" << service.Port() << "\r\nKEY_DS_SECURE=1\r\nKEY_DS_CAFILE=" << service.CertificateFile() << "\r\n";
  m_environment.Set("no_proxy", "127.0.0.1,localhost");

  CRunningEditor editor(m_program, m_folder.Path(), {project, "--do", "cloud-upload"});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "6852 "); }))
      << editor.Places();
  const std::vector<tagShownWindow> windows = editor.Windows();
  std::map<std::string, RECT> said;
  RECT dialog{};
  for (const tagShownWindow& window : windows) {
    said[window.id] = window.place;
    if (window.parts.count("close")) dialog = window.place;
  }
  for (const char* id : {"6850", "6851", "6852"}) ASSERT_TRUE(said.count(id)) << id << "\n" << editor.Places();
  // The program says where the dialog is before the server has mapped it there.
  ASSERT_TRUE(test::WaitFor(
      [&] {
        std::map<std::string, long> shown = Geometry(m_folder.Path());
        return shown["WIDTH"] == dialog.right - dialog.left && shown["HEIGHT"] == dialog.bottom - dialog.top;
      },
      kWaitSeconds))
      << editor.Places();

  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(said["6850"]) + " click 1 key ctrl+a type ana"), 0);
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(said["6851"]) + " click 1 type pw-1"), 0);
  auto loggedIn = [&] { return Geometry(m_folder.Path())["HEIGHT"] > dialog.bottom - dialog.top; };
  // A click that landed before the server had the window where it was said is made again.
  bool expanded = false;
  for (int attempt = 0; attempt < 3 && !expanded; ++attempt) {
    ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(said["6852"]) + " click 1"), 0);
    expanded = test::WaitFor(loggedIn, attempt == 2 ? kWaitSeconds : 10);
  }
  ASSERT_TRUE(expanded) << editor.Places();

  // Enter uploads; the result box takes its default answer as boxes of a command run do.
  ASSERT_EQ(test::Shell("xdotool key Return"), 0);
  ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(out + "/comm_file.json"); }, kWaitSeconds));
  EXPECT_TRUE(std::filesystem::exists(out + "/project_file.json"));
  EXPECT_TRUE(std::filesystem::exists(out + "/images/1.jpg"));
  const std::string shot = m_folder / "upload.xwd";
  EXPECT_EQ(test::Shell("xwd -root -silent -out '" + shot + "'"), 0);
  if (const char* keep = std::getenv("TAVOLEX_KEEP_SCREENSHOT")) std::filesystem::copy_file(shot, keep);

  // Escape leaves once the upload is over (until then it is ignored).
  ASSERT_TRUE(test::WaitFor(
      [&] {
        test::Shell("xdotool key Escape");
        return test::Shell("xdotool search --onlyvisible --name 'HMI Cloud Version Upload' > /dev/null") != 0;
      },
      kWaitSeconds));
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
