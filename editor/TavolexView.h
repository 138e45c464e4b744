// The window in which one screen of the open project is edited: a scroll view that draws the
// screen at the project's zoom rate with all its controls, keeps the selected controls'
// rectangles in view coordinates and tells the rest of the editor after every edit. It
// edits a screen it does not own; each view has its own undo manager.
#pragma once

#include <memory>

#include "platform/framework/ScrollView.h"
#include "platform/win/String.h"
#include "project/ScreenBase.h"

class COperateCtrl;
class CTavolexDoc;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CTavolexView : public CScrollView {
  DECLARE_DYNCREATE(CTavolexView)

 public:
  static constexpr int kMargin = 1;
  static constexpr int kEditBorder = 36;
  static constexpr int kBackdropColor = 513;
  static constexpr int kLayerPadding = 6;
  static constexpr int kSurfacePadding = 26;

  CTavolexView();
  ~CTavolexView() override;

  // The zoom rate of a zoom bar index; an index outside the list shows the screen as it is.
  static double ZoomRateFromIndex(LPARAM index);

  CTavolexDoc* GetTavolexDoc() const;
  CScreenBase* GetScreen() const { return m_pScreen; }
  // Binds the view to the screen and lays it out at the screen's size and zoom rate.
  void SetScreen(CScreenBase* screen);
  // A view without a screen takes the cloud cover (its frame says so) or the next screen
  // that has no window yet.
  void PickScreen(CTavolexDoc* document);
  void AfterEdit();
  void RefreshAttributeValues();
  void RecomputeSelectionRects();

  const CRect& GetScreenRect() const { return m_screenRect; }
  const CRect& GetFullRect() const { return m_fullRect; }
  const CRect& GetEditArea() const { return m_editArea; }
  const DragRecords& GetSelectionRects() const { return m_selectionRects; }
  int GetSelectionCount() const { return m_nSelectionCount; }
  COperateCtrl* GetUndoManager() const { return m_pUndo.get(); }
  // The caption the frame shows: "page / project".
  CString MakeCaption() const;

  void OnDraw(CDC* dc) override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

 protected:
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnAttrChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnTitleChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnZoomRate(WPARAM wParam, LPARAM lParam);
  LRESULT OnGoToPage(WPARAM wParam, LPARAM lParam);
  LRESULT OnAutoSave(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectScreen(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectControl(WPARAM wParam, LPARAM lParam);
  LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes or grows the three drawing surfaces for the screen and the client size.
  void PrepareSurfaces(CDC* reference);
  void PaintBackdrop();
  void PaintScreenLayer();
  void SetCaption();
  void SetScrollSizesForEditArea();

  CScreenBase* m_pScreen = nullptr;
  CRect m_fullRect;
  CRect m_screenRect;
  CRect m_editArea;
  CRect m_clientRect;
  bool m_bFirstActivation = true;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pScreenLayer;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pComposition;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pCache;
  DragRecords m_selectionRects;
  RECT m_selectionBounds{0, 0, 0, 0};
  int m_nSelectionCount = 0;
  std::unique_ptr<COperateCtrl> m_pUndo;
};
