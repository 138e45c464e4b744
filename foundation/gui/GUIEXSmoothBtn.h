// The kit's push button: owner-drawn, one look per state (normal, pressed, hover, disabled,
// focused) with hover tracking, each look drawn off-screen and copied out in one blit.
#pragma once

#include "foundation/gui/ControlMultiStyle.h"
#include "platform/ui/Button.h"

namespace COM_GUI_EX {

enum SmoothButtonState {
  BUTTON_STATE_NORMAL = 0,
  BUTTON_STATE_PRESSED = 1,
  BUTTON_STATE_HOVER = 2,
  BUTTON_STATE_DISABLED = 3,
  BUTTON_STATE_FOCUSED = 4,
};

class CGUIEXSmoothBtn : public CButton, public CControlMultiStyle {
 public:
  // The hover notification comes after this long over the button.
  static constexpr DWORD kHoverMilliseconds = 30;

  CGUIEXSmoothBtn() = default;
  ~CGUIEXSmoothBtn() override;

  // The state key an owner-draw item state (ODS_*) and the hover flag choose.
  static int ChooseStateKey(UINT itemState, BOOL hover);

  // Ids of 0 take the normal picture; without a module, type and normal id no picture loads.
  virtual BOOL Create(LPCSTR text, const RECT* rect, CWnd* parent, UINT id, HINSTANCE instance,
                      HINSTANCE imageModule, LPCSTR imageType, UINT normalId, UINT pressedId, UINT hoverId,
                      UINT disabledId, UINT focusedId);
  virtual BOOL CreateText(LPCSTR text, const RECT* rect, CWnd* parent, UINT id, HINSTANCE instance, bool boldFace);
  void Enable(BOOL enable);
  void SetText(LPCSTR text);

  BOOL IsHovered() const { return m_bHover; }
  BOOL IsTrackRequested() const { return m_bTrackRequest; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseHover(UINT flags, CPoint point);
  void OnMouseLeave();

  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTextLook(bool boldFace);

  int m_bTrackRequest = 1;
  int m_bHover = 0;
};

}  // namespace COM_GUI_EX
