/*
 * Runs the colour dialog from a template built in memory. RunColorDialog copies the caller's
 * colours into a ColorSession on its own stack and passes it along with WM_INITDIALOG; from then
 * on the handlers find it through DWLP_USER. Grid clicks and typed numbers both end in the
 * session's current colour, which the sample mirrors. The caller's structure is written only in
 * OnOk, so Cancel has nothing to undo.
 */
#include "platform/framework/ColorDialogApi.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/framework/ColorGrid.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/CommonDialogTexts.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"

namespace platform::framework {

using platform::ui::CDialogTemplateWriter;
using platform::ui::DialogBoxFromBytes;

namespace {

// Six rows of eight: light, full, dark and deep shades of the hues, then greys.
constexpr COLORREF kBasicColors[kBasicColorCount] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

// The labels' ids stay clear of the controls' own numbers.
constexpr int kBasicLabelId = 730;
constexpr int kCustomLabelId = 731;
constexpr int kRedLabelId = 732;
constexpr int kGreenLabelId = 733;
constexpr int kBlueLabelId = 734;

// ShowCustomPart shows and hides these together. A control added to the right half of the template
// must be listed here too, or it stays visible while the rest is hidden.
constexpr int kCustomPartIds[] = {kColorRedEditId, kColorGreenEditId, kColorBlueEditId, kColorSampleId,
                                  kColorAddButtonId, kRedLabelId, kGreenLabelId, kBlueLabelId};

// The state of one run. `custom` is a working copy, `hasCurrent` tells a chosen black (value 0)
// from no colour at all, and `nextCustom` is the cell that Add fills when none is selected; it
// starts at 0 again on each run.
struct ColorSession {
  CHOOSECOLORA* cc = nullptr;
  std::array<COLORREF, kCustomColorCount> custom{};
  bool hasCurrent = false;
  COLORREF current = 0;
  int nextCustom = 0;
  bool fillingEdits = false;
};

// The pointer is there only once OnInit has stored it, so no handler may call this earlier.
ColorSession& SessionOf(HWND dialog) { return *reinterpret_cast<ColorSession*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

COLORREF CellColor(HWND dialog, int gridId, int index) {
  return static_cast<COLORREF>(SendDlgItemMessageA(dialog, gridId, CGM_GETCOLOR, static_cast<WPARAM>(index), 0));
}

void ShowCurrent(HWND dialog) {
  ColorSession& session = SessionOf(dialog);
  // Each SetDlgItemInt makes its edit report EN_CHANGE, and OnEditChanged would then rebuild the
  // colour from a mix of new and old numbers. Going from RGB(255, 0, 0) to RGB(0, 0, 255), the
  // write to the red edit would already turn the current colour into black, and the blue would be
  // lost.
  session.fillingEdits = true;
  const bool known = session.hasCurrent;
  SetDlgItemInt(dialog, kColorRedEditId, known ? GetRValue(session.current) : 0, FALSE);
  SetDlgItemInt(dialog, kColorGreenEditId, known ? GetGValue(session.current) : 0, FALSE);
  SetDlgItemInt(dialog, kColorBlueEditId, known ? GetBValue(session.current) : 0, FALSE);
  session.fillingEdits = false;
  // The edits read 0 both for black and for no colour; the sample tells them apart by taking the
  // button face colour when nothing is chosen.
  const COLORREF sample = known ? session.current : GetSysColor(COLOR_BTNFACE);
  SendDlgItemMessageA(dialog, kColorSampleId, CGM_SETCOLOR, 0, static_cast<LPARAM>(sample));
}

void SetCurrent(HWND dialog, COLORREF color) {
  ColorSession& session = SessionOf(dialog);
  session.current = color;
  session.hasCurrent = true;
  ShowCurrent(dialog);
}

// A click in one grid takes that cell's colour and clears the other grid's selection.
void OnGridClicked(HWND dialog, int gridId) {
  const int otherId = gridId == kColorBasicGridId ? kColorCustomGridId : kColorBasicGridId;
  SendDlgItemMessageA(dialog, otherId, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
  // The grid moves its selection before it sends BN_CLICKED, so the index read here is the clicked
  // cell.
  const LRESULT index = SendDlgItemMessageA(dialog, gridId, CGM_GETSEL, 0, 0);
  if (index >= 0) SetCurrent(dialog, CellColor(dialog, gridId, static_cast<int>(index)));
}

// An edit that is empty or cannot be read counts as 0, and larger numbers stop at 255: 300 gives
// 255 although the edit goes on showing 300.
BYTE EditValue(HWND dialog, int id) {
  BOOL translated = FALSE;
  const UINT value = GetDlgItemInt(dialog, id, &translated, FALSE);
  return static_cast<BYTE>(translated ? std::min<UINT>(value, 255) : 0);
}

// Typed numbers go straight to the session and the sample. Going through SetCurrent would rewrite
// the edits while the user is still typing in them.
void OnEditChanged(HWND dialog) {
  ColorSession& session = SessionOf(dialog);
  if (session.fillingEdits) return;
  session.current = RGB(EditValue(dialog, kColorRedEditId), EditValue(dialog, kColorGreenEditId),
                        EditValue(dialog, kColorBlueEditId));
  session.hasCurrent = true;
  // The custom grid keeps its selection on purpose of OnAdd: a user can pick a custom cell, change
  // its colour in the edits and store the result in the same cell.
  SendDlgItemMessageA(dialog, kColorBasicGridId, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
  SendDlgItemMessageA(dialog, kColorSampleId, CGM_SETCOLOR, 0, static_cast<LPARAM>(session.current));
}

// The selected custom cell takes the current colour, else the next one in turn.
void OnAdd(HWND dialog) {
  ColorSession& session = SessionOf(dialog);
  if (!session.hasCurrent) return;
  const LRESULT selected = SendDlgItemMessageA(dialog, kColorCustomGridId, CGM_GETSEL, 0, 0);
  const int index = selected >= 0 ? static_cast<int>(selected) : session.nextCustom;
  // The session and the grid hold separate copies, so both are written: OnOk returns the
  // session's, while the grid draws its own and answers later clicks from it.
  session.custom[static_cast<std::size_t>(index)] = session.current;
  SendDlgItemMessageA(dialog, kColorCustomGridId, CGM_SETCOLOR, static_cast<WPARAM>(index),
                      static_cast<LPARAM>(session.current));
  // The turn moves on only when it was used, and it wraps: after cell 15 comes (15 + 1) % 16 = 0,
  // so a seventeenth colour replaces the first.
  if (selected < 0) session.nextCustom = (session.nextCustom + 1) % kCustomColorCount;
}

void ShowCustomPart(HWND dialog, bool show) {
  for (int id : kCustomPartIds) ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
  // With the part open the button has nothing left to do. No handler hides the part again, so it
  // stays open until the dialog ends.
  EnableWindow(GetDlgItem(dialog, kColorDefineButtonId), show ? FALSE : TRUE);
}

void OnOk(HWND dialog) {
  ColorSession& session = SessionOf(dialog);
  if (session.hasCurrent) session.cc->rgbResult = session.current;
  // The custom colours go back on OK even when no current colour was chosen.
  if (session.cc->lpCustColors) std::copy(session.custom.begin(), session.custom.end(), session.cc->lpCustColors);
  EndDialog(dialog, IDOK);
}

void OnCommand(HWND dialog, WORD id, WORD code) {
  switch (id) {
    case IDOK: OnOk(dialog); return;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return;
    case kColorBasicGridId:
    case kColorCustomGridId: OnGridClicked(dialog, id); return;
    case kColorAddButtonId: OnAdd(dialog); return;
    case kColorDefineButtonId: ShowCustomPart(dialog, true); return;
    case kColorRedEditId:
    case kColorGreenEditId:
    case kColorBlueEditId:
      if (code == EN_CHANGE) OnEditChanged(dialog);
      return;
    default: return;
  }
}

// A colour that is not in the table leaves the grid without a selection but is still the current
// colour.
void SelectBasicCell(HWND dialog, COLORREF color) {
  for (int i = 0; i < kBasicColorCount; ++i) {
    if (kBasicColors[i] != color) continue;
    SendDlgItemMessageA(dialog, kColorBasicGridId, CGM_SETSEL, static_cast<WPARAM>(i), 0);
    return;
  }
}

void OnInit(HWND dialog, ColorSession& session) {
  // This has to come first: ShowCurrent reads the session through the window, and so does
  // OnEditChanged when the edits report being filled.
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&session));
  SendDlgItemMessageA(dialog, kColorBasicGridId, CGM_SETCOLORS, kBasicColorCount, reinterpret_cast<LPARAM>(kBasicColors));
  SendDlgItemMessageA(dialog, kColorCustomGridId, CGM_SETCOLORS, kCustomColorCount,
                      reinterpret_cast<LPARAM>(session.custom.data()));
  const COLORREF none = GetSysColor(COLOR_BTNFACE);
  // The sample is a grid with a single cell. The cell must exist before ShowCurrent sends
  // CGM_SETCOLOR, because a grid refuses an index it does not have.
  SendDlgItemMessageA(dialog, kColorSampleId, CGM_SETCOLORS, 1, reinterpret_cast<LPARAM>(&none));
  if (session.hasCurrent) SelectBasicCell(dialog, session.current);
  ShowCurrent(dialog);
  ShowCustomPart(dialog, (session.cc->Flags & CC_FULLOPEN) != 0);
  // This must follow ShowCustomPart, which enables the button whenever the part is hidden.
  if (session.cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, kColorDefineButtonId), FALSE);
}

INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnInit(dialog, *reinterpret_cast<ColorSession*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

std::u16string Wide(CommonDialogText text) { return platform::AnsiToWide(CommonDialogTextOf(text)); }

void AddLabel(CDialogTemplateWriter& writer, RECT rect, int id, CommonDialogText text) {
  writer.AddItem(WS_VISIBLE | SS_LEFT, 0, rect, static_cast<WORD>(id), 0x82, Wide(text));
}

// The three edits share one column and differ only in `top`. Each starts 2 units above its label
// and both end on the same line: the red edit spans 68 to 80, its label 70 to 80.
void AddEdit(CDialogTemplateWriter& writer, LONG top, int id) {
  writer.AddItem(WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, RECT{206, top, 236, top + 12},
                 static_cast<WORD>(id), 0x81, u"");
}

// The order of the items is the tab order, and each label stands just before its control because
// the letter after '&' in a static moves the focus to the control that follows. The size is the
// same in both forms: the short form hides the right half and does not shrink the dialog.
std::vector<BYTE> BuildTemplate() {
  const std::u16string grid = platform::AnsiToWide(kColorGridClass);
  CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, RECT{0, 0, 250, 190},
                               Wide(CommonDialogText::kColorTitle), 9, u"MS Shell Dlg");
  AddLabel(writer, RECT{7, 5, 140, 14}, kBasicLabelId, CommonDialogText::kBasicColorsLabel);
  writer.AddItem(WS_VISIBLE | WS_TABSTOP, 0, RECT{7, 15, 143, 99}, kColorBasicGridId, grid, u"");
  AddLabel(writer, RECT{7, 103, 140, 112}, kCustomLabelId, CommonDialogText::kCustomColorsLabel);
  // Both grids get cells of 17 by 14 units: 136 / 8 wide, and 84 / 6 or 28 / 2 high. A changed
  // colour count needs a changed rectangle to keep them equal.
  writer.AddItem(WS_VISIBLE | WS_TABSTOP, 0, RECT{7, 113, 143, 141}, kColorCustomGridId, grid, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP, 0, RECT{7, 147, 143, 161}, kColorDefineButtonId, 0x80,
                 Wide(CommonDialogText::kDefineCustomColors));
  writer.AddItem(WS_VISIBLE, 0, RECT{152, 15, 243, 60}, kColorSampleId, grid, u"");
  AddLabel(writer, RECT{152, 70, 204, 80}, kRedLabelId, CommonDialogText::kRedLabel);
  AddEdit(writer, 68, kColorRedEditId);
  AddLabel(writer, RECT{152, 86, 204, 96}, kGreenLabelId, CommonDialogText::kGreenLabel);
  AddEdit(writer, 84, kColorGreenEditId);
  AddLabel(writer, RECT{152, 102, 204, 112}, kBlueLabelId, CommonDialogText::kBlueLabel);
  AddEdit(writer, 100, kColorBlueEditId);
  writer.AddItem(WS_VISIBLE | WS_TABSTOP, 0, RECT{152, 120, 243, 134}, kColorAddButtonId, 0x80,
                 Wide(CommonDialogText::kAddToCustomColors));
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, RECT{7, 169, 62, 183}, IDOK, 0x80,
                 Wide(CommonDialogText::kOkButton));
  writer.AddItem(WS_VISIBLE | WS_TABSTOP, 0, RECT{68, 169, 123, 183}, IDCANCEL, 0x80,
                 Wide(CommonDialogText::kCancelButton));
  return writer.Bytes();
}

}  // namespace

BOOL RunColorDialog(CHOOSECOLORA& cc) {
  SetCommonDialogError(0);
  if (cc.lStructSize != sizeof(CHOOSECOLORA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Three items of the template are windows of this class, so it must be registered before the
  // dialog is created.
  EnsureColorGridClass();
  ColorSession session;
  session.cc = &cc;
  session.custom.fill(RGB(255, 255, 255));
  // A non-null lpCustColors must point to kCustomColorCount colours, since that many are read here
  // and written back on OK. When it is null the cells start white and additions last only for this
  // run.
  if (cc.lpCustColors) std::copy(cc.lpCustColors, cc.lpCustColors + kCustomColorCount, session.custom.begin());
  // A high byte other than 0 means that rgbResult holds no plain colour: 0x00FF0000 is taken as
  // blue, 0xFFFFFFFF as no colour.
  session.hasCurrent = (cc.Flags & CC_RGBINIT) && (cc.rgbResult >> 24) == 0;
  session.current = session.hasCurrent ? cc.rgbResult : 0;
  const std::vector<BYTE> bytes = BuildTemplate();
  const INT_PTR result = DialogBoxFromBytes(nullptr, bytes.data(), bytes.size(), cc.hwndOwner, &ColorDialogProc,
                                            reinterpret_cast<LPARAM>(&session));
  // Failure and Cancel both return FALSE; a caller tells them apart through CommDlgExtendedError,
  // which stays 0 after Cancel.
  if (result == -1) SetCommonDialogError(CDERR_DIALOGFAILURE);
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace platform::framework
