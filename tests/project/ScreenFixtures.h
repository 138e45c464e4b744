// Controls for the screen tests, made through the control factory as the real classes will
// be: a box that paints its back colour and counts its drawings, optionally with an overlay
// strip below it.
#pragma once

#include "project/ControlBase.h"
#include "project/ControlFactory.h"

namespace project_test {

class CPaintFixtureControl : public CControlBase {
 public:
  CPaintFixtureControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  int HasOverlay() override { return m_bOverlay; }
  void LayoutOverlay(RECT& out, int flag) override;
  void DrawOverlayContent(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int flag) override;

  int m_nDesignDraws = 0;
  int m_nOverlayDraws = 0;
  int m_bOverlay = 0;
};

// Puts the painting class behind a type number while it lives.
class CPaintFixtureType {
 public:
  explicit CPaintFixtureType(int type);
  ~CPaintFixtureType();
  CPaintFixtureType(const CPaintFixtureType&) = delete;
  CPaintFixtureType& operator=(const CPaintFixtureType&) = delete;

  CPaintFixtureControl* Make(CScreenBase* owner, int x, int y, int width, int height, COLORREF color) const;

 private:
  int m_nType;
  ControlMaker m_previous;
};

}  // namespace project_test
