/*
 * Wraps the SysHeader32 window in a framework object: image lists cross as raw handles and come
 * back through CImageList::FromHandle, and a WM_DRAWITEM passed back by the parent ends in the
 * virtual DrawItem.
 */
#include "platform/ui/HeaderCtrl.h"

#include "platform/ui/ImageList.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysHeader32", nullptr, style, rect, parent, id);
}

CImageList* CHeaderCtrl::SetImageList(CImageList* images) {
  const LPARAM handle = reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr);
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_SETIMAGELIST, 0, handle)));
}

CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

// A header class with owner-drawn items overrides this.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // The TRUE stored here is the message's answer, while the TRUE returned says it was dealt with;
  // the result pointer may be null.
  if (result) *result = TRUE;
  return TRUE;
}
