// The GIF library dialogs driven through the modal hook: adding an entry from a typed file
// path with its preselected frames, the ten-frame limit, editing, deleting, choosing an entry
// for an animation control, and the "Animate" row's filler on real controls.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlAnimate.h"
#include "datafeatures/GifManagement.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/KitImageSupport.h"
#include "platform/TempFolder.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "project/AttributeBase.h"
#include "properties/DlgGifDetail.h"
#include "properties/DlgGifManage.h"
#include "properties/GifValueDspF.h"

namespace {

using namespace dialog_test;
using Frames = std::vector<int>;

std::vector<BYTE> GifOfFrames(int count) {
  std::vector<kit_test::GifFrame> frames;
  for (int i = 0; i < count; ++i) frames.push_back({static_cast<BYTE>(i % 4), 10});
  return kit_test::Gif(8, 8, frames);
}

Frames Of(const CWordArray& frames) {
  Frames out;
  for (int i = 0; i < frames.GetSize(); ++i) out.push_back(frames[i]);
  return out;
}

Frames EntryFrames(const tagGifEntry& entry) {
  Frames out;
  for (int i = 0; i < entry.GetStateCount(); ++i) out.push_back(entry.frames[i]);
  return out;
}

// The rows of the frame table marked chosen.
Frames ChosenRows(COM_GUI_EX::CGUIEXCtrlList& table) {
  Frames out;
  for (int row = 0; row < table.GetItemCount(); ++row) {
    if (table.GetCellImage(row, CDlgGifDetail::kSelectColumn) == CDlgGifDetail::kChosenImage) out.push_back(row);
  }
  return out;
}

void Press(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void DoubleClickCell(HWND dialog, UINT listId, int row, int column) {
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = GetDlgItem(dialog, static_cast<int>(listId));
  click.hdr.idFrom = listId;
  click.hdr.code = NM_DBLCLK;
  click.iItem = row;
  click.iSubItem = column;
  SendMessageA(dialog, WM_NOTIFY, listId, reinterpret_cast<LPARAM>(&click));
}

bool IsFileDialog(HWND modal) { return GetDlgItem(modal, platform::framework::kFileDialogNameEditId) != nullptr; }

class GifDialogs : public ::testing::Test {
 protected:
  void SetUp() override { Library().RemoveAll(); }
  void TearDown() override { Library().RemoveAll(); }

  static CGifManagement& Library() { return CGifManagement::GetInstance(); }
  static tagGifEntry* AddEntry(const char* description, int frameCount, std::initializer_list<WORD> chosen) {
    const std::vector<BYTE> bytes = GifOfFrames(frameCount);
    CWordArray frames;
    for (WORD frame : chosen) frames.Add(frame);
    return Library().AddGif(0, description, bytes.data(), static_cast<UINT>(bytes.size()), frames);
  }
  std::string WriteGif(const std::string& name, int frameCount) {
    const std::string path = m_folder / name;
    const std::vector<BYTE> bytes = GifOfFrames(frameCount);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  INT_PTR RunManage(CDlgGifManage& dialog, const std::function<void(HWND)>& script) {
    m_driver.script = script;
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }
  // Add with `path` typed into the file dialog, then `detail` on the entry dialog.
  void AddFromFile(HWND manage, const std::string& path, const std::function<void(CDlgGifDetail&, HWND)>& detail) {
    m_driver.nested = [path, detail](HWND modal) {
      if (IsFileDialog(modal)) {
        SetDlgItemTextA(modal, platform::framework::kFileDialogNameEditId, path.c_str());
        SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
        // A file that must exist and does not keeps the file dialog open.
        if (!IsEnded(modal)) SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
        return;
      }
      auto* dialog = dynamic_cast<CDlgGifDetail*>(CWnd::FromHandle(modal));
      ASSERT_NE(dialog, nullptr);
      detail(*dialog, modal);
    };
    Press(manage, CDlgGifManage::kAddId);
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  test::TempFolder m_folder;
};

}  // namespace

TEST(GifEntryDefaults, FramesAreSpreadOverTheGifAtMostTen) {
  const struct {
    UINT count;
    Frames frames;
  } cases[] = {{0, {}},
               {1, {0}},
               {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
               {11, {0, 2, 4, 6, 8, 10}},
               {25, {0, 3, 6, 9, 12, 15, 18, 21, 24}},
               {100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
               {101, {0, 11, 22, 33, 44, 55, 66, 77, 88, 99}}};
  for (const auto& c : cases) EXPECT_EQ(Of(CDlgGifDetail::DefaultFrames(c.count)), c.frames) << c.count;
}

TEST(GifEntryDefaults, DescriptionIsGifCountAndFileTitleCutToThirty) {
  device_test::CDeviceTestEnvironment environment;
  const std::string prefix = CLanguage::GetInstance().LoadText(9153);
  const struct {
    const char* path;
    int count;
    std::string description;
  } cases[] = {{"/tmp/fan.spin.gif", 2, prefix + "2_fan"},
               {"C:\\pictures\\pump.GIF", 0, prefix + "0_pump"},
               {"/tmp/.hidden", 1, prefix + "1_.hidden"},
               {"fan.gif", 3, prefix + "3_"},
               {"/tmp/a-very-long-file-title-of-many-words.gif", 12,
                (prefix + "12_a-very-long-file-title-of-many-words").substr(0, 30)}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(CDlgGifDetail::DefaultDescription(c.path, c.count).GetString()), c.description) << c.path;
}

// A typed GIF path of 25 frames: the entry dialog starts with every third frame and the
// default description; OK adds the entry, lists it as the current row and marks the library
// changed, which Cancel afterwards does not undo.
TEST_F(GifDialogs, AddFromAFileListsTheEntryAndCancelKeepsIt) {
  AddEntry("first", 3, {0});
  const std::string path = WriteGif("spinner.gif", 25);
  CDlgGifManage dialog(nullptr);
  const INT_PTR result = RunManage(dialog, [&](HWND window) {
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    AddFromFile(window, path, [](CDlgGifDetail& detail, HWND modal) {
      EXPECT_EQ(ChosenRows(*detail.GetFrameTable()), (Frames{0, 3, 6, 9, 12, 15, 18, 21, 24}));
      EXPECT_EQ(detail.GetChosenCount(), 9);
      char text[64] = {};
      GetDlgItemTextA(modal, CDlgGifDetail::kDescriptionId, text, sizeof text);
      EXPECT_EQ(std::string(text), std::string(CLanguage::GetInstance().LoadText(9153)) + "1_spinner");
      SetDlgItemTextA(modal, CDlgGifDetail::kDescriptionId, "  Spinner  ");
      SendDlgItemMessageA(modal, CDlgGifDetail::kKindListId, CB_SETCURSEL, 1, 0);
      Press(modal, IDOK);
    });
    EXPECT_EQ(Library().GetCount(), 2);
    EXPECT_EQ(dialog.GetTable()->GetItemCount(), 2);
    EXPECT_EQ(dialog.GetCurrentRow(), 1);
    EXPECT_EQ(std::string(dialog.GetTable()->GetItemText(1, 4).GetString()), "Spinner");
    EXPECT_EQ(std::string(dialog.GetTable()->GetItemText(1, 3).GetString()),
              std::string(CLanguage::GetInstance().LoadText(9152)));
    EXPECT_TRUE(dialog.IsChanged());
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(Library().GetCount(), 2);
  const tagGifEntry& added = *Library().GetAt(1);
  EXPECT_EQ(EntryFrames(added), (Frames{0, 3, 6, 9, 12, 15, 18, 21, 24}));
  EXPECT_EQ(std::string(added.description), "Spinner");
  EXPECT_EQ(added.importType, 1);
  EXPECT_EQ(added.gif, GifOfFrames(25)) << "the library keeps the file's bytes";
  GUID chosen{};
  EXPECT_FALSE(dialog.GetChosenGuid(&chosen)) << "Cancel chooses nothing";
}

// A file dialog left without a choice, a missing file and an entry dialog cancelled all leave
// the library and the flag as they were.
TEST_F(GifDialogs, AddWithoutAFileOrCancelledChangesNothing) {
  CDlgGifManage dialog(nullptr);
  RunManage(dialog, [&](HWND window) {
    m_driver.nested = [](HWND modal) { SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0); };
    Press(window, CDlgGifManage::kAddId);
    m_driver.answers = {IDOK};  // the file dialog's "not found"
    AddFromFile(window, m_folder / "missing.gif", [](CDlgGifDetail&, HWND) { ADD_FAILURE() << "no entry dialog"; });
    AddFromFile(window, WriteGif("cancelled.gif", 4), [](CDlgGifDetail&, HWND modal) { Press(modal, IDCANCEL); });
    Press(window, IDOK);
  });
  EXPECT_EQ(Library().GetCount(), 0);
  EXPECT_FALSE(dialog.IsChanged());
  GUID chosen{};
  EXPECT_FALSE(dialog.GetChosenGuid(&chosen)) << "no row to choose";
}

// A file that gives no frame is refused by its name before the entry dialog opens; a file
// above a mebibyte has its size said first, and Cancel there takes nothing.
TEST_F(GifDialogs, AFileThatIsNoPictureIsRefusedAndALargeOneIsAskedForFirst) {
  const std::string text = m_folder / "notes.gif";
  std::ofstream(text) << "not a picture";
  const std::string large = m_folder / "large.gif";
  std::ofstream(large, std::ios::binary) << std::string(std::size_t{2} << 20, '\x01');
  auto noEntry = [](CDlgGifDetail&, HWND) { ADD_FAILURE() << "no entry dialog"; };
  CDlgGifManage dialog(nullptr);
  RunManage(dialog, [&](HWND window) {
    m_driver.answers = {IDOK};
    AddFromFile(window, text, noEntry);
    m_driver.answers = {IDCANCEL};
    AddFromFile(window, large, noEntry);
    m_driver.answers = {IDOK, IDOK};  // taken, then refused: its bytes give no picture
    AddFromFile(window, large, noEntry);
    Press(window, IDOK);
  });
  EXPECT_EQ(Library().GetCount(), 0);
  EXPECT_FALSE(dialog.IsChanged());
  const std::vector<std::string>& boxes = m_driver.boxes;
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find(text), std::string::npos) << boxes[0];
  for (int asked : {1, 2}) {
    EXPECT_NE(boxes[asked].find(large), std::string::npos) << boxes[asked];
    EXPECT_NE(boxes[asked].find("2 MB"), std::string::npos) << boxes[asked];
  }
  EXPECT_NE(boxes[3].find(large), std::string::npos) << boxes[3];
  EXPECT_NE(boxes[3].find("cannot be read"), std::string::npos) << boxes[3];
}

// Eleven frames start with six chosen; four more make ten, an eleventh is refused with the
// limit message; taking all away and OK is refused with the no-frame message.
TEST_F(GifDialogs, EntryDialogKeepsToTenFramesAndAtLeastOne) {
  tagGifEntry* entry = AddEntry("eleven", 11, {0, 2, 4, 6, 8, 10});
  CWordArray frames;
  CDlgGifDetail detail(&frames, nullptr);
  ASSERT_TRUE(detail.SetEditGuid(&entry->guid));
  GUID unknown = entry->guid;
  unknown.Data1 ^= 1;
  CDlgGifDetail other(&frames, nullptr);
  EXPECT_FALSE(other.SetEditGuid(&unknown));

  m_driver.answers = {IDOK, IDOK};
  m_driver.script = [&](HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& table = *detail.GetFrameTable();
    ASSERT_EQ(table.GetItemCount(), 11);
    EXPECT_EQ(ChosenRows(table), (Frames{0, 2, 4, 6, 8, 10}));
    for (int row : {1, 3, 5, 7}) ClickCell(window, CDlgGifDetail::kFrameTableId, row, CDlgGifDetail::kSelectColumn);
    EXPECT_EQ(detail.GetChosenCount(), 10);
    ClickCell(window, CDlgGifDetail::kFrameTableId, 9, CDlgGifDetail::kSelectColumn);
    EXPECT_EQ(detail.GetChosenCount(), 10);
    EXPECT_EQ(ChosenRows(table), (Frames{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    ASSERT_EQ(m_driver.boxes.size(), 1u);
    CString limit;
    limit.Format(CLanguage::GetInstance().LoadText(CDlgGifDetail::kLimitText), 10);
    EXPECT_EQ(m_driver.boxes[0], std::string(limit.GetString()));
    ClickCell(window, CDlgGifDetail::kFrameTableId, 9, 1);  // not the select column: nothing
    EXPECT_EQ(detail.GetChosenCount(), 10);

    for (int row : ChosenRows(table)) ClickCell(window, CDlgGifDetail::kFrameTableId, row, CDlgGifDetail::kSelectColumn);
    EXPECT_EQ(detail.GetChosenCount(), 0);
    Press(window, IDOK);
    EXPECT_FALSE(IsEnded(window)) << "OK without a frame stays open";
    ASSERT_EQ(m_driver.boxes.size(), 2u);
    EXPECT_EQ(m_driver.boxes[1], std::string(CLanguage::GetInstance().LoadText(CDlgGifDetail::kNoFrameText)));
    ClickCell(window, CDlgGifDetail::kFrameTableId, 7, CDlgGifDetail::kSelectColumn);
    ClickCell(window, CDlgGifDetail::kFrameTableId, 3, CDlgGifDetail::kSelectColumn);
    Press(window, IDOK);
  };
  detail.InitModal(nullptr);
  EXPECT_EQ(detail.DoModal(), IDOK);
  EXPECT_EQ(Of(frames), (Frames{3, 7})) << "in row order";
  BYTE kind = 9;
  CString description;
  detail.GetResult(kind, description);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(std::string(description.GetString()), "eleven");
}

// A double click edits its row (Edit and the button share the path); the library takes the
// new frames and description at once and the row shows them.
TEST_F(GifDialogs, DoubleClickEditsTheRowInPlace) {
  AddEntry("one", 4, {0});
  AddEntry("two", 4, {1, 2});
  CDlgGifManage dialog(nullptr);
  RunManage(dialog, [&](HWND window) {
    m_driver.nested = [](HWND modal) {
      auto* detail = dynamic_cast<CDlgGifDetail*>(CWnd::FromHandle(modal));
      ASSERT_NE(detail, nullptr);
      EXPECT_EQ(ChosenRows(*detail->GetFrameTable()), (Frames{1, 2}));
      ClickCell(modal, CDlgGifDetail::kFrameTableId, 1, CDlgGifDetail::kSelectColumn);
      SetDlgItemTextA(modal, CDlgGifDetail::kDescriptionId, "second");
      Press(modal, IDOK);
    };
    DoubleClickCell(window, CDlgGifManage::kTableId, 1, 3);
    EXPECT_EQ(dialog.GetCurrentRow(), 1);
    EXPECT_EQ(std::string(dialog.GetTable()->GetItemText(1, 4).GetString()), "second");
    EXPECT_EQ(std::string(dialog.GetTable()->GetItemText(1, 2).GetString()), "2") << "the preview frame";
    // Outside the rows: no current row, nothing edited.
    m_driver.nested = [](HWND) { ADD_FAILURE() << "nothing to edit"; };
    DoubleClickCell(window, CDlgGifManage::kTableId, 5, 1);
    EXPECT_EQ(dialog.GetCurrentRow(), -1);
    Press(window, CDlgGifManage::kEditId);
    Press(window, IDOK);
  });
  EXPECT_EQ(EntryFrames(*Library().GetAt(1)), (Frames{2}));
  EXPECT_EQ(std::string(Library().GetAt(1)->description), "second");
  EXPECT_TRUE(dialog.IsChanged());
  GUID chosen{};
  EXPECT_FALSE(dialog.GetChosenGuid(&chosen)) << "OK without a current row";
}

// Delete asks first; the entry goes from the library, the control that used it keeps its
// GUID (and finds no picture), and the first row becomes current.
TEST_F(GifDialogs, DeleteAsksAndLeavesTheControlsGuid) {
  AddEntry("keep", 2, {0});
  tagGifEntry* used = AddEntry("used", 2, {0});
  const GUID usedGuid = used->guid;
  CControlAnimate animation(nullptr, 1);
  animation.SetGifGuid(&usedGuid);
  CDlgGifManage dialog(nullptr);
  m_driver.answers = {IDCANCEL, IDOK};
  RunManage(dialog, [&](HWND window) {
    ClickCell(window, CDlgGifManage::kTableId, 1, 2);
    Press(window, CDlgGifManage::kDeleteId);
    EXPECT_EQ(Library().GetCount(), 2) << "Cancel keeps it";
    EXPECT_FALSE(dialog.IsChanged());
    Press(window, CDlgGifManage::kDeleteId);
    EXPECT_EQ(dialog.GetTable()->GetItemCount(), 1);
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    Press(window, IDOK);
  });
  ASSERT_EQ(m_driver.boxes.size(), 2u);
  EXPECT_EQ(m_driver.boxes[0], std::string(CLanguage::GetInstance().LoadText(CDlgGifManage::kDeleteQuestion)));
  EXPECT_EQ(Library().GetCount(), 1);
  EXPECT_EQ(Library().FindByGuid(&usedGuid), nullptr);
  EXPECT_TRUE(dialog.IsChanged());
  GUID kept{};
  ASSERT_EQ(animation.GetGifGuid(&kept), 1);
  EXPECT_TRUE(GuidEquals(&kept, &usedGuid));
  EXPECT_EQ(animation.FindGif(), nullptr);
}

// In choice mode the preselected entry's row is current; a GUID the library lacks gives row
// 0, and OK chooses the current row's entry.
TEST_F(GifDialogs, ChoiceModePreselectsTheEntryOrRowZero) {
  AddEntry("a", 2, {0});
  tagGifEntry* b = AddEntry("b", 2, {0});
  GUID unknown = b->guid;
  unknown.Data2 ^= 0x55;
  const struct {
    const GUID* preselected;
    int row;
  } cases[] = {{&b->guid, 1}, {&unknown, 0}};
  for (const auto& c : cases) {
    CDlgGifManage dialog(nullptr);
    dialog.SetCurrentGuid(c.preselected);
    EXPECT_EQ(RunManage(dialog, [&](HWND window) {
      EXPECT_EQ(dialog.GetCurrentRow(), c.row);
      Press(window, IDOK);
    }), IDOK);
    GUID chosen{};
    ASSERT_TRUE(dialog.GetChosenGuid(&chosen));
    EXPECT_TRUE(GuidEquals(&chosen, &Library().GetAt(c.row)->guid)) << c.row;
  }
}

// The "Animate" row: the control's entry is preselected; the chosen one is stored, in every
// control of a multiple selection; OK without an entry still answers 1 and stores nothing.
TEST_F(GifDialogs, AnimateFillerPreselectsAndStoresTheChoice) {
  tagGifEntry* a = AddEntry("a", 2, {0});
  tagGifEntry* b = AddEntry("b", 2, {1});
  CControlAnimate first(nullptr, 1);
  CControlAnimate second(nullptr, 1);
  first.SetGifGuid(&b->guid);
  CAttributeBase* animate = first.GetDataBlockAttribute();
  ASSERT_EQ(animate->GetFiller(), CGifValueDspF::GetInstance());
  CWnd window;
  const auto open = [&](CAttributeBase* attribute, int expectedRow, int chooseRow, UINT button) {
    m_driver.script = [&](HWND dialog) {
      auto* manage = dynamic_cast<CDlgGifManage*>(CWnd::FromHandle(dialog));
      ASSERT_NE(manage, nullptr);
      EXPECT_EQ(manage->GetCurrentRow(), expectedRow);
      if (chooseRow >= 0) ClickCell(dialog, CDlgGifManage::kTableId, chooseRow, 4);
      Press(dialog, button);
    };
    return attribute->FillEditor(&window, 1);
  };
  EXPECT_EQ(open(animate, 1, 0, IDCANCEL), 0);
  GUID stored{};
  ASSERT_EQ(first.GetGifGuid(&stored), 1);
  EXPECT_TRUE(GuidEquals(&stored, &b->guid)) << "Cancel stores nothing";
  EXPECT_EQ(open(animate, 1, 0, IDOK), 1);
  ASSERT_EQ(first.GetGifGuid(&stored), 1);
  EXPECT_TRUE(GuidEquals(&stored, &a->guid));

  // A 15-byte reference is none: no preselection beyond row 0.
  const BYTE shortReference[15] = {1, 2, 3};
  second.SetAnimateData(shortReference, sizeof shortReference);
  EXPECT_EQ(open(second.GetDataBlockAttribute(), 0, 1, IDOK), 1);
  ASSERT_EQ(second.GetGifGuid(&stored), 1);
  EXPECT_TRUE(GuidEquals(&stored, &b->guid));

  std::unique_ptr<CAttributeBase> merged(animate->Clone(nullptr));
  merged->SetFiller(animate->GetFiller());
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>;
  targets->AddTail(first.GetDataBlockAttribute());
  targets->AddTail(second.GetDataBlockAttribute());
  merged->SetLinkedAttributes(targets);
  merged->SetMixed();
  EXPECT_EQ(open(merged.get(), 0, 1, IDOK), 1);
  for (CControlAnimate* control : {&first, &second}) {
    ASSERT_EQ(control->GetGifGuid(&stored), 1);
    EXPECT_TRUE(GuidEquals(&stored, &b->guid));
  }

  Library().RemoveAll();
  CControlAnimate empty(nullptr, 1);
  EXPECT_EQ(open(empty.GetDataBlockAttribute(), -1, -1, IDOK), 1);
  EXPECT_EQ(empty.GetGifGuid(&stored), 0);
}
