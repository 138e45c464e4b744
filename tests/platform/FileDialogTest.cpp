// The file open and save dialogs, driven through the modal hook as a user would: reading the
// folder's list, choosing a file type, typing a name, clicking OK or Cancel and answering
// the boxes the dialog asks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WindowTestSupport.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/win/CodePage.h"

namespace {

using platform::framework::kFileDialogFolderLineId;
using platform::framework::kFileDialogListId;
using platform::framework::kFileDialogNameEditId;
using platform::framework::kFileDialogTypeComboId;

using Script = std::function<void(HWND dialog)>;

std::string TextOf(HWND dialog, int id) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::vector<std::string> ListedNames(HWND dialog) {
  std::vector<std::string> names;
  const LRESULT count = SendDlgItemMessageA(dialog, kFileDialogListId, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXT is given no buffer size, so an entry has to fit in these 512 bytes with its
    // terminator.
    char text[512] = {};
    SendDlgItemMessageA(dialog, kFileDialogListId, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.emplace_back(text);
  }
  return names;
}

// SendDlgItemMessageA returns only after the click has been handled. By then a box the dialog
// raised has been answered by the hook, and the caller can check at once whether the dialog ended
// or stayed open.
void TypeAndConfirm(HWND dialog, const std::string& name) {
  SetDlgItemTextA(dialog, kFileDialogNameEditId, name.c_str());
  SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
}

void Cancel(HWND dialog) { SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0); }

// A user picks an entry of a list or combo box: the selection moves and the dialog hears of it.
void Pick(HWND dialog, int id, UINT selectMessage, int index, WORD code) {
  // Setting a selection by message sends the parent no notification, unlike a real click, so the
  // WM_COMMAND that follows has to be sent by hand, with the code in the high word and the
  // control's handle in lParam.
  SendDlgItemMessageA(dialog, id, selectMessage, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Finds an entry by its whole shown text, brackets included for a folder, and picks it with the
// given notification code. The search starts at -1, before the first entry, so it covers the whole
// list.
void PickListed(HWND dialog, const std::string& shown, WORD code) {
  const LRESULT index =
      SendDlgItemMessageA(dialog, kFileDialogListId, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str()));
  // No match gives LB_ERR, which is -1. A failed assertion leaves only this helper; the script
  // that called it runs on.
  ASSERT_GE(index, 0) << shown;
  Pick(dialog, kFileDialogListId, LB_SETCURSEL, static_cast<int>(index), code);
}

// Pairs of shown text and patterns split by bars, with semicolons between the patterns of one type
// and a double bar at the end. The types count from 1 in nFilterIndex but from 0 in the combo box,
// so "All files" is 3 in one and 2 in the other.
constexpr const char* kFilter = "Text files (*.txt)|*.txt|Tables (*.csv;*.tsv)|*.csv;*.tsv|All files (*.*)|*.*||";

// A folder with text files, tables, a sub-folder and a hidden file; the modal hook runs the
// test's script on the file dialog and answers every message box with `m_boxAnswer`.
class FileDialogTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The names cover the listing rules: B.TXT differs in case from the pattern, e.bin fits only
    // the last type, and .hidden.txt fits the first type yet must not show.
    for (const char* name : {"a.txt", "B.TXT", "c.csv", "d.tsv", "e.bin", ".hidden.txt"})
      test::WriteText(m_folder / name, name);
    ::mkdir((m_folder / "sub").c_str(), 0700);
    test::WriteText(m_folder / "sub/inner.txt", "inner");
    // The hook is entered again while a script is still running: a click in the script can raise a
    // box, and that box is modal too. The script resumes once the inner call has answered it.
    platform::ui::SetModalHook([this](HWND modal) {
      // The text control tells a message box from a file dialog, so boxes reach neither the script
      // nor the dialog count.
      if (GetDlgItem(modal, kMessageBoxTextId)) {
        m_boxes.push_back(TextOf(modal, kMessageBoxTextId));
        SendDlgItemMessageA(modal, m_boxAnswer, BM_CLICK, 0, 0);
        return;
      }
      ++m_dialogs;
      if (m_script) m_script(modal);
    });
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, so it is taken out before the fixture goes away.
    platform::ui::SetModalHook({});
    WindowTest::TearDown();
  }

  INT_PTR Run(CFileDialog& dialog, Script script) {
    dialog.m_ofn.lpstrInitialDir = m_folder.Path().c_str();
    // The hook from SetUp reads this member when the dialog opens, so it is set before DoModal;
    // each call replaces the last script.
    m_script = std::move(script);
    return dialog.DoModal();
  }

  test::TempFolder m_folder;
  Script m_script;
  std::vector<std::string> m_boxes;
  int m_boxAnswer = IDOK;
  int m_dialogs = 0;
};

TEST_F(FileDialogTest, OpeningAnExistingFileGivesItsPathAndParts) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFilter);
  std::vector<std::string> listed;
  const INT_PTR result = Run(dialog, [&](HWND modal) {
    EXPECT_EQ(TextOf(modal, kFileDialogFolderLineId), m_folder.Path());
    listed = ListedNames(modal);
    TypeAndConfirm(modal, "a.txt");
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Folders first, then the files of the first type in any case; hidden names stay hidden.
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "B.TXT"}));
  EXPECT_EQ(std::string(dialog.GetPathName()), m_folder / "a.txt");
  EXPECT_EQ(std::string(dialog.GetFileName()), "a.txt");
  EXPECT_EQ(std::string(dialog.GetFileExt()), "txt");
  EXPECT_EQ(std::string(dialog.GetFileTitle()), "a");
  EXPECT_EQ(std::string(dialog.GetFolderPath()), m_folder.Path());
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileDialogTest, TheChosenTypeFiltersTheListAndComesBackAsTheFilterIndex) {
  struct Case {
    DWORD startIndex;
    int pickedType;  // -1: left as it starts
    std::vector<std::string> files;
    DWORD endIndex;
  };
  // An index of 0 or one past the last type falls back to the first type and comes back as 1. In
  // the third row the pick is entry 2 of the combo box, the third type, so the index comes back as
  // 3.
  const Case cases[] = {
      {0, -1, {"a.txt", "B.TXT"}, 1},
      {2, -1, {"c.csv", "d.tsv"}, 2},
      {1, 2, {"a.txt", "B.TXT", "c.csv", "d.tsv", "e.bin"}, 3},
      {9, -1, {"a.txt", "B.TXT"}, 1},  // out of range: the first type
  };
  for (const Case& c : cases) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.nFilterIndex = c.startIndex;
    std::vector<std::string> listed;
    Run(dialog, [&](HWND modal) {
      if (c.pickedType >= 0) Pick(modal, kFileDialogTypeComboId, CB_SETCURSEL, c.pickedType, CBN_SELCHANGE);
      listed = ListedNames(modal);
      TypeAndConfirm(modal, "a.txt");
    });
    std::vector<std::string> expected{"[..]", "[sub]"};
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(listed, expected) << "start index " << c.startIndex;
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, c.endIndex) << "start index " << c.startIndex;
  }
}

TEST_F(FileDialogTest, ChoosingInTheListFillsTheNameAndOpensFolders) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
  std::string nameAfterSelect;
  std::vector<std::string> insideSub;
  const INT_PTR result = Run(dialog, [&](HWND modal) {
    PickListed(modal, "B.TXT", LBN_SELCHANGE);
    nameAfterSelect = TextOf(modal, kFileDialogNameEditId);
    // A double click on a folder refills the same dialog, so the folder line and the list read
    // next belong to sub.
    PickListed(modal, "[sub]", LBN_DBLCLK);
    EXPECT_EQ(TextOf(modal, kFileDialogFolderLineId), m_folder / "sub");
    insideSub = ListedNames(modal);
    PickListed(modal, "inner.txt", LBN_DBLCLK);  // a double click on a file chooses it
  });
  EXPECT_EQ(nameAfterSelect, "B.TXT");
  EXPECT_EQ(insideSub, (std::vector<std::string>{"[..]", "inner.txt"}));
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(std::string(dialog.GetPathName()), m_folder / "sub/inner.txt");
}

TEST_F(FileDialogTest, TypedNamesAreCheckedAsTheFlagsAsk) {
  struct Case {
    DWORD flags;
    const char* defaultExtension;
    std::string typed;
    std::string expectedName;  // empty: refused with a box holding `boxText`
    std::string boxText;
  };
  // A missing file is refused only under OFN_FILEMUSTEXIST: with no flags missing.txt is accepted
  // as typed. The default extension joins "a" to make a.txt but leaves e.bin alone, as that name
  // has one. In the last row sub/.. cancels out and c.csv in the test's folder is given.
  const Case cases[] = {
      {OFN_FILEMUSTEXIST, nullptr, "a.txt", "a.txt", ""},
      {OFN_FILEMUSTEXIST, nullptr, "missing.txt", "", "File not found."},
      {0, nullptr, "missing.txt", "missing.txt", ""},
      {OFN_PATHMUSTEXIST, nullptr, "nowhere/x.txt", "", "Path does not exist."},
      {OFN_FILEMUSTEXIST, "txt", "a", "a.txt", ""},
      {OFN_FILEMUSTEXIST, ".TXT", "e.bin", "e.bin", ""},
      {OFN_FILEMUSTEXIST, nullptr, "sub/../c.csv", "c.csv", ""},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    CFileDialog dialog(TRUE, c.defaultExtension, nullptr, c.flags, kFilter);
    bool stayedOpen = false;
    const INT_PTR result = Run(dialog, [&](HWND modal) {
      TypeAndConfirm(modal, c.typed);
      stayedOpen = IsWindow(modal) && !platform::ui::IsDialogEnded(modal);
      // A refused name leaves the dialog waiting, so the script ends it, which is why refused rows
      // expect IDCANCEL.
      if (stayedOpen) Cancel(modal);
    });
    if (c.expectedName.empty()) {
      EXPECT_TRUE(stayedOpen) << c.typed;
      EXPECT_EQ(result, IDCANCEL) << c.typed;
      ASSERT_EQ(m_boxes.size(), 1u) << c.typed;
      EXPECT_NE(m_boxes[0].find(c.boxText), std::string::npos) << m_boxes[0];
      EXPECT_NE(m_boxes[0].find(c.typed), std::string::npos) << m_boxes[0];
      continue;
    }
    EXPECT_FALSE(stayedOpen) << c.typed;
    EXPECT_EQ(result, IDOK) << c.typed;
    EXPECT_EQ(std::string(dialog.GetPathName()), m_folder / c.expectedName) << c.typed;
    EXPECT_TRUE(m_boxes.empty()) << c.typed;
  }
}

// After the box that refuses a name, the person types the name again at once: the name
// field has the keys with its whole text selected, wherever the focus was (the Open button,
// clicked).
TEST_F(FileDialogTest, ARefusedNameKeepsTheNameFieldWithItsTextSelected) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
  int focused = 0;
  DWORD selection = 0;
  const INT_PTR result = Run(dialog, [&](HWND modal) {
    SetDlgItemTextA(modal, kFileDialogNameEditId, "missing.txt");
    // Focus starts on the button so that finding it in the name field afterwards shows the dialog
    // moved it.
    SetFocus(GetDlgItem(modal, IDOK));
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    focused = GetDlgCtrlID(GetFocus());
    // With null pointers EM_GETSEL gives the range only in its result, start in the low word and
    // end in the high word: 0 and 11 for missing.txt.
    selection = static_cast<DWORD>(SendDlgItemMessageA(modal, kFileDialogNameEditId, EM_GETSEL, 0, 0));
    Cancel(modal);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("File not found."), std::string::npos) << m_boxes[0];
  EXPECT_EQ(focused, kFileDialogNameEditId);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), std::string("missing.txt").size());
}

TEST_F(FileDialogTest, SavingAddsTheDefaultExtensionToANameWithoutOne) {
  struct Case {
    const char* defaultExtension;
    const char* typed;
    const char* expectedName;
  };
  // The default extension is taken with or without a leading dot or "*.", so the first three rows
  // all give report.csv. A typed extension wins, and with no default nothing is added, though the
  // first type is *.txt.
  const Case cases[] = {
      {"csv", "report", "report.csv"},   {".csv", "report", "report.csv"}, {"*.csv", "report", "report.csv"},
      {"csv", "report.txt", "report.txt"}, {nullptr, "report", "report"},
  };
  for (const Case& c : cases) {
    CFileDialog dialog(FALSE, c.defaultExtension, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kFilter);
    ASSERT_EQ(Run(dialog, [&](HWND modal) { TypeAndConfirm(modal, c.typed); }), IDOK) << c.typed;
    EXPECT_EQ(std::string(dialog.GetPathName()), m_folder / c.expectedName);
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile + dialog.m_ofn.nFileOffset), c.expectedName);
  }
}

TEST_F(FileDialogTest, TheInitialFileNameGivesTheFolderAndTheName) {
  const std::string initial = m_folder / "sub/DataSave.csv";
  CFileDialog dialog(FALSE, "*.csv", initial.c_str(), OFN_OVERWRITEPROMPT, "CSV file(*.csv)|*.csv||");
  std::string shownName;
  std::string shownFolder;
  bool focused = false;
  // Both start at values other than the expected 0 and 12, so a message that writes nothing fails
  // the checks.
  DWORD start = 1, end = 0;
  // The script is set directly, because Run would fill lpstrInitialDir and the folder has to come
  // from the file name here.
  m_script = [&](HWND modal) {
    shownName = TextOf(modal, kFileDialogNameEditId);
    shownFolder = TextOf(modal, kFileDialogFolderLineId);
    // The name has the focus and is selected whole: what the user types replaces it.
    focused = GetFocus() == GetDlgItem(modal, kFileDialogNameEditId);
    SendDlgItemMessageA(modal, kFileDialogNameEditId, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);  // no initial folder: the file's own folder is used
  EXPECT_EQ(shownName, "DataSave.csv");
  EXPECT_TRUE(focused);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, shownName.size());
  EXPECT_EQ(shownFolder, m_folder / "sub");
  EXPECT_EQ(std::string(dialog.GetPathName()), initial);
}

TEST_F(FileDialogTest, TheOverwritePromptDecidesWhetherAnExistingFileIsChosen) {
  struct Case {
    DWORD flags;
    int answer;
    bool asked;
    INT_PTR result;
  };
  // IDNO closes only the box; the script then cancels the open dialog, which gives IDCANCEL.
  // Without the flag no box appears, so the answer in the last row goes unused.
  const Case cases[] = {
      {OFN_OVERWRITEPROMPT, IDYES, true, IDOK},
      {OFN_OVERWRITEPROMPT, IDNO, true, IDCANCEL},
      {0, IDYES, false, IDOK},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    m_boxAnswer = c.answer;
    CFileDialog dialog(FALSE, nullptr, nullptr, c.flags, kFilter);
    const INT_PTR result = Run(dialog, [&](HWND modal) {
      TypeAndConfirm(modal, "a.txt");
      if (!platform::ui::IsDialogEnded(modal)) Cancel(modal);  // "No" leaves the dialog open
    });
    EXPECT_EQ(result, c.result) << c.answer;
    ASSERT_EQ(m_boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(m_boxes[0].find("already exists"), std::string::npos) << m_boxes[0];
    }
  }
}

TEST_F(FileDialogTest, CancelLeavesTheNameAsItWasAndIsNoError) {
  CFileDialog dialog(TRUE, nullptr, "keep.txt", OFN_FILEMUSTEXIST, kFilter);
  EXPECT_EQ(Run(dialog, [](HWND modal) { Cancel(modal); }), IDCANCEL);
  EXPECT_EQ(std::string(dialog.GetPathName()), "keep.txt");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Nobody to answer: the dialog ends as cancelled at once.
  platform::ui::SetModalHook({});
  CFileDialog unanswered(TRUE, nullptr, nullptr, 0, kFilter);
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, APathLongerThanTheCallersBufferFails) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
  // The bare name a.txt would fit in 8 bytes; it is the full path that does not.
  char small[8] = "x";
  dialog.m_ofn.lpstrFile = small;
  dialog.m_ofn.nMaxFile = sizeof small;
  EXPECT_EQ(Run(dialog, [](HWND modal) { TypeAndConfirm(modal, "a.txt"); }), IDCANCEL);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // On this error the buffer's first two bytes hold the size needed, terminator included, low byte
  // first: 0x2C and 0x01 would mean 44 + 256 = 300. The casts to BYTE keep a byte above 0x7F from
  // turning negative.
  const std::size_t needed = static_cast<BYTE>(small[0]) | (static_cast<BYTE>(small[1]) << 8);
  EXPECT_EQ(needed, (m_folder / "a.txt").size() + 1);
  // A structure of the wrong size is refused before any window shows.
  CFileDialog wrongSize(TRUE);
  wrongSize.m_ofn.lStructSize = 12;
  EXPECT_EQ(Run(wrongSize, [](HWND modal) { Cancel(modal); }), IDCANCEL);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  EXPECT_EQ(m_dialogs, 1);
}

// A name beyond GBK is listed and chosen under its own name, and so is a name that is no UTF-8:
// the system's path keeps its bytes.
TEST_F(FileDialogTest, NamesOutsideTheCodePageAreListedAndChosenWhole) {
  test::WriteText(m_folder / "\xff\xfe.txt", "not UTF-8");
  test::WriteText(m_folder / "\xF0\x9F\x98\x80.txt", "outside the code page");
  test::WriteText(m_folder / "\xE4\xB8\xAD.txt", "a Chinese name");
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
  std::vector<std::string> listed;
  const std::string chinese = platform::Utf8ToAnsi("\xE4\xB8\xAD.txt");
  // The list and the name field work in code-page text, so the expected names are converted first.
  // AnsiPathFromNative also takes names the code page cannot hold and gives a form that NativePath
  // turns back.
  const std::string emoji = platform::AnsiPathFromNative("\xF0\x9F\x98\x80.txt");
  const std::string bytes = platform::AnsiPathFromNative("\xff\xfe.txt");
  ASSERT_EQ(Run(dialog, [&](HWND modal) {
              listed = ListedNames(modal);
              TypeAndConfirm(modal, emoji);
            }),
            IDOK);
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "B.TXT", emoji, chinese, bytes}));
  // Converting back gives the very bytes on disk, so the chosen file can be found even though GBK
  // cannot spell its name.
  EXPECT_EQ(platform::NativePath(dialog.GetPathName()), m_folder / "\xF0\x9F\x98\x80.txt");
  EXPECT_EQ(platform::NativePath(bytes.c_str()), "\xff\xfe.txt");
}

}  // namespace
