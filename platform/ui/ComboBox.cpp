/*
 * Creates a window of the "ComboBox" class, copies item text into a CString, and turns the
 * owner-draw requests that the parent hands back into calls of the virtual DrawItem and
 * MeasureItem.
 */
#include "platform/ui/ComboBox.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length == CB_ERR) {
    text.Empty();
    return;
  }
  // The length is asked first because CB_GETLBTEXT takes no buffer size: it writes the whole text
  // and its terminator.
  char* buffer = text.GetBufferSetLength(length);
  GetLBText(index, buffer);
  text.ReleaseBuffer(length);
}

// An owner-drawn combo box class overrides these; the plain one keeps the default sizes.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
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
