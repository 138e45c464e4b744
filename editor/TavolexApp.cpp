#include "editor/TavolexApp.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "cloud/CloudAccessManage.h"
#include "cloud/MQTTDataTransLink.h"
#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DlgMultipleDownloadPackage.h"
#include "comm/export/DownloadPackage.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCCollection.h"
#include "editor/AboutDlg.h"
#include "editor/AppVersion.h"
#include "editor/AutoBackupMG.h"
#include "editor/DynamicLoadFnCtrls.h"
#include "editor/EditorMessages.h"
#include "editor/EditorRun.h"
#include "editor/EditorStartup.h"
#include "editor/ChildFrame.h"
#include "editor/RecoveryCopies.h"
#include "editor/MainFrame.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/InitSetting.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIKit.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/View.h"
#include "platform/presenter/Presenter.h"
#include "simulation/DlgHMIExecute.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/SessionSignals.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileOperations.h"
#include "platform/win/HeapPolicy.h"
#include "platform/win/PathApi.h"
#include "platform/win/RegularFile.h"
#include "platform/win/Resources.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/StateFolders.h"
#include "project/DefaultAttributes.h"
#include "project/NotifyWindow.h"
#include "project/Project.h"
#include "simulation/DlgGeneratePkgWaiting.h"
#include "simulation/HMIExecuteMG.h"
#include "simulation/QuickSave.h"

namespace {

constexpr UINT kHelpCommand = 2001;
constexpr int kComponentsPopup = 3;
constexpr int kViewPopup = 7;
constexpr UINT kAnnotationCommand = 2050;
constexpr UINT kApplicationKeyText = 4500;
constexpr UINT kCompanyText = 4501;
constexpr char kManualName[] = "Manual.pdf";
// Where a project that must come back is written on its way, beside the automatic save.
constexpr char kReopenFileName[] = "Tavolex.Reopen.RVLM";
constexpr UINT kNoManualText = 12351;

// The model and the controls post to the editor's main window, and open their dialogs over it,
// through this; whatever window is the main one at the time.
class CMainWindowNotify : public INotifyWindow {
 public:
  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr && main->GetSafeHwnd() != nullptr && main->PostMessage(message, wParam, lParam) != FALSE;
  }
  CWnd* DialogParent() override { return AfxGetMainWnd(); }
};

// Installed by every application object and never taken back: it asks for the main window of
// the moment, so a second application (the tests make one) ending leaves the first's in place,
// and nothing that runs during the program's exit finds it gone.
INotifyWindow& MainWindowNotify() {
  static CMainWindowNotify* const notify = new CMainWindowNotify;
  return *notify;
}
CTavolexApp g_tavolexApp;

using dialog_text::Text;

// The folder of the running executable, with its trailing separator.
std::string ExecutableFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  const std::size_t separator = folder.find_last_of('/');
  return separator == std::string::npos ? std::string() : folder.substr(0, separator + 1);
}

}  // namespace

CTavolexAppState& theApp = g_tavolexApp;

BEGIN_MESSAGE_MAP(CTavolexApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnRecentFile)
  ON_COMMAND(kHelpCommand, OnHelp)
  ON_UPDATE_COMMAND_UI(kHelpCommand, OnUpdateHelp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CTavolexApp::CTavolexApp() {
  platform::KeepFreedMemory();
  SetNotifyWindow(&MainWindowNotify());
}

CTavolexApp::~CTavolexApp() = default;

CTavolexApp& CTavolexApp::GetApp() { return g_tavolexApp; }

BOOL CTavolexApp::InitInstance() {
  // The display (when there is one) before the first window, so every window shows on it.
  platform::presenter::StartPresenter();
  platform::ui::SetSessionEndHandler([this] { EndForSession(); });
  // A closed terminal, an interrupt or SIGTERM end the editor as the session's end does, on a
  // display or without one.
  platform::ui::WatchSessionSignals();
  COM_GUI_EX::StartupGUIKit(AfxGetInstanceHandle());
  CWinApp::InitInstance();
  UseOwnFolderWhenExported();
  SetupProfileFile();
  StartEditorServices();
  InstallRelayLink();
  // The title captions the framework's message boxes. The framework took its own name from the
  // resources before the language was chosen, in the language of the environment, so a
  // Chinese interface started elsewhere would caption its boxes in English: the title is read
  // again in the interface's language, whichever it is.
  m_strAppTitle = Text(kAppTitleText);
  m_pszSavedAppName = m_pszAppName;
  m_pszAppName = m_strAppTitle.GetString();
  platform::ui::SetApplicationName(m_pszAppName);
  if (RunPackagedProgram()) return FALSE;
  GetControlsFormat();
  LoadStdProfileSettings(kRecentFiles);
  CSystemCtrlsStyleMG::GetInstance().Load();
  AddEditorDocTemplate();
  if (!CreateMainFrame()) return FALSE;
  m_pMainWnd->DragAcceptFiles(TRUE);
  EnableShellOpen();
  RegisterShellFileTypes(FALSE);

  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  const bool startsEmpty = commandLine.m_nShellCommand == CCommandLineInfo::FileNew && m_runOptions.commands.empty();
  recovery::RemoveStaleLocks();
  const bool recovered = startsEmpty && OfferUnsavedProject();
  if (!recovered) ReopenLastProject(commandLine);
  FillLibraryMenus();
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen && !ProcessShellCommand(commandLine)) {
    commandLine.m_nShellCommand = CCommandLineInfo::FileNew;
    commandLine.m_strFileName.Empty();
  }
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew && m_runOptions.commands.empty() && !recovered) {
    CAboutDlg splash(TRUE, m_pMainWnd);
    splash.DoModal();
  }
  auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
  frame->ActivateFrame(SW_SHOW);
  frame->UpdateWindow();
  return TRUE;
}

// Started with no file, the editor goes on with the project worked on last, when it is still
// there.
void CTavolexApp::ReopenLastProject(CCommandLineInfo& commandLine) const {
  if (commandLine.m_nShellCommand != CCommandLineInfo::FileNew || !m_pRecentFileList) return;
  if (m_pRecentFileList->GetSize() == 0) return;
  const CString& last = (*m_pRecentFileList)[0];
  std::error_code error;
  if (last.IsEmpty() || !std::filesystem::is_regular_file(platform::NativePath(last), error)) return;
  commandLine.m_nShellCommand = CCommandLineInfo::FileOpen;
  commandLine.m_strFileName = last;
}

bool CTavolexApp::OfferUnsavedProject() {
  for (const recovery::tagCopy& copy : recovery::LeftCopiesWithoutFile()) {
    CString question;
    if (copy.file.IsEmpty())
      question.Format(Text(kUnsavedProjectText), copy.path.GetString());
    else
      question.Format(Text(kFileGoneCopyText), copy.file.GetString(), copy.path.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      recovery::RemoveCopy(copy.path);
      continue;
    }
    if (OpenUnsavedCopy(copy)) return true;
  }
  return false;
}

bool CTavolexApp::OpenUnsavedCopy(const recovery::tagCopy& copy) {
  // Opened as the new project it was: unnamed, unsaved, and no recent file.
  m_bReopeningSnapshot = true;
  CDocument* document = OpenDocumentFile(copy.path);
  m_bReopeningSnapshot = false;
  if (!document) return false;
  document->ClearPathName();
  if (CDocTemplate* docTemplate = document->GetDocTemplate()) docTemplate->SetDefaultTitle(document);
  // The windows named themselves after the copy they were read from.
  for (POSITION position = document->GetFirstViewPosition(); position;) {
    CView* view = document->GetNextView(position);
    if (view && view->GetSafeHwnd()) view->PostMessage(UWM_TITLE_CHANGED, 0, 0);
  }
  document->SetModifiedFlag(TRUE);
  // From now on the copy is this editor's, kept as its new project's.
  recovery::AdoptCopy(copy, CString());
  return true;
}

void CTavolexApp::SetupProfileFile() {
  m_profilePath = GetApplicationProfilePath();
  m_pszSavedProfileName = m_pszProfileName;
  m_pszProfileName = m_profilePath.c_str();
  CreateProfileFileIfMissing(m_pszProfileName);
}

void CTavolexApp::InstallRelayLink() {
  CString host;
  WORD port = 0;
  CDefaultAttributes::GetInstance().GetRelayBroker(host, port);
  m_pRelayLink = std::make_unique<CMQTTDataTransLink>(host, port);
  CMQTTDataTransMG::Install(m_pRelayLink.get());
}

void CTavolexApp::UninstallRelayLink() {
  // Every window and dialog whose workers publish through the link has ended by now, so
  // nobody holds the installed pointer; destruction stops and joins the link's own worker.
  if (!m_pRelayLink) return;
  CMQTTDataTransMG::Install(nullptr);
  m_pRelayLink.reset();
}

bool CTavolexApp::IsExportedProgram() {
  int production = 0;
  return platform::OwnAppendedResourcesDamaged() || CDownloadPackage::GetInstance().CheckPackageMode(production) ||
         CHMIExecuteMG::IsRuntimeProgram();
}

void CTavolexApp::UseOwnFolderWhenExported() {
  if (!IsExportedProgram() || platform::OwnAppendedResourcesDamaged()) return;
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  const platform::OwnProgramFolder own = platform::UseOwnProgramFolder(platform::NativePath(program));
  if (!own.fellBack) return;
  // The person who handed the program out expects its settings beside it.
  std::fprintf(stderr, "tavolex: the folder of %s cannot be written; its settings and exports are kept in %s\n",
               platform::AnsiToUtf8(program).c_str(), platform::AnsiToUtf8(own.folder.c_str()).c_str());
}

BOOL CTavolexApp::RunPackagedProgram() {
  m_bPackagedProgram = true;
  const BOOL packaged = RunOwnPackage();
  m_bPackagedProgram = packaged != FALSE;
  return packaged;
}

BOOL CTavolexApp::RunOwnPackage() {
  // A changed byte or a cut end: the file is no longer the program it was made as, and it
  // must not open as the editor either.
  std::string damage;
  if (platform::OwnAppendedResourcesDamaged(&damage)) {
    m_nRuntimeLoadFailed = 1;
    AfxMessageBox(Text(kBrokenRuntimeText), MB_OK | MB_ICONERROR);
    return TRUE;
  }
  int production = 0;
  if (CDownloadPackage::GetInstance().CheckPackageMode(production)) {
    m_nProductionMode = production;
    if (production == 1) {
      CDlgMultipleDownloadPackage dialog;
      m_pMainWnd = &dialog;
      dialog.DoModal();
    } else {
      CDlgDownloadPackage dialog;
      m_pMainWnd = &dialog;
      dialog.DoModal();
    }
    m_pMainWnd = nullptr;
    return TRUE;
  }
  int failed = 0;
  if (CHMIExecuteMG::GetInstance().LoadPackagedProject(&failed)) {
    const UINT_PTR placesTimer = StartRuntimePlacesFile();
    CHMIExecuteMG::GetInstance().RunSimulation();
    if (placesTimer != 0) KillTimer(nullptr, placesTimer);
    return TRUE;
  }
  if (failed) {
    m_nRuntimeLoadFailed = 1;
    AfxMessageBox(Text(kBrokenRuntimeText), MB_OK | MB_ICONERROR);
    return TRUE;
  }
  return FALSE;
}

void CTavolexApp::AddEditorDocTemplate() {
  AddDocTemplate(new CMultiDocTemplate(kDocTemplateId, RUNTIME_CLASS(CTavolexDoc), RUNTIME_CLASS(CChildFrame),
                                       RUNTIME_CLASS(CTavolexView)));
}

void CTavolexApp::FillLibraryMenus() {
  POSITION position = GetFirstDocTemplatePosition();
  auto* editorTemplate = dynamic_cast<CMultiDocTemplate*>(position ? GetNextDocTemplate(position) : nullptr);
  CMenu* menu = editorTemplate ? CMenu::FromHandle(editorTemplate->m_hMenuShared) : nullptr;
  if (!menu) return;
  if (menu->GetMenuItemCount() >= 4) {
    CMenu* components = menu->GetSubMenu(kComponentsPopup);
    if (components) {
      components->DeleteMenu(0, MF_BYPOSITION);
      CDynamicLoadFnCtrls::GetInstance().Load(components);
    }
  }
  CSystemCtrlsStyleMG::GetInstance().BuildMenus(menu);
  if (menu->GetMenuItemCount() >= 8) {
    CMenu* view = menu->GetSubMenu(kViewPopup);
    if (view && view->GetMenuItemID(1) == kAnnotationCommand) view->DeleteMenu(1, MF_BYPOSITION);
  }
}

BOOL CTavolexApp::CreateMainFrame() {
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(CMainFrame::kResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    // A frame whose window never came is not deleted by its window's end.
    if (!frame->GetSafeHwnd()) delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  return TRUE;
}

int CTavolexApp::ExitInstance() {
  DeleteDesignManager();
  CAutoBackupMG::GetInstance().Stop();
  // The cloud client's worker may be inside an HTTPS exchange; it ends here, while the
  // program's libraries are all still there, and not at the static objects' end.
  CCloudAccessManage::GetInstance().Stop();
  UninstallRelayLink();
  COM_GUI_EX::ShutdownGUIKit();
  CDeviceCollection::DeleteInstance();
  CPLCCollection::DeleteInstance();
  if (m_pszSavedAppName) {
    m_pszAppName = m_pszSavedAppName;
    platform::ui::SetApplicationName(m_pszAppName);
    m_pszSavedAppName = nullptr;
  }
  CWinApp::ExitInstance();
  if (m_pszSavedProfileName) {
    m_pszProfileName = m_pszSavedProfileName;
    m_pszSavedProfileName = nullptr;
  }
  m_pNewProject.reset();
  SetCurrentProject(nullptr);
  return 0;
}

BOOL CTavolexApp::OnIdle(LONG count) {
  const BOOL more = CWinApp::OnIdle(count);
  // The first idle call has brought the bars up to date; the later ones of the same pause
  // change no window.
  if (count == 0) UpdatePlacesFile();
  return more;
}

// The places file's timer writes the file itself; the bars need no update for it.
BOOL CTavolexApp::IsIdleMessage(MSG* message) {
  return !IsPlacesRefresh(*message) && CWinApp::IsIdleMessage(message);
}

LPCSTR CTavolexApp::GetVersionTitle() {
  if (m_strVersionTitle.IsEmpty()) m_strVersionTitle.Format("%s %s", Text(kVersionNameText), GetAppVersionText().GetString());
  return m_strVersionTitle;
}

std::unique_ptr<CProject> CTavolexApp::TakeNewProject() { return std::move(m_pNewProject); }

void CTavolexApp::EndForSession() {
  // A download, production or runtime program has no document, and its main window is its own
  // dialog, not the editor's frame: it keeps nothing but what its workers are writing.
  auto* runtime = dynamic_cast<CDlgHMIExecute*>(m_pMainWnd);
  if (m_bPackagedProgram || runtime) {
    if (runtime) runtime->StopWorkersForSessionEnd();
    std::fflush(nullptr);
    std::_Exit(0);
  }
  auto* mainFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  CFrameWnd* frame = mainFrame ? mainFrame->GetActiveFrame() : nullptr;
  // Every edit not yet in the recovery copy goes there, whatever the timer says; a project
  // with nothing unsaved, or a new one nobody edited, leaves nothing behind.
  auto* document = dynamic_cast<CTavolexDoc*>(frame ? frame->GetActiveDocument() : nullptr);
  if (!document) document = dynamic_cast<CTavolexDoc*>(OpenDocument());
  if (document) document->KeepForEnd();
  // What the frame's end and ExitInstance keep for the next start.
  if (auto* main = dynamic_cast<CMainFrame*>(m_pMainWnd)) main->SavePlacement();
  SaveStdProfileSettings();
  // A backup being zipped is finished whole, and a simulated panel's copy is ended and removed.
  CAutoBackupMG::GetInstance().Stop();
  CDlgGeneratePkgWaiting::EndRunningCopies();
  std::fflush(nullptr);
  // The nested loops are not unwound: each would go on to its own answer (a "Save changes?"
  // box that a close then shows again). The desktop likewise ends a program after the session's
  // end was told to it.
  std::_Exit(0);
}

BOOL CTavolexApp::IsActiveDocumentModified() {
  // The runtime copy's main window is the simulation window, no frame.
  auto* mainFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  CFrameWnd* frame = mainFrame ? mainFrame->GetActiveFrame() : nullptr;
  CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
  return document && document->IsModified() ? TRUE : FALSE;
}

void CTavolexApp::OnFileNew() {
  auto project = std::make_unique<CProject>();
  CProject* remembered = GetCurrentProject();
  {
    // The new project's panel model comes first; without one there is no new project.
    CDlgDeviceSelect settings(project.get(), m_pMainWnd);
    if (settings.DoModal() != IDOK) return;
  }
  if (IsActiveDocumentModified() && !SaveAllModified()) {
    SetCurrentProject(remembered);  // the new project goes with `project`
    return;
  }
  CloseAllDocuments(FALSE);
  SetCurrentProject(project.get());
  m_pNewProject = std::move(project);
  CUnicodeStringMG::GetInstance().RemoveAll();
  if (m_pMainWnd) {
    m_pMainWnd->PostMessage(UWM_RESET_ATTR_PANE, 0, 0);
    m_pMainWnd->SendMessage(UWM_REFRESH_PANES, 0, 0);
  }
  CWinApp::OnFileNew();
}

void CTavolexApp::HideActiveDocumentWindows() {
  // The runtime copy's main window is the simulation window, no frame.
  auto* mainFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  CFrameWnd* frame = mainFrame ? mainFrame->GetActiveFrame() : nullptr;
  CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
  if (!document) return;
  POSITION position = document->GetFirstViewPosition();
  while (position) {
    CView* view = document->GetNextView(position);
    CFrameWnd* viewFrame = view ? view->GetParentFrame() : nullptr;
    if (viewFrame) viewFrame->ShowWindow(SW_HIDE);
  }
}

void CTavolexApp::OnFileOpen() {
  if (IsActiveDocumentModified() && !SaveAllModified()) return;
  HideActiveDocumentWindows();
  CString folder;
  GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  CFileDialog dialog(TRUE, ".RVLM", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, Text(kOpenFilterText), m_pMainWnd);
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(m_nOpenFilterIndex);
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = dialog.DoModal();
  if (CommDlgExtendedError() != 0) return;
  if (answer == IDOK) {
    m_nOpenFilterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
    const CString path = dialog.GetPathName();
    SetQuickSaveFolder(path, kQuickSaveProjectFolder);
    OpenInPlaceOfProject(path);
    return;
  }
  CloseAllDocuments(FALSE);
  CAutoBackupMG::GetInstance().CancelPending();
  SetCurrentProject(nullptr);
  SetActiveScreen(nullptr);
}

void CTavolexApp::OnRecentFile(UINT id) { OnOpenRecentFile(id); }

BOOL CTavolexApp::OnOpenRecentFile(UINT id) {
  if (IsActiveDocumentModified() && !SaveAllModified()) return TRUE;
  const tagProjectSnapshot snapshot = TakeProjectSnapshot();
  CloseAllDocuments(FALSE);
  const BOOL handled = CWinApp::OnOpenRecentFile(id);
  if (!OpenDocument()) ReopenProjectSnapshot(snapshot);
  return handled;
}

CDocument* CTavolexApp::OpenInPlaceOfProject(LPCSTR path) {
  const tagProjectSnapshot snapshot = TakeProjectSnapshot();
  CloseAllDocuments(FALSE);
  CDocument* document = OpenDocumentFile(path);
  if (!document) ReopenProjectSnapshot(snapshot);
  return document;
}

// One project per process: the open document, wherever its windows stand.
CDocument* CTavolexApp::OpenDocument() const {
  POSITION templates = GetFirstDocTemplatePosition();
  while (templates) {
    CDocTemplate* docTemplate = GetNextDocTemplate(templates);
    POSITION documents = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
    if (documents) return docTemplate->GetNextDoc(documents);
  }
  return nullptr;
}

CTavolexApp::tagProjectSnapshot CTavolexApp::TakeProjectSnapshot() {
  tagProjectSnapshot snapshot;
  auto* document = dynamic_cast<CTavolexDoc*>(OpenDocument());
  CProject* project = document ? document->GetProject() : nullptr;
  const int size = project ? project->Save(nullptr, 0) : 0;
  if (size <= 0) return snapshot;
  snapshot.bytes.resize(static_cast<std::size_t>(size));
  if (project->Save(snapshot.bytes.data(), static_cast<UINT>(size)) != size) {
    snapshot.bytes.clear();
    return snapshot;
  }
  snapshot.path = document->GetPathName();
  snapshot.title = document->GetTitle();
  snapshot.modified = document->IsModified();
  return snapshot;
}

// Through the same open as any project file, from a scratch copy of its bytes; then it takes
// back its own name and its unsaved state, so that a save goes where it always went.
void CTavolexApp::ReopenProjectSnapshot(const tagProjectSnapshot& snapshot) {
  if (snapshot.bytes.empty()) return;
  const std::string scratch = platform::DataFolder() + kReopenFileName;
  {
    std::ofstream out(platform::NativePath(scratch.c_str()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(snapshot.bytes.data()), static_cast<std::streamsize>(snapshot.bytes.size()));
    if (!out) return;
  }
  m_bReopeningSnapshot = true;
  CDocument* document = OpenDocumentFile(scratch.c_str());
  m_bReopeningSnapshot = false;
  std::error_code ignored;
  std::filesystem::remove(platform::NativePath(scratch.c_str()), ignored);
  if (!document) return;
  document->SetPathName(snapshot.path, FALSE);
  if (auto* reopened = dynamic_cast<CTavolexDoc*>(document)) reopened->HoldFile(snapshot.path);
  document->SetTitle(snapshot.title);
  document->SetModifiedFlag(snapshot.modified);
}

void CTavolexApp::AddToRecentFileList(LPCSTR pathName) {
  if (!m_bReopeningSnapshot) CWinApp::AddToRecentFileList(pathName);
}

bool CTavolexApp::IsProjectHeader(const BYTE* bytes, std::size_t size) {
  const CString key = Text(kApplicationKeyText);
  const CString company = Text(kCompanyText);
  const std::size_t companyBytes = static_cast<std::size_t>(company.GetLength()) + 1;
  if (key.GetLength() < 3 || size < 3 || kCompanyTextOffset + companyBytes > size) return false;
  return std::memcmp(bytes, key.GetString(), 3) == 0 &&
         std::memcmp(bytes + kCompanyTextOffset, company.GetString(), companyBytes) == 0;
}

namespace {

// A project's bytes are counted in an int.
constexpr std::uint64_t kLargestProject = 0x7FFFFFFF;

}  // namespace

CDocument* CTavolexApp::OpenDocumentFile(LPCSTR pathName) {
  if (!pathName) return nullptr;
  // A file the person made read-only stays so: the save refuses it rather than the open
  // taking the protection away.
  BYTE header[kHeaderBytes] = {};
  std::error_code missing;
  if (!std::filesystem::exists(platform::NativePath(pathName), missing)) {
    CString message;
    AfxFormatString1(message, AFX_IDP_FILE_NOT_FOUND, AbsolutePathName(pathName));
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    return nullptr;
  }
  // A file that cannot be read is refused like one that is not a project; so, at once and with
  // the reason, is a pipe or a device (which may never end, or never begin) and a file larger
  // than any project can be.
  std::string reason;
  const int file = platform::OpenRegularFile(platform::NativePath(pathName), kLargestProject, reason);
  const bool readable = file >= 0 && ::read(file, header, kHeaderBytes) >= 0;
  if (file >= 0) ::close(file);
  if (!readable || !IsProjectHeader(header, kHeaderBytes)) {
    CString message;
    message.Format(Text(kRejectedFileText), AbsolutePathName(pathName).GetString());
    if (!reason.empty()) message += CString("\n") + reason.c_str();
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    return nullptr;
  }
  if (!m_bReopeningSnapshot && !AgreedToOpenHeldFile(pathName)) return nullptr;
  CDocument* document = CWinApp::OpenDocumentFile(pathName);
  if (auto* damaged = dynamic_cast<CTavolexDoc*>(document); damaged && damaged->WasOpenedDamaged()) {
    // What was read of a damaged file is a project of its own: unnamed, so the damaged
    // original stays as it is unless the person saves over it by name.
    document->ClearPathName();
    if (CDocTemplate* docTemplate = document->GetDocTemplate()) docTemplate->SetDefaultTitle(document);
    document->SetModifiedFlag(TRUE);
  }
  if (m_pMainWnd) m_pMainWnd->PostMessage(UWM_RESET_ATTR_PANE, 0, 0);
  auto* opened = dynamic_cast<CTavolexDoc*>(document);
  if (opened && !m_bReopeningSnapshot) opened->HoldFile(opened->GetPathName());
  if (opened) opened->OpenScreenWindows();
  return document;
}

bool CTavolexApp::AgreedToOpenHeldFile(LPCSTR pathName) {
  const std::optional<recovery::tagLock> lock = recovery::HeldByAnother(pathName);
  if (!lock) return true;
  const std::time_t since = static_cast<std::time_t>(lock->since);
  std::tm local = {};
  localtime_r(&since, &local);
  char when[64] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  CString question;
  question.Format(Text(kHeldFileText), AbsolutePathName(pathName).GetString(), lock->user.c_str(),
                  lock->editor.host.c_str(), lock->editor.pid, when);
  return AfxMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void CTavolexApp::OnHelp() {
  // The manual lies beside the program, whatever the current folder is.
  const std::string manual = ExecutableFolder() + kManualName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(manual, error)) {
    CString message;
    message.Format(Text(kNoManualText), manual.c_str());
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    return;
  }
  ShellExecute(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, nullptr, manual.c_str(), nullptr, nullptr,
               SW_SHOWNORMAL);
}

void CTavolexApp::OnUpdateHelp(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CTavolexApp::OnAppAbout() {
  CAboutDlg about(FALSE, m_pMainWnd);
  about.DoModal();
}
