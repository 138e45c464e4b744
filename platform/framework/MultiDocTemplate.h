// The template of an MDI program: any number of documents, each in its own child frames,
// untitled documents numbered "Name1", "Name2" …. The menu and accelerators of the
// template's id are shared by its child frames: the main frame shows that menu while one of
// them is active.
#pragma once

#include "platform/framework/DocTemplate.h"
#include "platform/ui/WindowTypes.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)

 public:
  CMultiDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                    CRuntimeClass* viewClass);
  ~CMultiDocTemplate() override;

  POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
  CDocument* GetNextDoc(POSITION& position) const override { return m_docList.GetNext(position); }
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  void SetDefaultTitle(CDocument* document) override;
  CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) override;

  CList<CDocument*> m_docList;
  UINT m_nUntitledCount = 0;
  HMENU m_hMenuShared = nullptr;  // owned
  HACCEL m_hAccelTable = nullptr;

 private:
  // Undoes a half-made document: its frame (which takes the views) and the document.
  void Discard(CDocument* document, CFrameWnd* frame);
};
