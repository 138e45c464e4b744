/*
 * Draws a button in one of five looks chosen from the owner-draw state and the mouse. Create makes
 * the window and its states and may load a picture for each; CreateText makes one without pictures
 * and sets colours instead. The mouse handlers keep a hover flag and invalidate, and DrawItem
 * turns that flag and the item state into a style state for a single draw.
 */
#include "foundation/gui/GUIEXSmoothBtn.h"

#include <string_view>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"

namespace COM_GUI_EX {

namespace {

// Colour values hold blue in the high byte and red in the low one, so 0xC8D0D4 is red D4, green
// D0, blue C8.
constexpr COLORREF kFace = 0xC8D0D4;
constexpr COLORREF kBorder = 0x808080;
constexpr COLORREF kHighlightFace = 0xD2BDB6;
constexpr COLORREF kHighlightBorder = 0x6A240A;
// "黑体" in the system code page.
constexpr const char* kBoldFace = "\xBA\xDA\xCC\xE5";
constexpr COLORREF kDefaultFrame = RGB(0, 0, 0);

bool IsDialog(HWND window) {
  char className[16] = {};
  // "#32770" is the window class Windows gives its dialogs. A longer class name is cut to the
  // buffer and does not match.
  return window && ::GetClassNameA(window, className, sizeof className) && std::string_view(className) == "#32770";
}

}  // namespace

BEGIN_MESSAGE_MAP(CGUIEXSmoothBtn, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CGUIEXSmoothBtn::~CGUIEXSmoothBtn() = default;

// The order is the priority: a disabled button under the mouse stays disabled, a pressed one stays
// pressed, and focus shows only when nothing else applies.
int CGUIEXSmoothBtn::ChooseStateKey(UINT itemState, BOOL hover) {
  if (itemState & (ODS_DISABLED | ODS_GRAYED)) return BUTTON_STATE_DISABLED;
  if (itemState & (ODS_SELECTED | ODS_CHECKED)) return BUTTON_STATE_PRESSED;
  if (hover) return BUTTON_STATE_HOVER;
  if (itemState & ODS_FOCUS) return BUTTON_STATE_FOCUSED;
  return BUTTON_STATE_NORMAL;
}

void CGUIEXSmoothBtn::PreSubclassWindow() {
  // Without the owner-draw style Windows would paint the button itself and DrawItem would not be
  // called.
  ModifyStyle(0, BS_OWNERDRAW);
  ModifyStyleEx(0, WS_EX_TRANSPARENT);
  CButton::PreSubclassWindow();
}

BOOL CGUIEXSmoothBtn::Create(LPCSTR text, const RECT* rect, CWnd* parent, UINT id, HINSTANCE, HINSTANCE imageModule,
                             LPCSTR imageType, UINT normalId, UINT pressedId, UINT hoverId, UINT disabledId,
                             UINT focusedId) {
  if (!rect) return FALSE;
  // A push button is a tab stop, as a dialog script's push buttons are: the keys reach it.
  if (!CreateEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, *rect, parent, id)) return FALSE;
  // Enter presses OK where the dialog names no default button; naming it gives it the frame.
  const HWND dialog = parent ? parent->GetSafeHwnd() : nullptr;
  // Only an OK button in a real dialog asks, and only a dialog that has no default yet is changed,
  // so a default set earlier stays.
  if (id == IDOK && IsDialog(dialog) && HIWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)) != DC_HASDEFID)
    ::SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
  for (int key : {BUTTON_STATE_PRESSED, BUTTON_STATE_HOVER, BUTTON_STATE_DISABLED, BUTTON_STATE_FOCUSED})
    AddState(key);
  // Leaving here is still a success: CreateText passes no picture and sets its look afterwards.
  if (!imageModule || !imageType || !normalId) return TRUE;
  // The state keys index this array, so its order must follow theirs. A picture given as 0 is
  // replaced by the normal one.
  const UINT ids[] = {normalId, pressedId, hoverId, disabledId, focusedId};
  for (int key = BUTTON_STATE_NORMAL; key <= BUTTON_STATE_FOCUSED; ++key)
    LoadStateImage(ids[key] ? ids[key] : normalId, imageType, imageModule, key);
  SetImageMode(IMAGE_MODE_STRETCH);
  return TRUE;
}

BOOL CGUIEXSmoothBtn::CreateText(LPCSTR text, const RECT* rect, CWnd* parent, UINT id, HINSTANCE instance,
                                 bool boldFace) {
  if (!Create(text, rect, parent, id, instance, nullptr, nullptr, 0, 0, 0, 0, 0)) return FALSE;
  ApplyTextLook(boldFace);
  return TRUE;
}

void CGUIEXSmoothBtn::ApplyTextLook(bool boldFace) {
  // A text button is the dialogs' own: its Latin face is the interface's.
  SetFontFace(boldFace ? kBoldFace : platform::InterfaceFace("Arial").c_str());
  SetFontSize(9);
  SetBkColor(kFace);
  SetBorderColor(kBorder);
  SetTextColor(0);
  SetTextOffset(1, boldFace ? 2 : 0);
  // Hover and pressed share face and border; pressed differs by its white text. These calls rely
  // on the states Create has added.
  SetStateBkColor(kHighlightFace, BUTTON_STATE_HOVER);
  SetStateBorderColor(kHighlightBorder, BUTTON_STATE_HOVER);
  SetStateBkColor(kHighlightFace, BUTTON_STATE_PRESSED);
  SetStateBorderColor(kHighlightBorder, BUTTON_STATE_PRESSED);
  SetStateTextColor(0xFFFFFF, BUTTON_STATE_PRESSED);
  SetStateTextColor(RGB(102, 102, 102), BUTTON_STATE_DISABLED);
}

void CGUIEXSmoothBtn::Enable(BOOL enable) {
  EnableWindow(enable);
  // The change goes to the window and not through the style's own setters, so the style is marked
  // as modified separately.
  SetModified();
}

void CGUIEXSmoothBtn::SetText(LPCSTR text) {
  SetWindowText(text);
  SetModified();
}

void CGUIEXSmoothBtn::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!item || !item->hDC || !IsWindowVisible()) return;
  CDC* target = CDC::FromHandle(item->hDC);
  const CRect rect(item->rcItem);
  const int saved = target->SaveDC();
  CDC memory;
  memory.CreateCompatibleDC(target);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height());
  // The bitmap is destroyed before the memory DC, being declared after it, so the former object
  // must be selected back before the end.
  const HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap.GetSafeHandle());
  memory.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(255, 255, 255));
  // Kept so that the state chosen for this draw does not outlast it.
  const int before = GetCurrentState();
  CControlMultiStyle::SetState(ChooseStateKey(item->itemState, m_bHover));
  CControlMultiStyle::Draw(&memory, this);
  // The dialog manager's default push button (or the focused one) wears a black rim.
  if (::SendMessageA(m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
    CBrush frame(kDefaultFrame);
    CRect outline(0, 0, rect.Width(), rect.Height());
    memory.FrameRect(&outline, &frame);
    // The second frame lies one pixel inside the first, which makes the rim two pixels thick.
    outline.DeflateRect(1, 1);
    memory.FrameRect(&outline, &frame);
  }
  // All drawing reaches the screen in one copy, so no half-drawn button shows.
  target->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
  CControlMultiStyle::SetState(before);
  ::SelectObject(memory.GetSafeHdc(), previous);
  target->RestoreDC(saved);
}

// Nothing is erased, as DrawItem covers the whole rectangle; erasing first would flicker.
BOOL CGUIEXSmoothBtn::OnEraseBkgnd(CDC*) { return FALSE; }

// One request per entry: the hover and leave notifications each re-arm it.
void CGUIEXSmoothBtn::OnMouseMove(UINT, CPoint) {
  // Asking again at each move would restart the hover timer, and a moving mouse would put the
  // hover off.
  if (m_bTrackRequest) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, kHoverMilliseconds};
    ::TrackMouseEvent(&track);
    m_bTrackRequest = 0;
  }
  Default();
}

// Comes only after the mouse has rested for the hover time, so merely crossing the button does not
// light it up.
void CGUIEXSmoothBtn::OnMouseHover(UINT, CPoint) {
  m_bHover = 1;
  Invalidate(TRUE);
  m_bTrackRequest = 1;
}

void CGUIEXSmoothBtn::OnMouseLeave() {
  m_bHover = 0;
  Invalidate(TRUE);
  m_bTrackRequest = 1;
}

}  // namespace COM_GUI_EX
