/*
 * Checks the table of UI measures that CParametersBase::Init fills from a display factor, the
 * chosen language and the profile. The tests set up a simulated desktop and a language first, then
 * call Init and read the table by index; Scale and Unscale use the same factor. Most tests share
 * the single instance, so each calls Init again before reading, while those about untouched
 * entries use a table of their own.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/common/ParametersBase.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/DisplayModel.h"

namespace {

class ParametersBase : public ::testing::Test {
 protected:
  // The simulated display outlives a single test, so it is put back for whatever runs next.
  void TearDown() override { platform::ResetDisplay(); }

  static void SetDesktopDpi(UINT dpi) {
    platform::DisplayMonitor monitor;
    monitor.rect = {0, 0, 1920, 1080};
    monitor.dpiX = dpi;
    monitor.dpiY = dpi;
    ASSERT_TRUE(platform::SetDisplay({monitor}));
  }
};

}  // namespace

TEST_F(ParametersBase, TableFollowsTheDesktopDpi) {
  struct Case {
    UINT dpi;
    double factor;
    std::vector<std::pair<UINT, int>> values;
    int scaled45;
    int unscaled150;
  };
  // The factor is DPI / 96 but at least 1: 120 gives 1.25, while 72 would give 0.75 and is held at
  // 1. Not every entry follows it: index 513 stays 1260 throughout, and index 193 stays 32 at 1.25
  // and becomes 36 at 1.5.
  const Case cases[] = {
      {96, 1.0, {{1, 100}, {2, 100}, {3, 900}, {4, 600}, {193, 32}, {194, 25}, {196, 20}, {634, 20}, {656, 24},
                 {513, 1260}, {514, 1}, {518, 43}, {532, 1}, {132, 2}},
       45, 150},
      // Below the design DPI nothing shrinks.
      {72, 1.0, {{2, 100}, {3, 900}, {193, 32}, {656, 24}, {532, 1}}, 45, 150},
      {120, 1.25, {{1, 100}, {2, 125}, {3, 1125}, {4, 750}, {193, 32}, {194, 25}, {196, 22}, {634, 22}, {656, 30},
                   {513, 1260}, {518, 43}, {519, 262}, {532, 1}, {132, 2}},
       56, 120},
      {144, 1.5, {{2, 150}, {3, 1350}, {193, 36}, {194, 28}, {196, 27}, {656, 36}, {513, 1260}, {532, 1}, {132, 3}},
       67, 100},
      // Products are truncated, never rounded: 2 × 1.75 = 3.5 gives 3, 123 × 1.75 = 215.25 gives 215.
      {168, 1.75, {{2, 175}, {132, 3}, {520, 215}, {532, 1}, {644, 40}}, 78, 85},
      {192, 2.0, {{2, 200}, {193, 48}, {532, 2}, {513, 1260}, {518, 43}}, 90, 75},
  };
  language_test::CChosenLanguage english(0);
  CParametersBase& parameters = CParametersBase::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " DPI");
    SetDesktopDpi(c.dpi);
    const double factor = DesktopDisplayFactor();
    // An exact comparison works because 1, 1.25, 1.5, 1.75 and 2 have exact binary forms.
    EXPECT_EQ(factor, c.factor);
    parameters.Init(factor);
    for (const auto& [index, value] : c.values) EXPECT_EQ(parameters.GetUIParam(index), value) << "index " << index;
    // At 1.75, 45 becomes 78.75 and is cut to 78; the way back divides, so 150 / 1.75 = 85.7 gives
    // 85.
    EXPECT_EQ(parameters.Scale(45), c.scaled45);
    EXPECT_EQ(parameters.Unscale(150), c.unscaled150);
  }
}

TEST_F(ParametersBase, PropertyPaneWidthFollowsTheLanguage) {
  struct Case {
    int chinese;
    UINT dpi;
    int width;
  };
  // The width at 96 DPI is scaled and cut: 372 * 1.25 = 465, and 410 * 1.25 = 512.5 gives 512.
  const Case cases[] = {{1, 96, 372}, {0, 96, 410}, {1, 120, 465}, {0, 120, 512}};
  CParametersBase& parameters = CParametersBase::GetInstance();
  for (const Case& c : cases) {
    language_test::CChosenLanguage language(c.chinese);
    SetDesktopDpi(c.dpi);
    parameters.Init(DesktopDisplayFactor());
    EXPECT_EQ(parameters.GetUIParam(128), c.width) << "chinese " << c.chinese << " at " << c.dpi << " DPI";
    EXPECT_EQ(parameters.GetUIParam(129), c.dpi == 96 ? 160 : 200);
  }
}

TEST_F(ParametersBase, NewControlStyleComesFromTheProfile) {
  CParametersBase& parameters = CParametersBase::GetInstance();
  {
    language_test::CChosenLanguage language(0, "[QUICK_SAVE]\r\n30=12\r\n");
    parameters.Init(1.0);
    EXPECT_EQ(parameters.GetUIParam(515), 12);
  }
  language_test::CChosenLanguage noEntry(0);
  parameters.Init(1.0);
  // The shared instance still held 12 from the block above, so a missing entry must be written as
  // 0 and not skipped.
  EXPECT_EQ(parameters.GetUIParam(515), 0);
}

TEST_F(ParametersBase, RealScalingAtOneAndAQuarter) {
  CParametersBase& parameters = CParametersBase::GetInstance();
  language_test::CChosenLanguage english(0);
  parameters.Init(1.25);
  EXPECT_DOUBLE_EQ(parameters.ScaleF(10.0), 12.5);
  EXPECT_DOUBLE_EQ(parameters.UnscaleF(12.5), 10.0);
  // -45 * 1.25 = -56.25; rounding down would give -57.
  EXPECT_EQ(parameters.Scale(-45), -56);  // truncated toward zero
  EXPECT_EQ(parameters.Unscale(-150), -120);
}

TEST_F(ParametersBase, IndicesOutsideTheTable) {
  CParametersBase table;
  EXPECT_EQ(table.GetUIParam(0), 0);
  EXPECT_EQ(table.GetUIParam(1023), 0);
  EXPECT_EQ(table.Scale(45), 0);  // no percentage before Init
  EXPECT_EQ(table.Unscale(45), 0);

  table.SetUIParam(1023, 7);
  EXPECT_EQ(table.GetUIParam(1023), 7);
  table.SetUIParam(1024, 5);
  table.SetUIParam(2000, 5);
  // As an unsigned index, -1 is the largest UINT and lies far above the table.
  table.SetUIParam(static_cast<UINT>(-1), 5);
  EXPECT_EQ(table.GetUIParam(1024), 0);
  EXPECT_EQ(table.GetUIParam(2000), 0);
  EXPECT_EQ(table.GetUIParam(static_cast<UINT>(-1)), 0);
  EXPECT_EQ(table.GetUIParam(1023), 7);
  EXPECT_EQ(table.GetUIParam(976), 0);  // 2000 - 1024: no wrap into the table
}

TEST_F(ParametersBase, InitLeavesOtherIndicesAlone) {
  language_test::CChosenLanguage english(0);
  // A fresh table starts with zeros, so a zero after Init shows that the entry was not written.
  CParametersBase table;
  table.Init(1.5);
  for (UINT index : {0u, 5u, 127u, 130u, 195u, 512u, 516u, 533u, 612u, 654u, 657u, 1023u}) {
    EXPECT_EQ(table.GetUIParam(index), 0) << "index " << index;
  }
}
