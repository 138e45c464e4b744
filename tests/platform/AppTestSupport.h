// A small document/view program for the application framework tests: a notes document
// that serialises a text and numbers, its view, MDI frames and an application object whose
// file prompt answers with a prepared path. The profile goes to a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "WindowTestSupport.h"
#include "platform/gdi/DC.h"
#include "platform/framework/Archive.h"
#include "platform/ui/ButtonControl.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/DialogApi.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileException.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/ScrollView.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/win/LastError.h"

namespace app_test {

// Which object handled the last command, for the routing tables.
inline std::vector<std::string>& Handled() {
  // An inline function has one such static for the whole program, so handlers and tests in
  // different source files share the list. It outlives each test, which is why SetUp clears it.
  static std::vector<std::string> handled;
  return handled;
}

// Command ids: each handled by the objects its name lists.
constexpr UINT kViewOnly = 3001;
constexpr UINT kDocOnly = 3002;
constexpr UINT kFrameOnly = 3003;
constexpr UINT kAppOnly = 3004;
constexpr UINT kViewAndFrame = 3005;
constexpr UINT kDocAndApp = 3006;
// None of this program's message maps has an entry for this id.
constexpr UINT kNobody = 3007;
constexpr UINT kChildFrameAndApp = 3008;
constexpr UINT kMainFrameAndApp = 3009;

class CNotesDoc : public CDocument {
  DECLARE_DYNCREATE(CNotesDoc)

 public:
  CString m_text;
  std::vector<LONG> m_numbers;
  // Saving throws a disk-full failure after writing this many numbers (-1: never).
  int m_failAfter = -1;

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      // The order is the text, the count as a DWORD, then the numbers; the loading half below must
      // read them in the same order and types.
      archive << m_text << static_cast<DWORD>(m_numbers.size());
      for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        // The check precedes the write: with m_failAfter at 2, numbers 0 and 1 are written and the
        // third throws. A value equal to or above the size never throws, as the loop ends first.
        if (static_cast<int>(i) == m_failAfter) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL);
        archive << m_numbers[i];
      }
      return;
    }
    DWORD count = 0;
    archive >> m_text >> count;
    // The count comes from the file and sizes the vector, so one above 100000 is taken as 0: the
    // text is kept and no numbers are read. Exactly 100000 is still accepted.
    m_numbers.assign(count > 100000 ? 0 : count, 0);
    for (LONG& number : m_numbers) archive >> number;
  }
  // Empties the data but leaves m_failAfter as it is, so a prepared failure survives the contents
  // being cleared.
  void DeleteContents() override {
    m_text.Empty();
    m_numbers.clear();
  }

 protected:
  void OnDocOnly() { Handled().push_back("doc"); }
  void OnDocAndApp() { Handled().push_back("doc"); }
  void OnUpdateDocOnly(CCmdUI* ui) { ui->SetCheck(1); }
  DECLARE_MESSAGE_MAP()
};

class CNotesView : public CView {
  DECLARE_DYNCREATE(CNotesView)

 public:
  int m_activations = 0;
  int m_deactivations = 0;
  int m_initialUpdates = 0;
  // Paints a 10 by 10 red square at the origin, which makes the view recognisable in a rendered
  // picture.
  void OnDraw(CDC* dc) override { dc->FillSolidRect(0, 0, 10, 10, RGB(200, 0, 0)); }
  void OnInitialUpdate() override {
    ++m_initialUpdates;
    CView::OnInitialUpdate();
  }
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override {
    activate ? ++m_activations : ++m_deactivations;
    CView::OnActivateView(activate, activated, deactivated);
  }

 protected:
  void OnViewOnly() { Handled().push_back("view"); }
  void OnViewAndFrame() { Handled().push_back("view"); }
  DECLARE_MESSAGE_MAP()
};

class CNotesChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CNotesChild)

 protected:
  void OnChildFrameAndApp() { Handled().push_back("child frame"); }
  DECLARE_MESSAGE_MAP()
};

class CNotesMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CNotesMainFrame)

 protected:
  void OnFrameOnly() { Handled().push_back("frame"); }
  void OnViewAndFrame() { Handled().push_back("frame"); }
  void OnMainFrameAndApp() { Handled().push_back("frame"); }
  // Disables the command although the frame has a handler for it, so the disabled state can come
  // only from this update handler.
  void OnUpdateFrameOnly(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

class CNotesApp : public CWinApp {
 public:
  CNotesApp() : CWinApp("Notes") {}
  CString m_promptAnswer;  // empty: the user cancels
  bool m_useFileDialog = false;  // ask with the real file dialog instead
  // Stands in for the file dialog. On a cancel it returns FALSE and leaves fileName untouched;
  // with m_useFileDialog set, m_promptAnswer is ignored.
  BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate) override {
    if (m_useFileDialog) return CWinApp::DoPromptFileName(fileName, titleId, flags, open, docTemplate);
    if (m_promptAnswer.IsEmpty()) return FALSE;
    fileName = m_promptAnswer;
    return TRUE;
  }

 protected:
  void OnAppOnly() { Handled().push_back("app"); }
  void OnDocAndApp() { Handled().push_back("app"); }
  void OnChildFrameAndApp() { Handled().push_back("app"); }
  void OnMainFrameAndApp() { Handled().push_back("app"); }
  DECLARE_MESSAGE_MAP()
};

// A program with its main MDI frame and notes template, its profile in a temporary
// folder, and the texts of every message box it shows (each answered with `boxAnswer`).
class AppTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Handled().clear();
    // This has to come before the application object is made, so that its profile is already
    // directed to the temporary folder.
    m_environment.Set("TAVOLEX_HOME", m_folder / "home");
    // The hook copies the box's text and then clicks the button whose id is m_boxAnswer, so no
    // test waits for a person. A box without an OK button needs m_boxAnswer changed first. Texts
    // longer than 511 characters are cut to fit the buffer.
    platform::ui::SetModalHook([this](HWND box) {
      char text[512] = {};
      GetWindowTextA(GetDlgItem(box, kMessageBoxTextId), text, sizeof text);
      m_boxes.push_back(text);
      SendDlgItemMessageA(box, m_boxAnswer, BM_CLICK, 0, 0);
    });
    m_app = std::make_unique<CNotesApp>();
    // The template belongs to the application once AddDocTemplate has taken it, and the frame
    // deletes itself when its window is destroyed, as usual in MFC; hence neither is deleted in
    // TearDown.
    m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(CNotesDoc), RUNTIME_CLASS(CNotesChild),
                                       RUNTIME_CLASS(CNotesView));
    // The parts between line breaks are, in order, the window title (empty here), the document
    // name, the name for File New, the file filter and the extension.
    m_template->m_strDocStrings = "\nNote\nNote\nNotes (*.nts)\n.nts";
    m_app->AddDocTemplate(m_template);
    m_frame = new CNotesMainFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Notes", WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE,
                                CRect(0, 0, 800, 600)));
    m_app->m_pMainWnd = m_frame;
  }
  void TearDown() override {
    // Documents close while the application, the frame and the hook still exist, so a box shown on
    // the way is still answered. The frame is destroyed only if it is still the main window, as a
    // test may have closed it. The hook captures this fixture and must be removed before the
    // fixture goes.
    m_app->CloseAllDocuments(TRUE);
    if (m_app->m_pMainWnd) m_frame->DestroyWindow();
    m_app.reset();
    platform::ui::SetModalHook({});
    WindowTest::TearDown();
  }

  // A null path asks the template for a new, untitled document; the result is null if none could
  // be made.
  CNotesDoc* NewDocument() { return dynamic_cast<CNotesDoc*>(m_template->OpenDocumentFile(nullptr)); }
  int DocumentCount() const {
    int count = 0;
    // GetNextDoc moves `position` on by reference, and the loop ends when it becomes null.
    for (POSITION position = m_template->GetFirstDocPosition(); position; m_template->GetNextDoc(position)) ++count;
    return count;
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlasts the
  // environment and the application that use it.
  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  std::unique_ptr<CNotesApp> m_app;
  CMultiDocTemplate* m_template = nullptr;
  CNotesMainFrame* m_frame = nullptr;
  std::vector<std::string> m_boxes;
  int m_boxAnswer = IDOK;
};

}  // namespace app_test
