// The base of the editor's custom-drawn child windows: a window of the kit's own class that
// draws every paint into a fresh drawing surface (optionally over a copy of its parent's
// pixels) and copies it out in one blit, and that scrolls its contents with its bars.
#pragma once

#include <memory>

#include "platform/ui/Wnd.h"

namespace COM_GUI_EX {

class CGUIEXDC;

// Sent to the parent after the contents scrolled; wParam and lParam 0.
constexpr UINT UWM_KIT_SCROLLED = 0x17EC;

class CGUIEXWnd : public CWnd {
 public:
  CGUIEXWnd() = default;
  ~CGUIEXWnd() override;

  virtual BOOL Create(const RECT* rect, CWnd* parent, UINT id, HINSTANCE module);
  virtual void OnDraw(CDC* dc);
  virtual void DrawBackground(CGUIEXDC* surface, const RECT* client);
  virtual void DrawContent(CGUIEXDC* surface, const RECT* client);
  void TakeParentSnapshot();
  void UpdateScroll();

  int GetScrollX() const { return m_nScrollX; }
  int GetScrollY() const { return m_nScrollY; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  int m_nScrollX = 0;
  int m_nScrollY = 0;
  int m_bHScroll = 0;  // derived windows that use their bars set these
  int m_bVScroll = 0;
  int m_bParentBackground = 0;
  std::unique_ptr<CGUIEXDC> m_pParentSnapshot;

  DECLARE_MESSAGE_MAP()

 private:
  void Scroll(int bar, UINT code, UINT position);
};

}  // namespace COM_GUI_EX
