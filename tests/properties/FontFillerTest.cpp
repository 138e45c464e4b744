// The font size conversions and lists, and the list of installed font faces.
#include <set>

#include "FillerTestSupport.h"
#include "foundation/common/ParametersBase.h"
#include "project/AttributeInt.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

using filler_test::FillerTest;
using filler_test::Items;

constexpr char kSimSun[] = "\xCB\xCE\xCC\xE5";  // 宋体 in the GBK code page

TEST(FontSize, IndexToPointSize) {
  const struct {
    int index;
    // The two ends differ: an index past the last entry, 74, is held at 150 points, while a
    // negative one gives 12.
    double points;
  } cases[] = {{0, 7}, {4, 11}, {5, 12}, {6, 14}, {74, 150}, {80, 150}, {-3, 12}, {0x7FFFFFFF, 150}};
  for (const auto& c : cases) EXPECT_EQ(CFontSizeDspF::IndexToPointSize(c.index, 0), c.points) << c.index;
}

TEST(FontSize, PointSizeToIndex) {
  // 13 is not in the list, which goes from 12 to 14, and takes the index of the smaller size.
  const int cases[][2] = {{7, 0}, {11, 4}, {12, 5}, {13, 5}, {14, 6}, {150, 74}, {48, 23}};
  for (const auto& c : cases) EXPECT_EQ(CFontSizeDspF::PointSizeToIndex(c[0]), c[1]) << c[0];
}

// Unlike the integer version, 13.0 gives index 6 here, not 5; 12.9 still gives 5. Sizes below the
// smallest entry give index 0.
TEST(FontSize, PointSizeToIndexF) {
  const struct {
    double points;
    int index;
  } cases[] = {{6.0, 0}, {7.0, 0}, {7.5, 1}, {10.4, 4}, {11.0, 4}, {12.9, 5}, {13.0, 6}, {150.0, 74}};
  for (const auto& c : cases) EXPECT_EQ(CFontSizeDspF::PointSizeToIndexF(c.points), c.index) << c.points;
}

TEST(FontSize, LegacyIndexToPointSize) {
  // The older table ends at index 16. Outside it, on both sides, the answer is 10 points; a large
  // index is not held at the last entry.
  const int cases[][2] = {{0, 7}, {5, 12}, {6, 14}, {13, 28}, {14, 36}, {15, 48}, {16, 72}, {17, 10}, {-1, 10}};
  for (const auto& c : cases) EXPECT_EQ(CFontSizeDspF::LegacyIndexToPointSize(c[0], 0), c[1]) << c[0];
}

TEST(FontSize, UnscaleTakesTheSizeOutOfTheUIScale) {
  // With a scale of 2.0 and the second argument 1, the size is divided by the scale: index 5 is 12
  // points and comes back as 6.
  CParametersBase::GetInstance().Init(2.0);
  EXPECT_DOUBLE_EQ(CFontSizeDspF::IndexToPointSize(5, 1), 6.0);
  EXPECT_DOUBLE_EQ(CFontSizeDspF::LegacyIndexToPointSize(16, 1), 36.0);
  // The parameters are a singleton that outlives the test, so the scale must return to 1.0 for
  // whatever runs next.
  CParametersBase::GetInstance().Init(1.0);
  EXPECT_DOUBLE_EQ(CFontSizeDspF::IndexToPointSize(5, 1), 12.0);
}

TEST_F(FillerTest, FontSizeListHoldsEverySize) {
  CAttributeInt attribute;
  attribute.SetInt(80);  // no bound check: nothing selected
  CFontSizeDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  const Items items = ComboItems();
  ASSERT_EQ(items.size(), 75u);
  EXPECT_EQ(items[0], "7");
  EXPECT_EQ(items[4], "11");
  EXPECT_EQ(items[5], "12");
  EXPECT_EQ(items[74], "150");
  EXPECT_EQ(Selection(), -1);
  attribute.SetInt(6);
  CFontSizeDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(Selection(), 6);
}

// The cast matters where char is signed: a GBK lead byte would be negative there and never exceed
// 0x7F.
bool IsChineseName(const CString& name) { return static_cast<unsigned char>(name[0]) > 0x7F; }

TEST_F(FillerTest, FontNameListInBothLanguages) {
  CFontNameDspF& fonts = *CFontNameDspF::GetInstance();
  for (int chinese : {0, 1}) {
    SCOPED_TRACE(chinese);
    SelectUI(chinese);
    // Rebuilt after every language switch, since the order checked below depends on the language.
    fonts.BuildFontList();
    const int count = fonts.GetFontCount();
    ASSERT_GT(count, 2);
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i) {
      const CString name = fonts.GetFontName(i);
      ASSERT_FALSE(name.IsEmpty());
      EXPECT_NE(name[0], '@') << name.GetString();
      EXPECT_TRUE(seen.insert(name.GetString()).second) << "listed twice: " << name.GetString();
      EXPECT_EQ(fonts.FindFontIndex(name), i);
    }
    // FindFontIndex answers the font count for an unknown face, so a result below it means found.
    // Arial and SimSun must be installed on the test machine.
    EXPECT_LT(fonts.FindFontIndex("Arial"), count);
    EXPECT_LT(fonts.FindFontIndex(kSimSun), count);
    EXPECT_EQ(fonts.FindFontIndex("arial"), count);  // case counts
    EXPECT_EQ(fonts.FindFontIndex("No Such Face"), count);
    EXPECT_TRUE(fonts.GetFontName(count).IsEmpty());
    EXPECT_TRUE(fonts.GetFontName(-1).IsEmpty());
    if (!chinese) continue;
    // The Chinese-named faces of the GB2312 set lead the list.
    EXPECT_TRUE(IsChineseName(fonts.GetFontName(0)));
    EXPECT_LT(fonts.FindFontIndex(kSimSun), fonts.FindFontIndex("Arial"));
  }
}

TEST_F(FillerTest, FontNameComboShowsTheList) {
  CFontNameDspF& fonts = *CFontNameDspF::GetInstance();
  fonts.BuildFontList();
  CAttributeInt attribute;
  attribute.SetInt(fonts.FindFontIndex("Arial"));
  fonts.Fill(&attribute, &m_combo, 1);
  const Items items = ComboItems();
  ASSERT_EQ(static_cast<int>(items.size()), fonts.GetFontCount());
  for (int i = 0; i < fonts.GetFontCount(); ++i) EXPECT_EQ(items[static_cast<size_t>(i)], fonts.GetFontName(i).GetString());
  // With no selection, -1 becomes a huge size_t and at() throws instead of reading outside the
  // vector.
  EXPECT_EQ(items.at(static_cast<size_t>(Selection())), "Arial");
}

}  // namespace
