// The project document: reading a file (newer versions, damaged and empty files), saving
// (name rules, a failed save keeping the old file, the auto-save), and the screen windows
// with their page commands and the screen view's layout.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlRectangle.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/support/EditorFrame.h"
#include "editor/ChildFrame.h"
#include "editor/DlgScreensOrder.h"
#include "editor/settings/DlgEditorUISetting.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/ui/Window.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/BoundedMemory.h"

namespace {

constexpr int kPanelType = 2020;  // 800 x 480

using Bytes = std::vector<BYTE>;

Bytes TavolexDocReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes SaveProject(CProject& project) {
  const int size = project.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  EXPECT_EQ(project.Save(bytes.data(), static_cast<UINT>(size)), size);
  return bytes;
}

// A project file of `screens` screens whose current screen is `current`.
Bytes TavolexDocProjectFile(int screens, int current = 0) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(kPanelType);
  project.AttachDevice();
  while (project.GetScreenCount() < screens) project.AddScreen();
  CScreensList* list = project.GetScreensList();
  list->SetCurrentScreen(list->GetScreenAt(current));
  Bytes bytes = SaveProject(project);
  theApp.SetCurrentProject(nullptr);
  return bytes;
}

// The header's version, stored as a double after the three key bytes.
Bytes WithVersion(Bytes bytes, double version) {
  std::memcpy(bytes.data() + 3, &version, sizeof version);
  return bytes;
}

// A panel model whose record writes less than its size query promised.
class CShortWritingDevice : public CDeviceBase {
 public:
  CShortWritingDevice() { SetIdentity(kPanelType, 800, 480, FALSE); }
  int Save(BYTE* out, UINT capacity) override {
    const int size = CDeviceBase::Save(nullptr, 0);
    if (!out) return size;
    CDeviceBase::Save(out, capacity);
    return size - 1;
  }
};

// Records every message box's text and answers it with the next of `answers` (then OK).
class CBoxes {
 public:
  CBoxes() {
    m_previous = platform::ui::SetModalHook([this](HWND box) {
      char text[1024] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      texts.push_back(text);
      const INT_PTR answer = next < answers.size() ? answers[next++] : IDOK;
      EndDialog(box, answer);
    });
  }
  ~CBoxes() { platform::ui::SetModalHook(m_previous); }
  CBoxes(const CBoxes&) = delete;
  CBoxes& operator=(const CBoxes&) = delete;

  std::vector<std::string> texts;
  std::vector<INT_PTR> answers;
  std::size_t next = 0;

 private:
  platform::ui::ModalHook m_previous;
};

class TavolexDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  std::string File(const char* name, const Bytes& bytes) {
    const std::string path = m_home / name;
    WriteBytes(path, bytes);
    return path;
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
};

}  // namespace

// What opening a file answers, the boxes it shows and whether a backup of it is made.
TEST_F(TavolexDoc, OpenTakesRefusesOrAsks) {
  const Bytes good = TavolexDocProjectFile(2);
  Bytes longer = good;
  longer.resize(good.size() + good.size() / 4, 0xA5);  // bytes the project does not know
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<INT_PTR> answers;
    BOOL opened;
    std::vector<std::string> boxes;  // the start of each box's text
    bool backup;
  };
  const Case cases[] = {
      {"good", good, {}, TRUE, {}, false},
      {"newer-ok", WithVersion(good, 4.90), {IDOK}, TRUE, {"The file version is newer (V4.90)."}, true},
      {"newer-cancel", WithVersion(good, 4.90), {IDCANCEL}, FALSE, {"The file version is newer (V4.90)."}, false},
      {"damaged-ok", longer, {IDOK}, TRUE, {"The current file is corrupted!"}, false},
      {"damaged-cancel", longer, {IDCANCEL}, FALSE, {"The current file is corrupted!", "Open file error: ("}, false},
      {"half", Bytes(good.begin(), good.begin() + 40), {}, FALSE, {"Open file error: ("}, false},
      {"empty", Bytes(), {}, FALSE, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File(c.name, c.bytes);
    CBoxes boxes;
    boxes.answers = c.answers;
    CTavolexDoc document;
    EXPECT_EQ(document.OnOpenDocument(path.c_str()), c.opened);
    ASSERT_EQ(boxes.texts.size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(boxes.texts[i].rfind(c.boxes[i], 0), 0u) << boxes.texts[i];
    if (!boxes.texts.empty() && boxes.texts.back().rfind("Open file error", 0) == 0) {
      EXPECT_NE(boxes.texts.back().find("(" + path + ")"), std::string::npos);
    }
    EXPECT_EQ(document.GetProject() != nullptr, c.opened == TRUE);
    EXPECT_EQ(theApp.GetCurrentProject(), document.GetProject());
    const std::string backup = path + ".V4.90 Version Backup.bkp";
    EXPECT_EQ(std::filesystem::exists(backup), c.backup);
    if (c.backup) {
      EXPECT_TRUE(TavolexDocReadBytes(backup) == c.bytes);
    }
  }
}

// A newer file's copy is made once: opening it again leaves the first copy as it is.
TEST_F(TavolexDoc, NewerFileBackupIsNeverOverwritten) {
  const std::string path = File("plant.RVLM", WithVersion(TavolexDocProjectFile(1), 4.90));
  const std::string backup = path + ".V4.90 Version Backup.bkp";
  WriteBytes(backup, Bytes{1, 2, 3});
  CBoxes boxes;
  CTavolexDoc document;
  EXPECT_TRUE(document.OnOpenDocument(path.c_str()));
  EXPECT_EQ(TavolexDocReadBytes(backup), (Bytes{1, 2, 3}));
}

TEST_F(TavolexDoc, SaveNames) {
  const struct {
    const char* title;
    const char* proposed;
  } proposals[] = {{"Project1.abc", "Project1.RVLM"}, {"Project1", "Project1.RVLM"}, {".hidden", ".hidden.RVLM"}};
  for (const auto& c : proposals) EXPECT_STREQ(CTavolexDoc::ProposeSaveName(c.title).GetString(), c.proposed);
  const struct {
    const char* chosen;
    const char* saved;
  } completions[] = {{"/x/plant.rvlm", "/x/plant.rvlm"}, {"/x/plant.RVLM", "/x/plant.RVLM"},
                     {"/x/plant.txt", "/x/plant.txt.RVLM"}, {"plant", "plant.RVLM"}};
  for (const auto& c : completions) EXPECT_STREQ(CTavolexDoc::CompleteSaveName(c.chosen).GetString(), c.saved);
}

// A project that cannot give all its bytes fails the save: the file keeps what it held.
TEST_F(TavolexDoc, FailedSaveKeepsTheOldFile) {
  const Bytes original = TavolexDocProjectFile(1);
  const std::string path = File("kept.RVLM", original);
  CTavolexDoc document;
  ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
  document.GetProject()->InstallDevice(std::make_unique<CShortWritingDevice>());
  EXPECT_EQ(document.GetProject()->Save(nullptr, 0) > 0, true);
  Bytes buffer(static_cast<std::size_t>(document.GetProject()->Save(nullptr, 0)));
  EXPECT_EQ(document.GetProject()->Save(buffer.data(), static_cast<UINT>(buffer.size())), 0);
  CBoxes boxes;
  EXPECT_FALSE(document.OnSaveDocument(path.c_str()));
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(TavolexDocReadBytes(path), original);
}

// The automatic save keeps a changed project in a recovery copy in the data folder (an unnamed
// one in the auto-save file), never in the project's own file, and leaves it modified; nothing
// unchanged is written; a save of the file drops the copy.
TEST_F(TavolexDoc, AutoSave) {
  const std::string path = File("named.RVLM", TavolexDocProjectFile(2));
  const Bytes original = TavolexDocReadBytes(path);
  CTavolexDoc named;
  ASSERT_TRUE(named.OnOpenDocument(path.c_str()));
  named.SetPathName(path.c_str(), FALSE);
  const std::string copy = CTavolexDoc::RecoveryPathFor(path.c_str()).GetString();
  EXPECT_EQ(copy.rfind(m_home / "Recovery/named.RVLM.", 0), 0u) << copy;
  named.AutoSave();
  EXPECT_FALSE(std::filesystem::exists(copy)) << "a project only opened is not written";
  named.MarkProjectModified();
  named.AutoSave();
  EXPECT_TRUE(named.IsModified());
  EXPECT_EQ(TavolexDocReadBytes(path), original);
  EXPECT_EQ(TavolexDocReadBytes(copy), SaveProject(*named.GetProject()));
  ASSERT_TRUE(named.OnSaveDocument(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(copy));

  CTavolexDoc unnamed;
  ASSERT_TRUE(unnamed.OnOpenDocument(path.c_str()));
  unnamed.MarkProjectModified();
  unnamed.AutoSave();
  const std::string target = CTavolexDoc::AutoSavePath().GetString();
  EXPECT_EQ(target.rfind(m_home / "Recovery/Tavolex.AutoSave.", 0), 0u) << target;
  EXPECT_EQ(TavolexDocReadBytes(target), SaveProject(*unnamed.GetProject()));
  EXPECT_TRUE(unnamed.IsModified());
  EXPECT_TRUE(unnamed.GetPathName().IsEmpty());
}

// The copy belongs to the file, not to the name it was opened by: made through a link, it is
// offered when the file is opened under its own name (the copy still named after the file).
TEST_F(TavolexDoc, RecoveryCopyFoundUnderEveryNameOfTheFile) {
  std::filesystem::create_directory(m_home / "real");
  const std::string real = File("real/p.RVLM", TavolexDocProjectFile(2));
  // The file predates its copy by far more than the clock's step.
  std::filesystem::last_write_time(real, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  std::filesystem::create_directory_symlink("real", m_home / "lnk");
  std::filesystem::create_symlink("real/p.RVLM", m_home / "alias.RVLM");
  const std::string link = m_home / "lnk/p.RVLM";
  const std::string copy = CTavolexDoc::RecoveryPathFor(real.c_str()).GetString();
  EXPECT_EQ(copy.rfind(m_home / "Recovery/p.RVLM.", 0), 0u) << copy;
  for (const std::string& name : {link, m_home / "alias.RVLM", m_home / "lnk/../real/./p.RVLM",
                                  std::filesystem::relative(real).string()})
    EXPECT_EQ(CTavolexDoc::RecoveryPathFor(name.c_str()).GetString(), copy) << name;
  EXPECT_NE(CTavolexDoc::RecoveryPathFor((m_home / "p.RVLM").c_str()).GetString(), copy);

  {
    CTavolexDoc edited;
    ASSERT_TRUE(edited.OnOpenDocument(link.c_str()));
    edited.SetPathName(link.c_str(), FALSE);
    edited.MarkProjectModified();
    edited.AutoSave();
    ASSERT_TRUE(std::filesystem::exists(copy));
  }
  CBoxes boxes;
  boxes.answers = {IDYES};
  CTavolexDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(real.c_str()));
  ASSERT_EQ(boxes.texts.size(), 1u) << "no offer of the recovered state";
  EXPECT_NE(boxes.texts[0].find(real), std::string::npos) << boxes.texts[0];
  EXPECT_TRUE(reopened.IsModified()) << "the recovered state is not in the file yet";
  reopened.SetPathName(real.c_str(), FALSE);
  ASSERT_TRUE(reopened.OnSaveDocument(real.c_str()));
  EXPECT_FALSE(std::filesystem::exists(copy)) << "the save through the real name drops the copy made through the link";
  EXPECT_TRUE(std::filesystem::is_symlink(m_home / "alias.RVLM"));
}

// "Yes" to saving the changes of an unnamed project asks for its file in the dialog that
// Ctrl+S shows, starting in the same folder: the documents folder, which lies in the
// program's own folder like everything it writes.
TEST_F(TavolexDoc, SavingChangesAsksWhereCtrlSAsks) {
  const std::string path = File("source.RVLM", TavolexDocProjectFile(1));
  std::vector<std::string> startFolders;
  const platform::ui::ModalHook previous = platform::ui::SetModalHook([&](HWND modal) {
    if (GetDlgItem(modal, kMessageBoxTextId)) {
      EndDialog(modal, IDYES);
      return;
    }
    char folder[MAX_PATH] = {};
    GetDlgItemTextA(modal, platform::framework::kFileDialogFolderLineId, folder, sizeof folder);
    startFolders.push_back(folder);
    EndDialog(modal, IDCANCEL);
  });
  CTavolexDoc document;
  ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
  document.MarkProjectModified();
  EXPECT_FALSE(document.SaveModified()) << "the file dialog was cancelled";
  document.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
  platform::ui::SetModalHook(previous);
  ASSERT_EQ(startFolders.size(), 2u);
  EXPECT_EQ(startFolders[0], m_home / "Documents");
  EXPECT_EQ(startFolders[1], startFolders[0]);
  EXPECT_TRUE(document.GetPathName().IsEmpty());
}

namespace {

// What a menu item or button would show for a command.
class CDocStateProbe : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  BOOL enabled = TRUE;
};

// The editor's main frame with the project document's template: documents opened as the
// editor opens them, one window per screen.
class ScreenWindows : public TavolexDoc, protected editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    TavolexDoc::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame());
  }
  void TearDown() override {
    StopEditorFrame();
    TavolexDoc::TearDown();
  }

  CTavolexDoc* Open(int screens, int current) {
    const std::string path = File("screens.RVLM", TavolexDocProjectFile(screens, current));
    return dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
  }
  static std::vector<CTavolexView*> ViewsInScreenOrder(CTavolexDoc* document) {
    std::vector<CTavolexView*> views;
    CScreensList* screens = document->GetProject()->GetScreensList();
    for (int i = 0; i < screens->GetScreenCount(); ++i) views.push_back(document->FindView(screens->GetScreenAt(i)));
    return views;
  }
  // The frame's own visibility (the main window is not shown in these tests).
  static bool Visible(CTavolexView* view) { return (view->GetParentFrame()->GetStyle() & WS_VISIBLE) != 0; }
  static std::vector<int> VisibleIndexes(const std::vector<CTavolexView*>& views) {
    std::vector<int> visible;
    for (std::size_t i = 0; i < views.size(); ++i)
      if (Visible(views[i])) visible.push_back(static_cast<int>(i));
    return visible;
  }
  CTavolexView* ActiveView() const {
    CMDIChildWnd* child = m_frame->MDIGetActive();
    return child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
  }
  BOOL Enabled(CTavolexDoc* document, UINT id) {
    CDocStateProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(document, TRUE);
    return probe.enabled;
  }

};

}  // namespace

// Ten screens whose fourth is current: ten windows, each on its own screen, only the fourth
// visible and active; the project takes changes of its current screen again.
TEST_F(ScreenWindows, OpenMakesOneWindowPerScreen) {
  CTavolexDoc* document = Open(10, 3);
  ASSERT_NE(document, nullptr);
  const std::vector<CTavolexView*> views = ViewsInScreenOrder(document);
  for (CTavolexView* view : views) ASSERT_NE(view, nullptr);
  EXPECT_EQ(document->GetScreenWindows().size(), 10u);
  EXPECT_EQ(VisibleIndexes(views), std::vector<int>{3});
  EXPECT_EQ(ActiveView(), views[3]);
  EXPECT_EQ(document->GetProject()->IsJustLoaded(), 0);
  EXPECT_EQ(theApp.GetCurrentScreen(), views[3]->GetScreen());
  CString caption;
  views[3]->GetParentFrame()->GetWindowText(caption);
  EXPECT_STREQ(caption.GetString(), views[3]->MakeCaption().GetString());
  EXPECT_EQ(views[3]->MakeCaption(), views[3]->GetScreen()->GetPageName() + " / " + document->GetTitle());
  EXPECT_FALSE(document->IsModified());
}

// A damaged file opened all the same (OK to going on) is a project of its own: without the
// file's name, changed, so a save asks where to put it and the damaged file stays as it was.
TEST_F(ScreenWindows, ADamagedFileOpensAsAProjectWithoutItsName) {
  Bytes damaged = TavolexDocProjectFile(2);
  damaged.resize(damaged.size() + damaged.size() / 4, 0xA5);
  const std::string path = File("damaged.RVLM", damaged);
  CBoxes boxes;
  boxes.answers = {IDOK};
  auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("The current file is corrupted!", 0), 0u) << boxes.texts[0];
  EXPECT_TRUE(document->GetPathName().IsEmpty()) << document->GetPathName().GetString();
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(document->GetProject()->GetScreenCount(), 2);
  EXPECT_TRUE(TavolexDocReadBytes(path) == damaged);
}

// The five windows activated last stay visible; activating a hidden one shows it again and
// hides the oldest visible one. The cloud cover's window never counts.
TEST_F(ScreenWindows, AtMostFiveStayVisible) {
  CTavolexDoc* document = Open(8, 0);
  ASSERT_NE(document, nullptr);
  const std::vector<CTavolexView*> views = ViewsInScreenOrder(document);
  document->ShowCloudCover(TRUE);
  CTavolexView* cover = document->GetCloudCoverView();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->GetScreen(), document->GetProject()->GetCloudCoverScreen());
  for (CTavolexView* view : views) document->ActivateScreenWindow(view);
  EXPECT_EQ(VisibleIndexes(views), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_TRUE(Visible(cover));
  document->ActivateScreenWindow(views[0]);
  EXPECT_EQ(VisibleIndexes(views), (std::vector<int>{0, 4, 5, 6, 7}));
  EXPECT_EQ(ActiveView(), views[0]);
  for (CTavolexView* view : document->GetScreenWindows()) EXPECT_NE(view, cover);
}

// Previous and Next move one screen and stop at the ends, where their buttons are disabled;
// a switch counts as a change (the current screen is saved).
TEST_F(ScreenWindows, PreviousAndNextStopAtTheEnds) {
  CTavolexDoc* document = Open(3, 0);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  EXPECT_FALSE(Enabled(document, CTavolexDoc::kPreviousPageCommand));
  EXPECT_TRUE(Enabled(document, CTavolexDoc::kNextPageButton));
  document->OnPreviousPage();
  EXPECT_EQ(project->GetCurrentScreenIndex(), 0);
  EXPECT_FALSE(document->IsModified());
  m_frame->SendMessage(WM_COMMAND, CTavolexDoc::kNextPageCommand, 0);
  EXPECT_EQ(project->GetCurrentScreenIndex(), 1);
  EXPECT_TRUE(document->IsModified());
  document->OnNextPage();
  EXPECT_EQ(project->GetCurrentScreenIndex(), 2);
  EXPECT_EQ(ActiveView()->GetScreen(), project->GetScreensList()->GetScreenAt(2));
  EXPECT_FALSE(Enabled(document, CTavolexDoc::kNextPageCommand));
  document->OnNextPage();
  EXPECT_EQ(project->GetCurrentScreenIndex(), 2);
  document->GoToPage(0);
  EXPECT_EQ(project->GetCurrentScreenIndex(), 0);
  document->GoToPage(7);
  EXPECT_EQ(project->GetCurrentScreenIndex(), 0);
}

// New Page adds a screen in a window of its own up to 255 screens, then says so and adds
// nothing.
TEST_F(ScreenWindows, NewPageUpToTheLimit) {
  CTavolexDoc* document = Open(1, 0);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  while (project->GetScreenCount() < 254) project->AddScreen();
  CTavolexView* first = ActiveView();
  CBoxes boxes;
  document->OnNewPage();
  EXPECT_EQ(project->GetScreenCount(), 255);
  // The new window shows a screen that had none (here the first added without a window).
  ASSERT_NE(ActiveView(), first);
  EXPECT_EQ(ActiveView()->GetScreen(), project->GetScreensList()->GetScreenAt(1));
  EXPECT_EQ(document->GetScreenWindows().size(), 2u);
  EXPECT_TRUE(document->IsModified());
  EXPECT_TRUE(boxes.texts.empty());
  document->OnNewPage();
  EXPECT_EQ(project->GetScreenCount(), 255);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "The number of screens has reached the maximum allowable number!");
}

// Delete Page closes the window of the deleted screen; the last screen stays; with the cloud
// cover's window active nothing is deleted. The close box only hides a screen's window.
TEST_F(ScreenWindows, DeleteAndCloseBox) {
  CTavolexDoc* document = Open(3, 1);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  std::vector<CTavolexView*> views = ViewsInScreenOrder(document);
  CScreenBase* doomed = views[1]->GetScreen();
  const CString name = doomed->GetPageName();
  {
    CBoxes boxes;
    boxes.answers = {IDOK};
    document->OnDeletePage();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string("Are you sure you want to delete this screen [") + name.GetString() + "]?");
  }
  EXPECT_EQ(project->GetScreenCount(), 2);
  EXPECT_EQ(document->FindView(doomed), nullptr);
  EXPECT_EQ(document->GetScreenWindows().size(), 2u);

  document->ShowCloudCover(TRUE);
  ASSERT_EQ(ActiveView(), document->GetCloudCoverView());
  {
    CBoxes boxes;
    document->OnDeletePage();
    EXPECT_TRUE(boxes.texts.empty());
  }
  EXPECT_EQ(project->GetScreenCount(), 2);
  // The cover's close box goes back to the first screen, and the cover's window stays.
  document->GetCloudCoverView()->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(ActiveView(), document->FindView(project->GetScreensList()->GetScreenAt(0)));
  ASSERT_NE(document->GetCloudCoverView(), nullptr);

  views = ViewsInScreenOrder(document);
  CFrameWnd* first = views[0]->GetParentFrame();
  first->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(first->GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(document->FindView(project->GetScreensList()->GetScreenAt(0)), views[0]);
  EXPECT_EQ(ActiveView(), views[1]);

  project->GetScreensList()->SetCurrentScreen(project->GetScreensList()->GetScreenAt(0));
  document->GoToPage(1);
  CBoxes boxes;
  boxes.answers = {IDOK};
  document->OnDeletePage();
  EXPECT_EQ(project->GetScreenCount(), 1);
  document->OnDeletePage();
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], "The last screen can not be deleted!");
}

// The view's layout follows the screen's size and the project's one zoom rate.
TEST_F(ScreenWindows, ViewLayoutAndZoom) {
  CTavolexDoc* document = Open(2, 0);
  ASSERT_NE(document, nullptr);
  const std::vector<CTavolexView*> views = ViewsInScreenOrder(document);
  CProject* project = document->GetProject();
  views[0]->SendMessage(UWM_ZOOM_RATE, 0, 4);
  EXPECT_DOUBLE_EQ(project->GetScreensList()->GetScreenAt(1)->GetZoomRate(), 1.5);
  EXPECT_EQ(views[0]->GetScreenRect(), CRect(1, 1, 1201, 721));
  EXPECT_EQ(views[0]->GetFullRect(), CRect(0, 0, 1202, 722));
  EXPECT_EQ(views[0]->GetEditArea(), CRect(-35, -35, 1237, 757));
  EXPECT_EQ(views[0]->GetTotalSize(), CSize(1272, 792));
  EXPECT_EQ(views[1]->GetScreenRect(), CRect(1, 1, 801, 481)) << "until the frame relays the zoom to it";
  views[1]->SendMessage(UWM_ZOOM_RATE, 0, 4);
  EXPECT_EQ(views[1]->GetScreenRect(), CRect(1, 1, 1201, 721));
  views[0]->SendMessage(UWM_ZOOM_RATE, 0, 7);
  EXPECT_DOUBLE_EQ(project->GetZoomRate(), 1.0);
  EXPECT_EQ(views[0]->GetScreenRect(), CRect(1, 1, 801, 481));
  EXPECT_DOUBLE_EQ(CTavolexView::ZoomRateFromIndex(-1), 1.0);
  EXPECT_DOUBLE_EQ(CTavolexView::ZoomRateFromIndex(0), 0.25);
  EXPECT_DOUBLE_EQ(CTavolexView::ZoomRateFromIndex(6), 3.0);
}

// The accelerator's command reaches the document through the main window, enabled by the
// document's update handler as the menu shows it.
TEST_F(ScreenWindows, AcceleratorCommandsReachTheDocument) {
  CTavolexDoc* document = Open(3, 0);
  ASSERT_NE(document, nullptr);
  CDocStateProbe probe;
  probe.m_nID = CTavolexDoc::kNextPageCommand;
  probe.DoUpdate(m_frame, TRUE);
  EXPECT_TRUE(probe.enabled);
  m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(CTavolexDoc::kNextPageCommand, 1), 0);
  EXPECT_EQ(document->GetProject()->GetCurrentScreenIndex(), 1);
}

// A person pages through a project and back to its first page: the editor holds what the
// windows it shows need, not what every page looked at needed (a page's view keeps drawing
// surfaces several times the page's size, its controls a picture each, its windows theirs).
// Eight 1024 x 600 pages, each under twelve rectangles about as large as the page, come to
// about 700 MB if every page keeps what it drew (240 MB of it the controls' pictures); the
// child's memory may grow by 320 MiB, checked after each page, under a hard limit of 512 MiB
// (so that a fault shows as this test's message, not as an allocation failing anywhere).
// Every page's view shows what the first showed, the first too when it shows again.
TEST_F(ScreenWindows, PagingThroughAProjectKeepsMemoryBounded) {
  constexpr int kPages = 8;
  constexpr int kRectangles = 12;
  constexpr std::size_t kBound = std::size_t{320} << 20;
  constexpr std::size_t kLimit = std::size_t{512} << 20;
  Bytes file;
  {
    CProject project;
    theApp.SetCurrentProject(&project);
    project.ReplaceDevice(2030);
    project.AttachDevice();
    while (project.GetScreenCount() < kPages) project.AddScreen();
    for (int page = 0; page < kPages; ++page) {
      CScreenBase* screen = project.GetScreensList()->GetScreenAt(page);
      for (int i = 0; i < kRectangles; ++i) {
        CControlBase* control = screen->CreateControl(CControlRectangle::kType);
        control->SetX(i * 2);
        control->SetY(i * 2);
        control->SetWidth(1024 - i * 2);
        control->SetHeight(600 - i * 2);
      }
      screen->ClearSelection(nullptr);
    }
    project.GetScreensList()->SetCurrentScreen(project.GetScreensList()->GetScreenAt(0));
    file = SaveProject(project);
    theApp.SetCurrentProject(nullptr);
  }
  const std::string path = File("pages.RVLM", file);
  bounded_memory::ExpectBounded(kLimit, [&] {
    const std::size_t start = bounded_memory::AddressSpaceInUse();
    // Shown, as the editor shows it: windows that are not shown are never painted.
    m_frame->ActivateFrame(SW_SHOW);
    auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(path.c_str()));
    CProject* project = document ? document->GetProject() : nullptr;
    if (!project || project->GetScreenCount() != kPages) {
      std::fprintf(stderr, "the project did not open\n");
      return false;
    }
    std::shared_ptr<platform::CSurface> first;
    // The current page's view as the display shows it, the same on every page.
    auto showsTheFirstPicture = [&](int page) {
      editor_test::DispatchPending();
      CTavolexView* view = document->GetCurrentView();
      const std::shared_ptr<platform::CSurface> picture = view ? platform::ui::ComposeWindow(view->GetSafeHwnd()) : nullptr;
      if (!first) first = picture;
      int differing = -1;
      if (picture && project->GetCurrentScreenIndex() == page && picture->Width() == first->Width() &&
          picture->Height() == first->Height()) {
        differing = 0;
        const std::size_t row = static_cast<std::size_t>(picture->Width()) * 4;
        for (int y = 0; y < picture->Height(); ++y) differing += std::memcmp(picture->Row(y), first->Row(y), row) != 0;
      }
      if (differing) std::fprintf(stderr, "page %d: not shown, or %d rows unlike the first page's\n", page, differing);
      const std::size_t grown = bounded_memory::AddressSpaceInUse() - start;
      if (grown > kBound) std::fprintf(stderr, "page %d: the editor grew by %zu MiB\n", page, grown >> 20);
      return differing == 0 && grown <= kBound;
    };
    if (!showsTheFirstPicture(0)) return false;
    for (int page = 1; page < kPages; ++page) {
      document->OnNextPage();
      if (!showsTheFirstPicture(page)) return false;
    }
    document->GoToPage(0);
    return showsTheFirstPicture(0);
  });
}

// Screen sorting: moves count as a change however the dialog closes; when the current
// screen's place took part the first screen shows, otherwise the current one stays.
TEST_F(ScreenWindows, ScreenSortingShowsTheFirstScreenWhenTheCurrentOneMoved) {
  const struct {
    int current;
    int row;
    int column;
    int shownAfter;
    bool modified;
  } cases[] = {
      {1, 2, CDlgScreensOrder::kUpColumn, 0, true},
      {2, 0, CDlgScreensOrder::kDownColumn, 2, true},
      {1, 0, CDlgScreensOrder::kUpColumn, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current * 10 + c.row);
    CTavolexDoc* document = Open(3, c.current);
    ASSERT_NE(document, nullptr);
    CProject* project = document->GetProject();
    CScreenBase* shown = project->GetScreensList()->GetScreenAt(c.current);
    {
      editor_test::CModalAnswer script([&](HWND dialog) {
        dialog_test::ClickCell(dialog, CDlgScreensOrder::kListId, c.row, c.column);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      });
      m_frame->SendMessage(WM_COMMAND, CTavolexDoc::kScreenOrderCommand, 0);
    }
    EXPECT_EQ(project->GetCurrentScreenIndex(), c.shownAfter);
    if (!c.modified) {
      EXPECT_EQ(project->GetScreensList()->GetCurrentScreen(), shown);
    }
    EXPECT_EQ(document->IsModified() != FALSE, c.modified);
    document->OnCloseDocument();
  }
}

// Edit UI settings: a new look goes to the device's parameter and marks the project changed,
// whichever way the dialog closed; the same look changes nothing.
TEST_F(ScreenWindows, EditUISettingsStoresANewLookOnly) {
  for (const int choose : {1, 0}) {
    SCOPED_TRACE(choose);
    CTavolexDoc* document = Open(1, 0);
    ASSERT_NE(document, nullptr);
    CDeviceBase* device = document->GetProject()->GetDevice();
    device->SetSysParam(CDlgEditorUISetting::kStyleParam, CDlgEditorUISetting::kRaisedStyle);
    {
      editor_test::CModalAnswer script([&](HWND dialog) {
        dialog_test::ChooseInList(GetDlgItem(dialog, CDlgEditorUISetting::kTypeListId), choose);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      });
      m_frame->SendMessage(WM_COMMAND, CTavolexDoc::kEditUISettingsCommand, 0);
    }
    EXPECT_EQ(device->GetSysParam(CDlgEditorUISetting::kStyleParam), choose);
    EXPECT_EQ(document->IsModified() != FALSE, choose == 1);
    document->OnCloseDocument();
  }
}
