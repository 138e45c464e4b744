// A person edits a control's attributes in the property page that `tvx render-props --show`
// keeps on a real X server (Xvfb of its own): types a number into the X row, picks a choice
// from a list row, and the project saved when the page ends holds both.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "platform/win/Geometry.h"
#include "support/DisplayServer.h"

namespace {

constexpr int kTextControl = 6;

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

std::string Inside(const RECT& r) {
  return std::to_string(r.left + 20) + " " + std::to_string((r.top + r.bottom) / 2);
}

class RenderPropsDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"})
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
  void TearDown() override { test::EndIfRunning(m_tvx); }

  std::string Output() const { return test::ReadText(m_output); }
  bool Act(const std::string& xdotool) { return test::Shell("xdotool " + xdotool) == 0; }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  std::string m_sample = m_folder / "s.RVLM";
  std::string m_saved = m_folder / "out.RVLM";
  std::string m_output = m_folder / "page.txt";
  pid_t m_tvx = -1;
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
  EXPECT_EQ(rows.at("Bold").shows, "No");

  // The X row: select what it shows, type over it, leave it.
  ASSERT_TRUE(Act("mousemove " + Inside(rows.at("X").place) + " click 1"));
  ASSERT_TRUE(Act("key ctrl+a"));
  ASSERT_TRUE(Act("type 120"));
  ASSERT_TRUE(Act("key Tab"));
  // The Bold row: open its list and take the entry below the current one.
  ASSERT_TRUE(Act("mousemove " + Inside(rows.at("Bold").place) + " click 1"));
  ASSERT_TRUE(Act("key Down"));
  ASSERT_TRUE(Act("key Return"));
  // The choice is the last edit: once the Appearance group reports it, every key has arrived.
  ASSERT_TRUE(test::WaitFor([&] { return Output().find("changed 3\n") != std::string::npos; }, 60)) << Output();
  EXPECT_NE(Output().find("changed 2\n"), std::string::npos) << Output();

  kill(m_tvx, SIGTERM);
  EXPECT_EQ(test::WaitForExit(m_tvx, 60), 0);
  EXPECT_NE(Output().find("closed\nsaved "), std::string::npos) << Output();

  // The saved project, opened again, shows both.
  const std::string again = m_folder / "again.txt";
  const std::map<std::string, Row> saved = Show(m_saved, "", again, m_tvx);
  ASSERT_EQ(saved.count("X"), 1u) << test::ReadText(again);
  EXPECT_EQ(saved.at("X").shows, "120");
  EXPECT_EQ(saved.at("Bold").shows, "Yes");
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
