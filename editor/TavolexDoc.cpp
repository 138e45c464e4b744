#include "editor/TavolexDoc.h"

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "datafeatures/GifManagement.h"
#include "datafeatures/GlobalAttributes.h"
#include "editor/AutoBackupMG.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexView.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/File.h"
#include "platform/win/FileOperations.h"
#include "platform/win/StateFolders.h"
#include "platform/win/SystemTime.h"
#include "project/Project.h"
#include "project/ProjectLoad.h"
#include "simulation/QuickSave.h"

namespace {

using dialog_text::Text;

void SendToMainWindow(UINT message) {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(message, 0, 0);
}

void PostToMainWindow(UINT message) {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(message, 0, 0);
}

constexpr char kProjectExtension[] = ".RVLM";

// The project's bytes as a save writes them; empty when the project cannot give them all.
std::vector<BYTE> ProjectBytes(CProject& project) {
  const int size = project.Save(nullptr, 0);
  if (size <= 0) return {};
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  if (project.Save(bytes.data(), static_cast<UINT>(size)) != size) return {};
  return bytes;
}

std::vector<BYTE> ReadFileBytes(const CString& path) {
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CString LocalTimeText(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local = {};
  localtime_r(&time, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return CString(text);
}

// The first copy that could not be written is said; the later ones would say nothing new.
bool g_recoveryFailureTold = false;

}  // namespace

IMPLEMENT_DYNCREATE(CTavolexDoc, CDocument)

BEGIN_MESSAGE_MAP(CTavolexDoc, CDocument)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(CTavolexDoc::kAutoSaveNowCommand, AutoSave)
  ON_COMMAND(CTavolexDoc::kCompileCommand, OnCompile)
  ON_COMMAND(CTavolexDoc::kDownloadCommand, OnDownload)
  ON_UPDATE_COMMAND_UI_RANGE(CTavolexDoc::kCompileCommand, CTavolexDoc::kDownloadCommand, OnUpdateAlwaysEnabled)
  ON_COMMAND(CTavolexDoc::kDownloadSettingsCommand, OnDownloadSettings)
  ON_COMMAND(CTavolexDoc::kExportDownloadExeCommand, OnExportDownloadExe)
  ON_COMMAND(CTavolexDoc::kExportProductionExeCommand, OnExportProductionExe)
  ON_COMMAND(CTavolexDoc::kExportBinCommand, OnExportBinFile)
  ON_COMMAND(CTavolexDoc::kExportUpgradeFileCommand, OnExportUpgradeFile)
  ON_COMMAND(CTavolexDoc::kPlcBinDownloadCommand, OnPlcBinDownload)
  ON_COMMAND(CTavolexDoc::kExportRuntimeCommand, OnExportRuntime)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kDownloadSettingsCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(CTavolexDoc::kExportDownloadExeCommand, CTavolexDoc::kExportProductionExeCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(CTavolexDoc::kExportBinCommand, CTavolexDoc::kPlcBinDownloadCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kExportRuntimeCommand, OnUpdateWithProject)
  ON_COMMAND(CTavolexDoc::kSimulationCommand, OnSimulation)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kSimulationCommand, OnUpdateWithProject)
  ON_COMMAND(CTavolexDoc::kNewPageCommand, OnNewPage)
  ON_COMMAND(CTavolexDoc::kNewPageButton, OnNewPage)
  ON_COMMAND(CTavolexDoc::kCopyPageCommand, OnCopyPage)
  ON_COMMAND(CTavolexDoc::kCopyPageButton, OnCopyPage)
  ON_COMMAND(CTavolexDoc::kDeletePageCommand, OnDeletePage)
  ON_COMMAND(CTavolexDoc::kDeletePageButton, OnDeletePage)
  ON_COMMAND(CTavolexDoc::kPreviousPageCommand, OnPreviousPage)
  ON_COMMAND(CTavolexDoc::kPreviousPageButton, OnPreviousPage)
  ON_COMMAND(CTavolexDoc::kNextPageCommand, OnNextPage)
  ON_COMMAND(CTavolexDoc::kNextPageButton, OnNextPage)
  ON_COMMAND(CTavolexDoc::kScreenOrderCommand, OnScreenOrder)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kScreenOrderCommand, OnUpdateAlwaysEnabled)
  ON_COMMAND(CTavolexDoc::kEditCloudCoverCommand, OnEditCloudCover)
  ON_COMMAND(CTavolexDoc::kDeleteCloudCoverCommand, DeleteCloudCover)
  ON_COMMAND(CTavolexDoc::kCloudUploadCommand, OnCloudUpload)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kCloudUploadCommand, OnUpdateWithProject)
  ON_COMMAND(CTavolexDoc::kProjectSettingsCommand, OnProjectSettings)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kProjectSettingsCommand, OnUpdateAlwaysEnabled)
  ON_COMMAND(CTavolexDoc::kStartupPictureCommand, OnStartupPicture)
  ON_COMMAND(CTavolexDoc::kPasswordJumpPageCommand, OnPasswordJumpPage)
  ON_COMMAND(CTavolexDoc::kGifManagementCommand, OnGifManagement)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kGifManagementCommand, OnUpdateWithProject)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kStartupPictureCommand, OnUpdateWithProject)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kPasswordJumpPageCommand, OnUpdateWithProject)
  ON_COMMAND(CTavolexDoc::kAlarmSettingsCommand, OnAlarmSettings)
  ON_COMMAND(CTavolexDoc::kSaveDataSettingsCommand, OnSaveDataSettings)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kAlarmSettingsCommand, OnUpdateWithProject)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kSaveDataSettingsCommand, OnUpdateWithProject)
  ON_COMMAND(CTavolexDoc::kEditUISettingsCommand, OnEditUISettings)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kEditUISettingsCommand, OnUpdateWithProject)
  ON_UPDATE_COMMAND_UI_RANGE(CTavolexDoc::kNewPageButton, CTavolexDoc::kDeletePageButton, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(CTavolexDoc::kNewPageCommand, CTavolexDoc::kDeletePageCommand, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kPreviousPageCommand, OnUpdatePreviousPage)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kPreviousPageButton, OnUpdatePreviousPage)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kNextPageCommand, OnUpdateNextPage)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kNextPageButton, OnUpdateNextPage)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kEditCloudCoverCommand, OnUpdateEditCloudCover)
  ON_UPDATE_COMMAND_UI(CTavolexDoc::kDeleteCloudCoverCommand, OnUpdateDeleteCloudCover)
END_MESSAGE_MAP()

CTavolexDoc::CTavolexDoc() { RebuildStorageText(); }

CTavolexDoc::~CTavolexDoc() {
  ReleaseHeldFile();
  // Nothing may reach the project once it is gone: neither the backup nor the application.
  if (m_pProject) CAutoBackupMG::GetInstance().CancelPending();
  if (m_pProject && theApp.GetCurrentProject() == m_pProject.get()) {
    theApp.SetCurrentProject(nullptr);
    theApp.SetActiveScreen(nullptr);
  }
}

void CTavolexDoc::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // A project that cannot give all its bytes fails the save, so the old file stays.
    const int size = m_pProject ? m_pProject->Save(nullptr, 0) : 0;
    if (size <= 0) AfxThrowArchiveException(CArchiveException::genericException, m_strPathName);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    if (m_pProject->Save(bytes.data(), static_cast<UINT>(size)) != size)
      AfxThrowArchiveException(CArchiveException::genericException, m_strPathName);
    archive.Write(bytes.data(), static_cast<UINT>(size));
    SendToMainWindow(UWM_REFRESH_PANES);
    return;
  }
  CFile* file = archive.GetFile();
  const ULONGLONG length = file ? file->GetLength() : 0;
  if (length > std::numeric_limits<UINT>::max()) AfxThrowArchiveException(CArchiveException::badIndex, m_strPathName);
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  const UINT got = archive.Read(bytes.data(), static_cast<UINT>(length));
  bytes.resize(got);

  auto project = std::make_unique<CProject>();
  const int used = LoadProjectBytes(*project, bytes.data(), static_cast<UINT>(bytes.size()));
  const double version = CGlobalAttributes::GetInstance().GetProjectVersion();
  if (AcceptLoad(used, static_cast<UINT>(bytes.size()), version)) {
    AdoptLoadedProject(std::move(project), version);
  } else if (theApp.GetCurrentProject() == project.get()) {
    theApp.SetCurrentProject(m_pProject.get());
  }
  bytes.clear();
  ::Sleep(kLoadWaitMilliseconds);
  SendToMainWindow(UWM_REFRESH_PANES);
}

bool CTavolexDoc::AcceptLoad(int used, UINT length, double version) {
  if (used != 0 && version > kNewestReadableVersion) {
    CString question;
    question.Format(Text(kNewerVersionText), version);
    return AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  }
  if (used > 0 && static_cast<UINT>(used) == length) return true;
  // Going on may lose what the file held past the damage: the question's default keeps it
  // closed, so a script's run that nobody answers does not build from a part of it.
  if (used > 0 && static_cast<UINT>(used) > (length >> 1) &&
      AfxMessageBox(Text(kCorruptFileText), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK) {
    m_bOpenedDamaged = true;
    return true;
  }
  CString message;
  const CString path = m_strPathName.IsEmpty() ? AbsolutePathName(m_strOpeningPath) : m_strPathName;
  message.Format(Text(kOpenErrorText), path.GetString());
  AfxMessageBox(message, MB_OK);
  return false;
}

void CTavolexDoc::AdoptLoadedProject(std::unique_ptr<CProject> project, double version) {
  const CString& path = m_strPathName.IsEmpty() ? m_strOpeningPath : m_strPathName;
  if (version > kNewestReadableVersion) {
    // The next save writes this editor's version over what was read: the file as it came
    // stays beside it, once.
    CString backup;
    backup.Format(Text(kBackupNameText), path.GetString(), version);
    ::CopyFileA(path, backup, TRUE);
  }
  if (m_pProject) {
    // A window that drew a page of the project being replaced (under a question asked meanwhile)
    // takes its page from the new one.
    for (POSITION position = GetFirstViewPosition(); position;)
      if (auto* view = dynamic_cast<CTavolexView*>(GetNextView(position))) view->LeaveScreen();
    theApp.SetActiveScreen(nullptr);
  }
  m_pProject = std::move(project);
  // What the file stored of an earlier automatic save is no edit of this session: a project
  // only opened is never written.
  m_pProject->SetAutoSavePending(0);
  m_pProject->RemapFonts();
  theApp.SetCurrentProject(m_pProject.get());
  SendToMainWindow(UWM_REFRESH_PANES);
  m_nLoadResult = 1;
}

BOOL CTavolexDoc::OnOpenDocument(LPCSTR pathName) {
  m_nLoadResult = 0;
  m_bOpenedDamaged = false;
  m_strOpeningPath = pathName ? pathName : "";
  m_bOpening = true;
  const BOOL opened = CDocument::OnOpenDocument(pathName);
  m_bOpening = false;
  const CString path = AbsolutePathName(m_strOpeningPath);
  m_strOpeningPath.Empty();
  if (!opened || m_nLoadResult != 1) return FALSE;
  RememberFileOnDisk(path);
  m_bRefusedHeldFile = false;
  OfferRecoveredState(path);
  // No to the file another editor took over meanwhile: it is not opened here.
  return m_bRefusedHeldFile ? FALSE : TRUE;
}

void CTavolexDoc::OfferRecoveredState(const CString& path) {
  for (const recovery::tagCopy& copy : recovery::LeftCopiesOf(path))
    if (OfferRecoveryCopy(path, copy)) return;
}

bool CTavolexDoc::OfferRecoveryCopy(const CString& path, const recovery::tagCopy& copy) {
  const recovery::tagFileStamp now = recovery::StampOf(path);
  // A copy of an earlier version knows no file it was made from: a file written after it was
  // changed after its edits began.
  const bool changed = copy.base.known ? !(now == copy.base) : now.known && now.seconds > copy.written;
  CString question;
  if (changed)
    question.Format(Text(kRecoveredAfterChangeText), path.GetString(), LocalTimeText(copy.written).GetString(),
                    LocalTimeText(now.seconds).GetString());
  else
    question.Format(Text(kRecoveredStateText), path.GetString(), LocalTimeText(copy.written).GetString());
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    recovery::RemoveCopy(copy.path);
    return false;
  }
  // Another editor offered the same copy may answer Yes too: the copy is taken before it is read.
  const std::optional<CString> taken = recovery::TakeCopy(copy, path);
  if (!taken) {
    CString message;
    message.Format(Text(kCopyTakenText), path.GetString());
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    // That editor holds the file now: asked as any open of a held file is.
    if (!CTavolexApp::GetApp().AgreedToOpenHeldFile(path)) m_bRefusedHeldFile = true;
    return true;
  }
  const std::vector<BYTE> bytes = ReadFileBytes(*taken);
  auto project = std::make_unique<CProject>();
  const int used = LoadProjectBytes(*project, bytes.data(), static_cast<UINT>(bytes.size()));
  if (used <= 0 || static_cast<std::size_t>(used) != bytes.size()) {
    // The copy does not read whole: the file as opened stays, and so does the copy, as it was.
    recovery::GiveBackCopy(copy, *taken);
    theApp.SetCurrentProject(m_pProject.get());
    CString message;
    message.Format(Text(kOpenErrorText), copy.path.GetString());
    AfxMessageBox(message, MB_OK);
    return true;
  }
  AdoptLoadedProject(std::move(project), CGlobalAttributes::GetInstance().GetProjectVersion());
  // Saving the recovered state replaces the file as the copy's edits found it; a change made
  // since then is asked about.
  if (copy.base.known) m_fileOnDisk = copy.base;
  recovery::OwnTakenCopy(copy, *taken, path);
  SetModifiedFlag(TRUE);
  return true;
}

BOOL CTavolexDoc::OnNewDocument() {
  std::unique_ptr<CProject> project = CTavolexApp::GetApp().TakeNewProject();
  if (!project) return FALSE;
  m_pProject = std::move(project);
  // Nothing of a new project is worth a recovery copy until it is edited.
  m_pProject->SetAutoSavePending(0);
  theApp.SetCurrentProject(m_pProject.get());
  if (!CDocument::OnNewDocument()) return FALSE;
  SetModifiedFlag(TRUE);
  return TRUE;
}

void CTavolexDoc::OnCloseDocument() {
  CAutoBackupMG::GetInstance().CancelPending();
  ReleaseHeldFile();
  if (theApp.GetCurrentProject() == m_pProject.get()) theApp.SetCurrentProject(nullptr);
  theApp.SetActiveScreen(nullptr);
  // The attribute pane lets go of the project's attributes while they still exist.
  SendToMainWindow(UWM_REFRESH_PANES);
  m_screenWindows.clear();
  m_pCurrentView = nullptr;
  m_pCloudCoverView = nullptr;
  // The views go before the project they show.
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  m_bClosing = true;
  CDocument::OnCloseDocument();
  m_bClosing = false;
  m_pProject.reset();
  CGifManagement::GetInstance().RemoveAll();
  theApp.SetCurrentProject(nullptr);
  theApp.SetActiveScreen(nullptr);
  PostToMainWindow(UWM_REFRESH_PANES);
  if (autoDelete) delete this;
}

void CTavolexDoc::SetPathName(LPCSTR pathName, BOOL addToMRU) {
  CDocument::SetPathName(pathName, addToMRU);
  for (POSITION position = GetFirstViewPosition(); position;) {
    CView* view = GetNextView(position);
    if (view && view->GetSafeHwnd()) view->PostMessage(UWM_TITLE_CHANGED, 0, 0);
  }
}

void CTavolexDoc::SetModifiedFlag(BOOL modified) {
  m_bModified = modified;
  // Reading a file sets the flag for the time of the read only; that is no change.
  if (modified && !m_bOpening && m_pProject) CAutoBackupMG::GetInstance().NoteModified(m_strPathName, m_pProject.get());
}

void CTavolexDoc::MarkProjectModified() {
  if (!m_pProject) return;
  m_pProject->SetAutoSavePending(1);
  SetModifiedFlag(TRUE);
}

CString CTavolexDoc::ProposeSaveName(const CString& title) {
  const int dot = title.Find('.');
  const CString stem = dot > 0 ? title.Left(dot) : title;
  return stem + kProjectExtension;
}

CString CTavolexDoc::CompleteSaveName(const CString& chosen) {
  CString ending = chosen.Right(5);
  ending.MakeUpper();
  return ending == kProjectExtension ? chosen : chosen + kProjectExtension;
}

CString CTavolexDoc::AutoSavePath() { return recovery::CopyPathFor(CString()); }

CString CTavolexDoc::RecoveryPathFor(const CString& path) { return recovery::CopyPathFor(path); }

void CTavolexDoc::HoldFile(const CString& path) {
  if (path == m_strHeldFile) return;
  ReleaseHeldFile();
  if (!path.IsEmpty() && recovery::TakeLock(path)) m_strHeldFile = path;
}

void CTavolexDoc::ReleaseHeldFile() {
  recovery::ReleaseLock(m_strHeldFile);
  m_strHeldFile.Empty();
}

void CTavolexDoc::RememberFileOnDisk(const CString& path) {
  m_fileOnDisk = recovery::StampOf(path);
  m_strFileOnDiskPath = path;
}

bool CTavolexDoc::AskBeforeReplacingChangedFile(CString& path) {
  // Only a file this editor read or wrote under this very name is compared.
  if (path.IsEmpty() || path != m_strPathName || path != m_strFileOnDiskPath || !m_fileOnDisk.known) return true;
  const recovery::tagFileStamp now = recovery::StampOf(path);
  // Gone from the disk: the save puts it back, nobody's work is replaced.
  if (!now.known || now == m_fileOnDisk) return true;
  CString question;
  question.Format(Text(kChangedOnDiskText), path.GetString());
  switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES: return true;
    case IDNO: return ChooseSavePath(path);
    default: return false;
  }
}

BOOL CTavolexDoc::OnSaveDocument(LPCSTR pathName) {
  const CString target = pathName ? pathName : "";
  // The file written holds every edit: no automatic save is pending for it, in the file or here.
  const int pending = m_pProject ? m_pProject->IsAutoSavePending() : 0;
  if (m_pProject) m_pProject->SetAutoSavePending(0);
  if (!CDocument::OnSaveDocument(target)) {
    if (m_pProject) m_pProject->SetAutoSavePending(pending);
    return FALSE;
  }
  RememberFileOnDisk(target);
  // The copy of an unnamed project, or of the file it was, is held by the file now.
  recovery::RemoveCopy(RecoveryPathFor(m_strPathName));
  recovery::RemoveCopy(RecoveryPathFor(target));
  HoldFile(target);
  return TRUE;
}

BOOL CTavolexDoc::SaveModified() {
  if (!IsModified()) return TRUE;
  if (!CDocument::SaveModified()) return FALSE;
  if (IsModified()) recovery::RemoveCopy(RecoveryPathFor(m_strPathName));
  return TRUE;
}

void CTavolexDoc::SaveTo(const CString& path) {
  if (OnSaveDocument(path)) SetPathName(path, TRUE);
}

void CTavolexDoc::OnFileSave() {
  if (!m_strPathName.IsEmpty()) {
    CString path(m_strPathName);
    if (AskBeforeReplacingChangedFile(path)) SaveTo(path);
    return;
  }
  CString path;
  if (ChooseSavePath(path)) SaveTo(path);
}

bool CTavolexDoc::ChooseSavePath(CString& path) {
  CString folder;
  theApp.GetQuickSaveFolder(folder, kQuickSaveProjectFolder);
  const CString proposed = ProposeSaveName(m_strTitle);
  CFileDialog dialog(FALSE, nullptr, proposed, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, Text(CTavolexApp::kOpenFilterText),
                     AfxGetMainWnd());
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = dialog.DoModal();
  if (CommDlgExtendedError() != 0 || answer != IDOK) return false;
  const CString chosen = dialog.GetPathName();
  theApp.SetQuickSaveFolder(chosen, kQuickSaveProjectFolder);
  path = CompleteSaveName(chosen);
  return true;
}

BOOL CTavolexDoc::DoSave(LPCSTR pathName, BOOL replace) {
  if (pathName && *pathName) {
    CString path(pathName);
    if (!AskBeforeReplacingChangedFile(path)) return FALSE;
    return CDocument::DoSave(path, replace);
  }
  CString path;
  if (!ChooseSavePath(path) || !OnSaveDocument(path)) return FALSE;
  if (replace) SetPathName(path, TRUE);
  return TRUE;
}

void CTavolexDoc::AutoSave() { KeepRecoveryCopy(true); }

void CTavolexDoc::KeepForEnd() {
  if (IsModified()) KeepRecoveryCopy(false);
  ReleaseHeldFile();
}

void CTavolexDoc::KeepRecoveryCopy(bool mayAsk) {
  if (!m_pProject || !m_pProject->IsAutoSavePending()) return;
  m_pProject->SetAutoSavePending(0);
  const std::vector<BYTE> bytes = ProjectBytes(*m_pProject);
  const recovery::tagFileStamp base = m_strPathName.IsEmpty() ? recovery::tagFileStamp{} : m_fileOnDisk;
  if (!bytes.empty() &&
      recovery::WriteCopy(RecoveryPathFor(m_strPathName), m_strPathName, base,
                          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return;
  // Not written this time: the next tick tries again.
  m_pProject->SetAutoSavePending(1);
  if (bytes.empty() || !mayAsk || g_recoveryFailureTold) return;
  g_recoveryFailureTold = true;
  CString message;
  message.Format(Text(kRecoveryNotWrittenText), recovery::Folder().GetString());
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}
