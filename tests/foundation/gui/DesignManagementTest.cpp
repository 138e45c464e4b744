// The dialog look: fonts and sizes from the string tables, the looks the creators and
// stylers give, and the drawings by pixel.
#include <cstring>
#include <vector>

#include "../support/ChosenLanguage.h"
#include "KitWindowSupport.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/DesignManagementResource.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Window.h"

using COM_GUI_EX::CControlStyle;
using COM_GUI_EX::CGUIEXDC;
using COM_GUI_EX::CGUIEXImageLbl;
using COM_GUI_EX::CGUIEXSmoothBtn;
using kit_test::Near;

namespace {

using basic_colours::kWhite;
using basic_colours::kBlack;
// "宋体" in the system code page.
constexpr const char* kSongTi = "\xCB\xCE\xCC\xE5";

// A negative height is the character height in pixels. A font that cannot be read gives 0, which
// matches none of the expected heights.
LONG FontHeight(CFont* font) {
  LOGFONTA log{};
  return font->GetLogFont(&log) ? log.lfHeight : 0;
}

// The expected result of laying one colour over another, channel by channel; adding 127 before the
// division rounds to the nearest value. Alpha 255 gives `over` and 0 gives `under`. For a channel
// of 10 over 255 at alpha 160 it is (1600 + 24225 + 127) / 255 = 101.
COLORREF Blend(COLORREF over, BYTE alpha, COLORREF under) {
  auto mix = [&](int a, int b) { return static_cast<BYTE>((a * alpha + b * (255 - alpha) + 127) / 255); };
  return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
             mix(GetBValue(over), GetBValue(under)));
}

TEST(DesignManagementFonts, FacesAndSizesComeFromTheChosenLanguagesTexts) {
  struct Case {
    // Passed to `CChosenLanguage`: 0 picks English, 1 Chinese.
    int chinese;
    const char* face;      // the dialog look's
    const char* textFace;  // as the language's texts name it
    int size, small, status, large;
  } const cases[] = {{0, platform::kInterfaceFace, "Arial", 9, 8, 7, 12}, {1, kSongTi, kSongTi, 9, 9, 8, 13}};
  CParametersBase::GetInstance().Init(1.0);
  for (const Case& c : cases) {
    // The language has to be chosen and its texts applied before the design object is built,
    // because the faces and sizes checked below come from those texts.
    language_test::CChosenLanguage language(c.chinese);
    CLanguage::GetInstance().ApplyLanguage();
    // Cleared in each pass, so the 70 and 25 checked below must have been set by this pass's
    // design object and not left over from the one before.
    g_nButtonWidth = g_nButtonHeight = 0;
    CDesignManagement design;
    EXPECT_STREQ(design.GetFaceName(), c.face) << c.chinese;
    // A page's controls draw in the texts' own face, resolved as a project's faces are.
    EXPECT_STREQ(design.GetTextFaceName(), c.textFace) << c.chinese;
    LOGFONTA textFont{};
    ASSERT_TRUE(design.GetTextFaceFont()->GetLogFont(&textFont));
    EXPECT_STREQ(textFont.lfFaceName, c.textFace) << c.chinese;
    EXPECT_EQ(textFont.lfHeight, -12) << c.chinese;
    EXPECT_EQ(design.GetFontSize(), c.size) << c.chinese;
    EXPECT_EQ(design.GetSmallFontSize(), c.small) << c.chinese;
    EXPECT_EQ(design.GetStatusFontSize(), c.status) << c.chinese;
    EXPECT_EQ(design.GetLargeFontSize(), c.large) << c.chinese;
    // Points to pixels at 96 DPI: 9 → 12, 8 → 11.
    EXPECT_EQ(FontHeight(design.GetNormalFont()), -12) << c.chinese;
    // Small text is 8 points in English, and 8 * 96 / 72 = 10.67 rounds to 11. In Chinese it is 9
    // points, the same 12 pixels as the normal font.
    EXPECT_EQ(FontHeight(design.GetSmallFont()), c.small == 8 ? -11 : -12) << c.chinese;
    EXPECT_EQ(FontHeight(design.GetControlFont()), -12) << c.chinese;
    EXPECT_EQ(g_nButtonWidth, 70);
    EXPECT_EQ(g_nButtonHeight, 25);
    EXPECT_TRUE(design.GetHandCursor());
    EXPECT_EQ(design.GetBkColor(), GetStyleColor(96));
  }
  // The texts live in a singleton that outlasts this test, and the last pass left the Chinese ones
  // applied.
  language_test::CChosenLanguage english(0);
  CLanguage::GetInstance().ApplyLanguage();
}

// The first `GetInstance` builds the object and hands it to the application, and later calls
// return that same one. Deleting goes through the application, which also clears its pointer;
// `first` dangles from then on.
TEST(DesignManagementInstance, MadeOnceAndOwnedByTheApplication) {
  language_test::CChosenLanguage language(0);
  // Needs a clean start: a design object left registered by another test would fail here.
  ASSERT_EQ(theApp.GetDesignManager(), nullptr);
  CDesignManagement* first = CDesignManagement::GetInstance();
  EXPECT_EQ(CDesignManagement::GetInstance(), first);
  EXPECT_EQ(theApp.GetDesignManager(), first);
  theApp.DeleteDesignManager();
  EXPECT_EQ(theApp.GetDesignManager(), nullptr);
}

// Each test lets `m_design` create or style controls on the base fixture's parent, then reads the
// result back through the control's own getters, its window styles or the pixels of its pictures.
class DesignManagementWindows : public kit_test::KitWindowTest {
 protected:
  // The test framework calls this after the members are constructed, so `m_design` already exists
  // when the parameters are initialised here.
  void SetUp() override {
    KitWindowTest::SetUp();
    CParametersBase::GetInstance().Init(1.0);
  }
  // The tests walk keys 0 to 4. Key 1 is the pressed look, the one whose caption and picture are
  // shifted.
  static CControlStyle* Look(CGUIEXSmoothBtn& button, int key) { return button.FindStyle(key); }
  // The centre pixel of a state's picture, or 0 without one.
  // A pixel of the picture's face three quarters across and down: inside a check box's frame
  // and clear of its tick, which runs through the middle.
  static Gdiplus::ARGB PictureFace(CControlStyle* style) {
    // A missing style or picture gives 0, which is also the value of fully transparent black. The
    // result serves to compare pictures, not to show that one is there.
    Gdiplus::Bitmap* image = style ? style->GetImage() : nullptr;
    if (!image) return 0;
    Gdiplus::Color colour;
    // Multiplying before dividing keeps the integer result exact for a width such as 48, where the
    // probe lands at x 36.
    image->GetPixel(static_cast<INT>(image->GetWidth() * 3 / 4), static_cast<INT>(image->GetHeight() * 3 / 4), &colour);
    return colour.GetValue();
  }

  // How opaque the picture is at (x, y), 0 to 255.
  static int PictureAlphaAt(CControlStyle* style, int x, int y) {
    // The -1 lies below every real alpha, so a missing picture fails a check for opacity instead
    // of passing as transparent.
    Gdiplus::Bitmap* image = style ? style->GetImage() : nullptr;
    if (!image) return -1;
    Gdiplus::Color colour;
    image->GetPixel(x, y, &colour);
    return colour.GetA();
  }

  // Members are constructed in the order they are declared, so the language must stand before
  // `m_design`, which reads its texts while it is being built.
  language_test::CChosenLanguage m_language{0};
  CDesignManagement m_design;
};

TEST_F(DesignManagementWindows, LabelCreatorsGiveTheirSizesAndTheStandardLook) {
  CGUIEXImageLbl labels[4];
  const CRect place(10, 10, 110, 30);
  // The alignment flags have to come back from the label unchanged, here 1 | 8 as 9.
  m_design.CreateLabel(&labels[0], place, "normal", &parent, 1 | 8);
  m_design.CreateSmallLabel(&labels[1], place, "small", &parent, 2, 4711);
  m_design.CreateLargeLabel(&labels[2], place, "large", &parent, 0);
  m_design.CreateStatusLabel(&labels[3], place, "status", &parent, 4);
  struct Expected {
    int points, align;
    // The creators that are given no id use 0xFFFF; only the small label passes one of its own.
    UINT id;
  } const expected[] = {{9, 9, 0xFFFF}, {8, 2, 4711}, {12, 0, 0xFFFF}, {7, 4, 0xFFFF}};
  for (int i = 0; i < 4; ++i) {
    CGUIEXImageLbl& label = labels[i];
    ASSERT_TRUE(label.GetSafeHwnd()) << i;
    EXPECT_TRUE(label.IsWindowVisible()) << i;
    EXPECT_EQ(static_cast<UINT>(label.GetDlgCtrlID()), expected[i].id) << i;
    EXPECT_STREQ(label.GetFontFace(), platform::kInterfaceFace) << i;
    EXPECT_EQ(label.GetFontSize(), expected[i].points) << i;
    EXPECT_EQ(label.GetTextAlign(), expected[i].align) << i;
    EXPECT_EQ(label.IsTransparent(), 1) << i;
    EXPECT_EQ(label.GetBorderStyle(), COM_GUI_EX::BORDER_NONE) << i;
  }
}

// Two classes offer a header label, and both must give the same look. The second label sits lower
// so that the two do not cover each other.
TEST_F(DesignManagementWindows, HeaderLabelsShowTheBandPictureWithIndentedText) {
  CGUIEXImageLbl label;
  CGUIEXImageLbl ownLabel;
  m_design.CreateHeaderLabel(&label, CRect(0, 0, 200, 40), "Header", &parent);
  CDesignManagementResource resource;
  resource.CreateHeaderLabel(&ownLabel, CRect(0, 50, 200, 90), "Header", &parent);
  for (CGUIEXImageLbl* l : {&label, &ownLabel}) {
    ASSERT_TRUE(l->GetImage());
    // The picture is much taller than the 40 pixel labels, which is why the mode has to stretch
    // it.
    EXPECT_EQ(l->GetImage()->GetHeight(), 142u);
    EXPECT_EQ(l->GetImageMode(), COM_GUI_EX::IMAGE_MODE_STRETCH_TILED);
    EXPECT_EQ(l->GetTextAlign(), 1);
    EXPECT_EQ(l->GetTextOffset(), CPoint(20, 0));
    EXPECT_EQ(l->GetBorderStyle(), COM_GUI_EX::BORDER_NONE);
    EXPECT_EQ(l->GetFontSize(), 9);
  }
}

TEST_F(DesignManagementWindows, EditCreatorsGiveTheirStylesAndTheNormalFont) {
  CEdit plain, framed, number, digits;
  const CRect place(10, 10, 110, 30);
  m_design.CreateEdit(&plain, place, 301, &parent);
  m_design.CreateFramedEdit(&framed, place, 302, &parent);
  // The last argument decides about `ES_NUMBER`: with 0 the field is only right aligned, with 1 it
  // also accepts nothing but digits.
  m_design.CreateNumberEdit(&number, place, 303, &parent, 0);
  m_design.CreateNumberEdit(&digits, place, 304, &parent, 1);
  struct Case {
    CEdit* edit;
    // All bits of `style` must be set and all of `notStyle` clear; other bits are not looked at.
    // An `exStyle` of 0 therefore checks nothing for the plain field.
    DWORD style, notStyle, exStyle;
  } const cases[] = {
      {&plain, WS_TABSTOP | ES_AUTOHSCROLL, WS_DLGFRAME | ES_RIGHT, 0},
      {&framed, WS_DLGFRAME | WS_TABSTOP | ES_AUTOHSCROLL, ES_RIGHT | ES_NUMBER, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
      {&number, WS_DLGFRAME | ES_RIGHT, ES_NUMBER, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
      {&digits, WS_DLGFRAME | ES_RIGHT | ES_NUMBER, 0, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
  };
  for (const Case& c : cases) {
    const HWND hwnd = c.edit->GetSafeHwnd();
    ASSERT_TRUE(hwnd);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    EXPECT_EQ(style & c.style, c.style) << GetDlgCtrlID(hwnd);
    EXPECT_EQ(style & c.notStyle, 0u) << GetDlgCtrlID(hwnd);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & c.exStyle, c.exStyle) << GetDlgCtrlID(hwnd);
    // `WM_GETFONT` returns the handle itself, so this shows the field uses the design's own font
    // and not an equal copy. The design object must outlive the controls that draw with it.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)), m_design.GetNormalFont()->GetSafeHandle());
  }
  // Size 1 selects the small font and replaces the normal one given at creation.
  m_design.ApplyFont(&plain, 1);
  EXPECT_EQ(reinterpret_cast<HFONT>(plain.SendMessage(WM_GETFONT)), m_design.GetSmallFont()->GetSafeHandle());
}

// A check box shows its choice by its picture alone, and each state has its own look. The swap
// must therefore reach all five, or the old picture would come back as soon as the button changed
// state.
TEST_F(DesignManagementWindows, RoundCheckBoxesSwapTheirPicturesInEveryState) {
  CGUIEXSmoothBtn box, settings, never;
  m_design.CreateRoundCheckBox(&box, CRect(10, 10, 30, 30), 401, &parent);
  m_design.CreateSettingsButton(&settings, CRect(40, 10, 88, 58), 402, &parent);
  EXPECT_TRUE(GetWindowLongA(box.GetSafeHwnd(), GWL_STYLE) & WS_TABSTOP);
  const Gdiplus::ARGB unchecked = PictureFace(Look(box, 0));
  for (int key = 0; key <= 4; ++key) {
    EXPECT_EQ(PictureFace(Look(box, key)), unchecked) << key;
    EXPECT_EQ(Look(box, key)->GetImageMode(), COM_GUI_EX::IMAGE_MODE_COVER) << key;
    EXPECT_EQ(Look(box, key)->GetBorderStyle(), COM_GUI_EX::BORDER_NONE) << key;
    // The pressed look moves its picture one pixel right and down.
    EXPECT_EQ(Look(box, key)->GetImagePos(), key == 1 ? CPoint(1, 1) : CPoint(0, 0)) << key;
    EXPECT_EQ(Look(settings, key)->GetBkColor(), 0xF9F1E9u) << key;
    EXPECT_EQ(Look(settings, key)->GetImage()->GetWidth(), 48u) << key;
  }
  m_design.ShowChecked(&box);
  // Read from one state and then compared with all of them, so a state that kept the unchecked
  // picture would show up.
  const Gdiplus::ARGB checked = PictureFace(Look(box, 3));
  EXPECT_NE(checked, unchecked);
  for (int key = 0; key <= 4; ++key) EXPECT_EQ(PictureFace(Look(box, key)), checked) << key;
  m_design.ShowUnchecked(&box);
  EXPECT_EQ(PictureFace(Look(box, 2)), unchecked);
  // Each is an on/off choice of its own, so both pictures are boxes (inked near their corners),
  // not the rings of a group of exclusive choices.
  EXPECT_GT(PictureAlphaAt(Look(box, 0), 3, 3), 128) << "unchecked";
  m_design.ShowChecked(&box);
  EXPECT_GT(PictureAlphaAt(Look(box, 0), 3, 3), 128) << "checked";
  m_design.ShowUnchecked(&box);
  // Without a window nothing is loaded.
  m_design.ShowChecked(&never);
  m_design.ShowChecked(nullptr);
  // The button was never created, and the calls on it and on a null pointer must simply return.
  EXPECT_EQ(Look(never, 0)->GetImage(), nullptr);
}

// The caption sits 1 pixel down, or 2 on a tall button, and pressing adds one pixel each way: (0,
// 2) becomes (1, 3). The border flag changes neither the offsets nor the colours of the
// background.
TEST_F(DesignManagementWindows, StyleButtonSetsBordersColoursAndCaptionOffsets) {
  struct Case {
    int tall, bordered;
    CPoint normal, pressed;
  } const cases[] = {
      {0, 0, {0, 1}, {1, 2}}, {1, 0, {0, 2}, {1, 3}}, {0, 1, {0, 1}, {1, 2}}, {1, 1, {0, 2}, {1, 3}}};
  for (const Case& c : cases) {
    CGUIEXSmoothBtn button;
    const CRect place(10, 10, 80, 35);
    ASSERT_TRUE(button.CreateText("OK", &place, &parent, 1, nullptr, false));
    m_design.StyleButton(&button, c.tall, c.bordered);
    for (int key = 0; key <= 4; ++key) {
      CControlStyle* look = Look(button, key);
      EXPECT_EQ(look->GetBorderStyle(), c.bordered ? 1 : 0) << key;
      // The border colour is only checked where a border is drawn.
      if (c.bordered) {
        EXPECT_EQ(look->GetBorderColor(), GetStyleColor(118)) << key;
      }
      // Colour slot 98 belongs to the pressed look and 99 to key 2; the other three states share
      // 97.
      const int slot = key == 1 ? 98 : key == 2 ? 99 : 97;
      EXPECT_EQ(look->GetBkColor(), GetStyleColor(slot)) << key;
      EXPECT_EQ(look->GetTextOffset(), key == 1 ? c.pressed : c.normal) << c.tall << c.bordered << key;
    }
  }
}

TEST_F(DesignManagementWindows, SetLabelTextRendersAgainAndLeavesNoBorder) {
  CGUIEXImageLbl label;
  m_design.CreateLabel(&label, CRect(10, 10, 110, 30), "before", &parent, 0);
  // A border is set on purpose, so that the missing one at the end shows that `SetLabelText`
  // removed it.
  label.SetBorderStyle(COM_GUI_EX::BORDER_FLAT);
  // Rendering clears the mark left by the creation and the border, so a mark found after the new
  // text comes from `SetLabelText`.
  Render();
  EXPECT_FALSE(label.IsModified());
  m_design.SetLabelText(&label, "after");
  char text[16] = {};
  label.GetWindowText(text, sizeof text);
  EXPECT_STREQ(text, "after");
  EXPECT_EQ(label.GetBorderStyle(), COM_GUI_EX::BORDER_NONE);
  EXPECT_TRUE(label.IsModified());
  EXPECT_TRUE(label.IsWindowVisible());
}

// The cursor is stored in the window class, not in the single window, so it applies to every
// window of the button's class. The same call also makes the look transparent and borderless, as
// the last two checks show for key 2.
TEST_F(DesignManagementWindows, HandCursorBecomesTheButtonClassCursor) {
  CGUIEXSmoothBtn button;
  const CRect place(10, 10, 80, 35);
  ASSERT_TRUE(button.CreateText("Link", &place, &parent, 1, nullptr, false));
  m_design.SetHandCursor(&button);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(button.GetSafeHwnd(), GCL_HCURSOR)), m_design.GetHandCursor());
  EXPECT_EQ(Look(button, 2)->IsTransparent(), 1);
  EXPECT_EQ(Look(button, 2)->GetBorderStyle(), 0);
}

// Pressing moves caption and picture together by one pixel: the caption from (-1, -3) to (0, -2),
// the picture to (1, 1). Key 3 has a grey caption instead of a white one.
TEST_F(DesignManagementWindows, SkinButtonsHaveWhiteCaptionsOnTheBluePictures) {
  CDesignManagementResource resource;
  EXPECT_EQ(resource.GetResourceModule(), nullptr);
  EXPECT_EQ(resource.GetSkinButtonFontSize(), 10);
  CGUIEXSmoothBtn button;
  resource.CreateSkinButton(&button, CRect(10, 10, 106, 49), "Apply", &parent, 501);
  ASSERT_TRUE(button.GetSafeHwnd());
  const Gdiplus::ARGB face = PictureFace(Look(button, 0));
  for (int key = 0; key <= 4; ++key) {
    CControlStyle* look = Look(button, key);
    EXPECT_EQ(look->GetFontSize(), 10) << key;
    EXPECT_EQ(look->GetTextColor(), key == 3 ? 0xAAAAAAu : 0xFFFFFFu) << key;
    EXPECT_EQ(look->GetTextOffset(), key == 1 ? CPoint(0, -2) : CPoint(-1, -3)) << key;
    EXPECT_EQ(look->IsTransparent(), 1) << key;
    // Only key 2 has a picture of its own; the other states must show the same face as key 0.
    EXPECT_EQ(PictureFace(look) == face, key != 2) << key;
  }
  EXPECT_EQ(Look(button, 1)->GetImagePos(), CPoint(1, 1));
}

// These tests need no window: they draw on off-screen surfaces made from the desktop's DC and read
// the pixels back. Each surface is cleared to a known background first, so whatever differs from
// it was drawn by the call under test.
class DesignManagementDrawing : public ::testing::Test {
 protected:
  std::unique_ptr<CGUIEXDC> Surface(int w, int h, COLORREF background = kWhite) {
    auto surface = std::make_unique<CGUIEXDC>(m_reference.get(), w, h);
    surface->Clear(background);
    return surface;
  }
  // `GetBits` allocates the block and leaves it to the caller, so it is copied and freed with
  // `delete[]` here. The vectors let whole pictures be compared with one `==`.
  static std::vector<BYTE> Bits(CGUIEXDC& surface) {
    BYTE* block = nullptr;
    int size = 0;
    surface.GetBits(&block, &size);
    std::vector<BYTE> bits(block, block + size);
    delete[] block;
    return bits;
  }
  static COLORREF At(CGUIEXDC& surface, int x, int y) { return surface.GetDC()->GetPixel(x, y); }

  kit_test::DesktopDC m_reference;
  language_test::CChosenLanguage m_language{0};
  CDesignManagement m_design;
};

// Inverting a pixel twice gives its old value back, so the second drawing with the same rectangle
// is what erases the outline. This holds only if both calls touch exactly the same pixels, hence
// the comparison of the whole picture.
TEST_F(DesignManagementDrawing, XorRectanglesDrawnTwiceLeaveThePictureAsItWas) {
  auto surface = Surface(60, 40);
  // Coloured stripes in every third column make sure the inversion is undone on other colours than
  // white too. Columns 11 and 31, probed below, lie between stripes.
  for (int x = 0; x < 60; x += 3) surface->FillRect(x, 0, 1, 40, RGB(30, 140, 200));
  const std::vector<BYTE> before = Bits(*surface);
  const RECT rect{10, 5, 50, 35};
  for (bool dotted : {false, true}) {
    if (dotted) m_design.DrawDottedXorRect(surface.get(), rect);
    else m_design.DrawXorRect(surface.get(), rect);
    EXPECT_NE(Bits(*surface), before) << dotted;
    EXPECT_EQ(At(*surface, 11, 5), kBlack) << dotted;  // white inverted
    EXPECT_EQ(At(*surface, 31, 20), kWhite) << dotted;  // inside untouched
    if (dotted) m_design.DrawDottedXorRect(surface.get(), rect);
    else m_design.DrawXorRect(surface.get(), rect);
    EXPECT_EQ(Bits(*surface), before) << dotted;
  }
  // A solid outline inverts every pixel of its edge, a dotted one only some.
  m_design.DrawDottedXorRect(surface.get(), rect);
  int inverted = 0;
  // An inverted pixel is black where it was white, and (225, 115, 55) where a stripe of (30, 140,
  // 200) ran. The top edge has 40 pixels, of which the dotted outline must change 11 to 29.
  for (int x = 10; x < 50; ++x) inverted += At(*surface, x, 5) == kBlack || At(*surface, x, 5) == RGB(225, 115, 55);
  EXPECT_GT(inverted, 10);
  EXPECT_LT(inverted, 30);
}

// The rubber band is a translucent outline with nothing inside; the selections have a solid
// outline over a faint fill. A `COLORREF` holds blue in its high byte, so 0x990000 is a blue, and
// at alpha 32 over white it comes to (223, 223, 242).
TEST_F(DesignManagementDrawing, RubberBandAndSelectionsAtTheirPixels) {
  const RECT rect{10, 10, 50, 40};
  struct Case {
    int kind;  // 0 rubber band, 1 blue selection, 2 green selection
    COLORREF outline, inside;
  } const cases[] = {
      {0, Blend(0x6A240A, 160, kWhite), kWhite},
      {1, 0x6A240A, Blend(0x990000, 32, kWhite)},
      {2, 0x248A0A, Blend(0x00AA00, 32, kWhite)},
  };
  for (const Case& c : cases) {
    auto surface = Surface(60, 50);
    if (c.kind == 0) m_design.DrawRubberBand(surface.get(), rect);
    else m_design.DrawSelectionRect(surface.get(), rect, c.kind == 2);
    // The right and bottom of the rectangle are exclusive: its last column is 49 and its last row
    // 39, and column 50 must stay untouched.
    for (POINT p : {POINT{10, 25}, POINT{49, 25}, POINT{30, 10}, POINT{30, 39}})
      EXPECT_TRUE(Near(At(*surface, p.x, p.y), c.outline)) << c.kind << " " << p.x << "," << p.y << " "
                                                           << std::hex << At(*surface, p.x, p.y);
    EXPECT_TRUE(Near(At(*surface, 30, 25), c.inside)) << c.kind << " " << std::hex << At(*surface, 30, 25);
    EXPECT_EQ(At(*surface, 9, 25), kWhite) << c.kind;
    EXPECT_EQ(At(*surface, 50, 25), kWhite) << c.kind;
  }
}

// The 100 pixel height split into 4 rows gives 25 each, so from the top at 10 the row lines fall
// at 35, 60 and 85. The first row carries the titles in its own colour.
TEST_F(DesignManagementDrawing, GridRowsColumnsAndCutColumn) {
  auto surface = Surface(220, 120);
  // Measured from the left edge at 10, the sums 50 and 120 put lines at x 60 and 130. The second
  // column has no width, and the last would end at 330, so it is cut at the grid's right edge,
  // 210.
  const int widths[] = {50, 0, 70, 200};
  const LPCSTR titles[] = {"A", "B", nullptr, "D"};
  m_design.DrawGrid(surface.get(), RECT{10, 10, 210, 110}, 4, widths, titles, 4);
  const COLORREF title = GetStyleColor(514), line = GetStyleColor(516);
  EXPECT_EQ(At(*surface, 12, 12), title);
  EXPECT_EQ(At(*surface, 12, 34), title);
  for (int y : {35, 60, 85}) {
    EXPECT_EQ(At(*surface, 100, y), line) << y;
    EXPECT_EQ(At(*surface, 100, y + 1), kWhite) << y;
  }
  EXPECT_EQ(At(*surface, 100, 36), kWhite);
  // Column lines at the running sums 50 and 120; the cut last column has none of its own.
  for (int x = 11; x < 209; ++x) {
    const bool columnLine = x == 60 || x == 130;
    // Checked at every x between the frame's sides, so a stray line from the empty or the cut
    // column would be found as well.
    EXPECT_EQ(At(*surface, x, 100) == line, columnLine) << x;
  }
  for (POINT p : {POINT{10, 50}, POINT{209, 50}, POINT{100, 10}, POINT{100, 109}}) EXPECT_EQ(At(*surface, p.x, p.y), kBlack);
  EXPECT_EQ(At(*surface, 210, 50), kWhite);
  // The titles are drawn in their cells of the first row.
  auto inkIn = [&](int left, int right) {
    // Any pixel that differs from the title colour counts as ink. Rows 11 to 34, and the column
    // ranges below, leave out the frame and the grid lines, which would be counted too.
    int ink = 0;
    for (int x = left; x < right; ++x)
      for (int y = 11; y < 35; ++y) ink += At(*surface, x, y) != title;
    return ink;
  };
  EXPECT_GT(inkIn(11, 60), 0);
  // This range is the third column, whose title is null. It also shows that the title of the
  // zero-width column before it does not spill over.
  EXPECT_EQ(inkIn(61, 130), 0);
  EXPECT_GT(inkIn(131, 209), 0);
}

TEST_F(DesignManagementDrawing, GridEdgeCases) {
  auto single = Surface(100, 40);
  // One row and no columns leave just a title row, with neither a row line nor a column line at
  // the probed x. Rows 0 and 39 belong to the frame and are left out.
  m_design.DrawGrid(single.get(), RECT{0, 0, 100, 40}, 1, nullptr, nullptr, 0);
  for (int y = 1; y < 39; ++y) EXPECT_EQ(At(*single, 50, y), GetStyleColor(514)) << y;

  auto empty = Surface(100, 40);
  const std::vector<BYTE> before = Bits(*empty);
  const int widths[] = {30};
  // A rectangle without height, one whose right lies left of its left, and a row count of 0 must
  // each draw nothing at all, not even the frame.
  m_design.DrawGrid(empty.get(), RECT{0, 10, 100, 10}, 3, widths, nullptr, 1);
  m_design.DrawGrid(empty.get(), RECT{50, 0, 40, 40}, 3, widths, nullptr, 1);
  m_design.DrawGrid(empty.get(), RECT{0, 0, 100, 40}, 0, widths, nullptr, 1);
  EXPECT_EQ(Bits(*empty), before);
}

// The band is 142 rows high however tall the rectangle is: row 141 is the last one painted, almost
// white, and row 142 still shows the black surface.
TEST_F(DesignManagementDrawing, TitleBandFadesOverItsHeightOnly) {
  auto surface = Surface(100, 200, kBlack);
  m_design.DrawTitleBand(surface.get(), RECT{0, 0, 100, 200});
  EXPECT_TRUE(Near(At(*surface, 50, 0), 0xF9F0E8));
  EXPECT_TRUE(Near(At(*surface, 50, 141), 0xFEFEFE));
  EXPECT_EQ(At(*surface, 50, 142), kBlack);
}

// The fill colour covers the whole surface, also left of and above the rectangle, while the
// picture stays inside it: column 79 is the last one before the picture.
TEST_F(DesignManagementDrawing, BackdropFillsTheSurfaceAndStretchesThePictureIntoTheRect) {
  auto surface = Surface(300, 200);
  m_design.DrawBackdrop(surface.get(), RECT{80, 60, 300, 200});
  EXPECT_EQ(At(*surface, 5, 5), GetStyleColor(513));
  EXPECT_EQ(At(*surface, 79, 199), GetStyleColor(513));
  int picture = 0;
  for (int x = 80; x < 300; x += 4)
    for (int y = 60; y < 200; y += 4) picture += At(*surface, x, y) != GetStyleColor(513);
  // The picture may contain the fill colour itself, so no single pixel is fixed. Of the 55 * 35 =
  // 1925 sampled points, more than 100 have to differ.
  EXPECT_GT(picture, 100);
}

}  // namespace
