#include "platform/framework/Document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FileException.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/ui/MessageBox.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/win/CodePage.h"
#include "platform/win/File.h"
#include "platform/win/FileOperations.h"
#include "platform/win/LastError.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// Closes the file when the archive is done with it, whatever happened.
class CFileCloser {
 public:
  explicit CFileCloser(CFile& file) : m_file(file) {}
  ~CFileCloser() { m_file.Close(); }
  CFileCloser(const CFileCloser&) = delete;
  CFileCloser& operator=(const CFileCloser&) = delete;

 private:
  CFile& m_file;
};

CString TemporaryPathFor(LPCSTR pathName) {
  CString temporary;
  temporary.Format("%s.%d.saving", pathName, static_cast<int>(::getpid()));
  return temporary;
}

// A symbolic link is saved through: the file it names, followed link by link (a dangling
// link names the file to create), is the one replaced, and the link stays a link.
std::string FileBehindLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;
    if (target.is_relative()) target = std::filesystem::path(path).parent_path() / target;
    path = target.lexically_normal().string();
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

// Where a save writes and what it keeps of the file it replaces. Whatever stops the save is
// found before anything is written: a folder that is not there (named, not the file), a file
// this process may not write (a read-only file is refused as a read-only folder is, and stays
// as it was).
struct tagSaveTarget {
  CString path;
  bool exists = false;
  struct stat status {};
};

tagSaveTarget PrepareSaveTarget(LPCSTR pathName) {
  tagSaveTarget target;
  const std::string native = FileBehindLinks(platform::NativePath(pathName));
  target.path = platform::AnsiPathFromNative(native).c_str();
  const std::string folder = FolderOf(native);
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
    CFileException::ThrowOsError(ERROR_PATH_NOT_FOUND, platform::AnsiPathFromNative(folder).c_str());
  if (::stat(native.c_str(), &target.status) != 0) return target;
  target.exists = true;
  if (!S_ISREG(target.status.st_mode) || ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0)
    CFileException::ThrowOsError(ERROR_ACCESS_DENIED, pathName);
  return target;
}

// The new file takes the old one's permissions before it holds anything, and its owner where
// this process may give it (else at least its group).
void KeepModeAndOwner(const CString& temporary, const tagSaveTarget& target) {
  if (!target.exists) return;
  const std::string native = platform::NativePath(temporary);
  if (::chmod(native.c_str(), target.status.st_mode & 07777) != 0)
    CFileException::ThrowOsError(static_cast<LONG>(platform::Win32ErrorFromErrno(errno)), temporary);
  if (::chown(native.c_str(), target.status.st_uid, target.status.st_gid) == 0) return;
  // Another owner than this process's own cannot be given; the group may still be.
  if (::chown(native.c_str(), static_cast<uid_t>(-1), target.status.st_gid) != 0) return;
}

// The rename itself is made lasting too, so a machine that stops right after a save keeps it.
void SyncFolderOf(const CString& path) {
  const int folder = ::open(FolderOf(platform::NativePath(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

}  // namespace

CDocument::~CDocument() {
  // Views that outlive their document forget it.
  for (POSITION position = m_viewList.GetHeadPosition(); position;) m_viewList.GetNext(position)->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
  m_strTitle = title ? title : "";
  for (POSITION position = m_viewList.GetHeadPosition(); position;)
    if (CFrameWnd* frame = AfxFindParentFrame(m_viewList.GetNext(position)->m_hWnd)) frame->OnUpdateFrameTitle(TRUE);
}

CString AbsolutePathName(LPCSTR pathName) {
  if (!pathName || !*pathName) return CString();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::NativePath(pathName), error);
  if (error) return CString(pathName);
  return CString(platform::AnsiPathFromNative(absolute.lexically_normal().string()).c_str());
}

// The path is kept whole: a name typed relative to one folder names another file once the
// program runs from elsewhere, and the recent-file list outlives the folder it started in.
void CDocument::SetPathName(LPCSTR pathName, BOOL addToMRU) {
  m_strPathName = AbsolutePathName(pathName);
  SetTitle(m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1));
  if (addToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view) {
  if (!view || m_viewList.Find(view)) return;
  m_viewList.AddTail(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  POSITION position = view ? m_viewList.Find(view) : nullptr;
  if (!position) return;
  m_viewList.RemoveAt(position);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

// A document whose last view went away closes, as the framework's documents do.
void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (POSITION position = m_viewList.GetHeadPosition(); position;) {
    CView* view = m_viewList.GetNext(position);
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::SerializeFromFile(LPCSTR pathName) {
  CFile file;
  if (!file.Open(pathName, CFile::modeRead | CFile::shareDenyWrite))
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
  CFileCloser closer(file);
  CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
  archive.m_pDocument = this;
  if (file.GetLength() != 0) Serialize(archive);
  archive.Close();
}

BOOL CDocument::OnOpenDocument(LPCSTR pathName) {
  DeleteContents();
  SetModifiedFlag();
  try {
    SerializeFromFile(pathName);
  } catch (CException* exception) {
    DeleteContents();
    ReportSaveLoadException(pathName, exception, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    exception->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::SerializeToFile(LPCSTR pathName, const std::function<void()>& opened) {
  CFile file;
  if (!file.Open(pathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
  CFileCloser closer(file);
  if (opened) opened();
  CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
  archive.m_pDocument = this;
  Serialize(archive);
  archive.Close();
  if (!file.Flush()) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
}

// The bytes go to a temporary file beside the file being replaced (behind any link), which
// takes the old file's place only once it is complete: a save that fails half way leaves the
// old file as it was.
BOOL CDocument::OnSaveDocument(LPCSTR pathName) {
  CString temporary;
  try {
    const tagSaveTarget target = PrepareSaveTarget(pathName);
    temporary = TemporaryPathFor(target.path);
    SerializeToFile(temporary, [&] { KeepModeAndOwner(temporary, target); });
    if (!::MoveFileExA(temporary, target.path, MOVEFILE_REPLACE_EXISTING))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
    SyncFolderOf(target.path);
  } catch (CException* exception) {
    if (!temporary.IsEmpty()) ::DeleteFileA(temporary);
    // The person knows the file by the name they saved it under, not by the temporary's.
    auto* fileException = dynamic_cast<CFileException*>(exception);
    if (fileException && (fileException->m_strFileName.IsEmpty() || fileException->m_strFileName == temporary))
      fileException->m_strFileName = pathName;
    ReportSaveLoadException(pathName, exception, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    exception->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR pathName, CException* exception, BOOL, UINT defaultPromptId) {
  char reason[512] = {};
  CString message;
  if (exception && exception->GetErrorMessage(reason, sizeof reason))
    message = reason;
  else
    AfxFormatString1(message, defaultPromptId, pathName);
  AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
  const BOOL autoDelete = m_bAutoDelete;
  // The frames go with their views; the document must not close again as each view leaves.
  m_bAutoDelete = FALSE;
  while (!m_viewList.IsEmpty()) {
    CView* view = m_viewList.GetHead();
    CFrameWnd* frame = AfxFindParentFrame(view->m_hWnd);
    if (frame) PreCloseFrame(frame);
    if (frame && frame != AfxGetMainWnd())
      frame->DestroyWindow();
    else
      view->DestroyWindow();
    // A view that did not leave the list on its own is dropped from it.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt;
  AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Another frame still shows the document: this one may go without asking.
  for (POSITION position = m_viewList.GetHeadPosition(); position;) {
    CFrameWnd* other = AfxFindParentFrame(m_viewList.GetNext(position)->m_hWnd);
    if (other && other != frame) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::DoSave(LPCSTR pathName, BOOL replace) {
  CString target = pathName ? pathName : "";
  if (target.IsEmpty()) {
    target = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CWinApp* app = AfxGetApp();
    const DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!app || !app->DoPromptFileName(target, AFX_IDS_SAVEFILE, flags, FALSE, m_pDocTemplate)) return FALSE;
  }
  if (!OnSaveDocument(target)) return FALSE;
  if (replace) SetPathName(target);
  return TRUE;
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}
