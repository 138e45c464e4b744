/*
 * Reads the language's texts, the UI parameters and the style colours into one set of fonts,
 * sizes, brushes and colours, and applies it to windows and drawing surfaces. The constructor
 * loads the shared set once, while most style colours and the button offsets are fetched again at
 * each use. Apart from the header label, the public creators pick a size, style or picture and
 * hand it to a private helper that makes the window and then styles it. A null label, edit, button
 * or surface makes a call do nothing.
 */
#include "foundation/gui/DesignManagement.h"

#include <cstdlib>

#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Window.h"
#include "platform/win/Resources.h"
#include "platform/gdi/FontResolver.h"

using COM_GUI_EX::CGUIEXDC;
using COM_GUI_EX::CGUIEXImageLbl;
using COM_GUI_EX::CGUIEXSmoothBtn;

// Both start at 0 and get their values in the CDesignManagement constructor, so layout code that
// reads them must run after the first GetInstance call.
int g_nButtonWidth = 0;
int g_nButtonHeight = 0;

namespace {

constexpr UINT kFaceText = 10050;
constexpr UINT kSizeText = 10051;
constexpr UINT kSmallSizeText = 10053;
constexpr UINT kControlFaceText = 10054;
constexpr UINT kControlSizeText = 10055;

constexpr UINT kButtonWidthMetric = 528;
constexpr UINT kButtonHeightMetric = 530;
constexpr UINT kDisplayFactorMetric = 532;

constexpr int kBackgroundSlot = 96;
constexpr int kButtonFaceSlot = 97;
constexpr int kButtonPressedSlot = 98;
constexpr int kButtonHotSlot = 99;
constexpr int kButtonBorderSlot = 118;
constexpr int kBackdropSlot = 513;
constexpr int kGridTitleSlot = 514;
constexpr int kGridLineSlot = 516;

constexpr UINT kCheckedPicture = 179;
constexpr UINT kUncheckedPicture = 180;
constexpr UINT kGearPicture = 340;
constexpr UINT kHeaderBandPicture = 5101;
constexpr UINT kBackdropPicture = 5102;
// A COLORREF has blue in its high byte and red in its low one: 0xF9F1E9 is red E9, green F1, blue
// F9, a pale blue.
constexpr COLORREF kSettingsButtonFace = 0xF9F1E9;
constexpr COLORREF kTitleBandTop = 0xF9F0E8;
constexpr COLORREF kTitleBandBottom = 0xFEFEFE;
constexpr int kHeaderTextIndent = 20;

int TextAsInteger(UINT id) { return std::atoi(CLanguage::GetInstance().LoadText(id)); }

// The pictures of the dialog look come with the language's texts; this program keeps both
// in its own resources.
HINSTANCE LanguageResourceModule() { return GetModuleHandle(nullptr); }

int UIMetric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }

}  // namespace

// The lambda is the factory that the application object runs when it has no manager yet. The
// application owns the result, so callers must not delete it.
CDesignManagement* CDesignManagement::GetInstance() {
  // Worker threads draw with the dialog look too: the first two callers share one manager.
  return theApp.GetOrMakeDesignManager([]() -> CDesignManagement* { return new CDesignManagement(); });
}

CDesignManagement::CDesignManagement() {
  CLanguage& language = CLanguage::GetInstance();
  m_strTextFace = language.LoadText(kFaceText);
  m_strFace = platform::InterfaceFace(m_strTextFace).c_str();
  m_nSize = TextAsInteger(kSizeText);
  m_nSmallSize = TextAsInteger(kSmallSizeText);
  // Sizes are whole numbers: a small size of 13 gives a status size of 12 and a large size of 13 +
  // 6 = 19, as the division drops the half.
  m_nStatusSize = m_nSmallSize - 1;
  m_nLargeSize = m_nSmallSize + m_nSmallSize / 2;
  COM_GUI_EX::CreateKitFont(&m_normalFont, m_strFace, m_nSize);
  COM_GUI_EX::CreateKitFont(&m_smallFont, m_strFace, m_nSmallSize);
  COM_GUI_EX::CreateKitFont(&m_textFaceFont, m_strTextFace, m_nSize);
  const CString controlFace = platform::InterfaceFace(language.LoadText(kControlFaceText)).c_str();
  COM_GUI_EX::CreateKitFont(&m_controlFont, controlFace, TextAsInteger(kControlSizeText));
  // A system cursor loaded with a null instance is shared and needs no destroying.
  m_hHandCursor = LoadCursor(nullptr, IDC_HAND);
  m_crBackground = GetStyleColor(kBackgroundSlot);
  m_backgroundBrush.CreateSolidBrush(m_crBackground);
  m_pen.CreatePen(PS_SOLID, 1, m_crPen);
  g_nButtonWidth = UIMetric(kButtonWidthMetric);
  g_nButtonHeight = UIMetric(kButtonHeightMetric);
}

// The fonts, brush and pen are members and go with the object. Windows and callers that hold their
// handles or pointers do not own them and must not use them afterwards.
CDesignManagement::~CDesignManagement() = default;

// --- labels --------------------------------------------------------------------------------

void CDesignManagement::CreateStyledLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent,
                                          int align, int points, UINT id) {
  if (!label) return;
  label->Create(text, WS_CHILD | WS_VISIBLE, rect, parent, id);
  label->SetTextAlign(align);
  label->SetFontFace(m_strFace);
  label->SetFontSize(points);
  label->SetTransparent(1);
  label->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
}

void CDesignManagement::CreateLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align) {
  CreateStyledLabel(label, rect, text, parent, align, m_nSize, kLabelId);
}

void CDesignManagement::CreateSmallLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align,
                                         UINT id) {
  CreateStyledLabel(label, rect, text, parent, align, m_nSmallSize, id);
}

void CDesignManagement::CreateLargeLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent,
                                         int align) {
  CreateStyledLabel(label, rect, text, parent, align, m_nLargeSize, kLabelId);
}

void CDesignManagement::CreateStatusLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent,
                                          int align) {
  CreateStyledLabel(label, rect, text, parent, align, m_nStatusSize, kLabelId);
}

// Does not go through CreateStyledLabel: this label carries the band picture, so it is not made
// transparent, and its text is indented from the left edge.
void CDesignManagement::CreateHeaderLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent) {
  if (!label) return;
  label->Create(text, WS_CHILD | WS_VISIBLE, rect, parent, kLabelId);
  label->LoadImage(kHeaderBandPicture, "PNG", LanguageResourceModule());
  label->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH_TILED);
  label->SetTextAlign(COM_GUI_EX::GUIEX_ALIGN_LEFT);
  label->SetFontFace(m_strFace);
  label->SetFontSize(m_nSize);
  label->SetTextOffset(kHeaderTextIndent, 0);
  label->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
}

// --- edits ---------------------------------------------------------------------------------

void CDesignManagement::CreateEditWindow(CEdit* edit, const RECT& rect, UINT id, CWnd* parent, DWORD style,
                                         DWORD exStyle) {
  // The three public edit creators differ in their styles alone. The edit borrows m_normalFont
  // without owning it, so the manager has to outlive the edit.
  if (!edit) return;
  edit->CreateEx(exStyle, "EDIT", nullptr, style, rect, parent, id);
  edit->SetFont(&m_normalFont);
}

void CDesignManagement::CreateEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent) {
  CreateEditWindow(edit, rect, id, parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0);
}

void CDesignManagement::CreateFramedEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent) {
  CreateEditWindow(edit, rect, id, parent, WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_AUTOHSCROLL,
                   WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
}

// ES_NUMBER keeps the user from typing anything but digits, which also rules out a minus sign and
// a decimal point, so pass 0 for signed or fractional values. It does not check text that is
// pasted or set by the program.
void CDesignManagement::CreateNumberEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent, int digitsOnly) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT |
                      (digitsOnly ? ES_NUMBER : 0);
  CreateEditWindow(edit, rect, id, parent, style, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
}

// --- picture buttons -----------------------------------------------------------------------

void CDesignManagement::CreatePictureButton(CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent,
                                            UINT pngId) {
  // The caption is empty and a single PNG is given, with zeros for the other pictures. A press
  // therefore shows as a shift of that picture by 1 right and down.
  if (!button) return;
  const HINSTANCE module = GetModuleHandle(nullptr);
  button->Create("", &rect, parent, id, nullptr, module, "PNG", pngId, 0, 0, 0, 0);
  button->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  button->ModifyStyle(0, WS_TABSTOP);
  button->SetImageMode(COM_GUI_EX::IMAGE_MODE_COVER);
  button->SetStateImagePos(1, 1, COM_GUI_EX::BUTTON_STATE_PRESSED);
  button->SetFontFace(m_strFace);
  button->SetFontSize(m_nSize);
}

// Starts unchecked. ShowChecked and ShowUnchecked change the picture and nothing else, so the
// dialog has to keep the checked state itself.
void CDesignManagement::CreateRoundCheckBox(CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent) {
  CreatePictureButton(button, rect, id, parent, kUncheckedPicture);
}

void CDesignManagement::CreateSettingsButton(CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent) {
  CreatePictureButton(button, rect, id, parent, kGearPicture);
  if (button) button->SetBkColor(kSettingsButtonFace);
}

// --- styling -------------------------------------------------------------------------------

void CDesignManagement::SetLabelImage(CGUIEXImageLbl* label, UINT pngId) {
  // Turns off the transparency that CreateStyledLabel sets, so that the grid title colour can lie
  // behind the picture.
  if (!label) return;
  label->LoadImage(pngId, "PNG", LanguageResourceModule());
  label->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH_TILED);
  label->SetTransparent(0);
  label->SetBkColor(GetStyleColor(kGridTitleSlot));
}

// The border goes to 1 and back so that the look is rendered again with the new text.
void CDesignManagement::SetLabelText(CGUIEXImageLbl* label, LPCSTR text) {
  if (!label) return;
  // Hidden during the change so that the brief flat border is not seen. The label ends up visible
  // even if it was hidden before the call.
  label->ShowWindow(SW_HIDE);
  label->SetWindowText(text);
  label->SetBorderStyle(COM_GUI_EX::BORDER_FLAT);
  label->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  label->ShowWindow(SW_SHOWNORMAL);
}

void CDesignManagement::ShowCheckPicture(CGUIEXSmoothBtn* button, UINT pngId) {
  // Before the window exists the request is dropped and not remembered, so the picture must be
  // chosen after the button is created.
  if (!button || !button->GetSafeHwnd()) return;
  button->LoadImage(pngId, "PNG", LanguageResourceModule());
}

void CDesignManagement::ShowChecked(CGUIEXSmoothBtn* button) { ShowCheckPicture(button, kCheckedPicture); }
void CDesignManagement::ShowUnchecked(CGUIEXSmoothBtn* button) { ShowCheckPicture(button, kUncheckedPicture); }

void CDesignManagement::SetHandCursor(CGUIEXSmoothBtn* button) {
  if (!button) return;
  button->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  button->SetTransparent(1);
  // The cursor is a property of the window class and not of this one button, so other windows of
  // that class in the process get the hand too.
  if (button->GetSafeHwnd())
    SetClassLongPtr(button->GetSafeHwnd(), GCL_HCURSOR, reinterpret_cast<LONG_PTR>(m_hHandCursor));
}

// The caption sits one unit lower in a tall button and moves one unit right and down while
// the button is pressed.
void CDesignManagement::StyleButton(CGUIEXSmoothBtn* button, int tall, int bordered) {
  if (!button) return;
  button->SetBorderStyle(bordered ? COM_GUI_EX::BORDER_FLAT : COM_GUI_EX::BORDER_NONE);
  if (bordered) button->SetBorderColor(GetStyleColor(kButtonBorderSlot));
  button->SetBkColor(GetStyleColor(kButtonFaceSlot));
  button->SetStateBkColor(GetStyleColor(kButtonPressedSlot), COM_GUI_EX::BUTTON_STATE_PRESSED);
  button->SetStateBkColor(GetStyleColor(kButtonHotSlot), COM_GUI_EX::BUTTON_STATE_HOVER);
  // With a unit of 2, a tall button's caption sits 4 down, and when pressed 2 right and 6 down; an
  // ordinary one sits 2 down, and when pressed 2 right and 4 down. The pressed offset is a full
  // position, which is why it includes down.
  const int unit = UIMetric(kDisplayFactorMetric);
  const int down = tall ? 2 * unit : unit;
  button->SetTextOffset(0, down);
  button->SetStateTextOffset(unit, down + unit, COM_GUI_EX::BUTTON_STATE_PRESSED);
}

void CDesignManagement::ApplyFont(CWnd* window, int small) {
  if (!window) return;
  CFont& font = small ? m_smallFont : m_normalFont;
  window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 1);
}

void CDesignManagement::SelectFont(CGUIEXDC* surface) {
  if (surface) surface->SetFont(m_strFace, m_nSize);
}

void CDesignManagement::SelectTextFaceFont(CGUIEXDC* surface) {
  if (surface) surface->SetFont(m_strTextFace, m_nSize);
}

// --- drawing -------------------------------------------------------------------------------

void CDesignManagement::DrawGrid(CGUIEXDC* surface, const RECT& rect, int rows, const int* widths,
                                 const LPCSTR* titles, int count) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The title row counts as one of the rows, so rows = 1 draws a title with nothing below it. The
  // check also protects the division that follows.
  if (!surface || width <= 0 || height <= 0 || rows <= 0) return;
  // The remainder of the division ends up in the last row: a height of 100 with 3 rows puts lines
  // at 33 and 66 and leaves a last row of 34.
  const int rowHeight = height / rows;
  const RECT titleRow{rect.left, rect.top, rect.right, rect.top + rowHeight};
  surface->FillSolidRect(&titleRow, GetStyleColor(kGridTitleSlot));
  for (int row = 1; row < rows; ++row) {
    const int y = rect.top + row * rowHeight;
    surface->DrawLine(rect.left, y, rect.right, y, GetStyleColor(kGridLineSlot), 1, PS_SOLID);
  }
  if (widths) DrawGridColumns(surface, rect, rowHeight, widths, titles, count);
  // Drawn last so that the black outline covers the ends of the row and column lines.
  surface->DrawRect(&rect, RGB(0, 0, 0), 1);
}

// Columns that run past the right edge are cut there, and the cut column gets no line of
// its own: the outline closes it.
void CDesignManagement::DrawGridColumns(CGUIEXDC* surface, const RECT& rect, int titleHeight, const int* widths,
                                        const LPCSTR* titles, int count) {
  // Widths add up from the left edge. In a grid 100 wide with widths 60, 0 and 80, the first cell
  // spans 0 to 60 and gets a line at 60, the zero width is skipped along with its title, and the
  // third sum of 140 is cut to 100, so that cell gets its title and ends the loop.
  const int width = rect.right - rect.left;
  int sum = 0;
  for (int column = 0; column < count; ++column) {
    const int previous = sum;
    sum += widths[column];
    const bool last = sum >= width;
    if (last) sum = width;
    if (sum == previous) {
      if (last) return;
      continue;
    }
    const RECT cell{rect.left + previous, rect.top, rect.left + sum, rect.top + titleHeight};
    if (titles && titles[column]) surface->DrawText(titles[column], &cell, 0, false);
    if (last) return;
    surface->DrawLine(cell.right, rect.top, cell.right, rect.bottom, GetStyleColor(kGridLineSlot), 1, PS_SOLID);
  }
}

void CDesignManagement::DrawTitleBand(CGUIEXDC* surface, const RECT& rect) {
  if (!surface) return;
  // The height is fixed and rect.bottom is not used, so the gradient looks the same in dialogs of
  // different heights.
  const RECT band{rect.left, rect.top, rect.right, rect.top + kTitleBandHeight};
  surface->FillGradientV(&band, kTitleBandTop, kTitleBandBottom, 255);
}

void CDesignManagement::DrawBackdrop(CGUIEXDC* surface, const RECT& rect) {
  if (!surface) return;
  // The whole surface is filled first, not just rect, so that the area around the picture shows
  // the backdrop colour instead of old pixels.
  const CSize size = surface->GetSize();
  surface->FillRect(0, 0, size.cx, size.cy, GetStyleColor(kBackdropSlot));
  surface->DrawResourceImage(kBackdropPicture, "PNG", LanguageResourceModule(), rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, false);
}

// The outline inverts what lies below it; the gaps of a dotted pen leave it alone.
void CDesignManagement::DrawInvertedRect(CGUIEXDC* surface, const RECT& rect, int penStyle) {
  CDC* dc = surface ? surface->GetDC() : nullptr;
  if (!dc) return;
  // R2_NOT ignores the pen's colour, so black has no effect on the result. The hollow brush keeps
  // Rectangle from inverting the interior as well.
  CPen pen(penStyle, 1, RGB(0, 0, 0));
  const int previousMix = dc->SetROP2(R2_NOT);
  const int previousMode = dc->SetBkMode(TRANSPARENT);
  CPen* previousPen = dc->SelectObject(&pen);
  CGdiObject* previousBrush = dc->SelectStockObject(HOLLOW_BRUSH);
  dc->Rectangle(&rect);
  // The old pen goes back before the local one is destroyed, since GDI cannot delete a pen that is
  // still selected. Mix and mode are restored for whoever draws next on this surface.
  if (previousBrush) dc->SelectObject(previousBrush);
  if (previousPen) dc->SelectObject(previousPen);
  dc->SetBkMode(previousMode);
  dc->SetROP2(previousMix);
}

void CDesignManagement::DrawDottedXorRect(CGUIEXDC* surface, const RECT& rect) {
  DrawInvertedRect(surface, rect, PS_DOT);
}

void CDesignManagement::DrawXorRect(CGUIEXDC* surface, const RECT& rect) { DrawInvertedRect(surface, rect, PS_SOLID); }

void CDesignManagement::DrawRubberBand(CGUIEXDC* surface, const RECT& rect) {
  if (surface) surface->DrawRectAlpha(&rect, m_crSelectionOutlineBlue, kRubberBandAlpha);
}

void CDesignManagement::DrawRubberBand(CGUIEXDC* surface, const RECT& rect, int crossing) {
  DrawSelectionRect(surface, rect, crossing);
}

void CDesignManagement::FillInsertRect(CGUIEXDC* surface, const RECT& rect) {
  if (surface) surface->FillRectAlpha(&rect, kInsertionFill, kInsertionAlpha);
}

// The fill at 32 of 255, about an eighth, lets the selected controls show through. The opaque
// outline comes second so that the fill does not tint it.
void CDesignManagement::DrawSelectionRect(CGUIEXDC* surface, const RECT& rect, int green) {
  if (!surface) return;
  if (green) {
    surface->FillRectAlpha(&rect, m_crSelectionFillGreen, m_nSelectionFillGreenAlpha);
    surface->DrawRectAlpha(&rect, m_crSelectionOutlineGreen, 255);
    return;
  }
  surface->FillRectAlpha(&rect, m_crSelectionFillBlue, m_nSelectionFillBlueAlpha);
  surface->DrawRectAlpha(&rect, m_crSelectionOutlineBlue, 255);
}
