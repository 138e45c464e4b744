/*
 * Pairs each new document with a child frame and keeps the template's open documents in m_docList.
 * OpenDocumentFile creates the document, then the frame, then fills the document, and shows the
 * frame through InitialUpdateFrame only once that has worked. Once a document exists, a failure
 * takes it back down through Discard, and the caller gets null. The destructor closes whatever is
 * still in the list.
 */
#include "platform/framework/MultiDocTemplate.h"

#include "platform/ui/Accelerator.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass) {
  // Programs edit the shared menu right after making the template, so it is there at once.
  m_hMenuShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId));
  m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId));
}

// Documents still open when the template goes are closed with it (their frames too).
CMultiDocTemplate::~CMultiDocTemplate() {
  // Starts from the head each time, because closing a document can take it off the list.
  while (!m_docList.IsEmpty()) {
    CDocument* document = m_docList.GetHead();
    document->m_bAutoDelete = TRUE;
    document->OnCloseDocument();
    // A document that closing left in the list is removed here, otherwise the loop would never
    // end. Only the pointer is compared, as the document may already be deleted.
    if (!m_docList.IsEmpty() && m_docList.GetHead() == document) {
      RemoveDocument(document);
      delete document;
    }
  }
  if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::AddDocument(CDocument* document) {
  CDocTemplate::AddDocument(document);
  m_docList.AddTail(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) {
  if (POSITION position = m_docList.Find(document)) m_docList.RemoveAt(position);
  CDocTemplate::RemoveDocument(document);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document) {
  CString name;
  if (!GetDocString(name, docName)) name = AfxLoadFrameworkText(AFX_IDS_UNTITLED);
  CString title;
  // The count only goes up, so a number is not used again after its document closes.
  title.Format("%s%u", name.GetString(), ++m_nUntitledCount);
  document->SetTitle(title);
}

void CMultiDocTemplate::Discard(CDocument* document, CFrameWnd* frame) {
  if (frame) {
    document->m_bAutoDelete = FALSE;  // the frame's views leave; the document goes below
    frame->DestroyWindow();
  }
  // Off the list before the delete, so m_docList keeps no pointer to a deleted document.
  RemoveDocument(document);
  delete document;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL makeVisible) {
  CDocument* document = CreateNewDocument();
  if (!document) {
    AfxMessageBox(AfxLoadFrameworkText(AFX_IDP_FAILED_TO_CREATE_DOC), MB_ICONERROR);
    return nullptr;
  }
  const BOOL autoDelete = document->m_bAutoDelete;
  document->m_bAutoDelete = FALSE;  // a failed frame must not close the document early
  CFrameWnd* frame = CreateNewFrame(document, nullptr);
  document->m_bAutoDelete = autoDelete;
  if (!frame) {
    AfxMessageBox(AfxLoadFrameworkText(AFX_IDP_FAILED_TO_CREATE_DOC), MB_ICONERROR);
    Discard(document, nullptr);
    return nullptr;
  }
  if (!pathName) {
    // Titled before OnNewDocument runs, so a new document that then fails has still used up its
    // number.
    SetDefaultTitle(document);
    if (!document->OnNewDocument()) {
      Discard(document, frame);
      return nullptr;
    }
  } else {
    if (!document->OnOpenDocument(pathName)) {
      Discard(document, frame);
      return nullptr;
    }
    document->SetPathName(pathName);
  }
  InitialUpdateFrame(frame, document, makeVisible);
  return document;
}
