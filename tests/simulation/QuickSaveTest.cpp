// The remembered editor values: which key each reader and writer uses, and what a fresh or
// hand-edited profile gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/common/InitSetting.h"
#include "platform/TempFolder.h"
#include "simulation/QuickSave.h"

namespace {

// Writes editor settings through the typed helpers and reads the profile back by raw key, with
// TAVOLEX_HOME pointing at a temporary folder so that each test starts without stored values. The
// folder member is declared before the environment member, so it exists first and is destroyed
// last.
class QuickSave : public ::testing::Test {
 protected:
  QuickSave() { m_environment.Set("TAVOLEX_HOME", m_home.Path()); }

  static std::string Stored(int key) {
    char value[300] = {};
    ReadQuickSavePath(key, value, sizeof value, "(missing)");
    return value;
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
};

}  // namespace

TEST_F(QuickSave, EachWriterUsesItsKey) {
  struct Case {
    std::function<BOOL()> write;
    int key;
    const char* text;
  } cases[] = {
      {[] { return QuickSaveSetZoomRate(1.25); }, 51, "1.250"},
      {[] { return QuickSaveSetDisplayScale(3); }, 30, "3"},
      // The fold button of the control pane with window identifier 259.
      {[] { return QuickSaveSetInt200(259 - 256, 0); }, 203, "0"},
      {[] { return QuickSaveSetInt300(517 - 512, 1); }, 305, "1"},
      {[] { return QuickSaveSetText(4, "/data/changed.csv"); }, 104, "/data/changed.csv"},
      {[] { return QuickSaveWriteText("/data/auto.csv", kQuickSaveDataSavingFile); }, 1000, "/data/auto.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.write());
    // Reading by raw key catches a writer and a reader that share the same wrong key, which the
    // getters below would miss.
    EXPECT_EQ(Stored(c.key), c.text);
  }

  EXPECT_DOUBLE_EQ(QuickSaveGetZoomRate(1.0), 1.25);
  EXPECT_EQ(QuickSaveGetDisplayScale(), 3);
  EXPECT_EQ(QuickSaveGetInt200(3, -1), 0);
  EXPECT_EQ(QuickSaveGetInt300(5, -1), 1);
  CString text;
  QuickSaveGetText(4, text, "");
  EXPECT_EQ(text, "/data/changed.csv");
  QuickSaveReadText(text, "", 1000);
  EXPECT_EQ(text, "/data/auto.csv");
}

TEST_F(QuickSave, MissingAndMalformedValuesGiveTheDefaults) {
  // These reads have to come before the writes further down, since they need keys 30 and 51 to be
  // absent.
  EXPECT_EQ(QuickSaveGetDisplayScale(), 0);
  EXPECT_DOUBLE_EQ(QuickSaveGetZoomRate(1.0), 1.0);
  EXPECT_DOUBLE_EQ(QuickSaveGetZoomRate(0.3333), 0.333);  // the default passes through "%.3f"
  EXPECT_EQ(QuickSaveGetInt300(9, -1), -1);
  CString text("old");
  QuickSaveRead(kQuickSaveDataSavingFile, text, "");
  EXPECT_EQ(text, "");
  QuickSaveGetText(0, text, "/pictures/start.png");
  EXPECT_EQ(text, "/pictures/start.png");

  // Text that is no number gives the default 0; digits past the int range stop at the largest int,
  // 2147483647.
  ASSERT_TRUE(WriteQuickSavePath(30, "wide"));
  ASSERT_TRUE(WriteQuickSavePath(200, "99999999999"));
  EXPECT_EQ(QuickSaveGetDisplayScale(), 0);
  EXPECT_EQ(QuickSaveGetInt200(0, 0), 2147483647);
}
