/*
 * Fills a CHOOSECOLORA in the constructor and hands it to RunColorDialog, so GetColor reads the
 * chosen colour back from the same structure.
 */
#include "platform/framework/ColorDialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_cc.lStructSize = sizeof(CHOOSECOLORA);
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = flags | CC_ENABLEHOOK;
  m_cc.rgbResult = initial;
  // Black is 0, so this argument alone cannot preselect it; a caller who wants that must pass
  // CC_RGBINIT in `flags`.
  if (initial != 0) m_cc.Flags |= CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF* colors = [] {
    static COLORREF saved[platform::framework::kCustomColorCount];
    std::fill(std::begin(saved), std::end(saved), RGB(255, 255, 255));
    return saved;
  }();
  return colors;
}

INT_PTR CColorDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
  m_cc.hwndOwner = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
  return platform::framework::RunColorDialog(m_cc) ? IDOK : IDCANCEL;
}
