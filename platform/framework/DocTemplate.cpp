/*
 * Creates documents and frames from the runtime classes it was given, and judges whether a path
 * belongs to its file type. Storing the documents is left to derived classes: the code here
 * reaches them only through GetFirstDocPosition and GetNextDoc. LoadTemplate must have run, or the
 * strings been set, before GetDocString can find anything, and MatchDocType relies on that for the
 * extension.
 */
#include "platform/framework/DocTemplate.h"

#include <strings.h>

#include <vector>

#include "platform/framework/CreateContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  if (m_bLoaded) return;
  // Set before loading, so a load that yields nothing is not tried again.
  m_bLoaded = TRUE;
  if (m_strDocStrings.IsEmpty()) m_strDocStrings = AfxLoadFrameworkText(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  int start = 0;
  // Skips one newline per field. For "\nNote\nNew\nText\n.txt" and filterExt (4) it passes four
  // newlines and takes ".txt" up to the end. A missing field and an empty one both return FALSE.
  for (int field = 0; field < index; ++field) {
    start = m_strDocStrings.Find('\n', start);
    if (start < 0) return FALSE;
    ++start;
  }
  const int end = m_strDocStrings.Find('\n', start);
  text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* document) { document->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* document) { document->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* document = dynamic_cast<CDocument*>(object);
  if (!document) {
    delete object;
    return nullptr;
  }
  // The call is virtual, so a derived template can also enter the document in its own list.
  AddDocument(document);
  return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
  // The context lives on the stack, so whatever receives it through LoadFrame must not keep the
  // pointer after that call.
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = document;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (!m_pFrameClass) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  // A frame that fails to be made has deleted itself (PostNcDestroy).
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  frame->InitialUpdateFrame(document, makeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR pathName, CDocument*& match) {
  match = nullptr;
  for (POSITION position = GetFirstDocPosition(); position;) {
    CDocument* document = GetNextDoc(position);
    // All open documents are compared, ignoring case, before the extension is looked at, so an
    // open file wins over any other match. `match` stays null for the other results.
    if (document->GetPathName().CompareNoCase(pathName) == 0) {
      match = document;
      return yesAlreadyOpen;
    }
  }
  CString extension;
  if (GetDocString(extension, filterExt)) {
    const CString path(pathName);
    // The length test comes first because a path may be shorter than the extension.
    // "C:\a\NOTE.TXT" ends in ".TXT" and matches ".txt".
    if (path.GetLength() >= extension.GetLength() && path.Right(extension.GetLength()).CompareNoCase(extension) == 0)
      return yesAttemptNative;
  }
  return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified() {
  // Stops at the first document that refuses; those before it have already been asked.
  for (POSITION position = GetFirstDocPosition(); position;)
    if (!GetNextDoc(position)->SaveModified()) return FALSE;
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // The pointers are copied first, since closing a document may take it out of the list being
  // walked.
  std::vector<CDocument*> documents;
  for (POSITION position = GetFirstDocPosition(); position;) documents.push_back(GetNextDoc(position));
  for (CDocument* document : documents) document->OnCloseDocument();
}
