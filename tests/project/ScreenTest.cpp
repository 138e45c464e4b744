#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"
#include "ScreenFixtures.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"

using namespace project_test;
using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kScreenFX2N = 2001;
constexpr int kCoilX = 0;
constexpr int kRegisterD = 0;

// A page of 800 x 480 on an FX2N panel.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kScreenFX2N));
    // New controls start on the project's default port: the one with the PLC.
    m_device->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    m_screen.SetDevice(m_device.get());
  }

  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_screen{1};
};

// A white page surface, compatible with the desktop (a fresh memory DC would make it
// monochrome, as on the platform).
class Desktop {
 public:
  Desktop() { m_dc.Attach(GetDC(nullptr)); }
  ~Desktop() { ReleaseDC(nullptr, m_dc.Detach()); }
  CDC* get() { return &m_dc; }

 private:
  CDC m_dc;
};

struct Surface {
  Surface(int width, int height) : dc(reference.get(), width, height) { dc.Clear(RGB(255, 255, 255)); }
  COLORREF At(int x, int y) { return dc.GetDC()->GetPixel(x, y); }

  Desktop reference;
  CGUIEXDC dc;
};

}  // namespace

TEST_F(ScreenTest, NewPageTakesItsDefaultsAndTheDevicesSize) {
  EXPECT_EQ(m_screen.GetWidth(), 800);
  EXPECT_EQ(m_screen.GetHeight(), 480);
  EXPECT_EQ(m_screen.GetBackColor(), 0xFFFFFFu);
  EXPECT_EQ(m_screen.GetPageName(), CString("NewScreen_0"));
  EXPECT_EQ(m_screen.GetDeviceTypeText().IsEmpty(), false);
  EXPECT_EQ(m_screen.NextControlId(), 1);
}

TEST_F(ScreenTest, CoordinatesBetweenScreenAndView) {
  struct Case {
    double zoom;
    int originX, originY;
    int screen;  // a screen x (and y)
    int viewX, viewY;
    int backX;  // the screen x of viewX: the origin is taken off after the division
  };
  const Case cases[] = {
      {1.0, 0, 0, 100, 100, 100, 100}, {2.0, 0, 0, 100, 200, 200, 100}, {1.5, 10, 20, 3, 15, 25, 0},
      {0.5, 0, 0, 3, 2, 2, 4},         {0.0, 0, 0, 40, 40, 40, 40},  // a zoom of 0 maps one to one
  };
  for (const Case& c : cases) {
    m_screen.SetZoomRate(c.zoom);
    m_screen.GetHideAttributes()->SetScreenX(c.originX);
    m_screen.GetHideAttributes()->SetScreenY(c.originY);
    EXPECT_EQ(m_screen.ScreenToViewX(c.screen), c.viewX) << c.zoom << " " << c.screen;
    EXPECT_EQ(m_screen.ScreenToViewY(c.screen), c.viewY) << c.zoom << " " << c.screen;
    EXPECT_EQ(m_screen.ViewToScreenX(c.viewX), c.backX) << c.zoom;
  }
  m_screen.SetZoomRate(1.25);
  EXPECT_EQ(m_screen.GetViewWidth(), 1000);
  EXPECT_EQ(m_screen.GetViewHeight(), 600);
  m_screen.GetHideAttributes()->SetScreenX(0);
  m_screen.GetHideAttributes()->SetScreenY(0);
  RECT rect{8, 16, 80, 160};
  m_screen.ScreenToViewRect(rect);
  EXPECT_EQ(CRect(rect), CRect(10, 20, 100, 200));
  m_screen.ViewToScreenRect(rect);
  EXPECT_EQ(CRect(rect), CRect(8, 16, 80, 160));
}

TEST_F(ScreenTest, ControlIdsOnlyGrow) {
  CFixtureType type(12);
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(m_screen.AddControl(type.Make(&m_screen), 1));
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m_screen.GetSelection().GetCount(), 3);

  EXPECT_EQ(m_screen.DeleteControlById(3), 1);
  EXPECT_EQ(m_screen.DeleteControlById(3), 0);
  EXPECT_EQ(m_screen.GetSelection().GetCount(), 0);
  EXPECT_EQ(m_screen.AddControl(type.Make(&m_screen), 1), 4);  // 3 is never given again
  EXPECT_EQ(m_screen.GetControlCount(), 3);
  EXPECT_EQ(m_screen.IndexOfControl(m_screen.GetZOrder().GetTail()->pItem), 2);

  std::unique_ptr<CScreenBase> copy(m_screen.Clone());
  std::vector<int> copied;
  for (auto* node = copy->GetZOrder().GetHead(); node; node = node->pNext) copied.push_back(node->pItem->GetID());
  EXPECT_EQ(copied, (std::vector<int>{5, 6, 7}));  // new IDs from the copy's own counter
  EXPECT_EQ(copy->GetSelection().GetCount(), 0);
  EXPECT_EQ(m_screen.NextControlId(), 5);  // the source's counter is untouched
}

TEST_F(ScreenTest, ValidateReportsEachFault) {
  CFixtureType number(12);
  CFixtureType alarmBar(CScreenBase::kAlarmBarType);
  struct Case {
    const char* what;
    int registerAddr, coilAddr, width;
    std::vector<int> codes;
  };
  // FX2N: D0..D7999 are registers; X0..X377 (octal) coils.
  const std::vector<Case> cases = {
      {"valid", 100, 7, 40, {}},
      {"register out of range", 90000, 7, 40, {CCompileError::kRegisterAddress}},
      {"coil out of range", 100, 90000, 40, {CCompileError::kCoilAddress}},
      {"both out of range", 90000, 90000, 40, {CCompileError::kRegisterAddress, CCompileError::kCoilAddress}},
      {"too small", 100, 7, 2, {CCompileError::kControlTooSmall}},
  };
  for (const Case& c : cases) {
    CScreenBase screen(1);
    screen.SetDevice(m_device.get());
    CFixtureControl* control = number.Make(&screen);
    control->SetWidth(c.width);
    control->SetHeight(20);
    control->SetRegisterType(kRegisterD);
    control->SetRegisterAddr(c.registerAddr);
    control->SetCoilAddr(c.coilAddr);
    screen.AddControl(control, 1);
    CCompileError errors;
    EXPECT_EQ(screen.Validate(&errors), c.codes.empty() ? 1 : 0) << c.what;
    std::vector<int> codes;
    for (POSITION p = errors.GetHeadPosition(); p;) codes.push_back(errors.GetNext(p)->code);
    EXPECT_EQ(codes, c.codes) << c.what;
  }

  // A station past the byte a panel keeps it in can come only from a file: the compile
  // names it instead of writing another station.
  {
    CScreenBase screen(1);
    screen.SetDevice(m_device.get());
    CFixtureControl* control = number.Make(&screen);
    control->SetWidth(40);
    control->SetHeight(20);
    control->SetRegisterType(kRegisterD);
    control->SetRegisterAddr(100);
    control->SetCoilAddr(7);
    ASSERT_EQ(control->IsPLCStationShown(), 1);
    control->SetPLCStation(256);
    screen.AddControl(control, 1);
    CCompileError errors;
    EXPECT_EQ(screen.Validate(&errors), 0);
    ASSERT_EQ(errors.GetCount(), 1);
    const tagCompileErrorEntry* entry = errors.GetAt(errors.GetHeadPosition());
    EXPECT_EQ(entry->code, CCompileError::kPLCStation);
    CString message;
    CCompileError::FormatErrorMessage(*entry, message);
    EXPECT_NE(std::string(message.GetString()).find("(PLC"), std::string::npos) << message.GetString();
    control->SetPLCStation(255);
    CCompileError none;
    EXPECT_EQ(screen.Validate(&none), 1);
  }

  // Shapes (the line, the text, the table ...) are drawn into the background and never
  // compiled as controls: their addresses are not checked, whatever they hold.
  for (const int shapeType : {1, 6, 27}) {
    CFixtureType shape(shapeType);
    CScreenBase screen(1);
    screen.SetDevice(m_device.get());
    CFixtureControl* control = shape.Make(&screen);
    control->SetWidth(40);
    control->SetHeight(20);
    control->SetRegisterAddr(90000);
    control->SetCoilAddr(90000);
    screen.AddControl(control, 1);
    CCompileError errors;
    EXPECT_EQ(screen.Validate(&errors), 1) << shapeType;
    EXPECT_EQ(errors.GetCount(), 0) << shapeType;
  }

  // The panel's own coils ("$B", the type after the PLC's list) report as panel coils.
  CScreenBase screen(1);
  screen.SetDevice(m_device.get());
  CFixtureControl* control = number.Make(&screen);
  control->SetWidth(40);
  control->SetHeight(20);
  control->SetRegisterAddr(100);
  control->GetDataAttributes()->GetBound(CDataAttributes::kCoil)->SetInt(m_device->GetPLC(0)->GetCoilTypeCount());
  control->SetCoilAddr(0x8000);
  screen.AddControl(control, 1);
  for (int i = 0; i < 33; ++i) {  // one alarm bar over the model's limit of 32
    CFixtureControl* bar = alarmBar.Make(&screen);
    bar->SetWidth(100);
    bar->SetHeight(20);
    bar->ShowRegisterAddr(0);
    bar->ShowCoilAddr(0);
    screen.AddControl(bar, 1);
  }
  CCompileError errors;
  EXPECT_EQ(screen.Validate(&errors), 0);
  ASSERT_EQ(errors.GetCount(), 2);
  POSITION p = errors.GetHeadPosition();
  EXPECT_EQ(errors.GetNext(p)->code, CCompileError::kInsideCoilAddress);
  const tagCompileErrorEntry* limit = errors.GetNext(p);
  EXPECT_EQ(limit->code, CCompileError::kTooManyAlarmBars);
  EXPECT_EQ(limit->value, (32 << 16) | 33);
  EXPECT_EQ(limit->owner, &screen);
}

// A control wholly right of or below the page has nothing to draw; it must not be drawn at
// all rather than with a surface of negative size.
TEST_F(ScreenTest, BackgroundFillsThePageAndTheSchemeColourAroundIt) {
  Surface surface(m_screen.GetWidth() + 40, m_screen.GetHeight() + 30);
  m_screen.DrawBackground(&surface.dc);
  const COLORREF around = GetStyleColor(513);
  ASSERT_NE(around, m_screen.GetBackColor());
  EXPECT_EQ(surface.At(5, 5), m_screen.GetBackColor());
  EXPECT_EQ(surface.At(m_screen.GetWidth() - 1, m_screen.GetHeight() - 1), m_screen.GetBackColor());
  EXPECT_EQ(surface.At(m_screen.GetWidth() + 10, 5), around);
  EXPECT_EQ(surface.At(5, m_screen.GetHeight() + 10), around);
  // The strips right of and below the page meet at its edges and in the corner.
  EXPECT_EQ(surface.At(m_screen.GetWidth(), 0), around);
  EXPECT_EQ(surface.At(m_screen.GetWidth() - 1, m_screen.GetHeight()), around);
  EXPECT_EQ(surface.At(m_screen.GetWidth() + 39, m_screen.GetHeight() + 29), around);
  // A surface smaller than the page is all page.
  Surface inside(m_screen.GetWidth() - 10, m_screen.GetHeight() - 10);
  m_screen.DrawBackground(&inside.dc);
  EXPECT_EQ(inside.At(m_screen.GetWidth() - 11, m_screen.GetHeight() - 11), m_screen.GetBackColor());
}

TEST_F(ScreenTest, ControlsAreDrawnClippedToThePage) {
  CPaintFixtureType type(12);
  Surface page(820, 500);
  CPaintFixtureControl* inside = type.Make(&m_screen, 790, 10, 50, 20, RGB(0, 0, 255));
  // "Line Width" is shown: the drawing keeps a margin of 10 around each control.
  CPaintFixtureControl* right = type.Make(&m_screen, 815, 10, 50, 20, RGB(0, 0, 255));
  CPaintFixtureControl* below = type.Make(&m_screen, 10, 500, 50, 20, RGB(0, 0, 255));
  for (CPaintFixtureControl* control : {inside, right, below}) m_screen.AddControl(control, 1);
  m_screen.ClearSelection(nullptr);
  m_screen.DrawControls(&page.dc);
  EXPECT_EQ(inside->m_nDesignDraws, 1);
  EXPECT_EQ(right->m_nDesignDraws, 0);
  EXPECT_EQ(below->m_nDesignDraws, 0);
  EXPECT_EQ(page.At(799, 15), RGB(0, 0, 255));
  EXPECT_EQ(page.At(801, 15), RGB(255, 255, 255));  // clipped at the page's edge
}

TEST_F(ScreenTest, RedrawsFromTheFirstChangedControlUp) {
  CPaintFixtureType type(12);
  Surface page(800, 480);
  std::vector<CPaintFixtureControl*> controls;
  for (int i = 0; i < 3; ++i) {
    controls.push_back(type.Make(&m_screen, 10 + 20 * i, 10, 40, 40, RGB(50 * i, 0, 0)));
    m_screen.AddControl(controls.back(), 1);
  }
  controls[2]->m_bOverlay = 1;
  m_screen.ClearSelection(nullptr);
  m_screen.DrawControls(&page.dc);
  m_screen.DrawControls(&page.dc);  // nothing changed: every control restores its picture
  for (auto* control : controls) EXPECT_EQ(control->m_nDesignDraws, 1);
  EXPECT_EQ(controls[2]->m_nOverlayDraws, 1);
  EXPECT_EQ(page.At(55, 52), RGB(255, 0, 0));      // the overlay strip below the top control
  EXPECT_EQ(page.At(70, 52), RGB(255, 255, 255));  // its key-coloured middle shows the page

  controls[1]->SetBackColor(RGB(0, 200, 0));
  m_screen.DrawControls(&page.dc);
  EXPECT_EQ(controls[0]->m_nDesignDraws, 1);
  EXPECT_EQ(controls[1]->m_nDesignDraws, 2);
  EXPECT_EQ(controls[2]->m_nDesignDraws, 2);
  EXPECT_EQ(page.At(45, 20), RGB(0, 200, 0));

  m_screen.SetModified();
  m_screen.DrawControls(&page.dc);
  for (auto* control : controls) EXPECT_GE(control->m_nDesignDraws, 2);
  EXPECT_EQ(m_screen.IsRefreshPending(), 0);
}

TEST_F(ScreenTest, SelectedControlsShowTheirHandles) {
  CPaintFixtureType type(12);
  Surface page(800, 480);
  CPaintFixtureControl* control = type.Make(&m_screen, 100, 100, 40, 20, RGB(0, 0, 255));
  m_screen.AddControl(control, 1);
  m_screen.DrawControls(&page.dc);
  EXPECT_EQ(page.At(96, 96), RGB(0x3F, 0x54, 0x6E));  // the filled top-left handle
  EXPECT_EQ(page.At(143, 123), RGB(0x3F, 0x54, 0x6E));
}

TEST_F(ScreenTest, CloudCoverPageShowsItsSkinPictureAndGuides) {
  std::unique_ptr<CDeviceBase> cover = CDeviceCollection::GetInstance().CreateDevice(3010);
  CScreenBase page(1);
  page.SetDevice(cover.get());
  COM_GUI_EX::CGUIEXImageData* skin = CPictureManagement::GetInstance()->GetImage(40);
  ASSERT_TRUE(skin && skin->GetRecord());
  Surface expected(page.GetWidth(), page.GetHeight());
  expected.dc.DrawImage(skin, 0, 0, page.GetWidth(), page.GetHeight(), false);

  Surface drawn(page.GetWidth(), page.GetHeight());
  page.DrawBackground(&drawn.dc);
  int differing = 0, fromSkin = 0;
  for (int y = 0; y < page.GetHeight(); y += 7) {
    for (int x = 0; x < page.GetWidth(); x += 7) {
      differing += drawn.At(x, y) != expected.At(x, y);
      fromSkin += expected.At(x, y) != page.GetBackColor();
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(fromSkin, 0);  // the skin is not just the back colour

  // A picture of the page's own replaces the skin.
  const BYTE notAPicture[] = {1, 2, 3};
  page.SetPictureData(notAPicture, sizeof notAPicture);
  Surface own(page.GetWidth(), page.GetHeight());
  page.DrawBackground(&own.dc);
  int plain = 0;
  for (int x = 0; x < page.GetWidth(); x += 7) plain += own.At(x, 100) == page.GetBackColor();
  EXPECT_EQ(plain, (page.GetWidth() + 6) / 7);

  // Guides: a dotted frame along the placement area (0, 25) - (239, 244), on the cover only.
  const COLORREF guide = GetStyleColor(576);
  Surface guides(page.GetWidth(), page.GetHeight());
  page.DrawGuides(&guides.dc);
  int onTop = 0, onLeft = 0, onRight = 0, onBottom = 0, elsewhere = 0;
  for (int x = 0; x < 240; ++x) {
    onTop += guides.At(x, 25) == guide;
    onBottom += guides.At(x, 244) == guide;
    elsewhere += x > 0 && x < 239 && guides.At(x, 100) == guide;
  }
  for (int y = 25; y < 245; ++y) {
    onLeft += guides.At(0, y) == guide;
    onRight += guides.At(239, y) == guide;
  }
  for (int count : {onTop, onBottom, onLeft, onRight}) {
    EXPECT_GT(count, 60);   // drawn along the edge ...
    EXPECT_LT(count, 200);  // ... with gaps: dotted
  }
  EXPECT_EQ(elsewhere, 0);
  Surface none(100, 100);
  m_screen.DrawGuides(&none.dc);  // a panel without a placement area
  EXPECT_EQ(none.At(0, 25), RGB(255, 255, 255));
}
