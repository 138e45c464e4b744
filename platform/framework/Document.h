// The framework's document: the data behind one or more views, with its file (path name,
// title), its modified flag and the framework's new, open, save and close sequences.
//
// Open and save run Serialize through a CArchive; file and archive exceptions are caught
// here, so a failed open or save returns FALSE after telling the user why. A save writes a
// temporary file beside the target and renames it over the target only when complete, so a
// failed save keeps the old file; through a symbolic link the file it names is the target,
// the new file keeps the old one's mode (and owner where it may), and a file this process may
// not write is refused, as a folder it may not write is.
#pragma once

#include <functional>

#include "platform/ui/CmdTarget.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CArchive;
namespace platform {
class CAtomicFile;
}
class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

// The path from the root, its "." and ".." resolved by name (symbolic links stay as named);
// empty stays empty.
CString AbsolutePathName(LPCSTR pathName);

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  // Takes the path from the root (AbsolutePathName), the file name as title and, when asked,
  // puts the path at the top of the application's recent-file list.
  virtual void SetPathName(LPCSTR pathName, BOOL addToMRU = TRUE);
  void ClearPathName() { m_strPathName.Empty(); }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // Views, in the order they were added.
  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  CView* GetNextView(POSITION& position) const { return m_viewList.GetNext(position); }
  // OnUpdate of every view but `sender`.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  virtual void OnChangedViewList();

  virtual void DeleteContents() {}
  virtual void Serialize(CArchive& archive);
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR pathName);
  virtual BOOL OnSaveDocument(LPCSTR pathName);
  // Destroys the frames of the views, then the document itself when m_bAutoDelete.
  virtual void OnCloseDocument();
  // Asks "Save changes to …?" when modified: Yes saves, No discards, Cancel keeps the
  // document open (FALSE).
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void PreCloseFrame(CFrameWnd*) {}
  // Saves to `pathName`, or to a path the user gives when it is null (Save As). With
  // `replace` the path becomes the document's.
  virtual BOOL DoSave(LPCSTR pathName, BOOL replace = TRUE);
  virtual BOOL DoFileSave();
  virtual void ReportSaveLoadException(LPCSTR pathName, CException* exception, BOOL saving, UINT defaultPromptId);

  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CList<CView*> m_viewList;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;

 protected:
  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();
  DECLARE_MESSAGE_MAP()

 private:
  void SerializeToFile(platform::CAtomicFile& file, LPCSTR pathName);
  void SerializeFromFile(LPCSTR pathName);
};
