/*
 * Wraps a native drop-down list driven through the wide-character window calls, so its entries are
 * UTF-16. The object owns m_hWnd: a second Create and the destructor destroy the window. Before
 * Create succeeds, adding and reading return CB_ERR and ResetContent does nothing.
 */
#include "foundation/gui/UnicodeComboBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/WideWindow.h"
#include "platform/framework/WinApp.h"
#include "platform/win/LastError.h"

CUnicodeComboBox::~CUnicodeComboBox() {
  // A parent window destroys its children with itself, so the handle may already be dead here.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

BOOL CUnicodeComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // CBS_DROPDOWNLIST (3) covers the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2), so the list type
  // wins over either in the caller's style. For a child window the menu argument carries the
  // control id.
  m_hWnd = CreateWindowExW(0, u"COMBOBOX", nullptr, style | WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rect.left,
                           rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           parent ? parent->GetSafeHwnd() : nullptr,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
  return m_hWnd ? TRUE : FALSE;
}

int CUnicodeComboBox::AddString(LPCWSTR text) {
  if (!m_hWnd) return CB_ERR;
  return static_cast<int>(SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : u"")));
}

void CUnicodeComboBox::ResetContent() {
  if (m_hWnd) SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0);
}

// The buffer belongs to the call, so lists on two threads never share it.
int CUnicodeComboBox::GetLBText(int index, CStringW& text) const {
  text.Empty();
  WCHAR entry[kEntryBufferUnits];
  const int length = GetLBText(index, entry, kEntryBufferUnits);
  // An empty entry has length 0 and is a success; only CB_ERR leaves the text empty as a failure.
  if (length != CB_ERR) text = CStringW(entry, length);
  return length;
}

// CB_GETLBTEXT writes the whole entry and takes no size: an entry longer than the caller's
// buffer is read whole into one of its own size and cut from there.
int CUnicodeComboBox::GetLBText(int index, LPWSTR buffer, int size) const {
  // Terminated first, so a caller that ignores CB_ERR still reads an empty string.
  if (buffer && size > 0) buffer[0] = u'\0';
  if (!m_hWnd || !buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return CB_ERR;
  }
  const auto length = SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return CB_ERR;
  // One unit more for the terminator that CB_GETLBTEXT writes: an entry of 5 units needs 6, and
  // the resize below takes it back to 5.
  std::u16string entry(static_cast<std::size_t>(length) + 1, u'\0');
  const auto copied = SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
  if (copied < 0) return CB_ERR;
  entry.resize(static_cast<std::size_t>(std::min(copied, length)));
  return static_cast<int>(platform::ui::CopyWideText(entry, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}
