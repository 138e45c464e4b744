// The editor's dialog look, decided in one place: the dialog fonts, the screen editor's
// selection colours, kit labels, buttons, edits and round check boxes with the standard look,
// and the recurring drawings (a table, a dialog's title band, the editor's drag rectangles,
// the main frame's backdrop). One process-wide object, owned by the application object.
#pragma once

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/win/String.h"

class CEdit;
class CWnd;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

// The standard size of a dialog's OK and Cancel buttons, set when the design object is made.
extern int g_nButtonWidth;
extern int g_nButtonHeight;

class CDesignManagement {
 public:
  // Control id of labels that nothing addresses.
  static constexpr UINT kLabelId = 0xFFFF;
  // Height of a dialog's title band and of the header label's picture.
  static constexpr int kTitleBandHeight = 142;

  // Made on the first call, after the UI metrics and the language are set, and handed to
  // the application object.
  static CDesignManagement* GetInstance();

  CDesignManagement();
  virtual ~CDesignManagement();
  CDesignManagement(const CDesignManagement&) = delete;
  CDesignManagement& operator=(const CDesignManagement&) = delete;

  // The dialog look's face: the language's face (text 10050) drawn in the interface's own
  // face where it is a Latin sans one (platform::InterfaceFace).
  LPCSTR GetFaceName() const { return m_strFace; }
  // The language's face as the texts name it ("Arial", "宋体"), resolved as a project's faces
  // are, and a font of it at the normal size: for drawing a page's controls, whose pixels
  // must be the same in the editor, in the pictures and on the panel.
  LPCSTR GetTextFaceName() const { return m_strTextFace; }
  CFont* GetTextFaceFont() { return &m_textFaceFont; }
  void SelectTextFaceFont(COM_GUI_EX::CGUIEXDC* surface);
  int GetFontSize() const { return m_nSize; }
  int GetSmallFontSize() const { return m_nSmallSize; }
  int GetStatusFontSize() const { return m_nStatusSize; }
  int GetLargeFontSize() const { return m_nLargeSize; }
  CFont* GetNormalFont() { return &m_normalFont; }
  CFont* GetSmallFont() { return &m_smallFont; }
  CFont* GetControlFont() { return &m_controlFont; }
  HCURSOR GetHandCursor() const { return m_hHandCursor; }
  COLORREF GetBkColor() const { return m_crBackground; }
  COLORREF GetPenColor() const { return m_crPen; }
  CBrush* GetBkBrush() { return &m_backgroundBrush; }
  CPen* GetPen() { return &m_pen; }

  // Labels: visible, transparent, borderless, in the dialog face. Alignment bits 1 left,
  // 2 right, else centred; 4 top, 8 bottom, else middle.
  void CreateLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align);
  void CreateSmallLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align,
                        UINT id);
  void CreateLargeLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align);
  void CreateStatusLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align);
  void CreateHeaderLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent);

  void CreateEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent);
  void CreateFramedEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent);
  void CreateNumberEdit(CEdit* edit, const RECT& rect, UINT id, CWnd* parent, int digitsOnly);

  void CreateRoundCheckBox(COM_GUI_EX::CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent);
  void CreateSettingsButton(COM_GUI_EX::CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent);

  void SetLabelImage(COM_GUI_EX::CGUIEXImageLbl* label, UINT pngId);
  void SetLabelText(COM_GUI_EX::CGUIEXImageLbl* label, LPCSTR text);
  void ShowChecked(COM_GUI_EX::CGUIEXSmoothBtn* button);
  void ShowUnchecked(COM_GUI_EX::CGUIEXSmoothBtn* button);
  void SetHandCursor(COM_GUI_EX::CGUIEXSmoothBtn* button);
  void StyleButton(COM_GUI_EX::CGUIEXSmoothBtn* button, int tall, int bordered);
  void ApplyFont(CWnd* window, int small);
  void SelectFont(COM_GUI_EX::CGUIEXDC* surface);

  // A table: a filled title row, row lines, column lines and titles, a black outline.
  // Widths and titles may be null; `count` is how many of each there are.
  void DrawGrid(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int rows, const int* widths, const LPCSTR* titles,
                int count);
  void DrawTitleBand(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  void DrawBackdrop(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  // Inverted outlines: drawing the same rectangle twice leaves the picture as it was.
  void DrawDottedXorRect(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  void DrawXorRect(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  void DrawRubberBand(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  // The editor's band: the crossing look (green) or the containment look (blue).
  void DrawRubberBand(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int crossing);
  // Where a new control will go while it is being drawn.
  void FillInsertRect(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  void DrawSelectionRect(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int green);

  static constexpr COLORREF kSelectionFillBlue = 0x990000;
  static constexpr COLORREF kSelectionOutlineBlue = 0x6A240A;
  static constexpr COLORREF kSelectionFillGreen = 0x00AA00;
  static constexpr COLORREF kSelectionOutlineGreen = 0x248A0A;
  static constexpr BYTE kSelectionFillAlpha = 32;
  static constexpr BYTE kRubberBandAlpha = 160;
  static constexpr COLORREF kInsertionFill = 0xFF9933;
  static constexpr BYTE kInsertionAlpha = 160;

 private:
  void CreateStyledLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent, int align,
                         int points, UINT id);
  void CreateEditWindow(CEdit* edit, const RECT& rect, UINT id, CWnd* parent, DWORD style, DWORD exStyle);
  void CreatePictureButton(COM_GUI_EX::CGUIEXSmoothBtn* button, const RECT& rect, UINT id, CWnd* parent, UINT pngId);
  void ShowCheckPicture(COM_GUI_EX::CGUIEXSmoothBtn* button, UINT pngId);
  void DrawInvertedRect(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int penStyle);
  void DrawGridColumns(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int titleHeight, const int* widths,
                       const LPCSTR* titles, int count);

  CString m_strFace;
  CString m_strTextFace;
  int m_nSize = 0;
  int m_nSmallSize = 0;
  int m_nStatusSize = 0;
  int m_nLargeSize = 0;
  CFont m_normalFont;
  CFont m_smallFont;
  CFont m_controlFont;
  CFont m_textFaceFont;
  HCURSOR m_hHandCursor = nullptr;
  COLORREF m_crBackground = 0;
  COLORREF m_crPen = 0;
  COLORREF m_crSelectionFillBlue = kSelectionFillBlue;
  BYTE m_nSelectionFillBlueAlpha = kSelectionFillAlpha;
  COLORREF m_crSelectionOutlineBlue = kSelectionOutlineBlue;
  COLORREF m_crSelectionFillGreen = kSelectionFillGreen;
  BYTE m_nSelectionFillGreenAlpha = kSelectionFillAlpha;
  COLORREF m_crSelectionOutlineGreen = kSelectionOutlineGreen;
  CBrush m_backgroundBrush;
  CPen m_pen;
};
