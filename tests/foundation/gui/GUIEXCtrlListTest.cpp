// The kit's report list: what it keeps per cell follows the cells through row and column
// inserts and deletes, editors opened by clicks commit by keys and tell the parent, rows take
// the owner's height, and cells draw their colours, pictures and GIF frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KitImageSupport.h"
#include "KitWindowSupport.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/ListCellText.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/win/Clock.h"

namespace {

using COM_GUI_EX::CGUIEXCtrlList;
using COM_GUI_EX::CGUIEXGIF;

// Records the cell changes the list posts and the clicks it reports.
class CListOwner : public CWnd {
 public:
  std::vector<std::pair<int, int>> changes;
  std::vector<std::pair<int, int>> clicks;

 protected:
  LRESULT OnCellChanged(WPARAM row, LPARAM column) {
    changes.emplace_back(static_cast<int>(row), static_cast<int>(column));
    return 0;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    if (header->hdr.code == NM_CLICK && header->hdr.idFrom == kListId) clicks.emplace_back(header->iItem, header->iSubItem);
    return CWnd::OnNotify(wParam, lParam, result);
  }
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr UINT kListId = 40;
};

BEGIN_MESSAGE_MAP(CListOwner, CWnd)
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnCellChanged)
END_MESSAGE_MAP()

constexpr int kColumnWidth = 80;

class ReportListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COM_GUI_EX::StartupGUIKit(nullptr);
    platform::ui::ResetInputState();
    platform::SetManualClock(1000, 0);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner, CListOwner::kListId));
  }
  void TearDown() override {
    list.DestroyWindow();
    owner.DestroyWindow();
    platform::ui::PumpMessages();
    platform::ui::ResetInputState();
    COM_GUI_EX::ShutdownGUIKit();
    platform::UseSystemClock();
  }

  void AddColumn(int at, const char* title, int type, int width = kColumnWidth) {
    LVCOLUMN info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    info.pszText = const_cast<LPSTR>(title);
    info.cx = width;
    const int index = list.InsertColumn(at, &info);
    ASSERT_GE(index, 0);
    list.SetColumnType(index, type);
  }
  // Rows "r0", "r1" … with the sub-item texts given.
  void AddRows(int count, std::vector<const char*> subItems) {
    for (int row = 0; row < count; ++row) {
      list.InsertItem(row, ("r" + std::to_string(row)).c_str());
      for (std::size_t column = 0; column < subItems.size(); ++column)
        list.SetItemText(row, static_cast<int>(column) + 1, subItems[column]);
    }
  }
  std::string Title(int column) {
    char text[32] = {};
    LVCOLUMN info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    list.GetColumn(column, &info);
    return text;
  }
  void ClickCell(int row, int column) {
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_LABEL, cell));
    POINT point = cell.CenterPoint();
    list.ClientToScreen(&point);
    platform::AdvanceManualClock(1000);  // never a double click
    platform::ui::InjectClick(point);
    platform::ui::PumpMessages();
  }
  int ColumnCount() { return list.GetHeaderCtrl()->GetItemCount(); }

  CListOwner owner;
  CGUIEXCtrlList list;
};

// Each row r starts with colour r, image r, GIF r and list key r + 1 in its cells; after
// the operations every row still carries the marks of the row its first-column text names.
TEST_F(ReportListTest, CellEntriesMoveWithTheirRows) {
  struct Step {
    bool insert;
    int row;
  };
  const std::vector<std::vector<Step>> cases = {
      {{true, 0}}, {{true, 1}}, {{true, 3}},  {{true, 99}}, {{false, 0}},
      {{false, 1}}, {{false, 2}}, {{false, 7}}, {{true, 1}, {false, 0}, {true, 2}, {false, 3}},
  };
  std::vector<std::unique_ptr<CGUIEXGIF>> gifs;
  for (int i = 0; i < 3; ++i) gifs.push_back(std::make_unique<CGUIEXGIF>(nullptr, 0));
  AddColumn(0, "Name", 0);
  AddColumn(1, "Colour", 0);
  AddColumn(2, "Choice", 2);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    while (list.GetItemCount() > 0) list.DeleteItem(0);
    AddRows(3, {"", ""});
    for (int row = 0; row < 3; ++row) {
      list.SetCellBkColor(row, 1, RGB(row, 10, 20));
      list.SetCellImage(row, 2, row);
      list.SetCellGIF(row, 1, gifs[static_cast<std::size_t>(row)].get());
      list.SetCellComboList(row, 2, static_cast<WORD>(row + 1));
    }
    for (const Step& step : cases[c]) {
      if (step.insert)
        list.InsertItem(step.row, "new");
      else
        list.DeleteItem(step.row);
    }
    for (int row = 0; row < list.GetItemCount(); ++row) {
      const CString name = list.GetItemText(row, 0);
      SCOPED_TRACE(std::string(name));
      if (name == "new") {
        EXPECT_EQ(list.GetCellBkColor(row, 1), 0xFFFFFFu);
        EXPECT_EQ(list.GetCellImage(row, 2), -1);
        EXPECT_EQ(list.GetCellGIF(row, 1), nullptr);
        continue;
      }
      const int was = name[1] - '0';
      EXPECT_EQ(list.GetCellBkColor(row, 1), RGB(was, 10, 20));
      EXPECT_EQ(list.GetCellImage(row, 2), was);
      EXPECT_EQ(list.GetCellGIF(row, 1), gifs[static_cast<std::size_t>(was)].get());
    }
    // Past the last row nothing is left behind.
    const int past = list.GetItemCount();
    EXPECT_EQ(list.GetCellBkColor(past, 1), 0xFFFFFFu);
    EXPECT_EQ(list.GetCellGIF(past, 1), nullptr);
    list.RemoveComboStrings(2);
  }
}

// Columns "A", "B", "C" of types 1, 2 and 8, each with its own colour, image and list;
// whatever is inserted or deleted, a column keeps its type and entries.
TEST_F(ReportListTest, CellEntriesAndTypesMoveWithTheirColumns) {
  struct Case {
    bool insert;
    int column;
    BOOL succeeds;
    std::vector<std::string> titles;
  } const cases[] = {
      {true, 0, TRUE, {"new", "A", "B", "C"}}, {true, 1, TRUE, {"A", "new", "B", "C"}},
      {true, 99, TRUE, {"A", "B", "C", "new"}}, {false, 0, TRUE, {"B", "C"}},
      {false, 1, TRUE, {"A", "C"}},              {false, 5, FALSE, {"A", "B", "C"}},
  };
  const std::pair<const char*, int> columns[] = {{"A", 1}, {"B", 2}, {"C", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    while (ColumnCount() > 0) list.DeleteColumn(0);
    list.DeleteAllItems();
    for (int i = 0; i < 3; ++i) {
      AddColumn(i, columns[i].first, columns[i].second);
      list.RemoveComboStrings(i);
      list.AddComboString(i, columns[i].first, 0);
    }
    AddRows(1, {"", ""});
    for (int i = 0; i < 3; ++i) {
      list.SetCellBkColor(0, i, RGB(i, 1, 2));
      list.SetCellImage(0, i, i);
    }
    if (c.insert)
      AddColumn(c.column, "new", 0);
    else
      EXPECT_EQ(list.DeleteColumn(c.column), c.succeeds);
    ASSERT_EQ(ColumnCount(), static_cast<int>(c.titles.size()));
    for (int column = 0; column < ColumnCount(); ++column) {
      const std::string title = Title(column);
      EXPECT_EQ(title, c.titles[static_cast<std::size_t>(column)]);
      if (title == "new") {
        EXPECT_EQ(list.GetColumnType(column), 0);
        EXPECT_EQ(list.GetCellBkColor(0, column), 0xFFFFFFu);
        EXPECT_EQ(list.GetCellImage(0, column), -1);
        continue;
      }
      const int was = title[0] - 'A';
      EXPECT_EQ(list.GetColumnType(column), columns[was].second);
      EXPECT_EQ(list.GetCellBkColor(0, column), RGB(was, 1, 2));
      EXPECT_EQ(list.GetCellImage(0, column), was);
    }
  }
}

TEST_F(ReportListTest, LabelEditorCommitsTheCellByKeysAndTellsTheParent) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Value", 1);
  AddColumn(2, "Fixed", 0);
  AddRows(3, {"12", "x"});
  struct Case {
    UINT key;
    std::string value;  // the cell afterwards
    bool told;
  } const cases[] = {{VK_RETURN, "345", true}, {VK_ESCAPE, "12", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    list.SetItemText(1, 1, "12");
    list.HideEditors();
    owner.changes.clear();
    owner.clicks.clear();
    ClickCell(1, 1);
    // One notice of the click: a cell that opens a dialog opens it once.
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks.back(), std::make_pair(1, 1));
    CEdit* edit = list.GetEditControl();
    ASSERT_NE(edit, nullptr);
    CRect cell, placed;
    list.GetSubItemRect(1, 1, LVIR_LABEL, cell);
    edit->GetWindowRect(&placed);
    list.ScreenToClient(&placed);
    EXPECT_EQ(placed, cell);
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "12");
    char shown[16] = {};
    edit->GetWindowText(shown, sizeof shown);
    EXPECT_STREQ(shown, "12");
    platform::ui::InjectCharacters("345");
    platform::ui::InjectKeyPress(c.key);
    platform::ui::PumpMessages();
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), c.value);
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "r1");  // the first column keeps its text
    const std::vector<std::pair<int, int>> told = {{1, 1}};
    using Changes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(owner.changes, c.told ? told : Changes());
  }
  // Neither a click on the first column nor on a column of type 0 opens an editor.
  list.HideEditors();
  ClickCell(2, 0);
  ClickCell(2, 2);
  EXPECT_EQ(list.GetEditControl(), nullptr);
}

TEST_F(ReportListTest, DropDownListChoosesByKeysAndWritesTheCell) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Mode", 2);
  AddColumn(2, "Speed", 2);
  AddRows(3, {"Mid", "Slow"});
  for (const char* text : {"Off", "On", "On"}) list.AddComboString(1, text, 0);
  for (const char* text : {"Low", "Mid", "High"}) list.AddComboString(1, text, 7);
  list.AddComboString(2, "Slow", 0);
  list.AddComboString(2, "Fast", 0);
  list.SetCellComboList(1, 1, 7);
  CComboBox& combo = list.GetComboBox();

  // Row 0 uses list 0, where "Mid" is missing: entry 0 is shown, the cell stays.
  ClickCell(0, 1);
  ASSERT_TRUE(combo.IsWindowVisible());
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(std::string(list.GetItemText(0, 1)), "Mid");
  EXPECT_TRUE(owner.changes.empty());
  // A second click on the current cell opens nothing again.
  list.SetItemText(0, 1, "On");
  ClickCell(0, 1);
  EXPECT_EQ(combo.GetCurSel(), 0);

  // Row 1 uses list 7 and finds its text; Down picks the next entry. (The open list's window
  // reaches over the rows below, so it is closed first.)
  list.HideEditors();
  ClickCell(1, 1);
  EXPECT_EQ(list.GetCurrentRow(), 1);
  EXPECT_EQ(list.GetCurrentColumn(), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  platform::ui::InjectKeyPress(VK_DOWN);
  platform::ui::PumpMessages();
  EXPECT_EQ(std::string(list.GetItemText(1, 1)), "High");
  EXPECT_EQ(owner.changes, (std::vector<std::pair<int, int>>{{1, 1}}));

  // Another cell of the same row opens there; equal texts choose the last.
  list.SetItemText(2, 1, "On");
  list.HideEditors();
  ClickCell(2, 1);
  EXPECT_EQ(combo.GetCurSel(), 2);
  ClickCell(2, 2);
  EXPECT_EQ(list.GetCurrentColumn(), 2);
  EXPECT_EQ(combo.GetCurSel(), 0);
  CRect cell, placed;
  list.GetSubItemRect(2, 2, LVIR_LABEL, cell);
  combo.GetWindowRect(&placed);
  list.ScreenToClient(&placed);
  EXPECT_EQ(placed.TopLeft(), cell.TopLeft());
  EXPECT_EQ(placed.Width(), cell.Width());

  // Vertical scrolling closes it.
  list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(combo.IsWindowVisible());
  EXPECT_EQ(list.GetCurrentColumn(), -1);
}

// On an empty cell the list opens with its first entry lit; taking that entry as it stands
// (the list dropped and closed on it) is a choice: it goes into the cell and is reported.
TEST_F(ReportListTest, TakingTheLitEntryOfAnEmptyCellChoosesIt) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Item", 2);
  AddRows(1, {""});
  list.AddComboString(1, "Oven", 0);
  list.AddComboString(1, "Pump", 0);
  CComboBox& combo = list.GetComboBox();
  ClickCell(0, 1);
  ASSERT_TRUE(combo.IsWindowVisible());
  ASSERT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(std::string(list.GetItemText(0, 1)), "");
  for (UINT key : {VK_F4, VK_RETURN}) {
    platform::ui::InjectKeyPress(key);
    platform::ui::PumpMessages();
  }
  EXPECT_EQ(std::string(list.GetItemText(0, 1)), "Oven");
  EXPECT_EQ(owner.changes, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(ReportListTest, EditCellOpensOnlyValidListCells) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Mode", 2);
  AddColumn(2, "Text", 1);
  AddRows(2, {"b", "c"});
  list.AddComboString(1, "a", 0);
  list.AddComboString(1, "b", 0);
  CComboBox& combo = list.GetComboBox();
  list.EditCell(1, 1);
  EXPECT_TRUE(combo.IsWindowVisible());
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(list.GetCurrentRow(), 1);
  list.EditCell(1, 2);  // another type only closes the list
  EXPECT_FALSE(combo.IsWindowVisible());
  list.EditCell(0, 1);
  list.EditCell(5, 1);  // no such row
  EXPECT_FALSE(combo.IsWindowVisible());
  EXPECT_EQ(list.GetCurrentRow(), 0);
}

TEST_F(ReportListTest, RowHeightIsTheOwnersWhenAboveZero) {
  AddColumn(0, "Name", 0);
  AddRows(2, {});
  auto rowHeight = [&] {
    CRect bounds;
    list.GetItemRect(1, &bounds, LVIR_BOUNDS);
    return bounds.Height();
  };
  const int own = rowHeight();
  ASSERT_GT(own, 0);
  struct Case {
    int set;
    int expected;
  } const cases[] = {{37, 37}, {0, own}, {-1, own}, {own + 5, own + 5}};
  for (const Case& c : cases) {
    list.SetRowHeight(c.set);
    EXPECT_EQ(rowHeight(), c.expected) << c.set;
  }
}

TEST_F(ReportListTest, ColumnDividersCannotBeDragged) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Value", 0);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  POINT from{kColumnWidth, 5}, to{kColumnWidth + 50, 5};
  header->ClientToScreen(&from);
  header->ClientToScreen(&to);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, from);
  platform::ui::InjectMouse(platform::ui::MouseAction::kMove, to);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, to);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, from);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, from);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, from);
  platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, from);
  platform::ui::PumpMessages();
  EXPECT_EQ(list.GetColumnWidth(0), kColumnWidth);
  EXPECT_NE(dynamic_cast<COM_GUI_EX::CGUIEXHeaderCtrl*>(list.GetHeaderCtrl()), nullptr);
}

// A list control made elsewhere (a dialog's) becomes owner-drawn with the kit's header when
// it is subclassed.
TEST_F(ReportListTest, SubclassedListBecomesOwnerDrawnWithTheKitHeader) {
  const HWND made = CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 100,
                                    owner.GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR{41}), nullptr, nullptr);
  ASSERT_TRUE(made);
  CGUIEXCtrlList taken;
  ASSERT_TRUE(taken.SubclassWindow(made));
  EXPECT_TRUE(taken.GetStyle() & LVS_OWNERDRAWFIXED);
  EXPECT_NE(dynamic_cast<COM_GUI_EX::CGUIEXHeaderCtrl*>(taken.GetHeaderCtrl()), nullptr);
  EXPECT_EQ(taken.GetColumnType(0), 0);
  taken.DestroyWindow();
}

// Cells fill with their colour but for their leftmost pixel column; a picture is fitted
// and centred; a GIF cell shows the frame its text names, nothing for a frame it lacks.
TEST_F(ReportListTest, CellsDrawColoursFittedPicturesAndGifFrames) {
  AddColumn(0, "Name", 0, 60);
  AddColumn(1, "Picture", 3, 60);
  AddColumn(2, "Frame", 4, 60);
  AddRows(2, {"", "1"});
  list.SetItemText(1, 2, "5");
  list.SetRowHeight(20);
  list.SetBkColor(RGB(0, 0, 0));
  CImageList images;
  ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 1, 1));
  CBitmap picture;
  std::vector<DWORD> red(64, 0x00FF0000);
  ASSERT_TRUE(picture.CreateBitmap(8, 8, 1, 32, red.data()));
  ASSERT_EQ(images.Add(&picture, static_cast<CBitmap*>(nullptr)), 0);
  list.SetImageList(&images, LVSIL_SMALL);
  const std::vector<BYTE> bytes = kit_test::Gif(4, 4, {{1, 10}, {2, 10}});  // green, then blue
  CGUIEXGIF gif(bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_EQ(gif.GetFrameCount(), 2u);
  for (int row = 0; row < 2; ++row) {
    list.SetRowBkColor(row, RGB(250, 250, 0));
    list.SetCellImage(row, 1, 0);
    list.SetCellGIF(row, 2, &gif);
  }
  list.SetCellBkColor(0, 0, RGB(0, 200, 200));
  auto shot = platform::ui::RenderWindow(owner.GetSafeHwnd());
  ASSERT_TRUE(shot);
  CRect row0;
  list.GetItemRect(0, &row0, LVIR_BOUNDS);
  const int middle = row0.top + 10;
  using kit_test::Near;
  using kit_test::PixelOf;
  EXPECT_TRUE(Near(PixelOf(*shot, 30, middle), RGB(0, 200, 200)));
  EXPECT_TRUE(Near(PixelOf(*shot, 0, middle), RGB(0, 0, 0)));  // the divider column
  // 8 × 8 fitted into 60 × 20: 20 × 20 centred from x = 80.
  EXPECT_TRUE(Near(PixelOf(*shot, 90, middle), RGB(255, 0, 0)));
  EXPECT_TRUE(Near(PixelOf(*shot, 75, middle), RGB(250, 250, 0)));
  EXPECT_TRUE(Near(PixelOf(*shot, 105, middle), RGB(250, 250, 0)));
  EXPECT_TRUE(Near(PixelOf(*shot, 150, middle), RGB(0, 0, 255)));  // frame 1
  EXPECT_TRUE(Near(PixelOf(*shot, 150, middle + 20), RGB(250, 250, 0)));  // frame 5: none
  list.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace

TEST_F(ReportListTest, UnicodeEditorStoresTheCellAsItsColumnWants) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Inline", 5);
  AddColumn(2, "Reference", 6);
  AddColumn(3, "Plain", 0);
  AddRows(2, {"a", "b", "c"});
  const CStringW thai(u"\u0E01\u0E02");  // not in the system code page
  struct Case {
    int column;
    CStringW typed;
    bool marker;   // stored as a marker rather than plain text
    bool inlined;  // the marker carries its code units
  } const cases[] = {
      {1, thai, true, true}, {2, thai, true, false}, {2, CStringW(u"Pump"), false, false}, {1, CStringW(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    list.HideEditors();
    owner.changes.clear();
    ClickCell(1, c.column);
    CUnicodeEdit& edit = list.GetUnicodeEdit();
    ASSERT_TRUE(edit.IsWindowVisible());
    EXPECT_EQ(list.GetUnicodeEditRow(), 1);
    EXPECT_EQ(list.GetUnicodeEditColumn(), c.column);
    CRect cell, placed;
    list.GetSubItemRect(1, c.column, LVIR_LABEL, cell);
    edit.GetWindowRect(&placed);
    list.ScreenToClient(&placed);
    EXPECT_EQ(placed, cell);

    // Typing stores the cell at once, without telling the parent.
    edit.SetText(c.typed);
    platform::ui::PumpMessages();
    const CString stored = list.GetItemText(1, c.column);
    EXPECT_EQ(CUnicodeStringMG::IsMarker(stored) != FALSE, c.marker) << stored.GetString();
    if (c.marker) {
      EXPECT_EQ(CUnicodeStringMG::IsInlineMarker(stored) != FALSE, c.inlined);
    }
    EXPECT_TRUE(COM_GUI_EX::DecodeCellText(stored) == c.typed);
    EXPECT_TRUE(owner.changes.empty());
  }

  // A cell of another type closes it; a scroll of the list does too.
  ClickCell(0, 1);
  ASSERT_TRUE(list.GetUnicodeEdit().IsWindowVisible());
  ClickCell(0, 3);
  EXPECT_FALSE(list.GetUnicodeEdit().IsWindowVisible());
  EXPECT_EQ(list.GetUnicodeEditRow(), -1);
  ClickCell(1, 2);
  list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_FALSE(list.GetUnicodeEdit().IsWindowVisible());
}

TEST_F(ReportListTest, UnicodeEditorEndsALabelEditWithANotice) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Reference", 6);
  AddRows(1, {"old"});
  list.EditCell(0, 1);  // makes the cell current
  CEdit* label = list.EditLabel(0);
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(list.GetUnicodeEdit().IsWindowVisible());
  EXPECT_TRUE(list.GetUnicodeEdit().GetText() == CStringW(u"old"));
  list.GetUnicodeEdit().SetText(u"\u0E01");
  label->SetFocus();
  platform::ui::InjectKeyPress(VK_RETURN);
  platform::ui::PumpMessages();
  EXPECT_FALSE(list.GetUnicodeEdit().IsWindowVisible());
  EXPECT_TRUE(CUnicodeStringMG::IsIndexMarker(list.GetItemText(0, 1)));
  EXPECT_EQ(std::string(list.GetItemText(0, 0)), "r0");
  EXPECT_EQ(owner.changes, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(list.GetCurrentColumn(), 0);
}

TEST_F(ReportListTest, UnicodeListShowsEntriesDecodedAndWritesThemStored) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Choice", 8);
  AddRows(2, {"none"});
  CString reference;
  ASSERT_NE(CUnicodeStringMG::GetInstance().EncodeText(u"\u0E01\u0E02", reference, FALSE), 0);
  list.AddComboString(1, "plain", 0);
  list.AddComboString(1, reference + " x", 0);
  ClickCell(1, 1);
  CUnicodeComboBox& combo = list.GetUnicodeComboBox();
  ASSERT_TRUE(combo.IsWindowVisible());
  ASSERT_EQ(combo.GetCount(), 2);
  CStringW shown;
  combo.GetLBText(1, shown);
  EXPECT_TRUE(shown == CStringW(u"\u0E01\u0E02 x"));
  // The cell's text is in no entry: the first is chosen and written to the cell.
  EXPECT_EQ(combo.GetCurSel(), 0);
  owner.changes.clear();
  combo.SetCurSel(1);
  list.SendMessage(WM_COMMAND, MAKEWPARAM(CGUIEXCtrlList::kComboId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  platform::ui::PumpMessages();
  EXPECT_EQ(std::string(list.GetItemText(1, 1)), std::string(reference + " x"));
  EXPECT_EQ(owner.changes, (std::vector<std::pair<int, int>>{{1, 1}}));
  list.HideEditors();
  EXPECT_FALSE(combo.IsWindowVisible());
}

TEST_F(ReportListTest, LabelEditorStaysPinnedOverItsCell) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Value", 1);
  AddRows(1, {"12"});
  ClickCell(0, 1);
  CEdit* edit = list.GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->MoveWindow(0, 0, 10, 10);
  CRect cell, placed;
  list.GetSubItemRect(0, 1, LVIR_LABEL, cell);
  edit->GetWindowRect(&placed);
  list.ScreenToClient(&placed);
  EXPECT_EQ(placed, cell);
  platform::ui::InjectKeyPress(VK_ESCAPE);
  platform::ui::PumpMessages();
  EXPECT_EQ(list.GetEditControl(), nullptr);
}

TEST_F(ReportListTest, DeleteAllItemsForgetsEveryCellEntry) {
  AddColumn(0, "Name", 0);
  AddColumn(1, "Choice", 2);
  AddRows(2, {"a"});
  CGUIEXGIF gif(nullptr, 0);
  list.SetCellBkColor(1, 1, RGB(1, 2, 3));
  list.SetCellImage(1, 1, 4);
  list.SetCellGIF(1, 1, &gif);
  list.AddComboString(1, "zero", 0);
  list.AddComboString(1, "seven", 7);
  list.SetCellComboList(1, 1, 7);
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  AddRows(2, {"a"});
  EXPECT_EQ(list.GetCellBkColor(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(list.GetCellImage(1, 1), -1);
  EXPECT_EQ(list.GetCellGIF(1, 1), nullptr);
  // The lists stay, but the rebuilt row uses list 0 again.
  list.EditCell(1, 1);
  ASSERT_EQ(list.GetComboBox().GetCount(), 1);
  CString first;
  list.GetComboBox().GetLBText(0, first);
  EXPECT_EQ(std::string(first), "zero");
}
