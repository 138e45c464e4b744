// A person edits a control's attributes in the property page that `tvx render-props --show`
// keeps on a real X server (Xvfb of its own): types a number into the X row, clicks an entry of
// a list row's open list, pastes a text another program copied into the text row, and the
// project saved when the page ends holds all three. Each step waits until the page says what
// the edit made of it, and is made again when the display lost it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "platform/win/Geometry.h"
#include "support/DisplayServer.h"

namespace {

constexpr int kTextControl = 6;
constexpr char kPasted[] = "Pasted words";

struct Row {
  RECT place;
  std::string shows;
};

// The "row NAME at=L,T,R,B shows=TEXT" lines of the page's output.
std::map<std::string, Row> Rows(const std::string& output) {
  std::map<std::string, Row> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.rfind(" at=");
    const std::size_t shows = line.find(" shows=", at == std::string::npos ? 0 : at);
    long l = 0, t = 0, r = 0, b = 0;
    if (line.rfind("row ", 0) != 0 || at == std::string::npos || shows == std::string::npos ||
        std::sscanf(line.c_str() + at + 4, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4)
      continue;
    const RECT place{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    rows[line.substr(4, at - 4)] = Row{place, line.substr(shows + 7)};
  }
  return rows;
}

// The "shown pane at=L,T,R,B" line: where the page's window is.
RECT PaneWindowPlace(const std::string& output) {
  const std::size_t line = output.find("shown pane at=");
  long l = 0, t = 0, r = 0, b = 0;
  if (line == std::string::npos || std::sscanf(output.c_str() + line + 14, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4)
    return RECT{};
  return RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
}

// The height of a list row's entries ("list NAME item=H").
int ItemHeight(const std::string& output, const std::string& name) {
  const std::string key = "list " + name + " item=";
  const std::size_t line = output.find(key);
  return line == std::string::npos ? 0 : std::atoi(output.c_str() + line + key.size());
}

std::string Inside(const RECT& r) {
  return std::to_string(r.left + 20) + " " + std::to_string((r.top + r.bottom) / 2);
}

class RenderPropsDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xclip", "xwd"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    // The page remembers its lists' collapsed state in a profile of the test's own.
    m_environment.Set("TAVOLEX_HOME", m_folder.Path());
    ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "new", "--device", "2020", "--plc", "2001", "--sample", m_sample},
                                            m_folder / "new.txt"),
                                120),
              0);
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    m_environment.Unset("TAVOLEX_NO_WINDOWS");
    m_environment.Set("LSAN_OPTIONS", std::string("print_suppressions=0:suppressions=") + TAVOLEX_TEST_FIXTURES +
                                          "/../support/DisplayLeaks.supp");
  }
  void TearDown() override {
    test::EndIfRunning(m_tvx);
    test::EndIfRunning(m_clipboardOwner);
  }

  std::string Output() const { return test::ReadText(m_output); }
  bool Act(const std::string& xdotool) { return test::Shell("xdotool " + xdotool) == 0; }
  // What the row shows, as the page said last.
  std::string Shows(const std::string& name) const {
    const std::map<std::string, Row> rows = Rows(Output());
    const auto row = rows.find(name);
    return row == rows.end() ? std::string("(no row)") : row->second.shows;
  }
  // Acts, and acts again from the places said last when the page has not said that the row
  // shows `awaited` (a click or a key the display lost).
  bool ActUntilShown(const std::string& name, const std::string& awaited, const std::function<bool()>& act) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!act()) return false;
      if (test::WaitFor([&] { return Shows(name) == awaited; }, 20)) return true;
    }
    return false;
  }
  // The program's windows that the X server shows: the page's, and an open list's.
  int ShownWindows() const {
    const std::string listed = m_folder / "windows.txt";
    if (test::Shell("xdotool search --onlyvisible --pid " + std::to_string(m_tvx) + " > '" + listed + "'") > 1) return -1;
    std::ifstream lines(listed);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
    return count;
  }
  // Opens the row's list with a click, waits until the server shows it, and clicks entry
  // `entry`, as a person picks a choice with the mouse.
  bool PickEntry(const std::string& name, int entry) {
    const int closed = ShownWindows();
    const int item = ItemHeight(Output(), name);
    const RECT field = Rows(Output()).at(name).place;
    if (closed < 1 || item <= 0 || !Act("mousemove " + Inside(field) + " click 1")) return false;
    if (!test::WaitFor([&] { return ShownWindows() > closed; }, 30)) return true;  // acted again by the caller
    const int middle = field.bottom + 1 + entry * item + item / 2;
    return Act("mousemove " + std::to_string(field.left + 20) + " " + std::to_string(middle) + " click 1");
  }
  // A picture of the display beside the test program (the test's folder goes with the test),
  // named on failure.
  std::string Screenshot() const {
    const std::string dump = (std::filesystem::current_path() / "RenderPropsDisplay-failed.xwd").string();
    test::Shell("xwd -root -silent -out '" + dump + "'");
    return "screenshot: " + dump + "\n" + Output();
  }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  std::string m_sample = m_folder / "s.RVLM";
  std::string m_saved = m_folder / "out.RVLM";
  std::string m_output = m_folder / "page.txt";
  pid_t m_tvx = -1;
  pid_t m_clipboardOwner = -1;
};

// Shows the page of the text control of `project` and waits until it says where its rows are.
std::map<std::string, Row> Show(const std::string& project, const std::string& saved, const std::string& output,
                               pid_t& tvx) {
  std::vector<std::string> arguments{TAVOLEX_TVX, "render-props", project, "--screen", "0", "--control",
                                     std::to_string(kTextControl), "--expand", "--show"};
  if (!saved.empty()) arguments.insert(arguments.end(), {"--save", saved});
  tvx = test::Spawn(arguments, output);
  if (tvx <= 0 || !test::WaitFor([&] { return test::ReadText(output).find("ready\n") != std::string::npos; }, 120))
    return {};
  return Rows(test::ReadText(output));
}

}  // namespace

TEST_F(RenderPropsDisplayTest, APersonEditsAControlAndTheProjectKeepsIt) {
  const std::map<std::string, Row> rows = Show(m_sample, m_saved, m_output, m_tvx);
  ASSERT_EQ(rows.count("X"), 1u) << Output();
  ASSERT_EQ(rows.count("Bold"), 1u) << Output();
  ASSERT_EQ(rows.count("Text"), 1u) << Output();
  EXPECT_EQ(rows.at("Bold").shows, "No");
  // The page says where it is before the server has put it there.
  ASSERT_TRUE(test::ServerShowsWindowAt(m_tvx, PaneWindowPlace(Output()), m_folder / "geometry.txt", 60)) << Screenshot();

  // The X row: select what it shows, type over it, leave it.
  ASSERT_TRUE(ActUntilShown("X", "120", [&] { return Act("mousemove " + Inside(rows.at("X").place) + " click 1 key ctrl+a type 120"); }))
      << Screenshot();
  ASSERT_TRUE(Act("key Tab"));

  // The Bold row: open its list and click "Yes", the entry below "No".
  ASSERT_TRUE(ActUntilShown("Bold", "Yes", [&] { return PickEntry("Bold", 1); })) << Screenshot();

  // The text row: another program copies a text, the person pastes it over the row's text.
  // The page takes the clipboard's offer in the background: a paste before then brings
  // nothing, and the person pastes again.
  std::ofstream(m_folder / "copied.txt") << kPasted;
  // xclip stays (as this pid) to answer the requests; it tells each one on its error output.
  m_clipboardOwner = test::Spawn({"sh", "-c", "exec xclip -quiet -selection clipboard -i \"$0\" 2>/dev/null", m_folder / "copied.txt"},
                                 m_folder / "xclip.txt");
  ASSERT_GT(m_clipboardOwner, 0);
  ASSERT_TRUE(ActUntilShown("Text", kPasted, [&] {
    return Act("mousemove " + Inside(rows.at("Text").place) + " click 1 key ctrl+a key ctrl+v");
  })) << Screenshot();
  ASSERT_TRUE(Act("key Tab"));

  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
  EXPECT_NE(Output().find("closed\nsaved "), std::string::npos) << Output();

  // The saved project, opened again, shows all three.
  const std::string again = m_folder / "again.txt";
  const std::map<std::string, Row> saved = Show(m_saved, "", again, m_tvx);
  ASSERT_EQ(saved.count("X"), 1u) << test::ReadText(again);
  EXPECT_EQ(saved.at("X").shows, "120");
  EXPECT_EQ(saved.at("Bold").shows, "Yes");
  EXPECT_EQ(saved.at("Text").shows, kPasted);
  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
  const std::string listed = m_folder / "edit.txt";
  ASSERT_EQ(test::WaitForExit(test::Spawn({TAVOLEX_TVX, "edit", m_saved, m_folder / "x.RVLM", "--screen", "0",
                                           "select=" + std::to_string(kTextControl)},
                                          listed),
                              120),
            0);
  EXPECT_NE(test::ReadText(listed).find("type 6 at 120,"), std::string::npos) << test::ReadText(listed);
}
