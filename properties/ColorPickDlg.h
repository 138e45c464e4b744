// The screen colour picker: a borderless topmost window over the screen (or over the main
// window's client area when the opener is not on the first monitor) that shows the screen as
// it was when the picker opened, with a small panel of colours near the opener. A right click
// previews the colour under the pointer in the panel's triangle; a left click takes the colour
// shown under the pointer and closes. Escape closes without taking one; Enter does nothing.
#pragma once

#include <memory>

#include "platform/win/Geometry.h"
#include "properties/DlgOutputBase.h"

namespace COM_GUI_EX {
class CGUIEXDC;
}

class CColorPickDlg : public CDlgOutputBase {
 public:
  static constexpr int kPanelWidth = 230;
  static constexpr int kPanelHeight = 280;
  static constexpr int kImageWidth = 220;
  static constexpr int kImageHeight = 280;
  // A press and release this far apart or more is a drag, not a click.
  static constexpr int kClickSlop = 10;
  static constexpr int kEdgeMargin = 10;
  static constexpr UINT kPanelPicture = 176;
  static constexpr UINT kEyedropperCursor = 175;
  static constexpr COLORREF kFirstPreview = 0x0000FF;

  CColorPickDlg(COLORREF* result, int gap, COLORREF panelBackground, CWnd* parent);
  ~CColorPickDlg() override;

  BOOL DestroyWindow() override;

  // Where the panel goes for an opener at `opener` (screen coordinates): below it when it
  // fits above the overlay's bottom, else above; its right edge on the opener's left edge,
  // unless that would bring it within the margin of the overlay's left edge.
  static CRect PlacePanel(const CRect& opener, const CRect& overlay, int gap, int width, int height);
  // The triangle's centre: each channel c of the preview colour as c / 2 + (255 - c / 2) / 3.
  static COLORREF TriangleCentreColour(COLORREF preview);

  const CRect& GetOverlay() const { return m_overlay; }
  const CRect& GetPanel() const { return m_panel; }
  const CRect& GetPreviewRect() const { return m_preview; }
  // The triangle's corners in client coordinates: white, black, the preview colour.
  void GetTriangle(CPoint corners[3]) const;
  COLORREF GetPreviewColour() const { return m_crPreview; }
  int CapturesDesktop() const { return m_bCaptureDesktop; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  void PlaceEverything();
  void TakeScreenshot();
  void MakePanelPicture();
  void DrawTriangle(CDC& target) const;
  // The pixel the window shows under the pointer.
  COLORREF ShownColourUnderPointer();

  COLORREF* m_pResult;
  COLORREF m_crPanelBackground;
  int m_nGap;
  CWnd* m_pOpener;
  COLORREF m_crPreview = kFirstPreview;
  CPoint m_pressed{-1, -1};
  CRect m_overlay;
  CRect m_panel;
  CRect m_image;
  CRect m_preview;
  int m_bCaptureDesktop = 1;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pScreenshot;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pPanelPicture;
  HCURSOR m_hEyedropper = nullptr;
  HCURSOR m_hArrow = nullptr;
};

// Opens the picker from `opener` (null: the panel in the middle of the screen) and answers
// the colour taken, or `initial` when none was.
COLORREF PickScreenColor(COLORREF initial, COLORREF panelBackground, CWnd* opener);
