#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "devices/compiler/CompileExImageMG.h"
#include "foundation/gui/DrawingMemo.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/EventBase.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kItemBack = RGB(10, 20, 30);
constexpr WORD kRed565 = 0xF800;
constexpr WORD kRed565BlueHigh = 0x001F;
constexpr BYTE kStateBytes[5] = {1, 2, 3, 4, 5};

// Four items, one of each way into the cache: 0 a picture, 1 a mask of one dark pixel on
// the item's back colour, 2 a state bitmap, 3 an empty area. Item 0 is red.
class CItemControl : public CControlBase {
 public:
  CItemControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
  int GetItemCount() override { return 4; }
  int GetImageQuality(int item, int& quality) override {
    quality = 100;
    return item == 0 || item == 4 ? 1 : 0;  // 4: a message box's overlay
  }
  COLORREF GetItemBackColor(int /*item*/) override { return kItemBack; }
  int HasStateImageData(int item) override { return item == 2; }
  void GetStateImageData(int /*item*/, BYTE*& data, UINT& size) override {
    data = new BYTE[sizeof kStateBytes];
    std::copy(kStateBytes, kStateBytes + sizeof kStateBytes, data);
    size = sizeof kStateBytes;
  }
  int GetAreaRect(int item, CRect& out) override {
    out = item == 3 ? CRect(0, 0, 0, 0) : CRect(0, 0, GetWidth(), GetHeight());
    return 1;
  }
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override {
    ++m_nDrawn;
    const int item = GetCurrentItem() < 0 ? 0 : GetCurrentItem();
    surface->FillRect(x, y, GetWidth(), GetHeight(), item == 0 ? (GetType() == 30 ? kGreen : kRed) : kItemBack);
    if (item == 1) surface->FillRect(x, y, 1, 1, RGB(0, 0, 0));
  }
  void LayoutOverlay(RECT& out, int /*flag*/) override { out = {100, 50, 120, 60}; }
  void DrawOverlayContent(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int /*flag*/) override {
    surface->FillRect(0, 0, width, height, kRed);
  }
  int m_nDrawn = 0;
};

CControlBase* MakeItemControl(CScreenBase* owner, int make) { return new CItemControl(owner, make); }

// The same items, but items 1 and up cover their whole surface (as an alarm's item does):
// their pictures are the same wherever the control stands.
class CWholeItemControl : public CItemControl {
 public:
  using CItemControl::CItemControl;
  bool DrawsItemWhole(int item) override { return item >= 1; }
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override {
    if (GetCurrentItem() >= 1) ++m_nItemsDrawn;
    CItemControl::DrawDesign(surface, x, y);
  }
  int m_nItemsDrawn = 0;
};

CControlBase* MakeWholeItemControl(CScreenBase* owner, int make) { return new CWholeItemControl(owner, make); }

class CompiledPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    m_images.RemoveAll();
    m_images.SetProjectPath("/tmp/pictures.RVLM");
  }
  void TearDown() override {
    m_images.Drawings().Stop();
    m_images.RemoveAll();
    m_images.SetProjectPath("");
    // Backwards: a type placed twice got the test's maker back the second time, and the
    // first one saved holds the program's own.
    for (auto made = m_makers.rbegin(); made != m_makers.rend(); ++made) SetControlMaker(made->first, made->second);
  }
  CItemControl* Place(int type, int x, int y, int width, int height, CScreenBase* screen = nullptr,
                      ControlMaker maker = MakeItemControl) {
    if (!screen) screen = &m_screen;
    m_makers.emplace_back(type, SetControlMaker(type, maker));
    auto* control = static_cast<CItemControl*>(CreateControl(type, screen, 1, 0));
    control->SetType(type);
    CEventBase::SetGlobalEnabled(0);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(width);
    control->SetHeight(height);
    CEventBase::SetGlobalEnabled(1);
    screen->AddControl(control, 1);
    return control;
  }
  UINT Length(CControlBase* control, int key, BYTE** data = nullptr) {
    UINT length = 0;
    EXPECT_TRUE(m_images.FindImage(nullptr, control, key, data, &length)) << key;
    return length;
  }
  static WORD PixelAt(const BYTE* data, int width, int x, int y) {
    const std::size_t at = 2 * (static_cast<std::size_t>(y) * width + x);
    return static_cast<WORD>(data[at] | data[at + 1] << 8);
  }

  CCompileExImageMG& m_images = CCompileExImageMG::GetInstance();
  CScreenBase m_screen{1};
  std::vector<std::pair<int, ControlMaker>> m_makers;
};

}  // namespace

TEST_F(CompiledPictures, EachItemTakesItsWayIntoTheCache) {
  CItemControl* control = Place(13, 40, 30, 8, 6);
  COM_GUI_EX::CGUIEXDC target(nullptr, 200, 100);
  control->CompileImages(&target, 0, 1);

  BYTE* data = nullptr;
  ASSERT_EQ(Length(control, 0, &data), 8u * 6u * 2u);  // a 5-6-5 picture of the whole area
  EXPECT_EQ(PixelAt(data, 8, 7, 5), kRed565BlueHigh);   // the colour order reached the conversion

  const UINT maskLength = Length(control, 1, &data);
  ASSERT_GT(maskLength, 0u);
  EXPECT_NE(maskLength, 8u * 6u * 2u);
  int setBits = 0;
  for (UINT i = 0; i < maskLength; ++i) setBits += std::popcount(static_cast<unsigned>(data[i]));
  EXPECT_EQ(setBits, 1);  // only the pixel that differs from the item's back colour

  ASSERT_EQ(Length(control, 2, &data), sizeof kStateBytes);
  EXPECT_EQ(data[4], 5);
  EXPECT_EQ(Length(control, 3), 0u);  // an empty area stores nothing
  EXPECT_FALSE(m_images.FindImage(nullptr, control, 4, nullptr, nullptr));
  EXPECT_EQ(control->m_nDrawn, 3);  // the state bitmap needs no drawing
  EXPECT_EQ(control->GetCurrentItem(), -1);
}

TEST_F(CompiledPictures, AMessageBoxAddsItsOverlayAfterTheItems) {
  CItemControl* box = Place(38, 0, 0, 8, 6);
  COM_GUI_EX::CGUIEXDC target(nullptr, 200, 100);
  box->CompileImages(&target, 0, 0);
  BYTE* data = nullptr;
  ASSERT_EQ(Length(box, 4, &data), 20u * 10u * 2u);
  EXPECT_EQ(PixelAt(data, 20, 19, 9), kRed565);
}

TEST_F(CompiledPictures, WithoutACompilePathNothingIsDrawn) {
  CItemControl* control = Place(13, 0, 0, 8, 6);
  m_images.SetProjectPath("");
  COM_GUI_EX::CGUIEXDC target(nullptr, 200, 100);
  control->CompileImages(&target, 0, 0);
  EXPECT_EQ(m_images.GetCount(), 0);
  EXPECT_EQ(control->m_nDrawn, 0);
}

// The first item of an ordinary control is baked into the page picture, a beep is not;
// every control but the beep still brings its own pictures.
TEST_F(CompiledPictures, ThePageBackgroundBakesFirstItemsAndSkipsBeeps) {
  CItemControl* number = Place(13, 40, 30, 8, 6);
  CItemControl* beep = Place(30, 60, 30, 8, 6);
  m_screen.GetStyleAttributes()->SetWidth(100);
  m_screen.GetStyleAttributes()->SetHeight(50);
  m_screen.RenderPackageBackground(0, 0);

  BYTE* page = nullptr;
  UINT length = 0;
  ASSERT_TRUE(m_images.FindImage(&m_screen, nullptr, 0, &page, &length));
  const int width = m_screen.GetWidth();
  ASSERT_EQ(length, static_cast<UINT>(width * m_screen.GetHeight() * 2));
  EXPECT_EQ(PixelAt(page, width, 41, 31), kRed565);
  EXPECT_EQ(PixelAt(page, width, 61, 31), PixelAt(page, width, 0, 0));  // no beep on the page
  EXPECT_NE(PixelAt(page, width, 0, 0), kRed565);

  EXPECT_EQ(Length(number, 0), 8u * 6u * 2u);
  EXPECT_FALSE(m_images.FindImage(nullptr, beep, 0, nullptr, nullptr));
  EXPECT_EQ(beep->m_nDrawn, 0);
  EXPECT_EQ(number->GetCurrentItem(), -1);
}

// The web service shows its live controls itself: they stay out of the page picture and,
// asked for, bring their state pictures; the picture panel is drawn and brings them too.
TEST_F(CompiledPictures, TheWebBackgroundLeavesOutLiveWebControls) {
  CItemControl* button = Place(8, 10, 10, 8, 6);
  CItemControl* number = Place(13, 40, 30, 8, 6);
  CItemControl* panel = Place(36, 60, 30, 8, 6);
  m_screen.GetStyleAttributes()->SetWidth(100);
  m_screen.GetStyleAttributes()->SetHeight(50);
  for (int dynamic = 0; dynamic <= 1; ++dynamic) {
    m_images.RemoveAll();
    m_screen.RenderBackgroundImage(0, dynamic);
    BYTE* page = nullptr;
    ASSERT_TRUE(m_images.FindImage(&m_screen, nullptr, 0, &page, nullptr));
    const int width = m_screen.GetWidth();
    EXPECT_EQ(PixelAt(page, width, 11, 11), PixelAt(page, width, 0, 0)) << dynamic;
    EXPECT_EQ(PixelAt(page, width, 41, 31), kRed565) << dynamic;
    EXPECT_EQ(PixelAt(page, width, 61, 31), kRed565) << dynamic;
    EXPECT_EQ(m_images.FindImage(nullptr, button, 0, nullptr, nullptr), dynamic);
    EXPECT_EQ(m_images.FindImage(nullptr, panel, 0, nullptr, nullptr), dynamic);
    EXPECT_EQ(m_images.FindImage(nullptr, number, 0, nullptr, nullptr), 0);
  }
}

// A page picture draws its controls anew and keeps no drawing of them: the editor's next
// drawing makes its own, on what lies beneath the control in the editor.
TEST_F(CompiledPictures, PagePicturesLeaveTheEditorsDrawingToTheEditor) {
  CItemControl* shape = Place(4, 10, 10, 8, 6);
  m_screen.GetStyleAttributes()->SetWidth(100);
  m_screen.GetStyleAttributes()->SetHeight(50);
  COM_GUI_EX::CGUIEXDC editor(nullptr, 100, 50);
  shape->Draw(&editor, 0);
  shape->Draw(&editor, 0);
  ASSERT_EQ(shape->m_nDrawn, 1);  // the second time from the kept drawing

  m_screen.RenderPackageBackground(0, 0);
  EXPECT_EQ(shape->m_nDrawn, 2);
  EXPECT_EQ(shape->IsRedrawPending(), 1);
  shape->Draw(&editor, 0);
  EXPECT_EQ(shape->m_nDrawn, 3);
  EXPECT_EQ(shape->IsRedrawPending(), 0);
}

// The surface beneath the controls' pictures holds the page and its shapes. A shape is drawn
// on it a second time only where the two surfaces may differ: over a control drawn before it,
// or over a shape drawn again for that reason; elsewhere its pixels are copied from the page.
TEST_F(CompiledPictures, ShapesAreDrawnAgainBeneathOnlyWhereTheSurfacesMayDiffer) {
  m_screen.GetStyleAttributes()->SetWidth(200);
  m_screen.GetStyleAttributes()->SetHeight(100);
  CItemControl* apart = Place(4, 10, 10, 8, 6);
  CItemControl* number = Place(13, 100, 50, 8, 6);
  CItemControl* over = Place(5, 104, 52, 8, 6);
  const CControlBase::tagDrawnArea n = number->GetDrawnArea(), o = over->GetDrawnArea();
  const int margin = apart->GetDrawnArea().margin;
  // Its drawn area begins where the number's ends, inside the first shape's.
  const int x = static_cast<int>(std::max(n.left + n.width, o.left)) + margin;
  ASSERT_LT(x - margin, o.left + o.width);
  CItemControl* chained = Place(4, x, 52, 8, 6);
  m_screen.RenderPackageBackground(0, 0);
  EXPECT_EQ(apart->m_nDrawn, 1);
  EXPECT_EQ(over->m_nDrawn, 2);
  EXPECT_EQ(chained->m_nDrawn, 2);
  EXPECT_EQ(number->m_nDrawn, 1 + 3);  // on the page, then its three drawn items
}

// Real controls alike on two pages, at other places: the second page's pictures, taken from
// the drawings the first page's controls left in the compile's memo, are the pictures the
// page gets drawn without it.
TEST_F(CompiledPictures, APageOfControlsAlikeGetsThePicturesItGetsWithoutTheMemo) {
  CScreenBase other{2};
  std::vector<CControlBase*> firstControls, otherControls;
  auto fill = [](CScreenBase& screen, int left, int top, std::vector<CControlBase*>& controls) {
    screen.GetStyleAttributes()->SetWidth(400);
    screen.GetStyleAttributes()->SetHeight(200);
    const int types[] = {2, 4, 5, 6, 7, 8, 9, 10, 12, 17, 29};
    for (int i = 0; i < static_cast<int>(std::size(types)); ++i) {
      CControlBase* control = CreateControl(types[i], &screen, 1, 0);
      ASSERT_NE(control, nullptr);
      CEventBase::SetGlobalEnabled(0);
      control->SetX(left + 25 * i);  // each over a part of the one before
      control->SetY(top + 8 * (i % 3));
      control->SetWidth(50);
      control->SetHeight(24);
      CEventBase::SetGlobalEnabled(1);
      screen.AddControl(control, 1);
      controls.push_back(control);
    }
  };
  fill(m_screen, 10, 10, firstControls);
  // On the second page a coloured rectangle lies beneath some of them: those draw anew.
  CControlBase* beneath = CreateControl(2, &other, 1, 0);
  ASSERT_NE(beneath, nullptr);
  CEventBase::SetGlobalEnabled(0);
  beneath->SetX(60 + 25 * 4);
  beneath->SetY(110);
  beneath->SetWidth(70);
  beneath->SetHeight(40);
  beneath->SetBackColor(RGB(200, 30, 60));
  beneath->SetTransparent(0);
  CEventBase::SetGlobalEnabled(1);
  other.AddControl(beneath, 1);
  fill(other, 60, 120, otherControls);
  // The page's picture, then every item's picture of every control (empty where it has none).
  auto pictures = [this](CScreenBase& screen, const std::vector<CControlBase*>& controls) {
    std::vector<std::vector<BYTE>> out;
    screen.RenderPackageBackground(0, 1);
    auto keep = [&out, this](CScreenBase* source, CControlBase* control, int key) {
      BYTE* data = nullptr;
      UINT length = 0;
      const int found = m_images.FindImage(source, control, key, &data, &length);
      out.emplace_back(found && data ? std::vector<BYTE>(data, data + length) : std::vector<BYTE>());
    };
    keep(&screen, nullptr, 0);
    for (CControlBase* control : controls)
      for (int item = 0; item < control->GetItemCount(); ++item) keep(nullptr, control, item);
    m_images.RemoveAll();
    return out;
  };

  COM_GUI_EX::CDrawingMemo& memo = m_images.Drawings();
  memo.Start();
  pictures(m_screen, firstControls);
  const std::size_t drawnFirst = memo.GetDrawn();
  const std::vector<std::vector<BYTE>> remembered = pictures(other, otherControls);
  EXPECT_GT(memo.GetRecalled(), 0u);
  EXPECT_LT(memo.GetDrawn() - drawnFirst, drawnFirst);
  memo.Stop();
  const std::vector<std::vector<BYTE>> drawn = pictures(other, otherControls);
  ASSERT_EQ(remembered.size(), drawn.size());
  std::size_t pictured = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(remembered[i], drawn[i]) << "picture " << i;
    pictured += drawn[i].empty() ? 0 : 1;
  }
  EXPECT_FALSE(drawn[0].empty()) << "the page";
  EXPECT_GE(pictured, firstControls.size());
}

// Controls of one style on two pages at other places, their items 1 and up drawn whole: each
// such item is drawn once for the compile, the second page's entries hold the bytes the first
// page's got, and the first item, which shows the page beneath, is drawn on each page.
TEST_F(CompiledPictures, ItemsDrawnWholeAreDrawnOncePerStyleForTheCompile) {
  CScreenBase other{2};
  auto* first = static_cast<CWholeItemControl*>(Place(13, 40, 30, 8, 6, &m_screen, MakeWholeItemControl));
  auto* second = static_cast<CWholeItemControl*>(Place(13, 90, 50, 8, 6, &other, MakeWholeItemControl));
  COM_GUI_EX::CGUIEXDC target(nullptr, 200, 100);
  m_images.Drawings().Start();
  first->CompileImages(&target, 0, 1);
  BYTE* data = nullptr;
  const UINT maskLength = Length(first, 1, &data);
  const std::vector<BYTE> firstMask(data, data + maskLength);
  m_images.RemoveAll();
  second->CompileImages(&target, 0, 1);

  EXPECT_EQ(first->m_nItemsDrawn, 2);   // items 1 and 3; 2 is a state bitmap
  EXPECT_EQ(second->m_nItemsDrawn, 0);  // both taken from the first page's
  ASSERT_GT(maskLength, 0u);
  ASSERT_EQ(Length(second, 1, &data), maskLength);
  EXPECT_EQ(std::vector<BYTE>(data, data + maskLength), firstMask);
  EXPECT_EQ(Length(second, 2), sizeof kStateBytes);
  EXPECT_EQ(Length(second, 3), 0u);
  EXPECT_EQ(Length(second, 0), 8u * 6u * 2u);

  // Another style draws its own; a new compile forgets what the last one kept.
  m_images.RemoveAll();
  auto* wider = static_cast<CWholeItemControl*>(Place(13, 10, 10, 9, 6, &other, MakeWholeItemControl));
  wider->CompileImages(&target, 0, 1);
  EXPECT_EQ(wider->m_nItemsDrawn, 2);
  m_images.RemoveAll();
  m_images.ReleaseKeptSurfaces();
  m_images.Drawings().Start();
  second->CompileImages(&target, 0, 1);
  EXPECT_EQ(second->m_nItemsDrawn, 2);
}
