// The picture list dialog driven through the modal hook: its defaults, the set it writes
// (offsets, entries, pictures read on OK), reopening what it wrote, damaged sets, the colour
// commands that spare the error row, and the "Set" row's filler on real controls.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlImageList.h"
#include "controls/PictureListSet.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/KitImageSupport.h"
#include "platform/TempFolder.h"
#include "platform/framework/ColorDialogApi.h"
#include "platform/framework/FileDialogApi.h"
#include "project/AttributeBase.h"
#include "properties/DlgPicList.h"
#include "properties/PicListValueDspF.h"

namespace {

using namespace dialog_test;
using PictureBytes = std::vector<BYTE>;
using PicListDlg = CDlgPicList;

// One row of either table as a test compares it. Rows are built positionally, so the field order
// text, path, color, backColor must match every braced list below, and the defaulted equality lets
// whole vectors of rows be compared at once.
struct tagPicRow {
  std::string text;
  std::string path;
  COLORREF color;
  COLORREF backColor;
  bool operator==(const tagPicRow&) const = default;
};

// Works for both tables. The two colours are read from the cells' background colour, not from cell
// text, and each call takes a fresh snapshot that later commands do not change.
std::vector<tagPicRow> RowsOf(COM_GUI_EX::CGUIEXCtrlList& table) {
  std::vector<tagPicRow> rows;
  for (int row = 0; row < table.GetItemCount(); ++row) {
    rows.push_back({table.GetItemText(row, PicListDlg::kTextColumn).GetString(), table.GetItemText(row, PicListDlg::kPathColumn).GetString(),
                    table.GetCellBkColor(row, PicListDlg::kColorColumn), table.GetCellBkColor(row, PicListDlg::kBackColorColumn)});
  }
  return rows;
}

// Loaded through the language table instead of spelled out, so the expected rows and byte lengths
// follow the text that is actually loaded.
std::string ErrorText() { return CLanguage::GetInstance().LoadText(PicListDlg::kDefaultErrorText); }

// Copies instead of casting a pointer, because an entry can begin at an odd offset after the
// variable-length texts. There is no range check, so the caller has to assert the size of the set
// first.
DWORD U32(const PictureBytes& bytes, std::size_t at) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
WORD U16(const PictureBytes& bytes, std::size_t at) {
  WORD value = 0;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

// SendMessage returns only after the command has been handled, so a test can check the tables on
// the very next line.
void PicListPress(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }


// The set and the count belong to the fixture, not to the dialog, so a second Run in the same test
// opens on what the first one stored. Each test starts with a new fixture and therefore with an
// empty set.
class PictureListDialog : public ::testing::Test {
 protected:
  // Builds a new dialog over the fixture's set and count and returns the id that ended it. The
  // driver's script refers to the local dialog and to the caller's script, so it is valid only
  // until Run returns. The script has to press OK or Cancel itself.
  INT_PTR Run(const std::function<void(PicListDlg&, HWND)>& script) {
    PicListDlg dialog(&m_set, &m_count, nullptr);
    m_driver.script = [&](HWND window) { script(dialog, window); };
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }
  // Writes a real 8 x 8 GIF, so that the dialog has something to decode on OK. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before the path is
  // returned.
  std::string WritePicture(const std::string& name) {
    const std::string path = m_folder / name;
    const PictureBytes gif = kit_test::Gif(8, 8, {{1, 10}});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()),
                                                 static_cast<std::streamsize>(gif.size()));
    return path;
  }
  // A picture chosen for `row` of the states table through the folder cell.
  void ChoosePicture(HWND window, int row, const std::string& path) {
    // The answer has to be in place before the click, because the click is what opens the file
    // dialog. The path is captured by value since the driver still holds this function after
    // ChoosePicture has returned.
    m_driver.nested = [path](HWND files) {
      SetDlgItemTextA(files, platform::framework::kFileDialogNameEditId, path.c_str());
      SendDlgItemMessageA(files, IDOK, BM_CLICK, 0, 0);
    };
    ClickCell(window, PicListDlg::kStateTableId, row, PicListDlg::kChooseColumn);
  }

  // Declared first, so it is built before the driver and the folder and destroyed after them.
  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  test::TempFolder m_folder;
  PictureBytes m_set;
  // OK stores a number of states, which is 0 or more, so -1 still being there shows that nothing
  // was written.
  int m_count = -1;
};

}  // namespace

// A new control: three one-space states and the built-in error row; OK stores the spaces as
// empty texts and paths.
TEST_F(PictureListDialog, DefaultsAndTheirStoredForm) {
  EXPECT_EQ(Run([](PicListDlg& dialog, HWND window) {
    EXPECT_EQ(RowsOf(*dialog.GetStateTable()), std::vector<tagPicRow>(3, {" ", " ", PicListDlg::kStateColor, PicListDlg::kBackColor}));
    EXPECT_EQ(RowsOf(*dialog.GetErrorTable()), (std::vector<tagPicRow>{{ErrorText(), " ", PicListDlg::kErrorColor, PicListDlg::kBackColor}}));
    EXPECT_EQ(dialog.GetCurrentStateRow(), 0);
    EXPECT_EQ(dialog.GetErrorTable()->GetCellImage(0, 0), CTableDialogBase::kMarkerCurrentImage);
    EXPECT_EQ(dialog.GetStateTable()->GetCellImage(1, PicListDlg::kChooseColumn), PicListDlg::kFolderImage);
    EXPECT_EQ(dialog.GetStateTable()->GetCellImage(1, PicListDlg::kClearColumn), PicListDlg::kCrossImage);
    PicListPress(window, IDOK);
  }), IDOK);
  // The count covers the states only, while the set also holds the error entry: 3 states make 4
  // entries.
  EXPECT_EQ(m_count, 3);
  const CPictureListSet set(m_set);
  ASSERT_EQ(set.GetCount(), 4);
  // Stops before index 3, the error entry, whose text is not empty.
  for (int k = 0; k < 3; ++k) {
    tagPictureListEntry entry;
    ASSERT_TRUE(set.ReadEntry(k, entry));
    EXPECT_EQ(std::string(entry.text.GetString()), "");
    EXPECT_EQ(std::string(entry.path.GetString()), "");
  }
}

// The stored bytes: header with total size, count and offsets; each entry its size, the
// magic, both colours, lengths with their zeros and the picture as PNG — read on OK from
// the chosen file, and none for a file deleted before OK (its path still stored).
TEST_F(PictureListDialog, OkWritesTheSetWithPicturesReadNow) {
  const std::string kept = WritePicture("valve.gif");
  const std::string deleted = WritePicture("gone.gif");
  Run([&](PicListDlg& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    PicListPress(window, PicListDlg::kRemoveId);
    EXPECT_EQ(states.GetItemCount(), 2);
    states.SetItemText(0, PicListDlg::kTextColumn, "Open");
    states.SetItemText(1, PicListDlg::kTextColumn, "Shut");
    ChoosePicture(window, 0, kept);
    ChoosePicture(window, 1, deleted);
    EXPECT_EQ(std::string(states.GetItemText(1, PicListDlg::kPathColumn).GetString()), deleted);
    // Deleted after it was chosen but before OK: this order is what tells a picture read on OK
    // from one read when it was chosen.
    std::filesystem::remove(deleted);
    PicListPress(window, IDOK);
  });
  ASSERT_EQ(m_count, 2);
  // The header takes 4 bytes of total size, 4 of count and 4 for each offset: 8 + 3 * 4 = 20. The
  // reads below rely on these bytes being there.
  ASSERT_GE(m_set.size(), 20u);
  EXPECT_EQ(U32(m_set, 0), m_set.size());
  EXPECT_EQ(U32(m_set, 4), 3u);
  const std::size_t first = U32(m_set, 8);
  EXPECT_EQ(first, 20u);
  // An entry's fixed part is 24 bytes: size at 0, magic at 4, the colours at 8 and 12, the 16-bit
  // text and path lengths at 16 and 18, and the picture size at 20. Text, path and picture follow
  // without gaps.
  const DWORD pictureSize = U32(m_set, first + 20);
  ASSERT_GT(pictureSize, 8u);
  // The 5 is "Open" with its terminating zero, and the path has one more byte for its own zero.
  EXPECT_EQ(U32(m_set, first), 24 + 5 + kept.size() + 1 + pictureSize);
  EXPECT_EQ(U32(m_set, first + 4), CPictureListSet::kEntryMagic);
  EXPECT_EQ(U32(m_set, first + 8), PicListDlg::kStateColor);
  EXPECT_EQ(U32(m_set, first + 12), PicListDlg::kBackColor);
  EXPECT_EQ(U16(m_set, first + 16), 5);
  EXPECT_EQ(U16(m_set, first + 18), kept.size() + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_set.data() + first + 24)), "Open");
  // The picture starts right behind the path's zero and is PNG although the chosen file was a GIF.
  EXPECT_EQ(std::memcmp(m_set.data() + first + 24 + 5 + kept.size() + 1, "\x89PNG", 4), 0);

  const std::size_t second = U32(m_set, 12);
  // Entries lie back to back, so each offset is the previous one plus the size of the entry there.
  EXPECT_EQ(second, first + U32(m_set, first));
  EXPECT_EQ(U32(m_set, second), 24 + 5 + deleted.size() + 1);
  EXPECT_EQ(U32(m_set, second + 20), 0u) << "the file was gone at OK";

  const std::size_t error = U32(m_set, 16);
  EXPECT_EQ(error, second + U32(m_set, second));
  const std::string errorText = ErrorText();
  // The last + 1 is the single zero byte of the empty path.
  EXPECT_EQ(U32(m_set, error), 24 + errorText.size() + 1 + 1);
  EXPECT_EQ(U32(m_set, error + 8), PicListDlg::kErrorColor);
  EXPECT_EQ(U16(m_set, error + 16), errorText.size() + 1);
  EXPECT_EQ(U16(m_set, error + 18), 1) << "the one-space path is stored empty";
  // The error entry ends exactly at the end of the set, with no padding behind it.
  EXPECT_EQ(error + U32(m_set, error), m_set.size());

  // Reopened: the same rows, the path kept.
  Run([&](PicListDlg& dialog, HWND window) {
    EXPECT_EQ(RowsOf(*dialog.GetStateTable()),
              (std::vector<tagPicRow>{{"Open", kept, PicListDlg::kStateColor, PicListDlg::kBackColor},
                                      {"Shut", deleted, PicListDlg::kStateColor, PicListDlg::kBackColor}}));
    // The path is now empty, not the single space of a new dialog, because the space was stored as
    // an empty string.
    EXPECT_EQ(RowsOf(*dialog.GetErrorTable()), (std::vector<tagPicRow>{{errorText, "", PicListDlg::kErrorColor, PicListDlg::kBackColor}}));
    PicListPress(window, IDCANCEL);
  });
}

// Every state removed: only the error entry is stored and the count is 0; reopening shows no
// state and exactly the stored error row. The cross clears a path.
TEST_F(PictureListDialog, RemovingEveryStateKeepsOnlyTheErrorEntry) {
  const std::string picture = WritePicture("alarm.gif");
  Run([&](PicListDlg& dialog, HWND window) {
    for (int i = 0; i < 3; ++i) PicListPress(window, PicListDlg::kRemoveId);
    EXPECT_EQ(dialog.GetStateTable()->GetItemCount(), 0);
    PicListPress(window, PicListDlg::kRemoveId);  // nothing left: nothing happens
    // Written out here because ChoosePicture clicks in the states table only.
    m_driver.nested = [picture](HWND files) {
      SetDlgItemTextA(files, platform::framework::kFileDialogNameEditId, picture.c_str());
      SendDlgItemMessageA(files, IDOK, BM_CLICK, 0, 0);
    };
    ClickCell(window, PicListDlg::kErrorTableId, 0, PicListDlg::kChooseColumn);
    EXPECT_EQ(std::string(dialog.GetErrorTable()->GetItemText(0, PicListDlg::kPathColumn).GetString()), picture);
    dialog.GetErrorTable()->SetItemText(0, PicListDlg::kTextColumn, "No such state");
    PicListPress(window, IDOK);
  });
  EXPECT_EQ(m_count, 0);
  const CPictureListSet set(m_set);
  // With no states left, the error entry is the last and also the first, so it is read at index 0.
  ASSERT_EQ(set.GetCount(), 1);
  tagPictureListEntry entry;
  ASSERT_TRUE(set.ReadEntry(0, entry));
  EXPECT_FALSE(entry.image.empty());
  Run([&](PicListDlg& dialog, HWND window) {
    // A set holding just an error entry is not the same as an empty set, which would open with
    // three default states.
    EXPECT_EQ(dialog.GetStateTable()->GetItemCount(), 0);
    EXPECT_EQ(RowsOf(*dialog.GetErrorTable()),
              (std::vector<tagPicRow>{{"No such state", picture, PicListDlg::kErrorColor, PicListDlg::kBackColor}}));
    ClickCell(window, PicListDlg::kErrorTableId, 0, PicListDlg::kClearColumn);
    EXPECT_EQ(std::string(dialog.GetErrorTable()->GetItemText(0, PicListDlg::kPathColumn).GetString()), "");
    PicListPress(window, IDCANCEL);
  });
}

// A set from a damaged file: entries that do not read are skipped; without a readable last
// entry the error row is the default one.
TEST_F(PictureListDialog, DamagedSetsOpenOnWhatReads) {
  std::vector<tagPictureListEntry> entries(3);
  entries[0].text = "A";
  entries[1].text = "B";
  entries[2].text = "Err";
  const PictureBytes good = CPictureListSet::Write(entries);
  // Overwrites one 32-bit field of one entry in a copy, so every case starts from the good bytes.
  // The entry is found through the offset table: entry 2 has its offset at 8 + 4 * 2 = 16.
  const auto damaged = [&](std::size_t entry, std::size_t field, DWORD value) {
    PictureBytes bytes = good;
    const std::size_t at = U32(good, 8 + 4 * entry) + field;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // Field 4 is an entry's magic and field 0 its size. In the last case the count's two low bytes
  // turn 3 into 0xFFFF = 65535, whose offset table alone would need 8 + 4 * 65535 = 262148 bytes.
  const struct {
    const char* what;
    PictureBytes set;
    std::vector<std::string> states;
    std::string error;
  } cases[] = {
      {"first entry not an entry", damaged(0, 4, 0), {"B"}, "Err"},
      {"error entry past the end", damaged(2, 0, 0xFFFF), {"A", "B"}, ErrorText()},
      {"more entries than bytes", [&] { PictureBytes b = good; b[4] = 0xFF; b[5] = 0xFF; return b; }(), {}, ErrorText()},
  };
  for (const auto& c : cases) {
    m_set = c.set;
    Run([&](PicListDlg& dialog, HWND window) {
      std::vector<std::string> states;
      for (const tagPicRow& row : RowsOf(*dialog.GetStateTable())) states.push_back(row.text);
      EXPECT_EQ(states, c.states) << c.what;
      // Uses the range-checked at(0) because the number of error rows is compared only on the next
      // line.
      EXPECT_EQ(RowsOf(*dialog.GetErrorTable()).at(0).text, c.error) << c.what;
      EXPECT_EQ(dialog.GetErrorTable()->GetItemCount(), 1) << c.what;
      PicListPress(window, IDCANCEL);
    });
    EXPECT_EQ(m_set, c.set) << "Cancel keeps the caller's bytes";
  }
}

// All Color and All BackColor colour every state and never the error row; a cancelled colour
// dialog changes nothing. Add appends an empty state and makes it current.
TEST_F(PictureListDialog, AllColoursSpareTheErrorRow) {
  // Two different colours, so that a command colouring the wrong column would show.
  constexpr COLORREF kGreen = RGB(0, 200, 0);
  constexpr COLORREF kGrey = RGB(90, 90, 90);
  Run([&](PicListDlg& dialog, HWND window) {
    PicListPress(window, PicListDlg::kAddId);
    EXPECT_EQ(dialog.GetCurrentStateRow(), 3);
    // Each answer is set before its press, because the press opens the colour dialog and returns
    // after it has closed.
    m_driver.nested = AnswerColour(kGreen, IDCANCEL);
    PicListPress(window, PicListDlg::kAllBackColorId);
    m_driver.nested = AnswerColour(kGreen, IDOK);
    PicListPress(window, PicListDlg::kAllBackColorId);
    m_driver.nested = AnswerColour(kGrey, IDOK);
    PicListPress(window, PicListDlg::kAllColorId);
    // Covers the appended row too, so the commands reach added states as well as the defaults.
    for (const tagPicRow& row : RowsOf(*dialog.GetStateTable())) {
      EXPECT_EQ(row.backColor, kGreen);
      EXPECT_EQ(row.color, kGrey);
    }
    EXPECT_EQ(RowsOf(*dialog.GetErrorTable())[0].backColor, PicListDlg::kBackColor);
    EXPECT_EQ(RowsOf(*dialog.GetErrorTable())[0].color, PicListDlg::kErrorColor);
    PicListPress(window, PicListDlg::kResetId);
    // Reset drops the fourth row along with the chosen colours.
    EXPECT_EQ(RowsOf(*dialog.GetStateTable()), std::vector<tagPicRow>(3, {" ", " ", PicListDlg::kStateColor, PicListDlg::kBackColor}));
    PicListPress(window, IDCANCEL);
  });
  EXPECT_TRUE(m_set.empty());
  EXPECT_EQ(m_count, -1) << "Cancel leaves the count";
}

// The "Set" row: on OK every selected picture list gets the set and its "Count".
TEST_F(PictureListDialog, SetFillerStoresSetAndCountOnEveryTarget) {
  CControlImageList first(nullptr, 1);
  CControlImageList second(nullptr, 1);
  for (CControlImageList* list : {&first, &second}) list->ResetDefaults();
  CAttributeBase* set = first.GetDataBlockAttribute();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetFiller(), CPicListValueDspF::GetInstance());
  // Stands in for the row of a multiple selection: a clone with the same filler, linked to the
  // attributes of both controls.
  std::unique_ptr<CAttributeBase> merged(set->Clone(nullptr));
  merged->SetFiller(set->GetFiller());
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>;
  targets->AddTail(first.GetDataBlockAttribute());
  targets->AddTail(second.GetDataBlockAttribute());
  merged->SetLinkedAttributes(targets);
  CWnd window;
  // The filler creates the dialog itself, so the script works through the window handle alone.
  // FillEditor returns 0 after Cancel and 1 after OK.
  const auto open = [&](UINT button) {
    m_driver.script = [&](HWND dialog) {
      PicListPress(dialog, PicListDlg::kAddId);
      PicListPress(dialog, button);
    };
    return merged->FillEditor(&window, 1);
  };
  EXPECT_EQ(open(IDCANCEL), 0);
  EXPECT_EQ(first.GetCount(), 0);
  EXPECT_EQ(open(IDOK), 1);
  for (CControlImageList* list : {&first, &second}) {
    // The empty set opens with three default states and Add makes a fourth; the stored set has the
    // error entry as its fifth.
    EXPECT_EQ(list->GetCount(), 4);
    PictureBytes stored;
    list->GetImageSet(stored);
    EXPECT_EQ(CPictureListSet(stored).GetCount(), 5);
  }
}
