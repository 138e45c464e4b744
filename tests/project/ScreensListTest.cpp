/*
 * Exercises the screen list through its public calls: numbering, saving and loading, refusing
 * damaged records, deleting, reordering and the startup flag. Each test builds its own list, which
 * begins with one startup screen and no current screen, so deletion has to be preceded by a choice
 * of current screen. Page buttons placed on the screens serve as probes: they store a page
 * position, and the tests read it back after the order changes. Saved bytes are compared as a
 * whole, which also covers fields that no test reads singly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/ControlPButton.h"
#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using namespace project_test;

namespace {

constexpr int kPlainType = 12;

class ScreensList : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    // The project version is global state that outlives a test, so it is set again each time to
    // the software's own version before anything is saved or loaded.
    CGlobalAttributes::GetInstance().SetProjectVersion(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  }

  // The two jump settings are found by their display text, so the lookup depends on the language
  // chosen in SetUp. The returned pointer is for reading the jump page back later; the tests never
  // delete it.
  CControlPButton* AddButton(CScreenBase* screen, int jumpType, int jumpPage) {
    auto* button = new CControlPButton(screen, 1);
    CDataAttributes* data = button->GetDataAttributes();
    data->FindAttribute(CLanguage::GetInstance().LoadText(CScreensList::kJumpPageNameId))->SetInt(jumpPage);
    data->FindAttribute(CLanguage::GetInstance().LoadText(CScreensList::kJumpTypeNameId))->SetInt(jumpType);
    screen->AddControl(button, 1);
    screen->ClearSelection(nullptr);  // a loaded page has nothing selected
    return button;
  }
};

// This is the number a screen keeps, not its position: after a deletion the two can differ.
int ScreenNumber(CScreenBase* screen) { return screen->GetCustomAttributes()->GetID(); }

}  // namespace

TEST_F(ScreensList, NewListHasOneStartupScreenAndNumbersNeverRepeat) {
  CScreensList list;
  ASSERT_EQ(list.GetScreenCount(), 1);
  CScreenBase* first = list.GetFirstScreen();
  EXPECT_EQ(ScreenNumber(first), 0);
  EXPECT_EQ(first->GetPageName(), "NewScreen_0");
  EXPECT_TRUE(first->IsStartupPage());
  EXPECT_EQ(list.GetCurrentScreen(), nullptr);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(CScreensList::GetPageNameSource(), &list);

  // A zoom other than the 1:1 scale shows below that the added screen takes over the zoom in use.
  first->SetZoomRate(2.0);
  CScreenBase* added = list.AddNewScreen();
  EXPECT_EQ(ScreenNumber(added), 1);
  EXPECT_EQ(added->GetPageName(), "NewScreen_1");
  EXPECT_FALSE(added->IsStartupPage());
  EXPECT_EQ(added->GetZoomRate(), 2.0);
  EXPECT_EQ(list.GetNextScreenNumber(), 2);

  // Deleting the newest screen does not give its number again, also after a round trip.
  list.SetCurrentScreen(added);
  list.DeleteCurrentScreen();
  const Bytes record = SaveOf(list);
  CScreensList loaded;
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  // Numbers 0 and 1 were given out before saving, and 1 was deleted. The copy gets 2, so the
  // counter must come from the record and not from the highest number still present.
  CScreenBase* copy = loaded.DuplicateScreen(loaded.GetFirstScreen());
  EXPECT_EQ(ScreenNumber(copy), 2);
  EXPECT_EQ(copy->GetPageName(), "NewScreen_2");
  EXPECT_FALSE(copy->IsStartupPage());
  // Save with a null buffer only returns the size needed. The list's record grows by exactly the
  // copy's own record, as the count and trailing words keep their size.
  EXPECT_EQ(SaveOf(loaded).size(), record.size() + static_cast<std::size_t>(copy->Save(nullptr, 0)));
}

TEST_F(ScreensList, RecordRoundTripAndTheActivatedScreenBecomesCurrent) {
  CScreensList list;
  list.AddNewScreen();
  list.AddNewScreen();
  AddButton(list.GetScreenAt(1), 0, 2);
  Bytes withoutCurrent = SaveOf(list);
  CScreensList loaded;
  ASSERT_EQ(LoadOf(loaded, withoutCurrent), static_cast<int>(withoutCurrent.size()));
  EXPECT_EQ(loaded.GetCurrentScreen(), nullptr);
  EXPECT_EQ(loaded.GetScreenCount(), 3);
  EXPECT_EQ(SaveOf(loaded), withoutCurrent);

  list.SetCurrentScreen(list.GetScreenAt(2));
  // Choosing screen 1 has to take the activated mark off screen 2, as the mark in the record is
  // what tells the loader which screen is current.
  list.SetCurrentScreen(list.GetScreenAt(1));
  EXPECT_FALSE(list.GetScreenAt(2)->IsActivated());
  const Bytes record = SaveOf(list);
  CScreensList again;
  ASSERT_EQ(LoadOf(again, record), static_cast<int>(record.size()));
  EXPECT_EQ(again.GetCurrentIndex(), 1);
  EXPECT_EQ(again.GetCurrentScreen(), again.GetScreenAt(1));
  EXPECT_EQ(SaveOf(again), record);
}

TEST_F(ScreensList, CutOrOvercountedRecordsAreRefusedWithTheirPlace) {
  CScreensList list;
  list.AddNewScreen();
  const Bytes record = SaveOf(list);
  const int firstSize = list.GetFirstScreen()->Save(nullptr, 0);
  struct Case {
    const char* name;
    std::size_t length;
    DWORD count;
    UINT offset;
    int screen;
  };
  // A refused load reports where it stopped. A cut inside a screen gives that screen's start and
  // index: the second begins after the 4-byte count and the first screen. Screen -1 means the stop
  // was at the list's own fields, such as the last 8 bytes.
  const Case cases[] = {
      {"no count", 2, 2, 0, -1},
      {"count beyond the bytes", record.size(), 100000, 0, -1},
      {"inside the second screen", record.size() - 20, 2, static_cast<UINT>(4 + firstSize), 1},
      {"without the trailing words", record.size() - 8, 2, static_cast<UINT>(record.size() - 8), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(c.length));
    // The 2-byte case has no room for a count, so it is left as cut.
    if (bytes.size() >= 4) std::memcpy(bytes.data(), &c.count, 4);
    bytes.shrink_to_fit();
    CScreensList loaded;
    EXPECT_EQ(LoadOf(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetLoadStopOffset(), c.offset);
    EXPECT_EQ(loaded.GetLoadStopScreen(), c.screen);
  }
}

TEST_F(ScreensList, DeletingAScreenRenumbersPageButtons) {
  CScreensList list;
  for (int i = 0; i < 4; ++i) list.AddNewScreen();
  CScreenBase* holder = list.GetScreenAt(0);
  struct Case {
    int jumpType;
    int before;
    int after;
  };
  // With page 2 of 0 to 4 deleted, targets above it drop by one (4 to 3), the target itself
  // becomes -1 and lower ones stay. Jump type 1 keeps its 4, because its value is not adjusted.
  const Case cases[] = {{0, 4, 3}, {0, 3, 2}, {0, 2, -1}, {0, 1, 1}, {0, 0, 0}, {1, 4, 4}};
  std::vector<CControlPButton*> buttons;
  for (const Case& c : cases) buttons.push_back(AddButton(holder, c.jumpType, c.before));
  CScreenBase* doomed = list.GetScreenAt(2);
  list.SetCurrentScreen(doomed);
  // The returned pointer is compared purely as an address and must not be used as a screen.
  EXPECT_EQ(list.DeleteCurrentScreen(), static_cast<const void*>(doomed));
  EXPECT_EQ(list.GetScreenCount(), 4);
  // The current screen is now the last one, formerly at 4, not the one that moved into position 2.
  EXPECT_EQ(list.GetCurrentScreen(), list.GetScreenAt(3));
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->GetJumpPage(), cases[i].after) << i;

  CScreensList single;
  single.SetCurrentScreen(single.GetFirstScreen());
  single.DeleteCurrentScreen();
  EXPECT_EQ(single.GetScreenCount(), 0);
  EXPECT_EQ(single.GetCurrentScreen(), nullptr);
  EXPECT_EQ(single.DeleteCurrentScreen(), nullptr);
}

TEST_F(ScreensList, MovingScreensSwapsPageReferences) {
  CScreensList list;
  list.AddNewScreen();
  list.AddNewScreen();
  CScreenBase* a = list.GetScreenAt(0);
  CScreenBase* c = list.GetScreenAt(2);
  // Each button follows the page it points at.
  CControlPButton* toA = AddButton(c, 0, 0);
  CControlPButton* toC = AddButton(c, 0, 2);
  // Moves past either end return 0 and leave the references alone.
  EXPECT_EQ(list.MoveScreenUp(0), 0);
  EXPECT_EQ(list.MoveScreenDown(2), 0);
  EXPECT_EQ(toA->GetJumpPage(), 0);

  list.SetCurrentScreen(a);
  EXPECT_EQ(list.MoveScreenDown(0), 1);
  EXPECT_EQ(list.GetScreenAt(1), a);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  // The first move gave the order B, A, C, with the button for A at 1. This one gives B, C, A, so
  // that button goes on to 2 and the one for C drops from 2 to 1.
  EXPECT_EQ(list.MoveScreenUp(2), 1);
  EXPECT_EQ(list.GetScreenAt(1), c);
  EXPECT_EQ(list.GetScreenAt(2), a);
  EXPECT_EQ(toA->GetJumpPage(), 2);
  EXPECT_EQ(toC->GetJumpPage(), 1);
}

TEST_F(ScreensList, StartupFlagIsExclusive) {
  CScreensList list;
  list.AddNewScreen();
  list.AddNewScreen();
  // Screen 0 starts with the flag, so setting it on screen 2 must also clear it there.
  list.SetStartupScreen(list.GetScreenAt(2), 1);
  std::vector<int> flags;
  for (int i = 0; i < 3; ++i) flags.push_back(list.GetScreenAt(i)->IsStartupPage());
  EXPECT_EQ(flags, (std::vector<int>{0, 0, 1}));
}
