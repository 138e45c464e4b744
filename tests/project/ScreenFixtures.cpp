#include "ScreenFixtures.h"

#include "foundation/gui/GUIEXDC.h"
#include "project/EventBase.h"

namespace project_test {

namespace {

CControlBase* MakePaintFixture(CScreenBase* owner, int make) { return new CPaintFixtureControl(owner, make); }

}  // namespace

void CPaintFixtureControl::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  ++m_nDesignDraws;
  surface->FillRect(x, y, GetWidth(), GetHeight(), GetBackColor());
}

void CPaintFixtureControl::LayoutOverlay(RECT& out, int /*flag*/) {
  out = RECT{GetX(), GetY() + GetHeight(), GetX() + GetWidth(), GetY() + GetHeight() + 4};
}

// A red strip with a key-coloured middle, which must leave the page showing through.
void CPaintFixtureControl::DrawOverlayContent(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int /*flag*/) {
  ++m_nOverlayDraws;
  surface->FillRect(0, 0, width, height, RGB(255, 0, 0));
  surface->FillRect(width / 4, 0, width / 2, height, kOverlayKeyColor);
}

CPaintFixtureType::CPaintFixtureType(int type) : m_nType(type), m_previous(SetControlMaker(type, MakePaintFixture)) {}

CPaintFixtureType::~CPaintFixtureType() { SetControlMaker(m_nType, m_previous); }

CPaintFixtureControl* CPaintFixtureType::Make(CScreenBase* owner, int x, int y, int width, int height,
                                              COLORREF color) const {
  auto* control = static_cast<CPaintFixtureControl*>(CreateControl(m_nType, owner, 1, 0));
  control->SetType(m_nType);
  // Placed as a loaded page places it, even partly off the page: no handler moves it.
  CEventBase::SetGlobalEnabled(0);
  control->SetX(x);
  control->SetY(y);
  control->SetWidth(width);
  control->SetHeight(height);
  CEventBase::SetGlobalEnabled(1);
  control->SetBackColor(color);
  return control;
}

}  // namespace project_test
