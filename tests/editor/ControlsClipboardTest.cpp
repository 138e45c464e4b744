// Copied controls on the clipboard: where pastes land (same screen, another screen, another
// process), the record's parts, cut at copy time, pictures and text from other programs, and
// records that are cut short or forged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/ControlsClipboard.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexApp.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/ui/Clipboard.h"
#include "platform/win/Thread.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr int kControlsClipboardPanelType = 2020;
constexpr int kRectangleType = 2;
constexpr int kTextType = 6;
constexpr int kPictureType = 7;
constexpr DWORD kOtherProcessThread = 0x7FFF0001;

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// A 2 × 2 device-independent bitmap, 32 bits a pixel.
std::vector<BYTE> SmallDib() {
  std::vector<BYTE> dib(40 + 16, 0x80);
  const DWORD header[] = {40, 2, 2};
  std::memcpy(dib.data(), header, sizeof header);
  const WORD planesAndBits[] = {1, 32};
  std::memcpy(dib.data() + 12, planesAndBits, sizeof planesAndBits);
  const DWORD rest[] = {0, 16, 0, 0, 0, 0};
  std::memcpy(dib.data() + 16, rest, sizeof rest);
  return dib;
}

class ControlsClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    COM_GUI_EX::StartupGUIKit(nullptr);
    theApp.SetCurrentProject(&m_project);
    m_project.ReplaceDevice(kControlsClipboardPanelType);
    m_project.AttachDevice();
    m_project.GetScreensList()->AddNewScreen();
    EmptyTheClipboard();
  }
  void TearDown() override {
    EmptyTheClipboard();
    theApp.SetCurrentProject(nullptr);
    COM_GUI_EX::ShutdownGUIKit();
  }

  CScreenBase* Screen(int index) { return m_project.GetScreensList()->GetScreenAt(index); }
  CControlBase* Add(int screen, int type, int x, int y, int width = 40, int height = 30) {
    return Add(Screen(screen), type, x, y, width, height);
  }
  static CControlBase* Add(CScreenBase* screen, int type, int x, int y, int width = 40, int height = 30) {
    CControlBase* control = screen->CreateControl(type);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(width);
    control->SetHeight(height);
    return control;
  }
  static CControlBase* Last(CScreenBase* screen) {
    CControlBase* last = nullptr;
    for (auto* node = screen->GetZOrder().GetHead(); node; node = node->pNext) last = node->pItem;
    return last;
  }

  CTavolexApp& m_app = CTavolexApp::GetApp();
  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CProject m_project;
};

}  // namespace

// The first paste into the copied screen by the copying program lands off the copied control
// and each further paste further on; into another screen, or from another process, the first
// paste is at the copied place.
TEST_F(ControlsClipboard, PastesLandByWhereTheyCameFrom) {
  struct Case {
    const char* what;
    int target;
    bool otherProcess;
    std::vector<int> xs;  // x of each paste
  } const cases[] = {
      {"same screen", 0, false, {106, 112}},
      {"another screen", 1, false, {100, 106}},
      {"another process, same screen", 0, true, {100, 106}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Screens of their own: a screen keeps counting pastes of the block it saw last.
    CScreenBase* source = m_project.GetScreensList()->AddNewScreen();
    CScreenBase* other = m_project.GetScreensList()->AddNewScreen();
    Add(source, kRectangleType, 100, 50);
    if (c.otherProcess) {
      const std::vector<BYTE> record = controls_clipboard::BuildRecord(*source, 0, kOtherProcessThread);
      ASSERT_TRUE(m_app.PutClipboard(record.data(), record.size()));
    } else {
      m_app.CopyControls(source, 0);
    }
    ASSERT_TRUE(m_app.IsPasteAvailable());
    CScreenBase* target = c.target == 0 ? source : other;
    for (int x : c.xs) {
      EXPECT_EQ(m_app.PasteAddsControls(target), 1);
      ASSERT_EQ(m_app.PasteControls(target), 1);
      ASSERT_EQ(target->GetSelection().GetCount(), 1);
      EXPECT_EQ(target->GetSelection().GetHead()->pItem->GetX(), x);
      EXPECT_EQ(target->GetSelection().GetHead()->pItem->GetY(), 50 + x - 100);
    }
  }
}

// Controls that use no GIF and no string: the heads and the selection block only. The
// record names this thread and the screen's own number, never an address.
TEST_F(ControlsClipboard, RecordOfPlainControlsIsHeadsAndSelection) {
  Add(0, kRectangleType, 10, 10);
  Add(0, kRectangleType, 60, 10);
  Screen(0)->SelectAll();
  const int selection = Screen(0)->CopySelection(nullptr, 0, 0);
  m_app.CopyControls(Screen(0), 0);
  std::vector<BYTE> record;
  ASSERT_TRUE(m_app.GetClipboard(m_app.GetControlsFormat(), record));
  ASSERT_EQ(record.size(), 8u + static_cast<std::size_t>(selection));
  DWORD words[4] = {};
  std::memcpy(words, record.data(), sizeof words);
  EXPECT_EQ(words[0], GetCurrentThreadId());
  EXPECT_EQ(words[1], Screen(0)->GetProcessNumber());
  EXPECT_NE(Screen(0)->GetProcessNumber(), Screen(1)->GetProcessNumber());
  EXPECT_EQ(words[2], static_cast<DWORD>(selection));
  EXPECT_EQ(m_app.GetControlsFormat(), RegisterClipboardFormatA(controls_clipboard::kFormatName));
}

// A cut takes the controls off at once, pasted or not; the paste brings them back.
TEST_F(ControlsClipboard, CutTakesEffectAtCopyTime) {
  Add(0, kRectangleType, 10, 10);
  Add(0, kRectangleType, 60, 10);
  Screen(0)->SelectAll();
  m_app.CutControls(Screen(0));
  EXPECT_EQ(Screen(0)->GetControlCount(), 0);
  EXPECT_EQ(Screen(0)->GetSelection().GetCount(), 0);
  EXPECT_TRUE(Screen(0)->IsRefreshPending());
  ASSERT_EQ(m_app.PasteControls(Screen(1)), 1);
  EXPECT_EQ(Screen(1)->GetControlCount(), 2);
}

// What other programs put: a two-line text becomes one text control with the first line; a
// picture goes into the one selected picture control and adds nothing; a format the editor
// does not know offers no paste.
TEST_F(ControlsClipboard, PicturesAndTextFromOtherPrograms) {
  const char text[] = "Pump 1\r\nTank 2";
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_TEXT, text, sizeof text));
  EXPECT_EQ(m_app.IsPasteAvailable(), 1);
  EXPECT_EQ(m_app.PasteAddsControls(Screen(0)), 1);
  ASSERT_EQ(m_app.PasteControls(Screen(0)), 1);
  ASSERT_EQ(Screen(0)->GetControlCount(), 1);
  CControlBase* label = Last(Screen(0));
  EXPECT_EQ(label->GetType(), kTextType);
  EXPECT_STREQ(label->GetText(), "Pump 1");
  // The selected text control takes the next text instead of a new control.
  const char second[] = "Valve";
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_TEXT, second, sizeof second));
  EXPECT_EQ(m_app.PasteAddsControls(Screen(0)), 0);
  ASSERT_EQ(m_app.PasteControls(Screen(0)), 1);
  EXPECT_EQ(Screen(0)->GetControlCount(), 1);
  EXPECT_STREQ(label->GetText(), "Valve");

  Screen(1)->ClearSelection(nullptr);
  CControlBase* picture = Add(1, kPictureType, 20, 20, 100, 80);
  const std::vector<BYTE> dib = SmallDib();
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_DIB, dib.data(), dib.size()));
  EXPECT_EQ(m_app.PasteAddsControls(Screen(1)), 0);
  const int before = picture->Save(nullptr, 0);
  std::vector<BYTE> old(static_cast<std::size_t>(before));
  picture->Save(old.data(), static_cast<UINT>(before));
  ASSERT_EQ(m_app.PasteControls(Screen(1)), 1);
  EXPECT_EQ(Screen(1)->GetControlCount(), 1);
  std::vector<BYTE> now(static_cast<std::size_t>(picture->Save(nullptr, 0)));
  picture->Save(now.data(), static_cast<UINT>(now.size()));
  EXPECT_NE(now, old);
  // With a rectangle selected instead, the picture becomes a control of its own.
  Screen(1)->ClearSelection(nullptr);
  Add(1, kRectangleType, 200, 20);
  EXPECT_EQ(m_app.PasteAddsControls(Screen(1)), 1);

  const UINT unknown = RegisterClipboardFormatA("some other program's format");
  const char bytes[] = "xyz";
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, unknown, bytes, sizeof bytes));
  EXPECT_EQ(m_app.IsPasteAvailable(), 0);
  EXPECT_EQ(m_app.PasteControls(Screen(1)), 0);
  EXPECT_EQ(Screen(1)->GetControlCount(), 2);
}

// A record is outside input: one shorter than its heads is refused, and each part of a
// cut-short record reads only the bytes left after the parts before it.
TEST_F(ControlsClipboard, ShortAndCutRecordsPasteOnlyWhatTheyHold) {
  Add(0, kRectangleType, 10, 10);
  Add(0, kRectangleType, 60, 10);
  Screen(0)->SelectAll();
  const std::vector<BYTE> record = controls_clipboard::BuildRecord(*Screen(0), 0, kOtherProcessThread);
  const std::size_t oneControl = (record.size() - 16) / 2;
  struct Case {
    std::size_t size;
    int pasted;
  } const cases[] = {{0, 0}, {8, 0}, {15, 0}, {16, 0}, {20, 0}, {20 + oneControl, 1}, {record.size() - 1, 1},
                     {record.size(), 2}};
  for (const Case& c : cases) {
    // A copy of exactly the bytes given, so a read past them is caught by the sanitizer.
    std::vector<BYTE> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(c.size));
    CScreenBase* target = Screen(1);
    EXPECT_EQ(controls_clipboard::PasteRecord(*target, cut.data(), cut.size(), GetCurrentThreadId()), c.pasted)
        << c.size;
    EXPECT_EQ(target->GetSelection().GetCount(), c.pasted) << c.size;
    target->SelectAll();
    target->DeleteSelected();
  }
}
