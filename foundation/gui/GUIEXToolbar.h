// The main frame's toolbar: the framework toolbar's buttons, layout, docking and commands,
// painted by the kit from strips prepared once (background gradient, button images on the
// mask colour, grey images of disabled buttons, separator lines, hot and pressed frames).
// With drag enabled, holding a button down drags its command out of the bar as text.
#pragma once

#include <vector>

#include "foundation/gui/GUIEXToolbarStrips.h"
#include "platform/framework/ToolBar.h"

namespace COM_GUI_EX {

class CGUIEXToolbar : public CToolBar {
 public:
  CGUIEXToolbar() = default;
  ~CGUIEXToolbar() override = default;

  // The settings take effect when the strips are next rebuilt (after the next non-client
  // size calculation).
  void SetBkColors(Gdiplus::ARGB color1, Gdiplus::ARGB color2) { m_strips.SetBkColors(color1, color2); }
  void SetItemMargin(int pixels) { m_strips.SetItemMargin(pixels); }
  void SetMaskColor(COLORREF color) { m_strips.SetMaskColor(color); }
  void EnableDrag(BOOL enable) { m_dragEnabled = enable != FALSE; }

  int GetHotItem() const { return m_hotItem; }
  int GetPressedItem() const { return m_pressedItem; }
  int GetItemCount() const { return static_cast<int>(m_itemRects.size()); }
  bool NeedsRebuild() const { return m_rebuild; }
  const CGUIEXToolbarStrips& GetStrips() const { return m_strips; }

  virtual void DrawBackground(CDC* dc, const CRect& client);
  virtual void RecalcItemRects();
  virtual void CreateBackground(CDC* dc, const CRect& client);
  virtual void LoadButtonImages(CDC* dc);
  virtual void MakeDisabledImages(CDC* dc);
  virtual void MakeSeparatorImage(CDC* dc);
  virtual void MakeStateFrames(CDC* dc);
  virtual void DrawItem(int index, const CRect& client, CDC* dc);
  virtual void DrawButton(int index, const TBBUTTON& button, const CRect& item, CDC* dc);
  virtual void DrawSeparator(int index, const TBBUTTON& button, const CRect& client, const CRect& item, CDC* dc);
  virtual void DrawDropDown(int index, const TBBUTTON& button, const CRect& item, CDC* dc);
  virtual void UpdateHotItem(CPoint point);
  virtual int FindPressedItem(CPoint point) const;

 protected:
  void OnPaint();
  void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsVerticalLayout() const;
  void BuildMissingStrips(CDC* dc, const CRect& client);
  void InvalidateItem(int index);

  CGUIEXToolbarStrips m_strips;
  std::vector<CRect> m_itemRects;
  bool m_haveItemRects = false;
  int m_hotItem = -1;
  int m_pressedItem = -1;
  bool m_rebuild = true;
  bool m_leaveTrackingWanted = false;
  bool m_dragEnabled = false;
  bool m_dragArmed = false;
};

}  // namespace COM_GUI_EX
