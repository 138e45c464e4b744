/*
 * Gives image-list handles an owning object and keeps a process-wide table from handle to owner.
 * Attach enters an object in the table and Detach takes it out; both Create forms and
 * DeleteImageList go through these two, so the table follows ownership. FromHandle consults the
 * table first, which is how a handle returned by a control leads back to the object the program
 * made. A mutex guards the table.
 */
#include "platform/ui/ImageList.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

// The objects that own lists, so that a list handed out by a control comes back as its owner.
std::mutex& OwnersLock() {
  static std::mutex lock;
  return lock;
}
std::map<HIMAGELIST, CImageList*>& Owners() {
  static std::map<HIMAGELIST, CImageList*> owners;
  return owners;
}

void Register(CImageList* owner) {
  std::lock_guard guard(OwnersLock());
  // The handle is the key, so m_hImageList must be set before this is called.
  Owners()[owner->m_hImageList] = owner;
}

void Unregister(HIMAGELIST list) {
  std::lock_guard guard(OwnersLock());
  Owners().erase(list);
}

HBITMAP BitmapOf(const CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->GetSafeHandle()) : nullptr; }

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!list) return nullptr;
  {
    std::lock_guard guard(OwnersLock());
    auto found = Owners().find(list);
    if (found != Owners().end()) return found->second;
  }
  // Wrappers only hold the handle: every call checks it, so a wrapper of a destroyed list is
  // harmless.
  thread_local std::map<HIMAGELIST, std::unique_ptr<CImageList>> wrappers;
  std::unique_ptr<CImageList>& wrapper = wrappers[list];
  if (!wrapper) {
    wrapper = std::make_unique<CImageList>();
    wrapper->m_hImageList = list;
  }
  return wrapper.get();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  BITMAP info{};
  bitmap.GetBitmap(&info);
  const UINT flags = ILC_COLOR32 | (maskColor == CLR_NONE ? 0 : ILC_MASK);
  // A bitmap 64 wide and 16 high with cx 16 gives room for 4 pictures of 16 by 16. A cx of 0
  // avoids the division here and is then refused by ImageList_Create.
  if (!Create(cx, info.bmHeight, flags, cx > 0 ? info.bmWidth / cx : 0, grow)) return FALSE;
  if (Add(&bitmap, maskColor) >= 0) return TRUE;
  // Adding failed, so the new list goes too and the object is empty again, ready for another
  // Create.
  DeleteImageList();
  return FALSE;
}

BOOL CImageList::Attach(HIMAGELIST list) {
  // A null list is how a failed ImageList_Create arrives here. An object that already holds a list
  // must give it up first.
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  Register(this);
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  if (list) Unregister(list);
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach runs before the destruction, so the table has stopped naming this object when the
  // handle dies.
  return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) { return ImageList_Add(m_hImageList, BitmapOf(image), BitmapOf(mask)); }

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  // CLR_NONE means no mask colour and must not reach ImageList_AddMasked, which would compare
  // pixels with it.
  if (maskColor == CLR_NONE) return ImageList_Add(m_hImageList, BitmapOf(image), nullptr);
  return ImageList_AddMasked(m_hImageList, BitmapOf(image), maskColor);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, index, BitmapOf(image), BitmapOf(mask));
}

BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
  if (!dc) return FALSE;
  return ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
}
