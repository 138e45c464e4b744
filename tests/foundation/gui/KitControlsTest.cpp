// The smooth button's state looks, pictures and hover tracking, and the image label's
// messages, driven by injected mouse input.
#include "KitWindowSupport.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/win/Clock.h"

using COM_GUI_EX::CGUIEXImageLbl;
using COM_GUI_EX::CGUIEXSmoothBtn;
using kit_test::PixelOf;
using platform::ui::InjectMouse;
using platform::ui::MouseAction;

namespace {

// Puts the window tests on a clock that moves only when a test advances it, so the hover delay
// passes at a chosen moment and not by real waiting.
class KitControlsTest : public kit_test::KitWindowTest {
 protected:
  void SetUp() override {
    KitWindowTest::SetUp();
    platform::SetManualClock(10000, 0);
  }
  void TearDown() override {
    KitWindowTest::TearDown();
    // The clock is shared by the whole process, so it must go back to real time or later tests
    // would run on a frozen one.
    platform::UseSystemClock();
  }
  // A button with one solid picture per state over (150, 20)–(210, 50).
  void MakePictureButton(CGUIEXSmoothBtn& button) {
    const CRect place(150, 20, 210, 50);
    // The pictures are passed in the order of the state keys: 0 normal green, 1 pressed red, 2
    // hover blue, 3 disabled grey and 4 focused yellow. The tests read the state back from the
    // colour alone.
    ASSERT_TRUE(button.Create("", &place, &parent, 200, nullptr, GetModuleHandle(nullptr), kit_test::kPictureType,
                              kit_test::kGreen, kit_test::kRed, kit_test::kBlue, kit_test::kGrey,
                              kit_test::kYellow));
  }
  // Renders the parent anew on each call, so it shows the present state. (180, 35) is the middle
  // of the picture button's rectangle.
  COLORREF Centre() { return PixelOf(*Render(), 180, 35); }
  static void Pump() { platform::ui::PumpMessages(); }
};

// The order of precedence is disabled, then pressed or checked, then hover, then focus, then
// normal. With focus, selection and hover all present the key is 1, because pressed is decided
// before the other two.
TEST(SmoothButtonState, ItemStateAndHoverChooseTheLook) {
  struct Case {
    UINT itemState;
    BOOL hover;
    int key;
  } const cases[] = {
      {0, FALSE, 0},
      {ODS_SELECTED, FALSE, 1},
      {ODS_CHECKED, TRUE, 1},
      {0, TRUE, 2},
      {ODS_DISABLED, FALSE, 3},
      {ODS_GRAYED | ODS_CHECKED, FALSE, 3},  // disabled wins over checked
      {ODS_DISABLED | ODS_SELECTED | ODS_FOCUS, TRUE, 3},
      {ODS_FOCUS, FALSE, 4},
      {ODS_FOCUS, TRUE, 2},  // under the mouse a focused button shows hover
      {ODS_FOCUS | ODS_SELECTED, TRUE, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGUIEXSmoothBtn::ChooseStateKey(c.itemState, c.hover), c.key) << std::hex << c.itemState << " " << c.hover;
}

TEST_F(KitControlsTest, CreateLoadsOnePicturePerStateFallingBackToTheNormalOne) {
  CGUIEXSmoothBtn button;
  const CRect place(150, 20, 210, 50);
  // The three zeros leave hover, disabled and focused without a picture of their own.
  ASSERT_TRUE(button.Create("", &place, &parent, 200, nullptr, GetModuleHandle(nullptr), kit_test::kPictureType,
                            kit_test::kGreen, kit_test::kRed, 0, 0, 0));
  EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
  EXPECT_TRUE(button.GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(button.GetStateCount(), 5);
  for (int key = 0; key <= 4; ++key) {
    Gdiplus::Bitmap* picture = button.FindStyle(key)->GetImage();
    ASSERT_NE(picture, nullptr) << key;
    Gdiplus::Color colour;
    picture->GetPixel(0, 0, &colour);
    // Values are opaque ARGB. Only key 1 has its own red picture, and the others show the green of
    // the normal state.
    EXPECT_EQ(colour.GetValue(), key == 1 ? 0xFFFF0000u : 0xFF00FF00u) << key;
  }

  CGUIEXSmoothBtn plain;
  const CRect other(10, 120, 70, 150);
  // With a null module handle no picture is loaded, even for the state that names one, yet all
  // five looks still exist.
  ASSERT_TRUE(plain.Create("", &other, &parent, 201, nullptr, nullptr, kit_test::kPictureType, kit_test::kGreen, 0, 0,
                           0, 0));
  EXPECT_EQ(plain.GetStateCount(), 5);
  for (int key = 0; key <= 4; ++key) EXPECT_EQ(plain.FindStyle(key)->GetImage(), nullptr);
}

TEST_F(KitControlsTest, MouseAndEnablingPickTheDrawnLook) {
  CGUIEXSmoothBtn button;
  MakePictureButton(button);
  EXPECT_EQ(Centre(), RGB(0, 255, 0));

  InjectMouse(MouseAction::kMove, {180, 35});
  Pump();
  EXPECT_FALSE(button.IsTrackRequested());  // asked once on entry
  // The move only starts the tracking. The hover arrives once the clock has advanced by the hover
  // time and the queue is pumped again.
  platform::AdvanceManualClock(COM_GUI_EX::CGUIEXSmoothBtn::kHoverMilliseconds);
  Pump();
  EXPECT_TRUE(button.IsHovered());
  EXPECT_TRUE(button.IsTrackRequested());
  EXPECT_EQ(Centre(), RGB(0, 0, 255));

  InjectMouse(MouseAction::kLeftDown, {180, 35});
  Pump();
  // The mouse is still over the button, so this also shows pressed winning over hover in a real
  // draw.
  EXPECT_EQ(Centre(), RGB(255, 0, 0));
  InjectMouse(MouseAction::kLeftUp, {180, 35});
  Pump();
  // Comparing the whole list proves that the press and release sent a single click and no other
  // command.
  EXPECT_EQ(parent.commands, (std::vector<std::pair<UINT, WORD>>{{200, BN_CLICKED}}));

  InjectMouse(MouseAction::kMove, {20, 150});
  Pump();
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(Centre(), RGB(255, 255, 0));  // the click left it the focus
  EXPECT_EQ(button.GetCurrentState(), 0);  // each draw restores the state it found

  InjectMouse(MouseAction::kMove, {180, 35});  // the leave re-armed tracking
  Pump();
  EXPECT_FALSE(button.IsTrackRequested());

  button.Enable(FALSE);
  // The button has the focus and the mouse has just moved over it, yet disabled overrides both.
  EXPECT_EQ(Centre(), RGB(128, 128, 128));
}

TEST_F(KitControlsTest, TextButtonsTakeTheirColoursPerState) {
  CGUIEXSmoothBtn button;
  const CRect place(150, 20, 210, 50);
  ASSERT_TRUE(button.CreateText("OK", &place, &parent, 202, nullptr, false));
  auto picture = Render();
  // Three pixels in from the corner lies the fill, clear of the caption in the middle, while (150,
  // 20) is the border itself.
  EXPECT_EQ(PixelOf(*picture, 153, 23), RGB(212, 208, 200));
  EXPECT_EQ(PixelOf(*picture, 150, 20), RGB(128, 128, 128));
  InjectMouse(MouseAction::kMove, {155, 25});
  Pump();
  platform::AdvanceManualClock(COM_GUI_EX::CGUIEXSmoothBtn::kHoverMilliseconds);
  Pump();
  // A rendered picture is a snapshot, so it has to be taken again after the hover.
  picture = Render();
  EXPECT_EQ(PixelOf(*picture, 153, 23), RGB(182, 189, 210));
  EXPECT_EQ(PixelOf(*picture, 150, 20), RGB(10, 36, 106));
}

// The editor's dialogs make their buttons with the kit once the template's controls stand:
// the keys reach every control in the order it was made and go round, and OK, which Enter
// presses, shows the default frame (a black rim) while no button has the focus.
TEST_F(KitControlsTest, KitButtonsInADialogTakeTheKeysAndOkShowsTheDefaultFrame) {
  constexpr WORD kName = 1000, kMode = 1001;
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, RECT{0, 0, 200, 80}, u"Kit", 9,
                                             u"SimSun");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, RECT{7, 7, 107, 19}, kName, 0x81, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, RECT{7, 25, 107, 80}, kMode, 0x85, u"");
  // The buttons are created after the base class has run, which puts them behind the template's
  // two controls in the tab order.
  struct CKitDialog : CDialog {
    CGUIEXSmoothBtn ok, cancel;
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      const CRect okPlace(20, 100, 90, 124), cancelPlace(100, 100, 170, 124);
      ok.CreateText("OK", &okPlace, this, IDOK, nullptr, false);
      cancel.CreateText("Cancel", &cancelPlace, this, IDCANCEL, nullptr, false);
      // TRUE lets the dialog give the focus to its first tab stop, the name field, which is where
      // the key walk below starts.
      return TRUE;
    }
  } dialog;
  ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(writer.Bytes().data()), nullptr));
  const HWND hwnd = dialog.GetSafeHwnd();
  ::ShowWindow(hwnd, SW_SHOW);
  Pump();
  const HWND name = ::GetDlgItem(hwnd, kName), ok = dialog.ok.GetSafeHwnd(), cancel = dialog.cancel.GetSafeHwnd();
  ASSERT_EQ(::GetFocus(), name);
  // Returns the buttons that are drawn with a black rim, and checks for each that the drawing
  // agrees with the default state it reports to the dialog.
  const auto framed = [&] {
    std::vector<HWND> buttons;
    for (HWND button : {ok, cancel}) {
      const bool rim = PixelOf(*platform::ui::RenderWindow(button), 0, 0) == RGB(0, 0, 0);
      const bool reported = (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
      EXPECT_EQ(rim, reported) << "the drawn frame and the reported state differ";
      if (rim) buttons.push_back(button);
    }
    return buttons;
  };
  // The low word carries the id of the default button and the high word the flag saying that there
  // is one.
  EXPECT_EQ(::SendMessageA(hwnd, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(framed(), std::vector<HWND>{ok});

  // The walk starts with the focus on the name field, so that field comes last, and reaching it
  // proves the wrap-around.
  const HWND forward[] = {::GetDlgItem(hwnd, kMode), ok, cancel, name};
  for (HWND expected : forward) {
    ::SendMessageA(hwnd, WM_NEXTDLGCTL, 0, 0);  // Tab
    ASSERT_EQ(::GetFocus(), expected);
    // A focused button takes the default frame over. When the focus is on the edit or the combo
    // box, the frame goes back to OK.
    EXPECT_EQ(framed(), expected == ok || expected == cancel ? std::vector<HWND>{expected} : std::vector<HWND>{ok});
  }
  ::SendMessageA(hwnd, WM_NEXTDLGCTL, 1, 0);  // Shift+Tab goes round the other way
  // Going back from the first control wraps to the last one created.
  EXPECT_EQ(::GetFocus(), cancel);
  dialog.DestroyWindow();
}

TEST_F(KitControlsTest, LabelsNotifyClicksRepaintOnResizeAndKeepTheirVisibility) {
  CGUIEXImageLbl label;
  // SS_NOTIFY is required here, because a static control without it sends its parent no click
  // notifications.
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(150, 100, 200, 130), &parent, 210));
  label.SetBkColor(RGB(0, 128, 0));
  EXPECT_EQ(PixelOf(*Render(), 175, 115), RGB(0, 128, 0));
  platform::ui::InjectClick({175, 115});
  Pump();
  EXPECT_EQ(parent.commands, (std::vector<std::pair<UINT, WORD>>{{210, STN_CLICKED}}));

  // Drawing clears the modified flag, so the flag seen after the move can only come from the new
  // size.
  Render();
  EXPECT_FALSE(label.IsModified());
  label.MoveWindow(150, 100, 80, 30);  // a new size renders the look again
  EXPECT_TRUE(label.IsModified());
  // Column 225 lies beyond the old right edge at 200 and inside the new one at 150 + 80 = 230, so
  // it is painted only if the look was rendered at the new width.
  EXPECT_EQ(PixelOf(*Render(), 225, 115), RGB(0, 128, 0));

  const CRect target(20, 150, 60, 170);
  label.MoveLabel(&target, TRUE);
  EXPECT_TRUE(label.IsWindowVisible());
  CRect moved;
  label.GetWindowRect(&moved);
  EXPECT_EQ(moved, CRect(20, 150, 60, 170));

  label.ShowWindow(SW_HIDE);
  // Changing the text of a hidden label must store it and mark the look as outdated without
  // bringing the window back.
  label.SetText("hidden");
  EXPECT_FALSE(label.IsWindowVisible());
  CString text;
  label.GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "hidden");
  EXPECT_TRUE(label.IsModified());
}

}  // namespace
