/*
 * Keeps state keys and their styles in two parallel lists and paints a control with the style of
 * the current key. State 0 exists from construction; AddState must add any other key before
 * SetState can select it. The first Draw takes the background snapshot and hands it to the styles,
 * and each style then renders and caches itself. Setters that take a key change one style and
 * ignore an unknown key, while the others reach the styles present at the time of the call, so a
 * state added later starts from the defaults.
 */
#include "foundation/gui/ControlMultiStyle.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

namespace COM_GUI_EX {

// State 0 matches the initial m_nCurrentKey, so Draw has a style to use even when no state was
// added.
CControlMultiStyle::CControlMultiStyle() {
  m_pCurrentStyle = new CControlStyle();
  m_styles.AddTail(m_pCurrentStyle);
  m_keys.AddTail(new int(0));
  m_nCount = 1;
}

CControlMultiStyle::~CControlMultiStyle() {
  // The bitmap has to leave the device context before it is freed, because GDI does not delete a
  // bitmap that is still selected.
  if (m_pBackgroundDC && m_hOldBackground) ::SelectObject(m_pBackgroundDC->GetSafeHdc(), m_hOldBackground);
  m_pBackgroundDC.reset();
  m_pBackgroundBitmap.reset();
  // The styles still hold a raw pointer to the freed background context here; their destructors do
  // not touch it.
  m_styles.DeleteAll();
  m_keys.DeleteAll();
}

BOOL CControlMultiStyle::AddState(int key) {
  // Refusing a duplicate keeps one style per key. Key and style are appended together, which keeps
  // their positions equal in both lists.
  if (HasState(key)) return FALSE;
  m_styles.AddTail(new CControlStyle());
  m_keys.AddTail(new int(key));
  ++m_nCount;
  return TRUE;
}

BOOL CControlMultiStyle::HasState(int key) const {
  for (auto* node = m_keys.GetHead(); node; node = node->pNext)
    if (*node->pItem == key) return TRUE;
  return FALSE;
}

// An unknown key leaves the current state as it was. Nothing is marked modified, because each
// style has its own cached bitmap and a switch only changes which one is copied.
BOOL CControlMultiStyle::SetState(int key) {
  if (key == m_nCurrentKey && m_pCurrentStyle) return TRUE;
  CControlStyle* style = FindStyle(key);
  if (!style) return FALSE;
  m_nCurrentKey = key;
  m_pCurrentStyle = style;
  return TRUE;
}

// Keys and styles are kept in the same order, so the key's position names its style.
CControlStyle* CControlMultiStyle::FindStyle(int key) const {
  if (key == m_nCurrentKey && m_pCurrentStyle) return m_pCurrentStyle;
  auto* style = m_styles.GetHead();
  // Both lists are walked in step: with keys 0, 2, 5, a search for 5 stops at the third node and
  // returns the third style.
  for (auto* node = m_keys.GetHead(); node && style; node = node->pNext, style = style->pNext)
    if (*node->pItem == key) return style->pItem;
  return nullptr;
}

void CControlMultiStyle::Draw(CDC* dc, CWnd* control) {
  if (!dc || !control || !control->GetSafeHwnd()) return;
  // The snapshot must exist before a style renders, since a transparent style copies its
  // background from it. The styles only borrow the pointer; this object owns the context.
  if (!m_pBackgroundDC) {
    TakeBackgroundSnapshot(dc, control);
    ForEachStyle([this](CControlStyle& style) { style.SetBackgroundDC(m_pBackgroundDC.get()); });
  }
  CControlStyle* style = m_pCurrentStyle ? m_pCurrentStyle : FindStyle(0);
  if (style) style->Draw(dc, control);
}

// Taken once: a control that moves keeps the pixels of where it first stood.
void CControlMultiStyle::TakeBackgroundSnapshot(CDC* target, CWnd* control) {
  CRect place;
  // The window rectangle comes in screen coordinates and includes the control's frame; it is
  // converted so that it can index the parent's client device context.
  control->GetWindowRect(&place);
  CWnd* parent = control->GetParent();
  if (parent) parent->ScreenToClient(&place);
  m_pBackgroundBitmap = std::make_unique<CBitmap>();
  // Compatible with the paint target rather than with the new memory context, which starts with a
  // one-bit bitmap and would give a monochrome snapshot.
  m_pBackgroundBitmap->CreateCompatibleBitmap(target, place.Width(), place.Height());
  m_pBackgroundDC = std::make_unique<CDC>();
  m_pBackgroundDC->CreateCompatibleDC(target);
  m_hOldBackground = ::SelectObject(m_pBackgroundDC->GetSafeHdc(), m_pBackgroundBitmap->GetSafeHandle());
  // Without a parent there is nothing to copy, but the context stays in place, so Draw does not
  // come here again.
  if (!parent) return;
  CDC* parentDC = parent->GetDC();
  if (!parentDC) return;
  m_pBackgroundDC->BitBlt(0, 0, place.Width(), place.Height(), parentDC, place.left, place.top, SRCCOPY);
  parent->ReleaseDC(parentDC);
}

void CControlMultiStyle::SetParams(int a, int b, int c) {
  ForEachStyle([&](CControlStyle& style) { style.SetParams(a, b, c); });
}

void CControlMultiStyle::SetModified() {
  ForEachStyle([](CControlStyle& style) { style.SetModified(); });
}

void CControlMultiStyle::LoadStateImage(UINT id, LPCSTR type, HINSTANCE module, int key) {
  if (CControlStyle* style = FindStyle(key)) style->LoadImage(id, type, module);
}

void CControlMultiStyle::LoadImage(UINT id, LPCSTR type, HINSTANCE module) {
  // Each style loads a picture of its own, because each one owns and frees its m_pImage.
  ForEachStyle([&](CControlStyle& style) { style.LoadImage(id, type, module); });
}

void CControlMultiStyle::SetStateImagePos(int x, int y, int key) {
  if (CControlStyle* style = FindStyle(key)) style->SetImagePos(x, y);
}

void CControlMultiStyle::SetStateBkColor(COLORREF colour, int key) {
  if (CControlStyle* style = FindStyle(key)) style->SetBkColor(colour);
}

void CControlMultiStyle::SetStateBorderColor(COLORREF colour, int key) {
  if (CControlStyle* style = FindStyle(key)) style->SetBorderColor(colour);
}

void CControlMultiStyle::SetStateTextColor(COLORREF colour, int key) {
  if (CControlStyle* style = FindStyle(key)) style->SetTextColor(colour);
}

void CControlMultiStyle::SetStateTextOffset(int x, int y, int key) {
  if (CControlStyle* style = FindStyle(key)) style->SetTextOffset(x, y);
}

void CControlMultiStyle::SetImageMode(int mode) {
  ForEachStyle([&](CControlStyle& style) { style.SetImageMode(mode); });
}

void CControlMultiStyle::SetBkColor(COLORREF colour) {
  ForEachStyle([&](CControlStyle& style) { style.SetBkColor(colour); });
}

void CControlMultiStyle::SetTransparent(int flag) {
  ForEachStyle([&](CControlStyle& style) { style.SetTransparent(flag); });
}

void CControlMultiStyle::SetBorderColor(COLORREF colour) {
  ForEachStyle([&](CControlStyle& style) { style.SetBorderColor(colour); });
}

void CControlMultiStyle::SetBorderStyle(int borderStyle) {
  ForEachStyle([&](CControlStyle& style) { style.SetBorderStyle(borderStyle); });
}

void CControlMultiStyle::SetTextColor(COLORREF colour) {
  ForEachStyle([&](CControlStyle& style) { style.SetTextColor(colour); });
}

void CControlMultiStyle::SetFontFace(LPCSTR face) {
  ForEachStyle([&](CControlStyle& style) { style.SetFontFace(face); });
}

void CControlMultiStyle::SetFontSize(int points) {
  ForEachStyle([&](CControlStyle& style) { style.SetFontSize(points); });
}

void CControlMultiStyle::SetTextOffset(int x, int y) {
  ForEachStyle([&](CControlStyle& style) { style.SetTextOffset(x, y); });
}

}  // namespace COM_GUI_EX
