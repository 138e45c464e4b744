// One attribute group in a property page: a caption band with a collapse button, then one
// editor row per attribute shown in the grid. Rows are kept between selections and reused
// by creator: a row of the creator the attribute asks for is rebound rather than made anew,
// and rows no longer needed are parked hidden for a later group that needs their kind.
#pragma once

#include <memory>
#include <vector>

#include "foundation/gui/GUIEXWnd.h"
#include "platform/win/Geometry.h"
#include "platform/win/String.h"

class CAttrDspCreatorBase;
class CAttrList;
class CAttributeBase;
class CAttributeDspBase;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}

class CDspAttrList : public COM_GUI_EX::CGUIEXWnd {
 public:
  static constexpr UINT kCollapseButtonId = 4096;
  static constexpr UINT kFirstRowId = 256;
  static constexpr int kCaptionColourIndex = 514;

  // With `create`, makes the window at `rect` (its height computed), reads the stored
  // collapsed flag (default `collapsed`) and lays the rows out.
  CDspAttrList(CAttrList* group, CRect& rect, UINT id, CWnd* parent, int collapsed, int create);
  ~CDspAttrList() override;

  // Binds the group and lays it out from the top and width of `rect`, whose bottom becomes
  // the list's; moves the window when its place changed.
  virtual void SetGroup(CAttrList* group, CRect& rect);
  // Room between the caption and the rows.
  virtual int GetExtraHeight(const CRect& rect, int captionHeight);

  CAttrList* GetGroup() const { return m_pGroup; }
  int IsCollapsed() const { return m_bCollapsed; }
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  CAttributeDspBase* GetRow(int index) const;
  int GetSpareCount() const { return static_cast<int>(m_spareRows.size()); }
  UINT GetNextChildId() const { return m_nNextChildId; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  int GetRowHeight() const { return m_nRowHeight; }
  COM_GUI_EX::CGUIEXSmoothBtn* GetCollapseButton() const { return m_pCollapseButton.get(); }

 protected:
  // The creator-recycling layout of a control's group; a screen list overrides it.
  virtual void LayOutRows(const CRect& rect);
  // The profile key of the collapsed flag and how the list passes an edit on.
  virtual void StoreCollapsed();
  virtual int ReadCollapsed(int defaultFlag);
  virtual void RelayChanged(WPARAM rowId, LPARAM postHandler);

  void Create(CRect& rect, CWnd* parent, UINT id, int collapsed);
  virtual int HasShownAttribute() const;
  // Makes the collapse button once; false when the group shows nothing.
  bool PrepareLayout();
  void UpdateHeight(CRect& rect);
  void MoveTo(const CRect& rect);
  CRect RowRect(int index, int extra) const;
  int LayoutWidth() const;
  // Moves a row, repainting it when its width changed: its own drawing follows its new width.
  static void PlaceRow(CWnd& row, const CRect& place, BOOL repaint);
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;

  LRESULT OnAttrChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
  LRESULT OnOpenAttrEditor(WPARAM wParam, LPARAM lParam);
  void OnCollapse();

  DECLARE_MESSAGE_MAP()

  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pCollapseButton;
  int m_bCollapsed = 0;
  CAttrList* m_pGroup = nullptr;
  // Row slots in row order; a slot is empty when the attribute's creator made no row.
  std::vector<std::unique_ptr<CAttributeDspBase>> m_rows;
  std::vector<std::unique_ptr<CAttributeDspBase>> m_spareRows;
  UINT m_nNextChildId = kFirstRowId;
  COLORREF m_crCaption = 0;
  COLORREF m_crCollapsedLine = RGB(255, 255, 255);
  double m_dCaptionTextDx = 0;
  double m_dCaptionTextDy = 0;
  int m_nCaptionHeight = 0;
  int m_nIndent = 0;
  // The width the rows are laid out for: the rectangle's the page gives, which the list takes
  // only after its rows are placed (0: the list's own width).
  int m_nLayoutWidth = 0;
  int m_nRowHeight = 0;
  int m_nExtraHeight = 0;
  int m_nButtonWidth = 0;
  int m_nButtonHeight = 0;
  CString m_strCaptionFace;
  double m_dCaptionSize = 9;

 private:
  // A parked row that can show `attribute`, taken out of the pool; null when none is parked.
  std::unique_ptr<CAttributeDspBase> TakeSpare(CAttributeBase* attribute);
  void Park(std::unique_ptr<CAttributeDspBase> row);
  std::unique_ptr<CAttributeDspBase> RowFor(CAttributeBase* attribute, const CRect& place);
};
