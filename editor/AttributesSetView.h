// The window of the attribute pane that holds the property page fitting the selection of the
// current screen: the screen's page with nothing selected, the control's page for one
// control, the merged page for several. Refresh requests come in bursts (a drag in the screen
// editor asks on every move), so they only mark a rebuild that a 50 ms timer serves at most
// once every 250 ms. Before the first edit of each binding it hands copies of the selected
// controls to the screen view's undo manager, so that one undo puts them back.
#pragma once

#include <memory>
#include <vector>

#include "foundation/gui/GUIEXWnd.h"

class CComboBox;
class CControlBase;
class CDspControl;
class CDspMultiControls;
class CDspPage;
class CDspScreen;
class CScreenBase;

class CAttributesSetView : public COM_GUI_EX::CGUIEXWnd {
 public:
  static constexpr UINT kPaneId = 6220;
  static constexpr UINT kScreenPageId = 6210;
  static constexpr UINT kControlPageId = 6211;
  static constexpr UINT kMultiPageId = 6212;
  static constexpr UINT kRebuildTimer = 10003;
  static constexpr UINT kRebuildPeriod = 50;
  // Ticks between two rebuilds at the least.
  static constexpr int kTicksPerRebuild = 5;
  static constexpr UINT kCurrentPageText = 10608;
  static constexpr int kBackgroundColourIndex = 514;

  CAttributesSetView();
  ~CAttributesSetView() override;

  // `objectList` is the bar's list of the page and its controls, kept in step here.
  BOOL CreatePane(const CRect& rect, CWnd* bar, CComboBox* objectList);

  // The object list's entries: the page, then each control in z-order whose type has a name.
  static CString PageEntry(CScreenBase& screen);
  static bool ControlEntry(CControlBase& control, CString& entry);

  CScreenBase* GetScreen() const { return m_pScreen; }
  CDspScreen* GetScreenPage() const { return m_pScreenPage.get(); }
  CDspControl* GetControlPage() const { return m_pControlPage.get(); }
  CDspMultiControls* GetMultiPage() const { return m_pMultiPage.get(); }
  // The page shown now; null when none is.
  CDspPage* GetShownPage() const;
  int GetSnapshotCount() const { return static_cast<int>(m_snapshots.size()); }
  int GetRebuildCount() const { return m_nRebuilds; }
  int IsRebuildPending() const { return m_bRebuildPending; }

 protected:
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;
  LRESULT OnRefreshPanes(WPARAM wParam, LPARAM lParam);
  LRESULT OnOpenAttrEditor(WPARAM wParam, LPARAM lParam);
  LRESULT OnResetPane(WPARAM wParam, LPARAM lParam);
  LRESULT OnReleasePane(WPARAM wParam, LPARAM lParam);
  LRESULT OnAttrChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnTitleChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
  LRESULT OnAttrRefresh(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void Rebuild();
  void ShowScreenPage();
  void ShowControlPage(CControlBase* control);
  void ShowMultiPage();
  // Hides every page but `shown`.
  void HideOtherPages(CDspPage* shown);
  // Without a screen nothing may stay bound to the attributes of a project that is gone.
  void LetGoOfProject();
  void DeletePages();
  void TakeSnapshots();
  // The control and multiple pages' rows hold the attributes of the controls they were made
  // for: the pages go at once when one of those controls left the screen, before a paint
  // between the edit and the next rebuild could read them.
  void RecordPageControls();
  void LetGoOfDeletedControls();
  void FillObjectList();
  void SelectEntryOfSelection();
  void RewriteSelectedEntry();
  void RewritePageEntry();
  CRect PagePlace() const;
  // Hands a request to open an attribute's editor to the control page, when it shows.
  void PassEditorRequest(WPARAM wParam, LPARAM lParam);

  CScreenBase* m_pScreen = nullptr;
  std::unique_ptr<CDspControl> m_pControlPage;
  std::unique_ptr<CDspMultiControls> m_pMultiPage;
  std::unique_ptr<CDspScreen> m_pScreenPage;
  // Copies of the selected controls as they were before the next edit, in selection order.
  std::vector<std::unique_ptr<CControlBase>> m_snapshots;
  struct tagPageControl {
    const CControlBase* control;
    unsigned long long serial;
  };
  CScreenBase* m_pPagesScreen = nullptr;
  std::vector<tagPageControl> m_pageControls;
  int m_bTimerStarted = 0;
  int m_bRebuildPending = 0;
  int m_nTicksSinceRebuild = kTicksPerRebuild;
  int m_nLastWidth = -1;
  int m_nLastHeight = -1;
  int m_nRebuilds = 0;
  // A double click on a control that was not selected asks for its editor before the rebuild
  // that shows its page: the request waits for that rebuild. The attribute is only compared
  // with the rows' own, never read.
  struct tagEditorRequest {
    bool waiting = false;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  tagEditorRequest m_editorRequest;
  CComboBox* m_pObjectList = nullptr;
};
