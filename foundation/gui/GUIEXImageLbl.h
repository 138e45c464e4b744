// The kit's label: a static control whose look (text, picture, border, background or the
// parent's pixels) is one control style, rendered again only when the look or size changes.
#pragma once

#include "foundation/gui/ControlStyle.h"
#include "platform/ui/Static.h"

namespace COM_GUI_EX {

class CGUIEXImageLbl : public CStatic, public CControlStyle {
 public:
  CGUIEXImageLbl() = default;
  ~CGUIEXImageLbl() override;

  // Hidden while it moves, so the parent repaints where the label stood.
  void MoveLabel(const RECT* rect, BOOL repaint);
  void SetText(LPCSTR text);

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);

  DECLARE_MESSAGE_MAP()
};

}  // namespace COM_GUI_EX
