#include "platform/framework/Document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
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
#include "platform/win/AtomicFile.h"
#include "platform/win/FileStatus.h"
#include "platform/win/PathErrors.h"
#include "platform/win/RegularFile.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// A document's bytes are counted in an int.
constexpr std::uint64_t kLargestDocument = 0x7FFFFFFF;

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

// A file of the framework's kind whose bytes go into the new file of a save.
class CNewFileWriter : public CFile {
 public:
  CNewFileWriter(platform::CAtomicFile& file, LPCSTR pathName) : m_file(file) { m_strFileName = pathName; }
  BOOL Write(const void* buffer, UINT count) override { return m_file.Write(buffer, count) ? TRUE : FALSE; }
  BOOL Flush() override { return TRUE; }

 private:
  platform::CAtomicFile& m_file;
};

// Where a save writes: the file behind any links, found as the kernel finds it. Whatever
// stops the save is found before anything is written: a folder that is not there (named, not
// the file), a folder where no file may be made or replaced (named: it is what refuses the
// save, though the file itself be writable), a file this process may not write. A file whose
// mode gives its owner no write is refused to the superuser too: the mode is the person's
// word that the file stays as it is.
struct tagSaveTarget {
  std::string native;
};

void RefuseUnwritableFolder(const std::string& folder, const struct stat& folderStatus, const struct stat* file) {
  const CString name = platform::AnsiPathFromNative(folder).c_str();
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    CFileException::ThrowOsError(errno == EROFS ? ERROR_WRITE_PROTECT : ERROR_ACCESS_DENIED, name);
  // In a folder with the sticky bit only the file's owner (or the folder's) may replace it.
  const uid_t self = ::geteuid();
  if (file && (folderStatus.st_mode & S_ISVTX) && self != 0 && file->st_uid != self && folderStatus.st_uid != self)
    CFileException::ThrowOsError(ERROR_ACCESS_DENIED, name);
}

tagSaveTarget PrepareSaveTarget(LPCSTR pathName) {
  tagSaveTarget target;
  target.native = platform::FileBehindLinks(platform::NativePath(pathName));
  const std::string folder = platform::ParentFolder(target.native);
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
    CFileException::ThrowOsError(ERROR_PATH_NOT_FOUND, platform::AnsiPathFromNative(folder).c_str());
  if (platform::LastPathComponent(target.native).size() > NAME_MAX)
    CFileException::ThrowOsError(ERROR_FILENAME_EXCED_RANGE, pathName);
  struct stat status {};
  if (::stat(target.native.c_str(), &status) != 0) {
    RefuseUnwritableFolder(folder, folderStatus, nullptr);
    return target;
  }
  if (!S_ISREG(status.st_mode) || ::faccessat(AT_FDCWD, target.native.c_str(), W_OK, AT_EACCESS) != 0 ||
      !(status.st_mode & S_IWUSR))
    CFileException::ThrowOsError(ERROR_ACCESS_DENIED, pathName);
  RefuseUnwritableFolder(folder, folderStatus, &status);
  return target;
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
  // ".." climbs from where the kernel is, which behind a folder link is not the folder the
  // name shows: a path that climbs is taken from the folder it really leads to.
  bool climbs = false;
  for (const auto& part : absolute) climbs = climbs || part == "..";
  std::string whole = absolute.lexically_normal().string();
  if (climbs) {
    std::filesystem::path folder = absolute.parent_path();
    std::filesystem::path name = absolute.filename();
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (!error && !name.empty() && name != "." && name != "..") whole = (real / name).string();
  }
  return CString(platform::AnsiPathFromNative(whole).c_str());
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

// A document is read from a regular file only, refused by its size when no document can be
// that large: a pipe or a device would be waited on or read for ever.
void CDocument::SerializeFromFile(LPCSTR pathName) {
  std::string reason;
  const int checked = platform::OpenRegularFile(platform::NativePath(pathName), kLargestDocument, reason);
  if (checked < 0) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
  ::close(checked);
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

void CDocument::SerializeToFile(platform::CAtomicFile& file, LPCSTR pathName) {
  CNewFileWriter writer(file, pathName);
  CArchive archive(&writer, CArchive::store | CArchive::bNoFlushOnDelete);
  archive.m_pDocument = this;
  Serialize(archive);
  archive.Close();
}

// The bytes go to a new file in the folder of the file being replaced (behind any link),
// which takes the old file's place only once it is complete: a save that fails half way
// leaves the old file as it was. The new file has the old one's permissions and owner from
// the start.
BOOL CDocument::OnSaveDocument(LPCSTR pathName) {
  try {
    const tagSaveTarget target = PrepareSaveTarget(pathName);
    platform::CAtomicFile file(target.native);
    if (!file.OpenReplacing(platform::NewFileMode()))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
    SerializeToFile(file, pathName);
    if (!file.Commit(true)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), pathName);
  } catch (CException* exception) {
    // The person knows the file by the name they saved it under.
    auto* fileException = dynamic_cast<CFileException*>(exception);
    if (fileException && fileException->m_strFileName.IsEmpty()) fileException->m_strFileName = pathName;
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
  // A failure the framework has no words for is told in the system's: the name too long, the
  // file too large for the limit, the disk's own error.
  auto* fileException = dynamic_cast<CFileException*>(exception);
  if (fileException && fileException->GetPromptId() == 0) {
    const std::string system = platform::SystemReason(static_cast<DWORD>(fileException->m_lOsError));
    if (!system.empty()) message += CString("\n") + fileException->m_strFileName + ": " + system.c_str();
  }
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
