// A person's second hour with the real `tavolex` on an X server of its own: F8 over
// Modbus/TCP reaches the panel the download settings name (a fake panel on 127.0.0.5) and
// nothing else on this machine, and with the addresses shown (F9) each control is labelled
// with the address it works on, a text with none.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexApp.h"
#include "editor/support/EditorOnDisplay.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolChild.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

constexpr int kToolWaitMs = 30000;
constexpr char kPanelAddress[] = "127.0.0.5";

bool ShowsDialog(const std::string& places) { return Lists(places, "0 #32770 at="); }

bool DownloadEnded(const std::string& places) {
  return Lists(places, "text Download OK!") || Lists(places, "text Download failed");
}

// A socket listening on 127.0.0.1 at the panel's port, for a download that must not come
// there: the kernel takes a connection into the backlog whether or not it is accepted.
class CLoopbackGuard {
 public:
  CLoopbackGuard() {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) return;
    const int on = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPanelPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(m_socket, 8) != 0) {
      m_error = std::strerror(errno);
      close(m_socket);
      m_socket = -1;
    }
  }
  ~CLoopbackGuard() {
    if (m_socket >= 0) close(m_socket);
  }
  CLoopbackGuard(const CLoopbackGuard&) = delete;
  CLoopbackGuard& operator=(const CLoopbackGuard&) = delete;

  bool Listening() const { return m_socket >= 0; }
  const std::string& Error() const { return m_error; }
  // A connection came (now, without waiting: the download that would have made it is over).
  bool WasReached() const {
    pollfd ready{m_socket, POLLIN, 0};
    return poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
  }

 private:
  int m_socket = -1;
  std::string m_error;
};

// A suite of its own beside SecondHourDisplay, whose fixture is the page switching one.
using SecondHourDownloadDisplay = EditorDisplay;

TEST_F(SecondHourDownloadDisplay, F8DownloadsToThePanelTheSettingsName) {
  if (const std::string refusal = PanelPortRefusal(); !refusal.empty())
    GTEST_SKIP() << "cannot listen on port " << kPanelPort << " (" << refusal << "): that needs root";
  const std::string project = m_folder / "s.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 --sample '" + project + "'").exitCode, 0);
  const std::string package = m_folder / "package.bin";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "compile '" + project + "' '" + package + "'").exitCode, 0);
  const std::string expected = ReadAll(package);
  ASSERT_FALSE(expected.empty());

  CLoopbackGuard guard;
  ASSERT_TRUE(guard.Listening()) << guard.Error();
  const std::string image = m_folder / "panel.bin";
  const std::string target = std::string(kPanelAddress) + ":" + std::to_string(kPanelPort);
  tool_test::CToolChild panel({"fake-panel", "--tcp", target, "--image", image});
  ASSERT_TRUE(panel.WaitForText("listening on", kToolWaitMs)) << panel.Output();

  // Modbus/TCP chosen, and the panel's address record: 127.0.0.5, a byte as two letters, low
  // half first.
  std::filesystem::create_directories(m_folder / "state");
  std::ofstream(m_folder / "state/Tavolex.INI", std::ios::binary)
      << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n[DownloadSettings]\r\nType=3\r\nNet=PHAAAAFA\r\n";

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
  ASSERT_TRUE(editor.WaitForPlaces(DownloadEnded)) << SeenAtFailure(editor, "download") << "\nthe panel said:\n"
                                                   << panel.Output();
  EXPECT_TRUE(Lists(editor.Places(), "text Download OK!")) << SeenAtFailure(editor, "download result")
                                                           << "\nthe panel said:\n" << panel.Output();
  EXPECT_FALSE(guard.WasReached()) << "the download went to 127.0.0.1:" << kPanelPort;
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << editor.Places();
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return !ShowsDialog(places); }))
      << SeenAtFailure(editor, "message closed");
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);

  // The panel writes what it received as it stops: the package, with only the compile's time
  // fields apart from `tvx compile`'s.
  ASSERT_EQ(panel.Finish(kToolWaitMs, true), 0) << panel.Output();
  const std::string received = ReadAll(image);
  ASSERT_GE(received.size(), expected.size()) << panel.Output();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += received[i] != expected[i] ? 1 : 0;
  EXPECT_LE(differing, 16u) << "more than the time fields differ";
}

// The controls of the address label test, one a row, top to bottom.
constexpr int kTextType = 6;
constexpr int kLightType = 12;
struct tagLabelled {
  int type;
  int registerAddr;
  int coilAddr;
};
constexpr tagLabelled kLabelled[] = {
    {kTextType, 100, 1},  // a text: no address of its own
    {kLightType, 100, 1}, // works on its coil
    {13, 100, 1},         // number display
    {14, 100, 12345},     // number input
    {15, 100, 1},         // bar
    {9, 100, 12345},      // word button
};
constexpr int kRowPitch = 70;

// An 800 x 480 panel with a Modbus PLC on its first port and the controls above on its first
// page, each 200 x 50 at the left.
void WriteLabelledProject(const std::string& path) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(2020);
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9000));
  project.AttachDevice();
  CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
  int row = 0;
  for (const tagLabelled& labelled : kLabelled) {
    CControlBase* control = screen->CreateControl(labelled.type);
    control->SetX(20);
    control->SetY(10 + kRowPitch * row++);
    control->SetWidth(200);
    control->SetHeight(50);
    control->SetRegisterAddr(labelled.registerAddr);
    control->SetCoilAddr(labelled.coilAddr);
  }
  screen->ClearSelection(nullptr);
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  theApp.SetCurrentProject(nullptr);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The address labels inside `area` of a screenshot: boxes filled with green at 224 of 255
// over the page (green at least 220, red and blue at most 40), top to bottom.
std::vector<RECT> AddressLabels(const test::Picture& picture, RECT area) {
  area.right = std::min<LONG>(area.right, picture.width);
  area.bottom = std::min<LONG>(area.bottom, picture.height);
  const auto green = [&](LONG x, LONG y) {
    const std::uint32_t pixel = picture.At(static_cast<int>(x), static_cast<int>(y));
    return ((pixel >> 8) & 0xFF) >= 220 && (pixel >> 16) <= 40 && (pixel & 0xFF) <= 40;
  };
  std::vector<RECT> labels;
  for (LONG y = std::max<LONG>(area.top, 0); y < area.bottom; ++y)
    for (LONG x = std::max<LONG>(area.left, 0); x < area.right; ++x) {
      if (!green(x, y)) continue;
      // Runs of a label's rows touch (its text leaves the fill around it): grow the label.
      bool joined = false;
      for (RECT& label : labels)
        if (x >= label.left - 2 && x <= label.right + 2 && y >= label.top - 2 && y <= label.bottom + 2) {
          label.left = std::min(label.left, x);
          label.right = std::max(label.right, x + 1);
          label.bottom = std::max(label.bottom, y + 1);
          joined = true;
          break;
        }
      if (!joined) labels.push_back(RECT{x, y, x + 1, y + 1});
    }
  // Pieces of one label (the fill cut by a letter) join into one box.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < labels.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < labels.size() && !merged; ++j) {
        RECT& a = labels[i];
        const RECT& b = labels[j];
        if (b.left > a.right + 2 || b.right < a.left - 2 || b.top > a.bottom + 2 || b.bottom < a.top - 2) continue;
        a = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
        labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  // Stray pixels of that colour (a picture's edge) are no label.
  labels.erase(std::remove_if(labels.begin(), labels.end(),
                              [](const RECT& r) { return r.right - r.left < 8 || r.bottom - r.top < 6; }),
               labels.end());
  std::sort(labels.begin(), labels.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  return labels;
}

std::string Describe(const std::vector<RECT>& labels) {
  std::string text;
  for (const RECT& r : labels)
    text += " [" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
            std::to_string(r.bottom - r.top) + "]";
  return text.empty() ? " none" : text;
}

// Word controls bound to register 100 are labelled with it whatever coil they carry unused:
// labels of one width, wider than the light's two-letter coil; the text gets no label.
TEST_F(SecondHourDownloadDisplay, F9LabelsEachControlWithTheAddressItUses) {
  UseLanguage(0);
  const std::string project = m_folder / "labels.RVLM";
  WriteLabelledProject(project);
  CRunningEditor editor(m_program, m_folder.Path(), {project});
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "65280 "); }))
      << SeenAtFailure(editor, "open");
  const std::optional<tagShownWindow> frame = WindowWithPart(editor.Windows(), "menu 0");
  ASSERT_TRUE(frame && editor.ShownOnServer(frame->place)) << SeenAtFailure(editor, "frame shown");
  std::optional<tagShownWindow> client;
  for (const tagShownWindow& window : editor.Windows())
    if (window.id == "59648" && window.className == "MDICLIENT") client = window;
  ASSERT_TRUE(client) << SeenAtFailure(editor, "the screen windows' area");

  const std::size_t controls = std::size(kLabelled) - 1;
  std::vector<RECT> labels;
  const auto labelled = [&] {
    const std::string dump = m_folder / "labels.xwd";
    test::Picture shown;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, shown)) return false;
    labels = AddressLabels(shown, client->place);
    return labels.size() >= controls;
  };
  // A click on the view below the page gives it the keys; F9 again only when the first one
  // was not taken (a second would hide the labels).
  bool shown = false;
  for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
    const std::string below = std::to_string((client->place.left + client->place.right) / 2) + " " +
                              std::to_string(client->place.bottom - 30);
    ASSERT_EQ(test::Shell("xdotool mousemove " + below + " click 1"), 0);
    ASSERT_TRUE(SendKeysWhenFocused(editor, "F9")) << editor.Places();
    shown = test::WaitFor(labelled, attempt == 2 ? kWaitLimitMs / 1000 : 30);
  }
  ASSERT_TRUE(shown) << SeenAtFailure(editor, "F9") << "\nlabels seen:" << Describe(labels);
  ScreenAt("labels");
  ASSERT_EQ(labels.size(), controls) << "one label a control that has an address, none for the text:"
                                     << Describe(labels);
  // In the order of the rows: the light, then the word controls.
  const LONG coilWidth = labels[0].right - labels[0].left;
  const LONG wordWidth = labels[1].right - labels[1].left;
  EXPECT_GT(wordWidth, coilWidth) << Describe(labels);
  for (std::size_t i = 2; i < labels.size(); ++i)
    EXPECT_LE(std::abs((labels[i].right - labels[i].left) - wordWidth), 1) << Describe(labels);
  editor.Signal(SIGTERM);
  EXPECT_GE(editor.WaitForExit(), 0);
}

}  // namespace
}  // namespace editor_test
