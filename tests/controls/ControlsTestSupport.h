// What the control tests share: an English editor with its fonts and defaults, an 800 x 480
// FX2N panel holding one page in a screens list, records as byte vectors, a white drawing
// surface to probe, and the project file version the loaders see.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "devices/DeviceBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinTypes.h"
#include "project/ControlBase.h"
#include "project/ScreensList.h"
#include "simulation/HMIControlsCommMG.h"

class CScreenBase;

namespace controls_test {

using Bytes = std::vector<BYTE>;

Bytes SaveOf(CControlBase& control);
// A control of the type made from the record, as a page's loader makes it; null when the
// factory refuses the type or the record.
std::unique_ptr<CControlBase> LoadControl(int type, const Bytes& record, CScreenBase* owner);
// The attribute of that English name, in any group, takes the number; fails the test when
// there is none.
void SetNamed(CControlBase& control, LPCSTR name, int value);
CAttributeBase* FindNamed(CControlBase& control, LPCSTR name);
// The version of the project file being loaded, e.g. 209 for 2.09.
void SetFileVersion(int hundredths);

// The index-form marker of a Unicode string table id, as controls store it.
std::string IndexMarker(DWORD id);
// A Unicode string table record holding the entries, as a paste carries it.
Bytes UnicodeTableBytes(std::initializer_list<std::pair<DWORD, std::u16string>> entries);

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void SelectUI(int chinese);

  // A new control of the type on the page (owned by the test, not by the page).
  template <typename Control>
  std::unique_ptr<Control> Make(int x = 10, int y = 10, int width = 100, int height = 40) {
    auto control = std::make_unique<Control>(Page(), 1);
    Place(*control, x, y, width, height);
    return control;
  }
  static void Place(CControlBase& control, int x, int y, int width, int height);
  CScreenBase* Page();
  CScreensList& Pages() { return *m_pages; }

  std::unique_ptr<language_test::CChosenLanguage> m_language;
  std::unique_ptr<CDeviceBase> m_device;
  std::unique_ptr<CScreensList> m_pages;
};

// A white surface the size of a small page, compatible with the desktop.
class CProbeSurface {
 public:
  CProbeSurface(int width = 200, int height = 120);
  ~CProbeSurface();
  CProbeSurface(const CProbeSurface&) = delete;
  CProbeSurface& operator=(const CProbeSurface&) = delete;

  COM_GUI_EX::CGUIEXDC* get() { return m_pSurface.get(); }
  COLORREF At(int x, int y) const;
  // How many pixels of the rectangle differ from white.
  int InkIn(const RECT& area) const;
  // How many pixels of the rectangle have exactly the colour.
  int CountOf(const RECT& area, COLORREF colour) const;

 private:
  CDC m_reference;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pSurface;
};

// A control told that the simulation runs, so it draws what the runtime lookup reads.
template <typename Control>
class CLive : public Control {
 public:
  using Control::Control;
  int IsSimulationRunning() override { return 1; }
};

// The node the live controls are linked to. Any node will do: each test's lookup answers
// without reading it.
inline CHMIControlsCommNode* LiveNode() {
  static CHMIControlsCommNode node(nullptr, nullptr);
  return &node;
}

}  // namespace controls_test
