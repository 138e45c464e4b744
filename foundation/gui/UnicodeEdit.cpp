/*
 * Makes a wide edit control with CreateWindowExW and moves its text through the wide window calls.
 * The methods share m_hWnd: until Create has succeeded, reads give empty text and SetText does
 * nothing.
 */
#include "foundation/gui/UnicodeEdit.h"

#include "platform/ui/WideWindow.h"
#include "platform/framework/WinApp.h"

CUnicodeEdit::~CUnicodeEdit() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

BOOL CUnicodeEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Calling Create again replaces the window, and text typed into the old one is lost.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = CreateWindowExW(0, u"EDIT", nullptr, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
  return m_hWnd ? TRUE : FALSE;
}

// The buffer belongs to the call: edits on two threads, or two edits read in one expression,
// never share it.
CStringW CUnicodeEdit::GetText() const {
  WCHAR text[kTextCapacity + 1];
  const int length = GetText(text, kTextCapacity + 1);
  return CStringW(text, length);
}

int CUnicodeEdit::GetText(LPWSTR buffer, int size) const {
  // Terminated before the handle test, so a caller that ignores the 0 still reads an empty string.
  if (buffer && size > 0) buffer[0] = u'\0';
  if (!m_hWnd) return 0;
  return GetWindowTextW(m_hWnd, buffer, size);
}

void CUnicodeEdit::SetText(LPCWSTR text) {
  if (m_hWnd) SetWindowTextW(m_hWnd, text ? text : u"");
}

void CUnicodeEdit::ClearText() { SetText(u""); }
