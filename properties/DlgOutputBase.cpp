/*
 * Builds a DLGTEMPLATE by hand in a byte array and makes modal or modeless dialogs from it. The
 * constructor writes the style and a tiny off-screen rectangle, InitModal or CreateModeless may
 * replace that rectangle, and the framework then reads the bytes.
 */
#include "properties/DlgOutputBase.h"

#include <cstdint>

#include "foundation/common/ParametersBase.h"
#include "platform/win/Display.h"

namespace {

// Byte offsets of the DLGTEMPLATE fields that are set. The extended style and item count between
// them stay zero.
constexpr std::size_t kStyleAt = 0;
constexpr std::size_t kXAt = 10;
constexpr std::size_t kYAt = 12;
constexpr std::size_t kWidthAt = 14;
constexpr std::size_t kHeightAt = 16;

// Stores the low 16 bits, low byte first: -5 becomes 0xFFFB, written as FB FF.
void PutWord(BYTE* at, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  at[0] = static_cast<BYTE>(word & 0xFF);
  at[1] = static_cast<BYTE>(word >> 8);
}

}  // namespace

CDlgOutputBase::CDlgOutputBase(CWnd* parent) : m_pParent(parent) {
  // WS_POPUP only; no items, menu, class or title. The subclass places the window itself.
  const DWORD style = WS_POPUP;
  for (std::size_t i = 0; i < 4; ++i) m_template[kStyleAt + i] = static_cast<BYTE>(style >> (8 * i));
  PutWord(m_template + kXAt, -5);
  PutWord(m_template + kYAt, -5);
  PutWord(m_template + kWidthAt, 1);
  PutWord(m_template + kHeightAt, 1);
}

void CDlgOutputBase::PatchRectangle(const RECT* rect) {
  // Without a rectangle the template keeps its last values, either the constructor's or those of
  // an earlier call.
  if (!rect) return;
  PutWord(m_template + kXAt, rect->left);
  PutWord(m_template + kYAt, rect->top);
  PutWord(m_template + kWidthAt, rect->right - rect->left);
  PutWord(m_template + kHeightAt, rect->bottom - rect->top);
}

BOOL CDlgOutputBase::InitModal(const RECT* rect) {
  PatchRectangle(rect);
  return InitModalIndirect(Template(), m_pParent);
}

BOOL CDlgOutputBase::CreateModeless(const RECT* rect) {
  PatchRectangle(rect);
  return CreateIndirect(Template(), m_pParent);
}

void CDlgOutputBase::PlaceBelowOwner(CWnd& dialog, CWnd* owner, int width, int height) {
  const int w = CParametersBase::GetInstance().Scale(width);
  const int h = CParametersBase::GetInstance().Scale(height);
  CRect place;
  if (owner && owner->GetSafeHwnd()) {
    CRect under;
    owner->GetWindowRect(&under);
    // With an owner spanning 100 to 500 across and a scaled width of 300, the dialog spans 200 to
    // 500.
    place = CRect(under.right - w, under.bottom, under.right, under.bottom + h);
  } else {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
    place = CRect(left, top, left + w, top + h);
  }
  dialog.MoveWindow(&place);
}
