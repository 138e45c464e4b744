// The window in which one screen of the open project is edited: a scroll view that draws the
// screen at the project's zoom rate with all its controls, keeps the selected controls'
// rectangles in view coordinates and tells the rest of the editor after every edit. It
// edits a screen it does not own; each view has its own undo manager.
#pragma once

#include <memory>

#include "platform/framework/ScrollView.h"
#include "platform/win/String.h"
#include "project/ScreenBase.h"

class CCmdUI;
class COperateCtrl;
class CTavolexDoc;
class CFormulaDataList;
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

  // Gestures (mouse and keyboard editing).
  static constexpr UINT kRepaintTimer = 10002;
  static constexpr UINT kRepaintInterval = 33;
  static constexpr UINT kPolygonTool = 1102;
  static constexpr UINT kAnimationTool = 1117;
  static constexpr UINT kGifCommand = 1160;
  static constexpr UINT kCopyCursor = 160;
  static constexpr int kResizeReach = kEditBorder + 3;
  static constexpr int kNudgesPerStep = 20;
  bool IsInsertMode() const { return m_bInsertMode; }
  // Escape with a control tool armed, wherever the keys are: the tool is put down.
  void CancelInsertMode();
  UINT GetCurrentTool() const { return m_nTool; }
  bool IsTracking() const { return m_bTracking; }
  int GetHoveredHandle() const { return m_nHoveredHandle; }
  // The handle (1-8) of a selection rectangle under the view point, 0 for none.
  int HitTestHandles(CPoint point) const;

  // Styles: applied to the selected controls (withList and a selection) or to the screen;
  // `system` resets to the type's defaults, otherwise style `index` (-1 the favourite). One
  // undo step for the controls, none when nothing changed. 1 when something changed.
  int ApplyStyle(bool withList, bool system, int index);
  // A chosen copy name ends in ".XML" (in any letter case) or gets it.
  static CString CompleteStyleFileName(const CString& path);
  // Editing commands (editor/TavolexViewEdit.cpp).
  static constexpr UINT kContextMenu = 5002;
  static constexpr UINT kCutCommand = 57635;
  static constexpr UINT kCopyCommand = 57634;
  static constexpr UINT kPasteCommand = 57637;
  static constexpr UINT kDeleteCommand = 2100;
  static constexpr UINT kMultipleCopyCommand = 1250;
  static constexpr UINT kFitCommand = 2101;
  static constexpr UINT kSelectAllCommand = 57642;
  static constexpr UINT kUndoCommand = 57643;
  static constexpr UINT kRedoCommand = 57644;
  static constexpr UINT kNextControlCommand = 16000;
  static constexpr UINT kDisplayAddressCommand = 1010;
  static constexpr UINT kGroupCommand = 1223;
  static constexpr UINT kUngroupCommand = 1224;
  static constexpr UINT kAnnotationCommand = 2050;
  static constexpr UINT kCommListsCommand = 3210;
  // The data dialogs of the view (editor/TavolexViewData.cpp): custom print, the data links
  // and the three recipe pages, each page asking for the next by its result.
  static constexpr UINT kCustomPrintCommand = 1170;
  static constexpr UINT kDataLinkCommand = 1180;
  static constexpr UINT kRecipeVariablesCommand = 2037;
  static constexpr UINT kRecipeParamsCommand = 2038;
  static constexpr UINT kRecipeControlsCommand = 2039;
  // How an editing command ends once its screen operation ran: nothing (copy); the whole
  // edit's tail (rectangles again, panes told, project modified, repaint), or the same with
  // the rectangles already cleared; a selection change (no modified project); undo and redo.
  enum class EditTail { kNone, kEdit, kEditKept, kSelection, kUndo };
  // The context menu at a point of the desktop, its entries enabled by the commands' rules.
  void ShowContextMenu(CPoint screenPoint);
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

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
  LRESULT OnOpenProjectSettings(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceMismatch(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectScreen(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectControl(WPARAM wParam, LPARAM lParam);
  LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
  int OnCreate(LPCREATESTRUCT create);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnInsertTool(UINT id);
  void OnInsertGif();
  void OnUpdateInsertTool(CCmdUI* cmdUI);
  void OnInsertComponent(UINT id);
  void OnSaveStyle();
  void OnApplyStyle(UINT id);
  void OnNewControlStyle(UINT id);
  void OnUpdateNewControlStyle(CCmdUI* cmdUI);
  void OnSetAllStyle(UINT id);
  void OnRenameStyle();
  void OnSaveStyleAs();
  void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes or grows the three drawing surfaces for the screen and the client size.
  void PrepareSurfaces(CDC* reference);
  void PaintBackdrop();
  void PaintScreenLayer();
  void SetCaption();
  void SetScrollSizesForEditArea();
  // Gestures: the press, move and release of each mode, and the overlays they draw.
  CPoint ToViewPoint(CPoint client) const;
  void StoreKeys(UINT flags);
  void PressInInsertMode(CPoint point);
  void MoveInInsertMode(CPoint point);
  void ReleaseInInsertMode();
  void ReleaseResize();
  void ReleaseInSelectMode(CPoint point);
  void TrackBand(CPoint point);
  void DragSelectionRects(CPoint point);
  // 1 when a rectangle changed; the live variant gives the controls their new bounds at once.
  int ResizeSelectionRects(CPoint point);
  int ResizeSelectionLive(CPoint point);
  void CancelResize();
  // The keyboard for the view on a press, from whichever window had it.
  void TakeKeyboard();
  void EndInsertMode();
  void UpdateCopyCursor();
  void SetHandleCursor();
  void SetClassCursor(LPCSTR standard);
  void MakeRepaintPending();
  // A gesture with the mouse begins or ends: the repaint timer runs while it lasts.
  void SetTracking(bool tracking);
  // A drag's repaint: where its outlines were (`before`, in the view's coordinates) and are.
  void MakeOutlineRepaintPending(const CRect& before);
  CRect OutlineBounds() const;
  void PaintTrackedGesture(CDC* dc);
  // The insertion highlight, the rubber band, or the inverted outlines of a drag or resize.
  void DrawOverlays();
  // Selection rectangles again, the panes told, the project modified.
  void FinishModelEdit();
  // Editing commands: each answers 1 when the screen changed.
  struct EditCommand;
  static const EditCommand* FindEditCommand(UINT id);
  void EndEdit(EditTail tail);
  int Cut();
  int Paste();
  int DeleteSelection();
  int MultipleCopy();
  int FitToPicture();
  int SelectNextControl();
  int FlipDisplayAddress();
  int Arrange(UINT id);
  int MakeSameSize(UINT id);
  int Reorder(UINT id);
  int Group();
  int EditAnnotations();
  int ShowCommLists();
  int EditCustomPrint();
  int EditDataLinks();
  int ShowRecipePage(UINT id);
  // The current recipe's block on the edited screen, selected and one undo step.
  int PlaceRecipeBlock();
  void TellRowsLeftOff(const CFormulaDataList& list);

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

  // Gesture state, in view coordinates.
  bool m_bPressed = false;
  bool m_bPressOnSelection = false;
  bool m_bMoved = false;
  bool m_bCtrl = false;
  bool m_bShift = false;
  bool m_bCrossing = false;
  bool m_bCopyDrag = false;
  bool m_bResizing = false;
  bool m_bResized = false;
  bool m_bResizeRecorded = false;
  bool m_bTracking = false;
  bool m_bRepaintPending = false;
  CPoint m_pressPoint;
  CPoint m_pressOffset;
  CPoint m_lastResizePoint;
  CRect m_rubberBand;
  CRect m_previousBand;
  CRect m_repaintRect;
  int m_nHoveredHandle = 0;
  int m_nNudgeCount = 0;
  // Insert mode: the tool is the insert command's id; the rectangle runs from the press
  // (left, top) to the pointer (right, bottom), not ordered.
  bool m_bInsertMode = false;
  UINT m_nTool = 0;
  bool m_bInsertAccepted = false;
  CRect m_insertRect;
  HCURSOR m_hCopyCursor = nullptr;
};
