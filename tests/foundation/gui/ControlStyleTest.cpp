// Control styles: when the look renders again, picture layouts, borders, the parent's pixels
// under a transparent look, text placement, and the multi-state look's states and snapshot.
#include <functional>

#include "KitWindowSupport.h"
#include "foundation/gui/ControlMultiStyle.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/Static.h"

using COM_GUI_EX::CControlMultiStyle;
using COM_GUI_EX::CControlStyle;
using COM_GUI_EX::CGUIEXImageLbl;
using kit_test::Near;
using kit_test::PixelOf;

namespace {

// Tests make labels as children of the base fixture's parent, change them through their style
// setters, then call `Render()` and probe single pixels. The probes are in the parent's
// coordinates, so a point inside a label needs the label's origin added: (50, 70) in a label at
// (10, 10) is read at (60, 80).
class ControlStyleTest : public kit_test::KitWindowTest {
 protected:
  // A borderless white label at `rect`.
  CGUIEXImageLbl& Label(RECT rect, LPCSTR text = "", DWORD style = 0) {
    // The control id grows with the vector, 100 for the first label and 101 for the next.
    // Destroyed labels keep their entry, so an id is not used twice within one test.
    auto label = std::make_unique<CGUIEXImageLbl>();
    EXPECT_TRUE(label->Create(text, WS_CHILD | WS_VISIBLE | style, rect, &parent, 100 + labels.size()));
    label->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
    labels.push_back(std::move(label));
    // The vector holds pointers, so this reference stays valid when later labels make the vector
    // grow.
    return *labels.back();
  }
  // Draws the style once on the control's own DC, which leaves it rendered and unmodified.
  static void Settle(CControlStyle& style, CWnd& control) {
    // Tests settle a look before they look for a change, because creating and preparing a control
    // may already have marked it.
    CDC* dc = control.GetDC();
    style.Draw(dc, &control);
    control.ReleaseDC(dc);
  }
  // The leftmost and topmost dark pixel inside `area` of a rendering, or (-1, -1).
  static CPoint FirstDark(const platform::CSurface& picture, const CRect& area) {
    // The two minima are taken separately, so the result need not be a dark pixel itself: dark
    // pixels at (5, 9) and (8, 2) give (5, 2). Only the red channel is read, which is enough for
    // black text on white.
    CPoint first(-1, -1);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (GetRValue(PixelOf(picture, x, y)) < 128) {
          if (first.x < 0 || x < first.x) first.x = x;
          if (first.y < 0 || y < first.y) first.y = y;
        }
    return first;
  }

  // Members of this class are destroyed before those of its base, and an entry stays here even
  // after its window was destroyed.
  std::vector<std::unique_ptr<CGUIEXImageLbl>> labels;
};

// Most setters compare with the stored value and leave the look alone when nothing differs. The
// table also fixes the exceptions: setting transparency marks the look even with an unchanged
// value, and so does a picture that fails to load.
TEST_F(ControlStyleTest, ChangesMarkTheLookModifiedOnlyWhenTheyChangeSomething) {
  // The size matters to the last two cases: the label is 60 - 10 = 50 wide and 30 - 10 = 20 high,
  // so a size message of 50 by 20 repeats what it has and 51 by 20 does not. All cases share this
  // label, so changes of earlier ones stay in force.
  CGUIEXImageLbl& label = Label({10, 10, 60, 30});
  struct Case {
    const char* what;
    std::function<void(CControlStyle&)> prepare;
    std::function<void(CControlStyle&)> change;
    bool marks;
  } const cases[] = {
      {"same background", nullptr, [](CControlStyle& s) { s.SetBkColor(0xFFFFFF); }, false},
      {"new background", nullptr, [](CControlStyle& s) { s.SetBkColor(0x123456); }, true},
      {"transparency set to what it is", nullptr, [](CControlStyle& s) { s.SetTransparent(0); }, true},
      {"same face", [](CControlStyle& s) { s.SetFontFace("Arial"); }, [](CControlStyle& s) { s.SetFontFace("Arial"); },
       false},
      {"face differing only in case", [](CControlStyle& s) { s.SetFontFace("Arial"); },
       [](CControlStyle& s) { s.SetFontFace("ARIAL"); }, true},
      {"one of two offsets", nullptr, [](CControlStyle& s) { s.SetTextOffset(0, 3); }, true},
      {"same picture place", nullptr, [](CControlStyle& s) { s.SetImagePos(0, 0); }, false},
      {"missing picture", nullptr, [](CControlStyle& s) { s.LoadImage(1, "NOSUCHTYPE", nullptr); }, true},
      {"same size message", nullptr, [](CControlStyle& s) { s.SetParams(SIZE_RESTORED, 50, 20); }, false},
      {"new size message", nullptr, [](CControlStyle& s) { s.SetParams(SIZE_RESTORED, 51, 20); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case without preparation holds an empty function, which tests false here and would throw
    // if called.
    if (c.prepare) c.prepare(label);
    // Drawing comes after the preparation, since that may mark the look too. Only then can a mark
    // be put down to the change under test.
    Settle(label, label);
    ASSERT_FALSE(label.IsModified());
    c.change(label);
    EXPECT_EQ(label.IsModified() != 0, c.marks);
  }

  // A style's first size parameters are stored without rendering again.
  CStatic plain;
  // The style below is a separate object that this static control knows nothing of, so no size
  // message reaches it before the test's own calls. That makes the first `SetParams` really its
  // first.
  ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 99));
  CControlStyle style;
  Settle(style, plain);
  style.SetParams(0, 10, 10);
  EXPECT_FALSE(style.IsModified());
  style.SetParams(0, 10, 10);
  EXPECT_FALSE(style.IsModified());
  // Only the height differs from the stored 10 by 10, and one differing parameter is enough to
  // mark the look.
  style.SetParams(0, 10, 11);
  EXPECT_TRUE(style.IsModified());
}

TEST_F(ControlStyleTest, APaintCopiesTheCachedLookUntilItIsMarkedModified) {
  CGUIEXImageLbl& label = Label({10, 10, 110, 50}, "WWWW");
  label.SetFontSize(20);
  const CRect area(10, 10, 110, 50);
  // The text has to be seen once, or the missing ink at the end would prove nothing.
  EXPECT_GE(FirstDark(*Render(), area).x, 0);
  ::SetWindowTextA(label.GetSafeHwnd(), "");  // behind the style's back: the cache still holds the text
  EXPECT_GE(FirstDark(*Render(), area).x, 0);
  // The mark makes the next paint render afresh, and it then reads the window text, which is empty
  // by now.
  label.SetModified();
  EXPECT_EQ(FirstDark(*Render(), area).x, -1);
}

TEST_F(ControlStyleTest, PicturesAreLaidOutByTheirMode) {
  // The picture's size comes first, then the box. For 200 by 100 in 100 by 100 the scales are 0.5
  // and 1: contain takes the smaller and gives 100 by 50, cover the larger and gives 200 by 100.
  // For 100 by 300 contain scales by a third, and 33.3 is cut to 33.
  EXPECT_EQ(CControlStyle::CoverSize(200, 100, 100, 100), CSize(200, 100));
  EXPECT_EQ(CControlStyle::ContainSize(200, 100, 100, 100), CSize(100, 50));
  EXPECT_EQ(CControlStyle::CoverSize(100, 300, 100, 100), CSize(100, 300));
  EXPECT_EQ(CControlStyle::ContainSize(100, 300, 100, 100), CSize(33, 100));

  const COLORREF blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  struct Probe {
    // Relative to the label's top left corner; the check adds the label's origin of 10.
    int x, y;
    COLORREF colour;
  };
  struct Case {
    const char* what;
    int mode;
    POINT place;
    std::vector<Probe> probes;
  } const cases[] = {
      {"own size at its place", 0, {0, 60}, {{50, 70, blue}, {50, 50, white}}},
      {"cover fills the client area", 1, {0, 0}, {{50, 90, blue}, {99, 99, blue}}},
      {"stretched", 2, {0, 0}, {{99, 99, blue}, {0, 99, blue}}},
      {"contain keeps the aspect", 3, {0, 0}, {{50, 25, blue}, {99, 45, blue}, {50, 75, white}}},
      {"cover with mirrored edges", 4, {0, 0}, {{50, 90, blue}}},
      {"stretched with mirrored edges", 5, {0, 0}, {{99, 99, blue}}},
      {"contain with mirrored edges", 6, {0, 0}, {{50, 25, blue}, {50, 75, white}}},
      {"unknown mode draws nothing", 7, {0, 0}, {{50, 25, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGUIEXImageLbl& label = Label({10, 10, 110, 110});
    ASSERT_NE(label.LoadImage(kit_test::kWide, kit_test::kPictureType, GetModuleHandle(nullptr)), nullptr);
    label.SetImageMode(c.mode);
    label.SetImagePos(c.place.x, c.place.y);
    const auto picture = Render();
    for (const Probe& probe : c.probes) {
      EXPECT_EQ(PixelOf(*picture, 10 + probe.x, 10 + probe.y), probe.colour) << probe.x << "," << probe.y;
    }
    // Every case puts its label on the same rectangle, so the old window must go before the next
    // is rendered there.
    label.DestroyWindow();
  }
}

// Scaling a small picture up samples beyond its edge. With the edges mirrored those samples repeat
// the border colour, so even the outermost pixels stay pure red instead of mixing with what lies
// around. The right and bottom edges are exclusive, hence 109 for a label ending at 110.
TEST_F(ControlStyleTest, MirroredEdgesKeepAStretchedPicturesBorderColour) {
  CGUIEXImageLbl& label = Label({10, 10, 110, 110});
  label.LoadImage(kit_test::kSmall, kit_test::kPictureType, GetModuleHandle(nullptr));
  label.SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH_TILED);
  const auto picture = Render();
  for (POINT corner : {POINT{10, 10}, POINT{109, 10}, POINT{10, 109}, POINT{109, 109}})
    EXPECT_EQ(PixelOf(*picture, corner.x, corner.y), RGB(255, 0, 0)) << corner.x << "," << corner.y;
}

TEST_F(ControlStyleTest, BordersAreFlatBevelledOrNone) {
  const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128);
  // The bevel lays white at alpha 0x50 over the outline's top and left pixels and black at
  // alpha 0x50 over the row and column just inside its bottom and right edges (an aliased
  // fill takes the pixels whose centres lie on its top and left edges).
  const COLORREF light = RGB(168, 168, 168), shade = RGB(175, 175, 175);
  struct Case {
    int style;
    COLORREF outline, topLeft, insideBottomRight;
  } const cases[] = {
      {0, white, white, white},
      {1, grey, grey, white},
      {2, grey, light, shade},
      {3, white, white, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The label covers x 10 to 49 and y 10 to 29, so row 29 and column 49 are its outline, and row
    // 28 and column 48 lie just inside.
    CGUIEXImageLbl& label = Label({10, 10, 50, 30});
    label.SetBorderColor(grey);
    label.SetBorderStyle(c.style);
    const auto picture = Render();
    EXPECT_TRUE(Near(PixelOf(*picture, 30, 10), c.topLeft));
    EXPECT_TRUE(Near(PixelOf(*picture, 10, 20), c.topLeft));
    EXPECT_EQ(PixelOf(*picture, 30, 29), c.outline);
    EXPECT_EQ(PixelOf(*picture, 49, 20), c.outline);
    EXPECT_TRUE(Near(PixelOf(*picture, 30, 28), c.insideBottomRight));
    EXPECT_TRUE(Near(PixelOf(*picture, 48, 20), c.insideBottomRight));
    EXPECT_EQ(PixelOf(*picture, 30, 20), white);
    label.DestroyWindow();
  }
}

// Both labels straddle the line where the parent's red meets its blue. The clear one must show
// both colours, each at its own place, while the opaque one stays white.
TEST_F(ControlStyleTest, ATransparentLookShowsTheParentUnderIt) {
  CGUIEXImageLbl& clear = Label({80, 10, 120, 30});
  clear.SetTransparent(1);
  CGUIEXImageLbl& opaque = Label({80, 40, 120, 60});
  const auto picture = Render();
  EXPECT_EQ(PixelOf(*picture, 85, 20), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(*picture, 115, 20), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(*picture, 85, 50), RGB(255, 255, 255));
  (void)opaque;
}

TEST_F(ControlStyleTest, ATextOffsetMovesTheWholeTextBox) {
  const CRect area(10, 10, 110, 50);
  CPoint first[2];
  for (int offset : {0, 5}) {
    CGUIEXImageLbl& label = Label(area, "Wide");
    label.SetFontFace("Arial");
    label.SetFontSize(14);
    // Right alignment tells a moved box from a shrunk one: if only the left edge took the offset,
    // the text would stay at the old right edge.
    label.SetTextAlign(COM_GUI_EX::GUIEX_ALIGN_RIGHT);
    label.SetTextOffset(offset, offset);
    // Offset 0 goes to slot 0 and offset 5 to slot 1.
    first[offset / 5] = FirstDark(*Render(), area);
    label.DestroyWindow();
  }
  // Without any ink both points would be (-1, -1), and the differences below would mean nothing.
  ASSERT_GE(first[0].x, 0);
  EXPECT_EQ(first[1].x, first[0].x + 5);  // the box moved rather than shrank
  EXPECT_EQ(first[1].y, first[0].y + 5);
}

// A new object already has the look for state 0, so adding 0 is refused as a duplicate. Choosing
// an unknown state fails and keeps the current one, and a look's address survives a change of
// state, so a pointer from `FindStyle` can be held across it.
TEST_F(ControlStyleTest, MultiStyleKeepsOneLookPerKnownState) {
  CControlMultiStyle looks;
  EXPECT_EQ(looks.GetStateCount(), 1);
  EXPECT_FALSE(looks.AddState(0));
  EXPECT_TRUE(looks.AddState(7));
  EXPECT_TRUE(looks.HasState(7));
  EXPECT_FALSE(looks.SetState(9));
  EXPECT_EQ(looks.GetCurrentState(), 0);
  EXPECT_EQ(looks.FindStyle(9), nullptr);
  CControlStyle* seven = looks.FindStyle(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_TRUE(looks.SetState(7));
  EXPECT_EQ(looks.FindStyle(7), seven);
  EXPECT_NE(looks.FindStyle(0), seven);
  looks.SetStateBkColor(0x010203, 9);  // an unknown key changes nothing
  EXPECT_EQ(looks.GetStateCount(), 2);
}

// The first `Render()` takes the snapshot. Neither the move nor the mark takes a new one, so the
// look is rendered again over the old pixels: x 155 is 5 pixels into the moved button, just as 85
// was before, and is still red.
TEST_F(ControlStyleTest, AllStatesShareTheParentSnapshotTakenAtTheFirstDraw) {
  COM_GUI_EX::CGUIEXSmoothBtn button;
  const CRect place(80, 10, 120, 30);
  ASSERT_TRUE(button.Create("", &place, &parent, 300, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0));
  button.SetTransparent(1);
  button.SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  auto picture = Render();
  EXPECT_EQ(PixelOf(*picture, 85, 20), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(*picture, 115, 20), RGB(0, 0, 255));
  // Moved over the blue half, the button still shows where it first stood.
  button.MoveWindow(150, 10, 40, 20);
  button.SetModified();
  picture = Render();
  EXPECT_EQ(PixelOf(*picture, 155, 20), RGB(255, 0, 0));
}

}  // namespace
