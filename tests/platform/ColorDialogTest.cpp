// The colour dialog driven through the modal hook: clicking cells of its grids, typing red,
// green and blue, adding custom colours, OK and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WindowTestSupport.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/ButtonControl.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/ColorGrid.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/ModalLoop.h"

namespace {

using namespace platform::ui;
using namespace platform::framework;

using Script = std::function<void(HWND dialog)>;

// Goes the way of a real click: the middle of the cell is computed in the grid's client
// coordinates, turned into the screen coordinates that InjectClick takes, and the queue is pumped
// so that the dialog has reacted before the caller reads anything.
void ClickCell(HWND dialog, int gridId, int index) {
  const HWND grid = GetDlgItem(dialog, gridId);
  const RECT cell = ColorGridCell(grid, index);
  POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  ClientToScreen(grid, &centre);
  InjectClick(centre);
  window_test::Pump();
}

// No success flag is asked for, so an empty or unreadable field counts as 0 and looks the same as
// a typed 0.
COLORREF EditedColor(HWND dialog) {
  return RGB(GetDlgItemInt(dialog, kColorRedEditId, nullptr, FALSE), GetDlgItemInt(dialog, kColorGreenEditId, nullptr, FALSE),
             GetDlgItemInt(dialog, kColorBlueEditId, nullptr, FALSE));
}

COLORREF CellColor(HWND dialog, int gridId, int index) {
  return static_cast<COLORREF>(SendDlgItemMessageA(dialog, gridId, CGM_GETCOLOR, static_cast<WPARAM>(index), 0));
}

void Click(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }

// DoModal does not return until the dialog ends, so a test cannot act after calling it. Its steps
// are a script instead, which the modal hook runs with the dialog's window; the script has to end
// the dialog itself by clicking OK or Cancel.
class ColorDialogTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // These colours outlive a dialog and therefore a test. Filling them with white keeps what one
    // test added from shifting the places the next one looks at.
    COLORREF* saved = CColorDialog::GetSavedCustomColors();
    std::fill(saved, saved + kCustomColorCount, RGB(255, 255, 255));
    m_owner = Top();
    platform::ui::SetModalHook([this](HWND modal) { m_script(modal); });
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, so it has to go before the fixture does.
    platform::ui::SetModalHook({});
    WindowTest::TearDown();
  }

  // Scripts capture the test's locals by reference. That holds because they run inside DoModal,
  // while the test is still waiting in this call.
  INT_PTR Run(CColorDialog& dialog, Script script) {
    m_script = std::move(script);
    dialog.m_cc.hwndOwner = m_owner;
    return dialog.DoModal();
  }

  HWND m_owner = nullptr;
  Script m_script;
};

TEST_F(ColorDialogTest, TheInitialColourIsPreselectedAndKeptOnOk) {
  CColorDialog dialog(RGB(255, 0, 0), CC_FULLOPEN);
  COLORREF shown = 0;
  COLORREF selectedCell = 0;
  ASSERT_EQ(Run(dialog, [&](HWND modal) {
              shown = EditedColor(modal);
              const LRESULT index = SendDlgItemMessageA(modal, kColorBasicGridId, CGM_GETSEL, 0, 0);
              // A negative index means that no cell is selected; CLR_INVALID then fails the
              // comparison below instead of asking for a cell that does not exist.
              selectedCell = index >= 0 ? CellColor(modal, kColorBasicGridId, static_cast<int>(index)) : CLR_INVALID;
              Click(modal, IDOK);
            }),
            IDOK);
  EXPECT_EQ(shown, RGB(255, 0, 0));
  EXPECT_EQ(selectedCell, RGB(255, 0, 0));
  EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
}

TEST_F(ColorDialogTest, AChosenColourIsTheResultOnlyWhenConfirmed) {
  struct Case {
    COLORREF initial;
    bool byEdits;  // else a click on basic cell 9
    int button;
    // The clicked cell's colour is known only once the dialog is open, so 0 stands for it here. A
    // row therefore cannot expect black.
    COLORREF expected;
  };
  const COLORREF typed = RGB(10, 20, 255);
  const Case cases[] = {
      {RGB(255, 0, 0), false, IDOK, 0},  // 0: the clicked cell's colour
      {RGB(255, 0, 0), true, IDOK, typed},
      {RGB(255, 0, 0), false, IDCANCEL, RGB(255, 0, 0)},
      {CLR_INVALID, false, IDCANCEL, CLR_INVALID},
  };
  for (const Case& c : cases) {
    CColorDialog dialog(c.initial, CC_FULLOPEN | CC_RGBINIT);
    COLORREF clicked = 0;
    COLORREF shown = 0;
    const INT_PTR result = Run(dialog, [&](HWND modal) {
      if (c.byEdits) {
        SetDlgItemTextA(modal, kColorRedEditId, "10");
        SetDlgItemTextA(modal, kColorGreenEditId, "20");
        SetDlgItemTextA(modal, kColorBlueEditId, "300");  // more than a byte holds: 255
      } else {
        ClickCell(modal, kColorBasicGridId, 9);
        clicked = CellColor(modal, kColorBasicGridId, 9);
        shown = EditedColor(modal);
      }
      Click(modal, c.button);
    });
    EXPECT_EQ(result, c.button);
    if (!c.byEdits) {
      EXPECT_EQ(shown, clicked) << "the edits follow the clicked cell";
    }
    EXPECT_EQ(dialog.GetColor(), c.expected ? c.expected : clicked) << c.button;
  }
}

TEST_F(ColorDialogTest, WithoutAPreselectedColourOkLeavesTheResultAlone) {
  // The callers that offer "no colour yet" pass an invalid colour and test for it afterwards.
  CColorDialog none(CLR_INVALID, CC_FULLOPEN);
  ASSERT_EQ(Run(none, [](HWND modal) { Click(modal, IDOK); }), IDOK);
  EXPECT_EQ(none.GetColor(), CLR_INVALID);
  CColorDialog unanswered(RGB(1, 2, 3), CC_FULLOPEN);
  // With no hook nobody answers the dialog: DoModal comes back as cancelled and the colour passed
  // in remains.
  platform::ui::SetModalHook({});
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
  EXPECT_EQ(unanswered.GetColor(), RGB(1, 2, 3));
}

TEST_F(ColorDialogTest, CustomColoursAreKeptForTheNextDialog) {
  CColorDialog first(0, CC_FULLOPEN);
  ASSERT_EQ(Run(first, [](HWND modal) {
              SetDlgItemTextA(modal, kColorRedEditId, "1");
              SetDlgItemTextA(modal, kColorGreenEditId, "2");
              SetDlgItemTextA(modal, kColorBlueEditId, "3");
              Click(modal, kColorAddButtonId);
              // Makes another colour current, so the second addition can be told from the first:
              // it has to land in the second place and leave the third white.
              ClickCell(modal, kColorBasicGridId, 0);
              Click(modal, kColorAddButtonId);
              Click(modal, IDOK);
            }),
            IDOK);
  // Points at the live array, not at a copy, so the check after the cancelled dialog reads the
  // contents of that moment.
  const COLORREF* saved = CColorDialog::GetSavedCustomColors();
  EXPECT_EQ(saved[0], RGB(1, 2, 3));
  EXPECT_NE(saved[1], RGB(255, 255, 255));
  EXPECT_EQ(saved[2], RGB(255, 255, 255));

  // A cancelled dialog leaves them as they were; the next one offers them.
  CColorDialog cancelled(0, CC_FULLOPEN);
  Run(cancelled, [](HWND modal) {
    ClickCell(modal, kColorBasicGridId, 5);
    Click(modal, kColorAddButtonId);
    Click(modal, IDCANCEL);
  });
  EXPECT_EQ(saved[2], RGB(255, 255, 255));
  CColorDialog second(0, CC_FULLOPEN);
  COLORREF offered = 0;
  ASSERT_EQ(Run(second, [&](HWND modal) {
              // Read before the click, to show that the colour was offered from the start and not
              // put there by choosing the cell.
              offered = CellColor(modal, kColorCustomGridId, 0);
              ClickCell(modal, kColorCustomGridId, 0);
              Click(modal, IDOK);
            }),
            IDOK);
  EXPECT_EQ(offered, RGB(1, 2, 3));
  EXPECT_EQ(second.GetColor(), RGB(1, 2, 3));
}

TEST_F(ColorDialogTest, TheCustomPartShowsWhenFullyOpenOrAskedFor) {
  for (const DWORD flags : {DWORD{0}, CC_FULLOPEN}) {
    CColorDialog dialog(0, flags);
    bool visibleAtStart = false;
    bool visibleAfterAsking = false;
    // With no flags the red edit is hidden until the define button is clicked; with CC_FULLOPEN it
    // shows at once, and the same click must not hide it.
    Run(dialog, [&](HWND modal) {
      visibleAtStart = IsWindowVisible(GetDlgItem(modal, kColorRedEditId));
      Click(modal, kColorDefineButtonId);
      visibleAfterAsking = IsWindowVisible(GetDlgItem(modal, kColorRedEditId));
      Click(modal, IDCANCEL);
    });
    EXPECT_EQ(visibleAtStart, flags == CC_FULLOPEN);
    EXPECT_TRUE(visibleAfterAsking);
  }
}

}  // namespace
