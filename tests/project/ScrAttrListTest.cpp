/*
 * Checks the attribute lists of a screen: making them by kind, saving and loading them, binding,
 * showing and hiding, and copying. The editor language is shared state that outlives a test, so a
 * test that depends on it calls SelectLanguage before building its lists. The load tests fill
 * lists made empty (last argument 0) from bytes saved by lists made full (last argument 1), then
 * look at the names and values that result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "project/AttributeBase.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"

using namespace project_test;

namespace {

// Gives an empty string for a missing attribute or a null name, so a wrong position shows up as a
// failed comparison instead of a crash.
CString NameAt(CAttrList& list, int position) {
  CAttributeBase* attribute = list.GetAttributeAt(position);
  return CString(attribute && attribute->GetName() ? attribute->GetName() : "");
}

}  // namespace

TEST(ScrAttrList, FactoryMakesKinds100To104Only) {
  SelectLanguage(0);
  const struct {
    int kind;
    int count;
  } kinds[] = {{100, 6}, {101, 4}, {102, 8}, {103, 23}, {104, 8}};
  for (const auto& k : kinds) {
    std::unique_ptr<CScrAttrList> list(CreateScreenAttributeList(nullptr, k.kind, 1));
    ASSERT_TRUE(list) << k.kind;
    EXPECT_EQ(list->GetKind(), k.kind);
    EXPECT_EQ(list->GetCount(), k.count) << k.kind;
    std::unique_ptr<CScrAttrList> empty(CreateScreenAttributeList(nullptr, k.kind, 0));
    EXPECT_EQ(empty->GetCount(), 0);
  }
  // A kind outside the range yields null, so there is nothing to delete here.
  for (int kind : {0, 1, 99, 105, 200}) EXPECT_EQ(CreateScreenAttributeList(nullptr, kind, 1), nullptr) << kind;
}

// A page list from an older file has only the first four attributes: binding adds the three
// later ones, "Page ID" fifth.
TEST(ScrAttrList, OlderCustomListGainsTheLaterAttributes) {
  SelectLanguage(0);
  // Each removal at position 4 moves the next attribute into that place, so the loop leaves
  // positions 0 to 3 untouched.
  CScrCustomAttributes full(nullptr, 1);
  while (full.GetCount() > 4) full.RemoveAttribute(full.GetAttributeAt(4));
  const Bytes older = SaveOf(full);

  CScrCustomAttributes loaded(nullptr, 0);
  // The load must consume every saved byte; the four loaded attributes plus three added ones make
  // the 7 checked next.
  ASSERT_EQ(LoadOf(loaded, older), static_cast<int>(older.size()));
  ASSERT_EQ(loaded.GetCount(), 7);  // "Startup Page" is not made again
  EXPECT_EQ(NameAt(loaded, 4), CString("Page ID"));
  EXPECT_EQ(NameAt(loaded, 5), CString("Startup Preload"));
  EXPECT_EQ(NameAt(loaded, 6), CString("Edit UI Type"));
  EXPECT_EQ(loaded.GetAttributeAt(4)->IsReadOnly(), 1);
  EXPECT_EQ(loaded.GetEditUIType(), 0);  // only a new list takes the English edit language
  EXPECT_EQ(CScrCustomAttributes(nullptr, 1).GetEditUIType(), 1);
}

TEST(ScrAttrList, ChineseListsReadUnderAnEnglishEditor) {
  SelectLanguage(1);
  CScrHideAttributes hide(nullptr, 1);
  CScrStyleAttributes style(nullptr, 1);
  CScrCloudCoverStyleAttributes cover(nullptr, 1);
  const Bytes hideBytes = SaveOf(hide);
  const Bytes styleBytes = SaveOf(style);
  const Bytes coverBytes = SaveOf(cover);

  // The switch comes after saving and before the new lists are made: the bytes hold Chinese names
  // while the readers are built in English.
  SelectLanguage(0);
  CScrHideAttributes hideLoaded(nullptr, 0);
  CScrStyleAttributes styleLoaded(nullptr, 0);
  CScrCloudCoverStyleAttributes coverLoaded(nullptr, 0);
  ASSERT_GT(LoadOf(hideLoaded, hideBytes), 0);
  ASSERT_GT(LoadOf(styleLoaded, styleBytes), 0);
  ASSERT_GT(LoadOf(coverLoaded, coverBytes), 0);
  EXPECT_EQ(NameAt(hideLoaded, 1), ChineseText(7222));  // the hidden list keeps its stored names
  EXPECT_EQ(NameAt(styleLoaded, 2), CString("Back Color"));
  EXPECT_EQ(CString(styleLoaded.GetCaption()), CString("Display"));
  EXPECT_EQ(NameAt(coverLoaded, 0), CString("Data type"));
  EXPECT_EQ(NameAt(coverLoaded, 8), CString("Status 2 Image"));
  EXPECT_EQ(NameAt(coverLoaded, 12), CString("Status 0 Image Data"));
  const BYTE picture[] = {4, 5};
  coverLoaded.SetStatusImageData(5, picture, sizeof(picture));
  // A null buffer asks for the size only, here the two bytes just set.
  EXPECT_EQ(coverLoaded.GetStatusImageData(5, nullptr, 0), 2);  // bound by its Chinese name
  EXPECT_EQ(coverLoaded.GetStatusImageData(6, nullptr, 0), 6);  // past the last status
}

TEST(ScrAttrList, SystemSettingsFollowScreenDisplay) {
  SelectLanguage(0);
  using S = CScrSystemAttributes;
  // The order must match the columns of Case::shown, which are compared by index.
  const int dependent[] = {S::kScreenSaverTime, S::kScreenSaverJump, S::kLoopStart, S::kLoopEnd,
                           S::kLoopSwitchTime, S::kSaverBrightnessSetting, S::kSaverDisplayBrightness};
  struct Case {
    int display, brightness;
    int shown[7];
  };
  // With display 1, brightness 1 adds only the last column; with display 2 the three loop settings
  // show and brightness has no effect.
  const Case cases[] = {
      {0, 0, {0, 0, 0, 0, 0, 0, 0}},
      {1, 0, {1, 1, 0, 0, 0, 1, 0}},
      {1, 1, {1, 1, 0, 0, 0, 1, 1}},
      {2, 1, {0, 0, 1, 1, 1, 0, 0}},
      {7, 1, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    S list(nullptr, 1);
    list.GetAttribute(S::kScreenDisplay)->SetInt(c.display);
    list.GetAttribute(S::kSaverBrightnessSetting)->SetInt(c.brightness);
    // Binding follows both SetInt calls, so the shown flags read below reflect the finished pair
    // of values.
    list.Bind();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list.GetAttribute(dependent[i])->IsShown(), c.shown[i]) << c.display << i;
  }
}

TEST(ScrAttrList, PermissionTexts) {
  const struct {
    BYTE permission;
    // With the top bit set, the lower bits are listed by number: 0x85 has bits 0 and 2, giving
    // "1,3". Without it the byte is printed in decimal, so 0x05 gives "5".
    const char* text;
  } cases[] = {{0x85, "1,3"}, {0x05, "5"}, {0x80, ""}, {0xBF, "1,2,3,4,5,6"}, {0x00, "0"}, {0x7F, "127"}};
  for (const auto& c : cases) {
    // The old content proves that the text is replaced even when the result is empty, as for 0x80.
    CString text("stale");
    FormatPermissionText(c.permission, text);
    // The cast makes a failure print a number; a BYTE would be streamed as a character.
    EXPECT_EQ(text, CString(c.text)) << int(c.permission);
  }
}

TEST(ScrAttrList, CopyFromAShorterListChangesOnlyTheLeadingValues) {
  SelectLanguage(0);
  CScrHideAttributes target(nullptr, 1);
  target.SetScreenY(9);
  CScrHideAttributes source(nullptr, 1);
  source.SetMaxCtlID(40);
  source.SetZoomRate(2.0);
  // This 3 is removed with the tail of the source, so the target must keep its own 9.
  source.SetScreenY(3);
  while (source.GetCount() > 2) source.RemoveAttribute(source.GetAttributeAt(2));
  target.CopyValuesFrom(source);
  EXPECT_EQ(target.GetMaxCtlID(), 40);
  EXPECT_DOUBLE_EQ(target.GetZoomRate(), 2.0);
  EXPECT_EQ(target.GetScreenY(), 9);

  std::unique_ptr<CScrAttrList> copy(target.Clone(nullptr));
  EXPECT_EQ(copy->GetKind(), CScrAttrList::kKindScrHide);
  // Comparing saved bytes covers every stored attribute of the clone at once.
  EXPECT_EQ(SaveOf(*copy), SaveOf(target));
}
