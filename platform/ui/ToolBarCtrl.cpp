/*
 * Holds the toolbar wrapper's calls that need more than a cast: creating the window, unpacking a
 * size and turning image list handles into objects and back.
 */
#include "platform/ui/ToolBarCtrl.h"

#include "platform/ui/ImageList.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ToolbarWindow32", nullptr, style, rect, parent, id);
}

CSize CToolBarCtrl::GetButtonSize() const {
  // The width travels in the low word and the height in the high word.
  const auto packed = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
  return CSize(LOWORD(packed), HIWORD(packed));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* images) {
  // A null list sends a null handle, which takes the images off the toolbar. The list that was set
  // before comes back.
  const LPARAM handle = reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr);
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, handle)));
}

CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)));
}
