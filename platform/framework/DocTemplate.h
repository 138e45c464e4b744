// A document template: ties a document class to its frame and view classes and to the
// resource id whose string describes the file type ("\nName\nNew name\nFilter\n.ext…").
#pragma once

#include "platform/ui/CmdTarget.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence {
    noAttempt,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen,
  };

  ~CDocTemplate() override;
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  // Reads the template's string from the resources (once, unless already given).
  virtual void LoadTemplate();
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& position) const = 0;
  virtual void AddDocument(CDocument* document);
  virtual void RemoveDocument(CDocument* document);

  virtual CDocument* CreateNewDocument();
  // A new frame for `document`, with its view, made from the frame class; `other` lends its
  // view class when the template has none. Null when the frame cannot be made.
  virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  // Sends WM_INITIALUPDATE to the frame's views and shows the frame.
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  virtual void SetDefaultTitle(CDocument* document) = 0;
  // A new document when `pathName` is null, else the file opened into a new document.
  virtual CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) = 0;

  // How well a file suits this template: already open, the template's extension, or not.
  virtual Confidence MatchDocType(LPCSTR pathName, CDocument*& match);
  virtual BOOL SaveAllModified();
  // Closes every document (asking nothing).
  virtual void CloseAllDocuments(BOOL endSession);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;

 protected:
  CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);

 private:
  BOOL m_bLoaded = FALSE;
};
