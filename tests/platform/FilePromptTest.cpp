// The framework's Open and Save As commands asking through the real file dialog.
#include "AppTestSupport.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/ui/ListBoxControl.h"

namespace {

using app_test::AppTest;
using app_test::CNotesDoc;
using platform::framework::kFileDialogListId;
using platform::framework::kFileDialogNameEditId;
using platform::framework::kFileDialogTypeComboId;

// The caller passes the count and text messages, so one loop reads both a combo box and a list
// box. The text message is given no buffer size, so an entry has to fit in 512 bytes.
std::vector<std::string> ItemsOf(HWND dialog, int id, UINT countMessage, UINT textMessage) {
  std::vector<std::string> items;
  const LRESULT count = SendDlgItemMessageA(dialog, id, countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

class FilePromptTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_app->m_useFileDialog = true;
  }

  // Each file dialog gets the next typed name after its folder is set to the test's folder.
  void AnswerDialogsWith(std::vector<std::string> names) {
    m_names = std::move(names);
    // The hook takes every modal window for a file dialog, so a test using it expects no message
    // box. Titles pile up in order, while the types and the list are kept from the latest dialog
    // only.
    platform::ui::SetModalHook([this](HWND modal) {
      char title[256] = {};
      GetWindowTextA(modal, title, sizeof title);
      m_titles.emplace_back(title);
      m_types = ItemsOf(modal, kFileDialogTypeComboId, CB_GETCOUNT, CB_GETLBTEXT);
      SetDlgItemTextA(modal, kFileDialogNameEditId, m_folder.Path().c_str());
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);  // a folder's name opens the folder
      // Read after the folder is opened, because the list before that belongs to wherever the
      // dialog started.
      m_listed = ItemsOf(modal, kFileDialogListId, LB_GETCOUNT, LB_GETTEXT);
      // at() throws when more dialogs open than names were given, rather than reading past the
      // end.
      SetDlgItemTextA(modal, kFileDialogNameEditId, m_names.at(m_answered++).c_str());
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    });
  }

  std::vector<std::string> m_names;
  std::size_t m_answered = 0;
  std::vector<std::string> m_titles;
  std::vector<std::string> m_types;
  std::vector<std::string> m_listed;
};

TEST_F(FilePromptTest, SaveAsThenOpenThroughTheFileDialog) {
  // This file must not show in the Open dialog, whose first type takes only *.nts.
  test::WriteText(m_folder / "other.txt", "not a note");
  CNotesDoc* document = NewDocument();
  ASSERT_NE(document, nullptr);
  document->m_text = "kept";
  document->m_numbers = {7, 8};
  AnswerDialogsWith({"plan", "plan"});

  // Save As: the template's type, the default extension added to the typed name.
  m_frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
  EXPECT_EQ(m_titles.at(0), "Save As");
  EXPECT_EQ(m_types, (std::vector<std::string>{"Notes (*.nts)", "All Files (*.*)"}));
  EXPECT_EQ(document->GetPathName(), (m_folder / "plan.nts").c_str());
  ASSERT_TRUE(test::Exists(m_folder / "plan.nts"));
  // Closing the document first means the next open has to read the text and numbers back from
  // plan.nts.
  document->OnCloseDocument();
  ASSERT_EQ(DocumentCount(), 0);

  // Open: the list shows only notes; the typed name without extension finds plan.nts.
  m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  EXPECT_EQ(m_titles.at(1), "Open");
  std::vector<std::string> files;
  // Folder entries come in brackets, so a leading '[' marks what to leave out.
  for (const std::string& item : m_listed)
    if (item.front() != '[') files.push_back(item);
  EXPECT_EQ(files, (std::vector<std::string>{"plan.nts"}));
  ASSERT_EQ(DocumentCount(), 1);
  auto* reopened = dynamic_cast<CNotesDoc*>(m_frame->GetActiveDocument());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->m_text, "kept");
  EXPECT_EQ(reopened->m_numbers, (std::vector<LONG>{7, 8}));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FilePromptTest, OpenRefusesAMissingFileAndCancelOpensNothing) {
  int dialogs = 0;
  // Handles the box as well as the dialog: the refusal raises a box inside the OK click below, so
  // the hook is entered a second time before that click returns.
  platform::ui::SetModalHook([&](HWND modal) {
    if (GetDlgItem(modal, kMessageBoxTextId)) {
      m_boxes.emplace_back("box");
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
      return;
    }
    ++dialogs;
    SetDlgItemTextA(modal, kFileDialogNameEditId, (m_folder / "missing.nts").c_str());
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    // The refusal keeps the dialog open, so it is cancelled here to let the command finish.
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  });
  m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(m_boxes.size(), 1u);  // "file not found", and no failure box after the cancel
  EXPECT_EQ(DocumentCount(), 0);
}

}  // namespace
