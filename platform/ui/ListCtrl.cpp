/*
 * Turns calls on a list object into LVM_ messages for the SysListView32 window behind it, and
 * turns the replies back into framework types. Text and state calls build a zeroed LVITEM or
 * LVCOLUMN, set the mask where the message reads one, and send a pointer to it, so the struct only
 * has to live until SendMessage returns. Handles that come back are wrapped: image lists through
 * FromHandle, the header and label editor through the object already attached to them or a wrapper
 * kept in the list. WM_DRAWITEM runs the other way, arriving in OnChildNotify and ending in
 * DrawItem.
 */
#include "platform/ui/ListCtrl.h"

#include <cstdint>

#include "platform/ui/ImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysListView32", nullptr, style, rect, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::CreateEx(exStyle, "SysListView32", nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  return Int(SendMessage(LVM_INSERTCOLUMN, Index(column), Ptr(info)));
}

// For width and subItem, -1 means "not given": the mask bit stays clear, so the control picks its
// own value. Without LVCF_SUBITEM, a column takes its own position as its sub-item.
int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem) {
  LVCOLUMN info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.pszText = const_cast<LPSTR>(heading);
  info.fmt = format;
  if (width != -1) info.mask |= LVCF_WIDTH, info.cx = width;
  if (subItem != -1) info.mask |= LVCF_SUBITEM, info.iSubItem = subItem;
  return InsertColumn(column, &info);
}

int CListCtrl::InsertItem(int index, LPCSTR text) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

// The row travels in wParam, so iItem and mask can stay zero here.
BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPSTR>(text);
  return Bool(SendMessage(LVM_SETITEMTEXT, Index(index), Ptr(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, LPSTR buffer, int size) const {
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = size;
  return Int(SendMessage(LVM_GETITEMTEXT, Index(index), Ptr(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Grows the buffer until the text fits with room to spare.
  for (int size = 256;; size *= 2) {
    CString text;
    // The inner call is the buffer overload, which returns the number of characters copied;
    // ReleaseBuffer needs that length to set the string's size.
    const int length = GetItemText(index, subItem, text.GetBuffer(size), size);
    text.ReleaseBuffer(length);
    // A length of size - 1 means the buffer was filled and the text may be cut, so the loop
    // doubles the size. A text of 300 characters gives 255 of 256 on the first pass and 300 of 512
    // on the second, which returns. At 1 << 20 the loop stops and returns what fitted.
    if (length < size - 1 || size >= (1 << 20)) return text;
  }
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return SetItem(&item);
}

// A failed read also gives 0, so a stored 0 and a bad index look alike to the caller.
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

// Only bits set in mask change. An index of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item{};
  item.state = state;
  item.stateMask = mask;
  return Bool(SendMessage(LVM_SETITEMSTATE, Index(index), Ptr(&item)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  // The added one keeps item 0 apart from the null that ends the walk: item 0 becomes position 1.
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first) + 1);
}

// Returns the item that position names and moves position on to the next selected one. With items
// 2 and 5 selected, position 3 returns 2 and becomes 6. The next index is fixed before the caller
// sees this one, so deleting the returned item in the loop leaves position one row too far.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  const int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return index;
}

// The state image index sits in the bits from 12 up; image 2 is the ticked box and 1 the empty
// one, so state 0x2000 gives 2 and reads as checked.
BOOL CListCtrl::GetCheck(int index) const { return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2; }

BOOL CListCtrl::SetCheck(int index, BOOL check) {
  return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// Returns the list that was set before, or what FromHandle makes of a null handle if there was
// none. A null images removes the current one.
CImageList* CListCtrl::SetImageList(CImageList* images, int which) {
  const LPARAM handle = reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr);
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, Index(which), handle)));
}

CImageList* CListCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, Index(which))));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  // The message has no spare parameter for the code, so it goes in through left, which the control
  // reads before it overwrites the rectangle.
  rect->left = static_cast<LONG>(code);
  return Bool(SendMessage(LVM_GETITEMRECT, Index(index), Ptr(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
  RECT place{};
  // LVM_GETSUBITEMRECT takes the sub-item in top and the code in left. A local RECT carries them,
  // so the caller's rect keeps its value on failure.
  place.top = subItem;
  place.left = code;
  if (!SendMessage(LVM_GETSUBITEMRECT, Index(index), Ptr(&place))) return FALSE;
  rect = place;
  return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}

CEdit* CListCtrl::WrapEdit(HWND edit) const {
  if (!edit) return nullptr;
  // An object already attached to the window wins, but only if it really is a CEdit; the cast
  // would be invalid for another class.
  if (CWnd* own = FromHandlePermanent(edit))
    if (own->IsKindOf(RUNTIME_CLASS(CEdit))) return static_cast<CEdit*>(own);
  // The one wrapper is pointed at the new window, so a pointer returned by an earlier call now
  // refers to this editor too.
  m_editWrapper.m_hWnd = edit;
  return &m_editWrapper;
}

CEdit* CListCtrl::EditLabel(int index) {
  return WrapEdit(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, Index(index))));
}

CEdit* CListCtrl::GetEditControl() const { return WrapEdit(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))); }

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  const HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  // Same choice as in WrapEdit: the attached object if its class fits, else the shared wrapper.
  if (CWnd* own = FromHandlePermanent(header))
    if (own->IsKindOf(RUNTIME_CLASS(CHeaderCtrl))) return static_cast<CHeaderCtrl*>(own);
  m_headerWrapper.m_hWnd = header;
  return &m_headerWrapper;
}

// An owner-drawn list class overrides this.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only the drawing request is taken here; the base class deals with the rest. TRUE in result is
  // the answer to WM_DRAWITEM, while the return value says the message was handled.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result) *result = TRUE;
  return TRUE;
}
