// The style gallery: a translucent popup that shows one control in each look it can take,
// the type's system default first and then every further style with a look for its type,
// each as a miniature the control drew of itself with the style's name beneath. A click on a
// cell asks the main window to apply that look to the selection; the popup then hides, as it
// does when it loses the focus. The main frame makes it once and refills it per control.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/Collections.h"
#include "platform/win/Geometry.h"
#include "platform/win/String.h"
#include "properties/DlgOutputBase.h"

class CControlBase;
class CSystemCtrlStyleSingle;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CDlgCtrlStyles : public CDlgOutputBase {
 public:
  static constexpr UINT kScrollTimer = 4096;
  static constexpr UINT kScrollPeriod = 100;
  static constexpr BYTE kAlpha = 204;
  static constexpr int kPreviewHeight = 70;
  static constexpr int kBandHeight = 20;
  static constexpr int kMargin = 5;
  static constexpr int kGap = 2;
  static constexpr int kPitch = 95;
  static constexpr int kScrollStep = 10;
  static constexpr int kHoverFrameWidth = 3;

  CDlgCtrlStyles(CControlBase* control, CWnd* parent);
  ~CDlgCtrlStyles() override;

  void SetControl(CControlBase* control);
  void ShowPopup(int show);

  // What the popup holds and shows, for its tests.
  int GetCellCount() const { return static_cast<int>(m_previews.size()); }
  CControlBase* GetPreview(int index) const { return m_previews[static_cast<std::size_t>(index)].get(); }
  const CRect& GetCellRect(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
  const CRect& GetFittedRect(int index) const { return m_fitted[static_cast<std::size_t>(index)]; }
  const CRect& GetListArea() const { return m_listArea; }
  const CRect& GetTopBand() const { return m_topBand; }
  const CRect& GetBottomBand() const { return m_bottomBand; }
  int GetScrollOffset() const { return m_nScrollOffset; }
  int GetContentHeight() const { return m_nContentHeight; }
  int GetHoveredCell() const { return m_nHoveredCell; }
  bool ShowsArrows() const { return m_nContentHeight > m_listArea.Height(); }
  CString GetLabel(int index) const;
  double GetLargePreviewFactor() const { return m_largePreviewFactor; }
  void LayOut();

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnKillFocus(CWnd* newWindow);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnCancel() override;
  void OnOK() override {}
  DECLARE_MESSAGE_MAP()

 private:
  void Refill();
  void ClearHover();
  void Hide();
  void InvalidateHighlights();
  void PaintCell(COM_GUI_EX::CGUIEXDC& buffer, int index);
  void PaintBands(COM_GUI_EX::CGUIEXDC& buffer);
  CRect Scrolled(const CRect& rect) const;

  CControlBase* m_pControl;
  std::vector<const CSystemCtrlStyleSingle*> m_fittingStyles;
  CDWordArray m_styleIndexes;
  std::vector<std::unique_ptr<CControlBase>> m_previews;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXDC>> m_pictures;
  std::vector<CRect> m_fitted;
  std::vector<CRect> m_cells;
  std::vector<CRect> m_labels;
  CRect m_listArea;
  CRect m_topBand;
  CRect m_bottomBand;
  int m_nContentHeight = 0;
  int m_nCentringOffset = 0;
  int m_nScrollOffset = 0;
  int m_nHoveredCell = -1;
  bool m_bTopHovered = false;
  bool m_bBottomHovered = false;
  bool m_bTrackingLeave = false;
  CRect m_highlight;
  CRect m_previousHighlight;
  CString m_firstLabel;
  double m_largePreviewFactor = 1.0;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pBackBuffer;
};
