// Dialog boxes: creation from templates (resources or bytes in memory), the dialog
// manager's default procedure, keyboard navigation, modal dialog boxes and the dialog-item
// calls.
//
// Dialog units become pixels through the dialog's base units, which come from the
// template's font (platform::ui::DialogBaseUnitsOfFont).
#pragma once

#include <cstddef>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

#define RT_DIALOG MAKEINTRESOURCE(5)

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam);
// The template is the RT_DIALOG resource of that name in the thread's UI language.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
// Disables the owner, runs a nested message loop until EndDialog, and returns its result
// (-1 when the dialog could not be made). See ModalLoop.h for the modal hook.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
// Ends a modal dialog once its procedure returns (works inside WM_INITDIALOG too); a
// modeless dialog is hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Tab, Shift+Tab, arrows, Enter (the default button) and Escape (IDCANCEL) for the dialog;
// other messages are translated and dispatched. TRUE when the message was for the dialog.
BOOL IsDialogMessageA(HWND dialog, LPMSG message);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font (8 × 16), for dialogs without a font of their own.
LONG GetDialogBaseUnits();

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
inline BOOL IsDialogMessage(HWND dialog, LPMSG message) { return IsDialogMessageA(dialog, message); }
inline BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetDlgItemTextA(dialog, id, text); }
inline UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) { return GetDlgItemTextA(dialog, id, buffer, size); }
inline LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

namespace platform::ui {

// CreateDialogIndirectParamA for a template of known size (a resource), read within it.
HWND CreateDialogFromBytes(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND owner,
                           DLGPROC procedure, LPARAM initParam);
INT_PTR DialogBoxFromBytes(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND owner,
                           DLGPROC procedure, LPARAM initParam);
// The dialog base units (average character width, character height) of a template font,
// measured: the average width of the 52 Latin letters rounded, and the font's tmHeight. No
// font (0 points) gives the system font's 8 × 16.
SIZE DialogBaseUnitsOfFont(const std::string& faceName, WORD pointSize);
// The font a template names (points at 96 DPI); the caller deletes it.
HFONT CreateTemplateFont(const std::string& faceName, WORD pointSize);
SIZE MeasureBaseUnits(HFONT font);
// Marks a dialog as modal: EndDialog gives the owner back its input before hiding it.
void SetDialogModal(HWND dialog, bool modal);
bool IsDialogModal(HWND dialog);
// Whether EndDialog was called for the dialog, and with what result.
bool IsDialogEnded(HWND dialog, INT_PTR* result = nullptr);
// The answer a modal dialog gives when nobody answers it (IDCANCEL unless set).
void SetDefaultAnswer(HWND dialog, INT_PTR answer);
INT_PTR DefaultAnswer(HWND dialog);

}  // namespace platform::ui
