/*
 * Gives the "ListBox" window class its framework wrapper and turns owner-draw requests reflected
 * by the parent into virtual calls.
 */
#include "platform/ui/ListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
  const int length = GetTextLen(index);
  if (length == LB_ERR) {
    text.Empty();
    return;
  }
  // The length leaves out the terminating zero that LB_GETTEXT writes after a text.
  char* buffer = text.GetBufferSetLength(length);
  GetText(index, buffer);
  // The explicit length keeps zero bytes, which the raw value from a list without strings may
  // hold.
  text.ReleaseBuffer(length);
}

// An owner-drawn list box class overrides these; the plain one keeps the default sizes.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    return CWnd::OnChildNotify(message, wParam, lParam, result);
  }
  if (result) *result = TRUE;
  return TRUE;
}
