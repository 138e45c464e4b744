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
constexpr char kRecoveryFolder[] = "Recovery";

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

// Whole or nothing, private to the user: a copy half written is never offered.
bool WritePrivateFile(const CString& path, const std::vector<BYTE>& bytes) {
  platform::CAtomicFile file(platform::NativePath(path));
  return file.Open(0600) && file.Write(bytes.data(), bytes.size()) && file.Commit(true);
}

// The last-write time, 0 for a file that is not there.
std::timespec WrittenAt(const CString& path) {
  struct stat status {};
  if (::stat(platform::NativePath(path).c_str(), &status) != 0) return {};
  return status.st_mtim;
}

bool IsLater(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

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
  if (used > 0 && static_cast<UINT>(used) > (length >> 1) &&
      AfxMessageBox(Text(kCorruptFileText), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    return true;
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
  m_strOpeningPath = pathName ? pathName : "";
  m_bOpening = true;
  const BOOL opened = CDocument::OnOpenDocument(pathName);
  m_bOpening = false;
  const CString path = AbsolutePathName(m_strOpeningPath);
  m_strOpeningPath.Empty();
  if (!opened || m_nLoadResult != 1) return FALSE;
  RememberFileOnDisk(path);
  OfferRecoveredState(path);
  return TRUE;
}

void CTavolexDoc::OfferRecoveredState(const CString& path) {
  const CString recovery = RecoveryPathFor(path);
  const std::timespec copied = WrittenAt(recovery);
  if (copied.tv_sec == 0) return;
  // A copy older than the file holds nothing the file lacks (it was saved later).
  if (!IsLater(copied, WrittenAt(path))) {
    ::DeleteFileA(recovery);
    return;
  }
  std::tm local = {};
  localtime_r(&copied.tv_sec, &local);
  char when[64] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  CString question;
  question.Format(Text(kRecoveredStateText), path.GetString(), when);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    ::DeleteFileA(recovery);
    return;
  }
  const std::vector<BYTE> bytes = ReadFileBytes(recovery);
  auto project = std::make_unique<CProject>();
  const int used = LoadProjectBytes(*project, bytes.data(), static_cast<UINT>(bytes.size()));
  if (used <= 0 || static_cast<std::size_t>(used) != bytes.size()) {
    // The copy does not read whole: the file as opened stays, and so does the copy.
    theApp.SetCurrentProject(m_pProject.get());
    CString message;
    message.Format(Text(kOpenErrorText), recovery.GetString());
    AfxMessageBox(message, MB_OK);
    return;
  }
  AdoptLoadedProject(std::move(project), CGlobalAttributes::GetInstance().GetProjectVersion());
  SetModifiedFlag(TRUE);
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

CString CTavolexDoc::AutoSavePath() { return CString((platform::DataFolder() + kAutoSaveFileName).c_str()); }

CString CTavolexDoc::RecoveryPathFor(const CString& path) {
  if (path.IsEmpty()) return AutoSavePath();
  // One copy per project file, named after the file and told apart by its whole path. The
  // path is the file's own, links and dots resolved as the save follows them: opened under
  // any of its names, the file finds the copy made under another.
  std::error_code error;
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(platform::NativePath(path), error), error);
  const CString file = error ? path : CString(platform::AnsiPathFromNative(resolved.string()).c_str());
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < file.GetLength(); ++i) {
    hash ^= static_cast<BYTE>(file[i]);
    hash *= 1099511628211ull;
  }
  // The name is cut where the copy's own name would pass the file system's longest name; the
  // whole path's hash still tells the copies apart.
  std::string stem = platform::NativePath(file.Mid(file.ReverseFind('/') + 1));
  const std::size_t room = NAME_MAX - (1 + 16 + sizeof kProjectExtension - 1);
  if (stem.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  CString name;
  name.Format("%s/%s.%016llx%s", kRecoveryFolder, platform::AnsiPathFromNative(stem).c_str(),
              static_cast<unsigned long long>(hash), kProjectExtension);
  return CString(platform::DataFolder().c_str()) + name;
}

CTavolexDoc::tagFileOnDisk CTavolexDoc::FileOnDisk(const CString& path) {
  tagFileOnDisk file;
  struct stat status {};
  if (path.IsEmpty() || ::stat(platform::NativePath(path).c_str(), &status) != 0) return file;
  file.known = true;
  file.device = status.st_dev;
  file.inode = status.st_ino;
  file.size = static_cast<unsigned long long>(status.st_size);
  file.seconds = status.st_mtim.tv_sec;
  file.nanoseconds = status.st_mtim.tv_nsec;
  return file;
}

void CTavolexDoc::RememberFileOnDisk(const CString& path) {
  m_fileOnDisk = FileOnDisk(path);
  m_strFileOnDiskPath = path;
}

bool CTavolexDoc::AskBeforeReplacingChangedFile(CString& path) {
  // Only a file this editor read or wrote under this very name is compared.
  if (path.IsEmpty() || path != m_strPathName || path != m_strFileOnDiskPath || !m_fileOnDisk.known) return true;
  const tagFileOnDisk now = FileOnDisk(path);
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
  ::DeleteFileA(RecoveryPathFor(m_strPathName));
  ::DeleteFileA(RecoveryPathFor(target));
  return TRUE;
}

BOOL CTavolexDoc::SaveModified() {
  if (!IsModified()) return TRUE;
  if (!CDocument::SaveModified()) return FALSE;
  if (IsModified()) ::DeleteFileA(RecoveryPathFor(m_strPathName));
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

void CTavolexDoc::AutoSave() {
  if (!m_pProject || !m_pProject->IsAutoSavePending()) return;
  m_pProject->SetAutoSavePending(0);
  const CString target = RecoveryPathFor(m_strPathName);
  ::CreateDirectoryA(CString(platform::DataFolder().c_str()) + kRecoveryFolder, nullptr);
  const std::vector<BYTE> bytes = ProjectBytes(*m_pProject);
  // Not written this time: the next tick tries again.
  if (bytes.empty() || !WritePrivateFile(target, bytes)) m_pProject->SetAutoSavePending(1);
}
