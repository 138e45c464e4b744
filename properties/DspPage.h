// What the three property pages share: a stack of list windows sized to their total height,
// laid out again when a list collapses or the page's width changes, and the grid's messages
// passed on to the pane.
#pragma once

#include <memory>
#include <vector>

#include "foundation/gui/GUIEXWnd.h"
#include "platform/win/Geometry.h"

class CDspAttrList;

class CDspPage : public COM_GUI_EX::CGUIEXWnd {
 public:
  static constexpr int kBackgroundColourIndex = 514;

  ~CDspPage() override;

  // Lays every list out for the page's width and fits the page to them.
  void Relayout();

  int GetListCount() const { return static_cast<int>(m_lists.size()); }
  CDspAttrList* GetList(int index) const;

 protected:
  CDspPage() = default;
  BOOL CreatePage(const CRect& rect, UINT id, CWnd* pane, bool visible);
  // Binds or makes each list from the top of `rect`, whose bottom becomes the last list's;
  // false without a bound object.
  virtual bool LayOutLists(CRect& rect) = 0;
  // The page's reaction to an edit, after the pane has heard of it.
  virtual void AfterChange(WPARAM kind, LPARAM lParam) = 0;
  virtual bool RelaysRefresh() const { return true; }
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;
  LRESULT OnAttrChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
  LRESULT OnAttrRefresh(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT type, int cx, int cy);

  DECLARE_MESSAGE_MAP()

  std::vector<std::unique_ptr<CDspAttrList>> m_lists;
  int m_nLastWidth = -1;
  int m_nLastHeight = -1;
};
