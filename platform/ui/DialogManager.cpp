// Making dialogs from templates, the default dialog procedure and ending dialogs.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ControlSupport.h"
#include <string_view>

#include "platform/ui/DialogApi.h"
#include "platform/ui/DialogState.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Display.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"
#include "platform/win/DisplayModel.h"

namespace platform::ui {

DialogState& DialogStateOf(HWND dialog) { return StateOf<DialogState>(dialog); }

// Deletes just the font made from the template. A font set later by WM_SETFONT is kept in another
// field and still belongs to its sender.
DialogState::~DialogState() {
  if (ownedFont) DeleteObject(ownedFont);
}

SIZE DialogBaseUnitsOfFont(const std::string& faceName, WORD pointSize) {
  if (pointSize == 0) return SIZE{8, 16};
  const HFONT font = CreateTemplateFont(faceName, pointSize);
  const SIZE units = MeasureBaseUnits(font);
  DeleteObject(font);
  return units;
}

HFONT CreateTemplateFont(const std::string& faceName, WORD pointSize) {
  // Points at the interface's resolution, as a character height (negative): what the template
  // asks for. Every dialog unit follows it, so the whole dialog grows with the desktop's scale.
  const int dpi = static_cast<int>(platform::InterfaceDpi());
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 DPI give (768 + 36) / 72 =
  // 11, so the height is -11.
  const int height = -((pointSize * dpi + 36) / 72);
  // A dialog is interface: its Latin sans face is drawn in the interface's own face.
  const std::string face = platform::InterfaceFace(faceName.c_str());
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
}

// Divides by 26 and then by 2, rounding at the second step: an extent of 338 gives 13, then (13 +
// 1) / 2 = 7 for an average of 6.5. Any failure falls back to 8 × 16, and neither unit is ever
// below 1, so dialog units don't collapse to nothing.
SIZE MeasureBaseUnits(HFONT font) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return SIZE{8, 16};
  const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  SIZE extent{};
  TEXTMETRICA metrics{};
  const bool measured = GetTextExtentPoint32A(dc, kAlphabet, 52, &extent) && GetTextMetricsA(dc, &metrics);
  // The font has to leave the device context before the caller deletes it.
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (!measured) return SIZE{8, 16};
  // The average width of the 52 letters, rounded to the nearest pixel.
  return SIZE{std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}

bool IsDialogEnded(HWND dialog, INT_PTR* result) {
  // A destroyed window counts as ended, but `result` is left untouched, so the caller should
  // preset it.
  if (!IsWindow(dialog)) return true;
  const DialogState& state = DialogStateOf(dialog);
  if (result) *result = state.result;
  return state.ended;
}

void SetDialogModal(HWND dialog, bool modal) { DialogStateOf(dialog).modal = modal; }
// Only a window of the dialog class has a dialog's state to read.
bool IsDialogModal(HWND dialog) {
  char className[16] = {};
  if (!IsWindow(dialog) || !GetClassNameA(dialog, className, sizeof className)) return false;
  return std::string_view(className) == "#32770" && DialogStateOf(dialog).modal;
}

void SetDefaultAnswer(HWND dialog, INT_PTR answer) { DialogStateOf(dialog).defaultAnswer = answer; }
INT_PTR DefaultAnswer(HWND dialog) { return DialogStateOf(dialog).defaultAnswer; }

}  // namespace platform::ui

using platform::ui::CDialogTemplate;
using platform::ui::DialogItemTemplate;
using platform::ui::DialogState;
using platform::ui::DialogStateOf;

namespace {

// Rounds halves away from zero. Integer division truncates towards zero, so the half is added to
// positive products and subtracted from negative ones: 5 × 6 / 4 gives 32 / 4 = 8, and -5 gives
// -32 / 4 = -8. The 64-bit product keeps large coordinates from overflowing.
LONG MulDivRounded(LONG value, LONG numerator, LONG denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  return static_cast<LONG>(product >= 0 ? (product + denominator / 2) / denominator : (product - denominator / 2) / denominator);
}

// Four horizontal units make one base width and eight vertical units one base height. Each edge is
// converted by itself here, so a width can differ by a pixel from PlaceInPixels: with a base width
// of 6, units 1 to 4 become 2 to 6, while PlaceInPixels turns the width of 3 into 5 and gives 2 to
// 7.
RECT ToPixels(const RECT& units, SIZE base) {
  return RECT{MulDivRounded(units.left, base.cx, 4), MulDivRounded(units.top, base.cy, 8),
              MulDivRounded(units.right, base.cx, 4), MulDivRounded(units.bottom, base.cy, 8)};
}

// Templates place a window by its corner and size it by its own width and height, each
// converted on its own, as the platform does.
RECT PlaceInPixels(const RECT& units, SIZE base) {
  const LONG x = MulDivRounded(units.left, base.cx, 4);
  const LONG y = MulDivRounded(units.top, base.cy, 8);
  return RECT{x, y, x + MulDivRounded(units.right - units.left, base.cx, 4),
              y + MulDivRounded(units.bottom - units.top, base.cy, 8)};
}

// The window rectangle whose client area is `client` for these styles.
RECT FrameAround(const RECT& client, DWORD style, DWORD exStyle) {
  // The frame's thickness is read off a large probe rectangle. If its client area came back as {3,
  // 26, 997, 997}, the margins would be 3, 26, 3 and 3, and a client of {10, 10, 110, 60} would
  // need the window {7, -16, 113, 63}.
  const RECT probe{0, 0, 1000, 1000};
  const RECT inside = platform::ui::DefaultClientRect(style, exStyle, probe);
  return RECT{client.left - inside.left, client.top - inside.top, client.right + (probe.right - inside.right),
              client.bottom + (probe.bottom - inside.bottom)};
}

DWORD DialogExStyle(const CDialogTemplate& parsed) {
  DWORD exStyle = parsed.exStyle;
  if (parsed.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // Lets keyboard navigation of an outer dialog go into this one's controls.
  if (parsed.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  return exStyle;
}

// Dialogs sit relative to their owner's client area unless DS_ABSALIGN; DS_CENTER centres
// them on the screen.
RECT PlaceDialog(const CDialogTemplate& parsed, HWND owner, SIZE base, DWORD style, DWORD exStyle) {
  RECT client = PlaceInPixels(parsed.rect, base);
  RECT window = FrameAround(client, style, exStyle);
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  // From here `origin` is the client area's corner on the screen; the frame is taken off again at
  // the end.
  POINT origin{client.left, client.top};
  // A child dialog's coordinates are relative to its parent already, so they are not translated.
  if (owner && !(parsed.style & DS_ABSALIGN) && !(style & WS_CHILD)) ClientToScreen(owner, &origin);
  if (parsed.style & DS_CENTER) {
    // Centres the whole window, frame included, and overrides the position found above. With a
    // 1920-pixel screen, a width of 406 and a left margin of 3, origin.x is 757 + 3 = 760, and the
    // window's left edge comes out at 757.
    origin.x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2 + (client.left - window.left);
    origin.y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2 + (client.top - window.top);
  }
  window = RECT{origin.x - (client.left - window.left), origin.y - (client.top - window.top), 0, 0};
  window.right = window.left + width;
  window.bottom = window.top + height;
  return window;
}

std::string ItemClassName(const DialogItemTemplate& item) {
  if (!item.className.isNumber) return item.className.text;
  const LPCSTR name = CDialogTemplate::StandardClassName(item.className.number);
  // An unknown class number must not reach std::string as a null pointer.
  return name ? name : "";
}

// Creates the controls in template order and gives each the dialog's font. It relies on WM_SETFONT
// having reached the dialog first, because it reads the font from the dialog's state.
bool CreateItems(HWND dialog, const CDialogTemplate& parsed, SIZE base, HINSTANCE instance) {
  for (const DialogItemTemplate& item : parsed.items) {
    const RECT rect = PlaceInPixels(item.rect, base);
    const std::string className = ItemClassName(item);
    const std::string title = item.title.isNumber ? "" : item.title.text;
    void* creationData = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    const HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), title.c_str(),
                                         item.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                         rect.bottom - rect.top, dialog,
                                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, creationData);
    // One control that can't be made fails the whole dialog, unless DS_NOFAILCREATE asks for it to
    // be skipped.
    if (!control && !(parsed.style & DS_NOFAILCREATE)) return false;
    if (!control) continue;
    const DialogState& state = DialogStateOf(dialog);
    if (state.font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // The first default push button in the template sets the default id; later ones don't replace
    // it.
    if ((SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) && !DialogStateOf(dialog).defaultId)
      DialogStateOf(dialog).defaultId = static_cast<WORD>(item.id);
  }
  return true;
}

// WM_INITDIALOG, and the focus on the first tab stop when the procedure asks for it.
void InitialiseDialog(HWND dialog, LPARAM initParam) {
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // A zero answer means that the procedure has placed the focus itself. It may also have destroyed
  // the dialog.
  if (!IsWindow(dialog) || !setFocus) return;
  // Looked up again, because the procedure may have disabled, hidden or added controls since the
  // first search.
  const HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) platform::ui::SetDialogFocus(dialog, target);
}

LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
  // The caller built the template in memory and passes no size: it is read up to its last
  // item, as the platform does. Templates from resources come with their size.
  return platform::ui::CreateDialogFromBytes(instance, dialogTemplate, 0x10000, owner, procedure, initParam);
}

// Order matters throughout: the font gives the base units, these give the size, and the state has
// to hold the font before the controls are made. WM_INITDIALOG comes after all controls exist, and
// the window is shown last.
HWND platform::ui::CreateDialogFromBytes(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND owner,
                                         DLGPROC procedure, LPARAM initParam) {
  CDialogTemplate parsed;
  if (!parsed.Parse(dialogTemplate, size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  platform::ui::EnsureSystemClasses();
  // The dialog keeps its template font for its controls and its base units.
  const HFONT font = parsed.pointSize ? platform::ui::CreateTemplateFont(parsed.faceName, parsed.pointSize) : nullptr;
  const SIZE base = font ? platform::ui::MeasureBaseUnits(font) : SIZE{8, 16};
  const DWORD style = parsed.style;
  const DWORD exStyle = DialogExStyle(parsed);
  const RECT window = PlaceDialog(parsed, owner, base, style, exStyle);
  const std::string className = parsed.className.isNumber || parsed.className.text.empty() ? "#32770" : parsed.className.text;
  // WS_VISIBLE is held back so that the dialog doesn't appear before its controls are there and
  // initialised.
  const HWND dialog = CreateWindowExA(exStyle, className.c_str(), parsed.title.c_str(), style & ~WS_VISIBLE, window.left,
                                      window.top, window.right - window.left, window.bottom - window.top, owner, nullptr,
                                      instance, reinterpret_cast<LPVOID>(initParam));
  if (!dialog) {
    // Without a window there is no dialog state to own the font, so it is deleted here. Once
    // ownedFont is set, the state's destructor does it.
    if (font) DeleteObject(font);
    return nullptr;
  }
  DialogStateOf(dialog).baseUnits = base;
  DialogStateOf(dialog).ownedFont = font;
  // Sent before the dialog procedure is installed, so DefDlgProcA passes it straight to the
  // default handling, which stores the font.
  if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Installed before the controls are created, so the procedure can receive messages they send to
  // the dialog during creation.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (!CreateItems(dialog, parsed, base, instance)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  InitialiseDialog(dialog, initParam);
  // WM_INITDIALOG may have destroyed the dialog or ended it; an ended one stays hidden.
  if (IsWindow(dialog) && (style & WS_VISIBLE) && !DialogStateOf(dialog).ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

namespace {

}  // namespace

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  const HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
  if (!resource) return nullptr;
  const void* bytes = LockResource(LoadResource(instance, resource));
  return platform::ui::CreateDialogFromBytes(instance, bytes, SizeofResource(instance, resource), owner, procedure,
                                             initParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
  return platform::ui::DialogBoxFromBytes(instance, dialogTemplate, 0x10000, owner, procedure, initParam);
}

// Works on the owner's top-level window, and disables it before the dialog is created, so it takes
// no input while WM_INITDIALOG runs. Each way out enables it again only if it was disabled here,
// which keeps nested modal dialogs from releasing an outer owner early.
INT_PTR platform::ui::DialogBoxFromBytes(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND owner,
                                         DLGPROC procedure, LPARAM initParam) {
  const HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // Read before the owner is disabled, since disabling a window can take the focus away from it.
  const HWND focus = FocusBeforeModal();
  const bool disabledOwner = root && IsWindowEnabled(root);
  if (disabledOwner) EnableWindow(root, FALSE);
  const HWND dialog = CreateDialogFromBytes(instance, dialogTemplate, size, root, procedure, initParam);
  if (!dialog) {
    if (disabledOwner) EnableWindow(root, TRUE);
    GiveFocusBackAfterModal(focus, root);
    return -1;
  }
  // Set after creation, so an EndDialog call inside WM_INITDIALOG doesn't enable the owner itself;
  // that is left to the lines after the loop.
  DialogStateOf(dialog).modal = true;
  const INT_PTR result = RunModalLoop(dialog);
  if (disabledOwner) EnableWindow(root, TRUE);
  // EndDialog just hides the dialog, so the window still has to be destroyed, after the owner is
  // enabled.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  GiveFocusBackAfterModal(focus, root);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
  const HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
  // A missing resource returns before the owner is disabled, so there is nothing to restore.
  if (!resource) return -1;
  const void* bytes = LockResource(LoadResource(instance, resource));
  return platform::ui::DialogBoxFromBytes(instance, bytes, SizeofResource(instance, resource), owner, procedure,
                                          initParam);
}

// Records the result and hides the dialog without destroying it, so the code that runs the modal
// loop can still read the state. A modeless dialog's creator has to destroy it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DialogState& state = DialogStateOf(dialog);
  state.ended = true;
  state.result = result;
  // The owner comes back before the dialog hides, so that it takes the activation.
  const HWND owner = GetWindow(dialog, GW_OWNER);
  if (state.modal && owner) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
  PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

// Offers a message to the dialog procedure first and runs the default handling when the procedure
// declines it. For most messages the procedure's return value just says "handled", and the real
// result is read from DWLP_MSGRESULT.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (procedure) {
    // Cleared so that a handler which sets no result returns 0 and not the value left by an
    // earlier message.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    const bool direct = message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
    // For these messages the return value is itself the answer: a brush for the colour messages,
    // the focus choice for WM_INITDIALOG. Zero from WM_INITDIALOG is a valid answer and is
    // returned too, while zero for a colour falls through to the default.
    if (direct && (handled || message == WM_INITDIALOG)) return handled;
    // The procedure may have destroyed the dialog, and then there is no stored result to read.
    if (handled) return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
    if (!IsWindow(dialog)) return 0;
  }
  return DefaultDialogMessage(dialog, message, wParam, lParam);
}

namespace {

void SetDefaultButton(HWND dialog, WORD id) {
  DialogState& state = DialogStateOf(dialog);
  const HWND previous = state.defaultId ? GetDlgItem(dialog, state.defaultId) : nullptr;
  // The style is changed only on a control that reports itself as a default push button, so other
  // kinds of control never get BM_SETSTYLE.
  if (previous && (SendMessageA(previous, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessageA(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // Stored even if no such control exists or it isn't a push button; an id of 0 leaves the dialog
  // without a default.
  state.defaultId = id;
  const HWND next = id ? GetDlgItem(dialog, id) : nullptr;
  if (next && (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState& state = DialogStateOf(dialog);
  switch (message) {
    // The high word tells an id from "none": id 1 returns 0x534B0001, no default returns 0.
    case DM_GETDEFID: return state.defaultId ? MAKELONG(state.defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: SetDefaultButton(dialog, static_cast<WORD>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: {
      // lParam decides how wParam is read: nonzero makes it the window to focus, zero makes it a
      // direction, where nonzero means the previous tab stop.
      HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) platform::ui::SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_ACTIVATE:
      // Deactivation remembers the focused control; activation falls through to WM_SETFOCUS, which
      // brings the focus back to it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) state.savedFocus = focus;
        return 0;
      }
      [[fallthrough]];
    case WM_SETFOCUS: {
      // The remembered control may be gone or may have moved to another parent, and then the first
      // tab stop takes the focus.
      HWND target = IsWindow(state.savedFocus) && IsChild(dialog, state.savedFocus) ? state.savedFocus
                                                                                      : GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_SHOWWINDOW:
      // Hiding the dialog can move the focus away, so it is remembered before the default handling
      // runs.
      if (!wParam && GetFocus() && IsChild(dialog, GetFocus())) state.savedFocus = GetFocus();
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts like pressing Cancel, so a disabled Cancel button blocks it. A dialog without
      // that button still gets the command, with a null control handle.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    // Changes neither the owned font nor the base units, so MapDialogRect goes on using the units
    // the dialog was created with.
    case WM_SETFONT: state.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace

namespace platform::ui {

void SetDialogFocus(HWND dialog, HWND control) {
  const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  SetFocus(control);
  // Selects the whole text of an edit control, so that typing replaces it.
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  // One button shows the default frame: a focused push button while it has the focus, else
  // the dialog's default one (none when the dialog has none).
  const bool pushButton = (code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) != 0;
  // Only the frames change, not the stored default id. If OK is the default, focusing another push
  // button moves the frame to that one, and focusing an edit control afterwards brings it back to
  // OK.
  const WORD defaultId = DialogStateOf(dialog).defaultId;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const bool framed = pushButton ? child == control : (defaultId && GetDlgCtrlID(child) == defaultId);
    const LRESULT childCode = SendMessageA(child, WM_GETDLGCODE, 0, 0);
    // Styles are sent only where the frame really changes, which saves repainting the other
    // buttons.
    if (!framed && (childCode & DLGC_DEFPUSHBUTTON)) SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (framed && (childCode & DLGC_UNDEFPUSHBUTTON)) SendMessageA(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

}  // namespace platform::ui

// The rectangle {0, 0, 4, 8} comes back as {0, 0, base width, base height}, which is how a caller
// can read a dialog's base units.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !IsWindow(dialog)) return FALSE;
  *rect = ToPixels(*rect, DialogStateOf(dialog).baseUnits);
  return TRUE;
}

// The width is in the low word and the height in the high one: 0x00100008.
LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { return SetWindowTextA(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest text, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, isSigned ? "%d" : "%u", isSigned ? static_cast<int>(value) : value);
  return SetDlgItemTextA(dialog, id, text);
}

// Accepts a decimal number with spaces around it and nothing else: " 12 " gives 12, "12a" and an
// empty text fail. A failure returns 0, which is also a valid value, so callers need `translated`
// to tell them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64] = {};
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemTextA(dialog, id, text, sizeof text);
  char* cursor = text;
  while (*cursor == ' ') ++cursor;
  char* end = nullptr;
  errno = 0;
  // Parsed in 64 bits, so that values beyond 32 bits are seen and refused below instead of
  // wrapping: 4294967296 fails either way.
  const long long value = std::strtoll(cursor, &end, 10);
  while (end && *end == ' ') ++end;
  if (end == cursor || *end || errno == ERANGE || (!isSigned && *cursor == '-')) return 0;
  if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : value > UINT32_MAX) return 0;
  if (translated) *translated = TRUE;
  // A negative signed value comes back as its bit pattern, so -5 is 0xFFFFFFFB and the caller
  // casts it to int.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessageA(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Covers every id in the range and skips those without a control, since CheckDlgButton just
  // returns FALSE for them. A checkId outside the range clears the whole group.
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}
