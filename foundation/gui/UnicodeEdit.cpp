#include "foundation/gui/UnicodeEdit.h"

#include "platform/ui/WideWindow.h"
#include "platform/framework/WinApp.h"

namespace {
// One buffer for the whole process: the UI thread is the only reader.
WCHAR g_textBuffer[CUnicodeEdit::kTextCapacity + 1];
}  // namespace

CUnicodeEdit::~CUnicodeEdit() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

BOOL CUnicodeEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_hWnd = CreateWindowExW(0, u"EDIT", nullptr, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
  return m_hWnd ? TRUE : FALSE;
}

CStringW CUnicodeEdit::GetText() const {
  const int length = GetText(g_textBuffer, kTextCapacity + 1);
  return CStringW(g_textBuffer, length);
}

int CUnicodeEdit::GetText(LPWSTR buffer, int size) const {
  if (buffer && size > 0) buffer[0] = u'\0';
  if (!m_hWnd) return 0;
  return GetWindowTextW(m_hWnd, buffer, size);
}

void CUnicodeEdit::SetText(LPCWSTR text) {
  if (m_hWnd) SetWindowTextW(m_hWnd, text ? text : u"");
}

void CUnicodeEdit::ClearText() { SetText(u""); }
