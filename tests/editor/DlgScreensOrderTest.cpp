// The screens order dialog driven through the modal hook: its rows, the moves at the click
// (and the page references that follow them), the current-screen flag; then the document's
// command around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlPButton.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/DlgScreensOrder.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Message.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgScreensOrder;

struct tagClick {
  int row;
  int column;
  bool newPress = true;  // false: the same press told again, as the list tells a new cell
};

class ScreensOrder : public ::testing::Test {
 protected:
  // A new open project of `screens` screens, the one at `current` current.
  void Make(int screens, int current) {
    theApp.SetCurrentProject(nullptr);
    m_original.clear();
    m_project = std::make_unique<CProject>();
    ASSERT_EQ(m_project->ReplaceDevice(2020), 1);
    m_project->AttachDevice();
    while (m_project->GetScreenCount() < screens) m_project->AddScreen();
    List()->SetCurrentScreen(List()->GetScreenAt(current));
    for (int i = 0; i < screens; ++i) m_original.push_back(List()->GetScreenAt(i));
    theApp.SetCurrentProject(m_project.get());
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  CScreensList* List() { return m_project->GetScreensList(); }
  // The screens in their order now, as their places before the test.
  std::vector<int> Order() {
    std::vector<int> order;
    for (int i = 0; i < List()->GetScreenCount(); ++i) {
      for (std::size_t was = 0; was < m_original.size(); ++was)
        if (List()->GetScreenAt(i) == m_original[was]) order.push_back(static_cast<int>(was));
    }
    return order;
  }
  // Clicks the cells, then closes with Esc; the rows seen after the last click.
  int Run(Dlg& dialog, const std::vector<tagClick>& clicks) {
    int rows = -1;
    m_driver.script = [&](HWND window) {
      for (const tagClick& click : clicks) {
        if (click.newPress) platform::ui::PumpMessages();
        ClickCell(window, Dlg::kListId, click.row, click.column);
      }
      rows = dialog.GetList()->GetItemCount();
      SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    };
    dialog.InitModal(nullptr);
    dialog.DoModal();
    return rows;
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  std::unique_ptr<CProject> m_project;
  std::vector<CScreenBase*> m_original;
};

// A row per screen: its number, its page name, the "Up" and "Down" pictures from the program's
// own bitmaps; the dialog is 480 x 360 and has no caption bar.
TEST_F(ScreensOrder, RowsShowNumberNameAndBothPictures) {
  Make(3, 0);
  List()->GetScreenAt(1)->SetPageName("Recipes");
  Dlg dialog(nullptr);
  std::vector<std::vector<std::string>> cells;
  std::vector<std::pair<int, int>> images;
  int pictures = 0;
  LONG style = 0;
  CRect window;
  m_driver.script = [&](HWND hwnd) {
    COM_GUI_EX::CGUIEXCtrlList* list = dialog.GetList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
      cells.push_back({list->GetItemText(row, 0).GetString(), list->GetItemText(row, 1).GetString()});
      images.emplace_back(list->GetCellImage(row, Dlg::kUpColumn), list->GetCellImage(row, Dlg::kDownColumn));
    }
    if (CImageList* well = list->GetImageList(LVSIL_SMALL)) pictures = well->GetImageCount();
    style = GetWindowLongA(hwnd, GWL_STYLE);
    GetWindowRect(hwnd, &window);
    SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
  };
  dialog.InitModal(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0][0], "1");
  EXPECT_EQ(cells[2][0], "3");
  EXPECT_EQ(cells[1][1], "Recipes");
  EXPECT_EQ(cells[0][1], std::string(m_original[0]->GetPageName().GetString()));
  for (const auto& pair : images) EXPECT_EQ(pair, std::make_pair(Dlg::kUpImage, Dlg::kDownImage));
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(window.Width(), 480);
  EXPECT_EQ(window.Height(), 360);
  EXPECT_EQ(dialog.CurrentScreenMoved(), 0);
}

// Moves at the click, each one place; past either end nothing moves. The flag tells whether the
// current screen's place took part, whether it was the moved row or its neighbour.
TEST_F(ScreensOrder, MovesAndTheCurrentScreenFlag) {
  const struct {
    const char* what;
    int screens;
    int current;
    std::vector<tagClick> clicks;
    std::vector<int> order;
    int flag;
    bool moved;
  } cases[] = {
      {"up on the first row, down on the last", 3, 1, {{0, 2}, {2, 3}}, {0, 1, 2}, 0, false},
      {"one screen refuses both", 1, 0, {{0, 2}, {0, 3}}, {0}, 0, false},
      {"the row below the current one up", 3, 0, {{1, 2}}, {1, 0, 2}, 1, true},
      {"the current row down", 3, 1, {{1, 3}}, {0, 2, 1}, 1, true},
      {"rows away from the current one", 4, 0, {{3, 2}, {1, 3}}, {0, 3, 1, 2}, 0, true},
      {"index and name columns do nothing", 3, 0, {{1, 0}, {1, 1}}, {0, 1, 2}, 0, false},
      {"one press told twice moves once", 3, 0, {{2, 2}, {2, 2, false}}, {0, 2, 1}, 0, true},
      {"a second press on the cell moves again", 3, 1, {{2, 2}, {2, 2}}, {0, 1, 2}, 1, true},
      {"a row or column outside the list", 3, 0, {{3, 2}, {-1, 2}, {1, 4}}, {0, 1, 2}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.screens, c.current);
    Dlg dialog(nullptr);
    const int rows = Run(dialog, c.clicks);
    EXPECT_EQ(rows, c.screens);
    EXPECT_EQ(Order(), c.order) << "moves stay after Esc";
    EXPECT_EQ(dialog.CurrentScreenMoved(), c.flag);
    EXPECT_EQ(dialog.AnyScreenMoved() != FALSE, c.moved);
    EXPECT_EQ(List()->GetCurrentScreen(), m_original[c.current]) << "the current screen stays the same screen";
  }
}

// Moving page 3 above page 2: a page button that went to page 2 now goes to page 3, where that
// screen is now, and the rows are numbered anew in the new order.
TEST_F(ScreensOrder, PageReferencesFollowTheMove) {
  Make(3, 0);
  auto* button = new CControlPButton(m_original[0], 1);
  CDataAttributes* data = button->GetDataAttributes();
  const std::string pageName = CLanguage::GetInstance().LoadText(CScreensList::kJumpPageNameId);
  data->FindAttribute(CLanguage::GetInstance().LoadText(CScreensList::kJumpTypeNameId))->SetInt(0);
  data->FindAttribute(pageName.c_str())->SetInt(1);
  m_original[0]->AddControl(button, 1);
  Dlg dialog(nullptr);
  std::string secondName;
  m_driver.script = [&](HWND window) {
    ClickCell(window, Dlg::kListId, 2, Dlg::kUpColumn);
    secondName = dialog.GetList()->GetItemText(1, Dlg::kNameColumn).GetString();
    SendMessageA(window, WM_COMMAND, IDOK, 0);
  };
  dialog.InitModal(nullptr);
  dialog.DoModal();
  EXPECT_EQ(data->FindAttribute(pageName.c_str())->GetInt(), 2);
  EXPECT_EQ(List()->GetScreenAt(2), m_original[1]);
  EXPECT_EQ(secondName, std::string(m_original[2]->GetPageName().GetString()));
}

}  // namespace
