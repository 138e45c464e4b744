/*
 * Lets the user take a colour from a still picture of the screen. Initialisation fixes the
 * rectangles, captures the picture and prepares the panel; OnPaint then composes these with the
 * triangle. Both mouse buttons read the pixel that the window itself shows, so colours of the
 * panel can be taken as well as those of the screen. The chosen colour goes out through the
 * caller's pointer, not through the dialog's result. The overlay, panel and image rectangles are
 * in screen coordinates, while the preview rectangle and the pressed point are in client
 * coordinates.
 */
#include "properties/ColorPickDlg.h"

#include <cstdlib>

#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/common/SystemHelpers.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Window.h"
#include "platform/win/Display.h"
#include "platform/win/Resources.h"

namespace {

// Triangle corners relative to the panel picture's top-left corner.
constexpr POINT kCorners[3] = {{93, 46}, {50, 118}, {135, 118}};

Gdiplus::Color Opaque(COLORREF colour) {
  return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

BEGIN_MESSAGE_MAP(CColorPickDlg, CDlgOutputBase)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CColorPickDlg::CColorPickDlg(COLORREF* result, int gap, COLORREF panelBackground, CWnd* parent)
    : CDlgOutputBase(parent), m_pResult(result), m_crPanelBackground(panelBackground), m_nGap(gap),
      m_pOpener(parent) {}

CColorPickDlg::~CColorPickDlg() = default;

CRect CColorPickDlg::PlacePanel(const CRect& opener, const CRect& overlay, int gap, int width, int height) {
  CRect panel;
  // With a gap of 2, a height of 280 and an overlay bottom of 1080, an opener from 300 to 320
  // gives 600 < 1080, so the panel's top is 322. An opener from 980 to 1000 gives 1280, so the top
  // is 980 - 2 - 280 = 698.
  panel.top = opener.bottom + height < overlay.bottom ? opener.bottom + gap : opener.top - gap - height;
  panel.left = opener.left - width;
  // For a width of 230 and an overlay starting at 0, an opener at 235 would put the panel at 5,
  // inside the margin of 10, so the panel starts at 235 instead.
  if (panel.left < overlay.left + kEdgeMargin) panel.left = opener.left;
  panel.right = panel.left + width;
  panel.bottom = panel.top + height;
  return panel;
}

COLORREF CColorPickDlg::TriangleCentreColour(COLORREF preview) {
  // Integer division makes 255 into 127 + 42 = 169 and 0 into 85, so a pure red preview gives a
  // centre of (169, 85, 85). This is close to the mean of the white, black and preview corners.
  auto channel = [](int c) { return c / 2 + (255 - c / 2) / 3; };
  return RGB(channel(GetRValue(preview)), channel(GetGValue(preview)), channel(GetBValue(preview)));
}

void CColorPickDlg::GetTriangle(CPoint corners[3]) const {
  for (int i = 0; i < 3; ++i)
    corners[i] = CPoint(m_image.left - m_overlay.left + kCorners[i].x, m_image.top - m_overlay.top + kCorners[i].y);
}

BOOL CColorPickDlg::OnInitDialog() {
  CDlgOutputBase::OnInitDialog();
  // The rectangles must come first: the screenshot takes its size from the overlay, and the panel
  // picture from the panel and image.
  PlaceEverything();
  TakeScreenshot();
  MakePanelPicture();
  m_hEyedropper = LoadCursorA(GetModuleHandle(nullptr), MAKEINTRESOURCEA(kEyedropperCursor));
  m_hArrow = LoadCursorA(nullptr, IDC_ARROW);
  // The cursor belongs to the window class, not to this window alone, so DestroyWindow puts the
  // arrow back.
  if (m_hEyedropper) SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(m_hEyedropper));
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_overlay.left, m_overlay.top, m_overlay.Width(), m_overlay.Height(), 0);
  return TRUE;
}

void CColorPickDlg::PlaceEverything() {
  m_overlay = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const int width = ScaledUi(kPanelWidth);
  const int height = ScaledUi(kPanelHeight);
  if (m_pOpener && m_pOpener->GetSafeHwnd()) {
    CRect opener;
    m_pOpener->GetWindowRect(&opener);
    if (FindMonitorIndex(opener.left, opener.top) != 0) {
      // Another monitor's pixels may not be readable as the first one's are: stay within
      // the program's own main window.
      if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
        main->GetClientRect(&m_overlay);
        main->ClientToScreen(&m_overlay);
      }
      m_bCaptureDesktop = 0;
    }
    m_panel = PlacePanel(opener, m_overlay, m_nGap, width, height);
  } else {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    m_panel = CRect(left, top, left + width, top + height);
  }
  // The panel is scaled but the picture is not, so the picture is centred: a panel of 230 by 280
  // puts it 5 to the right and 0 down.
  m_image.left = m_panel.left + ((width - kImageWidth) >> 1);
  m_image.top = m_panel.top + ((height - kImageHeight) >> 1);
  m_image.right = m_image.left + kImageWidth;
  m_image.bottom = m_image.top + kImageHeight;
  // Encloses the triangle, whose corners lie from 50 to 135 across and from 46 to 118 down, so
  // repainting this area is enough after a new preview.
  m_preview = CRect(m_image.left + 45, m_image.top + 30, m_image.left + 140, m_image.top + 120);
  m_preview.OffsetRect(-m_overlay.left, -m_overlay.top);
  // A negative x means that no press is pending; OnLButtonUp tests for it.
  m_pressed = CPoint(-1, -1);
}

void CColorPickDlg::TakeScreenshot() {
  CClientDC reference(this);
  m_pScreenshot = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, m_overlay.Width(), m_overlay.Height());
  if (!m_pScreenshot->GetDC()) {
    m_pScreenshot.reset();
    return;
  }
  // The picker's own window is not on the screen yet; leaving it out keeps it so. Over the
  // main window only (another monitor) the program's own windows are all there is to see.
  if (m_bCaptureDesktop)
    platform::ui::CaptureDesktopArea(m_pScreenshot->GetDC()->GetSafeHdc(), m_overlay, m_hWnd);
  else
    platform::ui::CaptureScreenArea(m_pScreenshot->GetDC()->GetSafeHdc(), m_overlay, m_hWnd);
}

void CColorPickDlg::MakePanelPicture() {
  CClientDC reference(this);
  m_pPanelPicture = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, m_panel.Width(), m_panel.Height());
  if (!m_pPanelPicture->GetDC()) {
    m_pPanelPicture.reset();
    return;
  }
  // The picture may not cover the whole panel, so the background is laid down first.
  m_pPanelPicture->Clear(m_crPanelBackground);
  COM_GUI_EX::CGUIEXDC picture(&reference, GetModuleHandle(nullptr), kPanelPicture, "PNG");
  if (picture.GetDC())
    picture.BltTo(m_pPanelPicture->GetDC(), m_image.left - m_panel.left, m_image.top - m_panel.top);
}

void CColorPickDlg::DrawTriangle(CDC& target) const {
  CPoint corners[3];
  GetTriangle(corners);
  Gdiplus::Point points[3];
  for (int i = 0; i < 3; ++i) points[i] = Gdiplus::Point(corners[i].x, corners[i].y);
  Gdiplus::GraphicsPath path;
  path.AddLine(points[0].X, points[0].Y, points[1].X, points[1].Y);
  path.AddLine(points[1].X, points[1].Y, points[2].X, points[2].Y);
  // Closing the figure adds the third side, from the last corner back to the first.
  path.CloseFigure();
  Gdiplus::PathGradientBrush brush(points, 3);
  // The colours pair with the corners by index: white at the top, black at the lower left, the
  // preview at the lower right.
  Gdiplus::Color surround[3] = {Gdiplus::Color(0xFFFFFFFF), Gdiplus::Color(0xFF000000), Opaque(m_crPreview)};
  INT count = 3;
  brush.SetSurroundColors(surround, &count);
  brush.SetCenterColor(Opaque(TriangleCentreColour(m_crPreview)));
  Gdiplus::Graphics graphics(target.GetSafeHdc());
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  graphics.FillPath(&brush, &path);
}

void CColorPickDlg::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // All layers are drawn into a buffer and copied once, from back to front: screenshot, panel,
  // frame, triangle. A half-drawn window would flicker.
  COM_GUI_EX::CGUIEXDC buffer(&paint, client.Width(), client.Height());
  CDC* target = buffer.GetDC();
  if (!target) return;
  if (m_pScreenshot) m_pScreenshot->BltTo(target, 0, 0);
  CRect panel = m_panel;
  panel.OffsetRect(-m_overlay.left, -m_overlay.top);
  if (m_pPanelPicture) m_pPanelPicture->BltTo(target, panel.left, panel.top);
  buffer.DrawRect(&panel, RGB(0, 0, 0), 1);
  DrawTriangle(*target);
  buffer.BltTo(&paint, 0, 0);
}

// OnPaint covers the whole client area, so erasing first would just add flicker.
BOOL CColorPickDlg::OnEraseBkgnd(CDC*) { return FALSE; }

void CColorPickDlg::OnLButtonDown(UINT flags, CPoint point) {
  m_pressed = point;
  CDlgOutputBase::OnLButtonDown(flags, point);
}

void CColorPickDlg::OnLButtonUp(UINT, CPoint point) {
  // A press at (100, 100) released at (109, 95) counts as a click; a release at x = 110 is 10 away
  // and does not.
  if (m_pressed.x >= 0 && std::abs(m_pressed.x - point.x) < kClickSlop && std::abs(m_pressed.y - point.y) < kClickSlop) {
    if (m_pResult) *m_pResult = ShownColourUnderPointer();
    // The colour is stored before the close is posted, and posting lets this handler finish before
    // the window goes.
    PostMessage(WM_CLOSE, 0, 0);
  }
  m_pressed = CPoint(-1, -1);
  Default();
}

void CColorPickDlg::OnRButtonDown(UINT, CPoint) {
  // The pixel is read before the repaint is requested, so it comes from what the user was pointing
  // at.
  m_crPreview = ShownColourUnderPointer();
  InvalidateRect(&m_preview, TRUE);
  Default();
}

COLORREF CColorPickDlg::ShownColourUnderPointer() {
  POINT pointer{};
  GetCursorPos(&pointer);
  CClientDC shown(this);
  // The pointer is in screen coordinates and the window's origin is the overlay's corner: with an
  // overlay starting at 100, a pointer at 350 reads column 250.
  return shown.GetPixel(pointer.x - m_overlay.left, pointer.y - m_overlay.top);
}

void CColorPickDlg::OnCancel() { EndDialog(IDCANCEL); }

BOOL CColorPickDlg::DestroyWindow() {
  if (m_hWnd && m_hArrow) SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(m_hArrow));
  return CDlgOutputBase::DestroyWindow();
}

COLORREF PickScreenColor(COLORREF initial, COLORREF panelBackground, CWnd* opener) {
  COLORREF colour = initial;
  CColorPickDlg picker(&colour, 2, panelBackground, opener);
  // The dialog's result is not needed: the picker writes to the local colour just on a click, so a
  // cancel or a failed start leaves the initial one.
  if (picker.InitModal(nullptr)) picker.DoModal();
  return colour;
}
