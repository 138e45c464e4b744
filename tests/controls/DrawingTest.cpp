// What the controls look like in the editor, probed pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/gui/BasicColours.h"
#include "simulation/HMIControlsCommMG.h"
#include "ControlsTestSupport.h"
#include "controls/ControlBButton.h"
#include "controls/ControlImageList.h"
#include "controls/ControlLight.h"
#include "controls/ControlPButton.h"
#include "controls/ControlPicture.h"
#include "controls/ControlSLight.h"
#include "controls/ControlText.h"
#include "controls/ControlTextList.h"
#include "controls/PictureListSet.h"
#include "foundation/common/Language.h"
#include "project/EventBase.h"
#include "project/ScreenBase.h"
#include "platform/win/CodePage.h"
#include "project/ScreensList.h"

using namespace controls_test;

namespace {

// Each test draws a control with DrawDesign onto a probe surface that starts out white, at the top
// left corner of kArea, then reads pixels back. The checks count pixels of a known colour, count
// ink (pixels that are not white) or compare two drawings pixel by pixel. A preview item set with
// SetCurrentItem picks the state to draw, and -1 leaves the choice to the control's own
// properties.
class DrawingTest : public ControlsTest {};

using basic_colours::kWhite;
constexpr COLORREF kDrawingRed = RGB(255, 0, 0);
constexpr COLORREF kEntryColors[] = {RGB(10, 200, 10), RGB(10, 10, 200), RGB(200, 10, 200)};
// 100 x 40 pixels, right and bottom exclusive, which is where the 100 * 40 in the counts below
// comes from.
const RECT kArea{10, 10, 110, 50};

// Row by row, so two results are equal only when the areas have the same size and every pixel
// agrees.
std::vector<COLORREF> PixelsOf(CProbeSurface& surface, const RECT& area) {
  std::vector<COLORREF> pixels;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) pixels.push_back(surface.At(x, y));
  return pixels;
}

// White and black pass as grey too, so the pixel tested has to lie on the control's face and not
// on the page around it.
bool IsGrey(COLORREF colour) { return GetRValue(colour) == GetGValue(colour) && GetGValue(colour) == GetBValue(colour); }

// A picture list told what the simulation reads for it.
class CLivePictureList : public CControlImageList {
 public:
  using CControlImageList::CControlImageList;
  int IsSimulationRunning() override { return 1; }
};

// The lookup is registered as a plain function and carries no state of its own, so the tests hand
// it the word through these two globals.
WORD g_liveWord = 0;
bool g_hasLiveWord = false;
// Leaving the words empty stands for a control whose value has not been read.
void DrawingLiveLookup(CHMIControlsCommNode* /*node*/, int /*item*/, std::vector<WORD>& words) {
  if (g_hasLiveWord) words.push_back(g_liveWord);
}

// The entries differ in back colour alone and have neither text nor picture, so one pixel is
// enough to tell which entry was drawn.
std::vector<BYTE> ThreeEntries() {
  std::vector<tagPictureListEntry> entries(3);
  for (int i = 0; i < 3; ++i) entries[static_cast<std::size_t>(i)].backColor = kEntryColors[i];
  return CPictureListSet::Write(entries);
}

// The back colour of the entry drawn: the frame's fill in the middle of the control.
COLORREF DrawnEntryColor(CControlImageList& list) {
  // A fresh surface for each call keeps the entry drawn before from showing through.
  CProbeSurface surface;
  list.DrawDesign(surface.get(), kArea.left, kArea.top);
  // The centre of kArea: 10 + 100 / 2 = 60 and 10 + 40 / 2 = 30. A list placed elsewhere or in
  // another size would need another point.
  return surface.At(60, 30);
}

}  // namespace

TEST_F(DrawingTest, NewStaticTextSaysStaticTextInTheChosenLanguage) {
  EXPECT_EQ(CString(Make<CControlText>()->GetText()), CString("Static Text"));
  SelectUI(1);
  CString chinese;
  CLanguage::GetInstance().LoadChineseText(chinese, 7521);
  // A second control is made because the first took its text before the language changed.
  EXPECT_EQ(CString(Make<CControlText>()->GetText()), chinese);
}

TEST_F(DrawingTest, TransparentTextPaintsNoBackground) {
  auto text = Make<CControlText>();
  // Without its default text the control has only its background left to paint, so any ink found
  // is background.
  text->SetText("");
  text->SetBackColor(kDrawingRed);
  CProbeSurface transparent;
  text->DrawDesign(transparent.get(), kArea.left, kArea.top);
  EXPECT_EQ(transparent.InkIn(kArea), 0);
  text->SetTransparent(0);
  CProbeSurface filled;
  text->DrawDesign(filled.get(), kArea.left, kArea.top);
  EXPECT_EQ(filled.CountOf(kArea, kDrawingRed), 100 * 40);
}

TEST_F(DrawingTest, PictureWithoutDataShowsNoPictureBox) {
  auto picture = Make<CControlPicture>();
  CProbeSurface surface;
  picture->DrawDesign(surface.get(), kArea.left, kArea.top);
  // The fill must cover more than 2000 of the 4000 pixels; the ink in other colours is then the
  // text.
  EXPECT_GT(surface.CountOf(kArea, CControlPicture::kEmptyColor), 100 * 40 / 2);
  EXPECT_GT(surface.InkIn(kArea) - surface.CountOf(kArea, CControlPicture::kEmptyColor), 0) << "the text";
  int width = 0, height = 0;
  EXPECT_EQ(picture->ComputeMinimumSize(width, height), 0);
  // Both start at 0, so a product of 1 shows that both were written even though the call returns
  // 0.
  EXPECT_EQ(width * height, 1);
  // The size handler keeps a control at least one pixel wide; a record may still say 0.
  CEventBase::SetGlobalEnabled(0);
  picture->SetWidth(0);
  CEventBase::SetGlobalEnabled(1);
  CProbeSurface empty;
  picture->DrawDesign(empty.get(), kArea.left, kArea.top);
  EXPECT_EQ(empty.InkIn(RECT{0, 0, 200, 120}), 0);
}

// "Display" chooses unless a preview item does; a choice past the entries shows the first.
TEST_F(DrawingTest, PictureListDrawsTheChosenEntry) {
  auto list = Make<CControlImageList>();
  list->SetImageSet(ThreeEntries());
  // A count below the three entries does not limit the preview: item 2 still draws the third
  // entry.
  list->SetCount(2);
  // Display 3 is past entries 0..2 and falls back to entry 0. Item 2 wins over display 0, and item
  // 0 wins over display 1, so 0 is a real preview choice and only -1 means none.
  struct Case {
    int display, item;
    COLORREF drawn;
  } cases[] = {{1, -1, kEntryColors[1]}, {3, -1, kEntryColors[0]}, {0, 2, kEntryColors[2]}, {1, 0, kEntryColors[0]}};
  for (const Case& c : cases) {
    list->SetDisplayStatus(c.display);
    list->SetCurrentItem(c.item);
    EXPECT_EQ(DrawnEntryColor(*list), c.drawn) << c.display << " " << c.item;
  }
  list->SetTransparent(1);
  CProbeSurface transparent;
  list->DrawDesign(transparent.get(), kArea.left, kArea.top);
  EXPECT_EQ(transparent.InkIn(RECT{0, 0, 200, 120}), 0) << "no frame, and the entries have no text";
}

TEST_F(DrawingTest, PictureListInSimulationShowsTheLiveValueClamped) {
  auto list = std::make_unique<CLivePictureList>(Page(), 1);
  Place(*list, kArea.left, kArea.top, 100, 40);
  list->SetImageSet(ThreeEntries());
  // The lookup belongs to the class, not to this list, so it is reset at the end; otherwise
  // controls in later tests would still read the globals above.
  CControlBase::SetRuntimeLookup(DrawingLiveLookup);
  // A live word past the end shows the last entry (7 gives entry 2), unlike a "Display" choice
  // past the end, which shows the first. 0xFFFF also gives the last, so the word is not taken as
  // -1. Without a word, or without a node even though a word is waiting, entry 0 is drawn.
  struct Case {
    bool linked, hasWord;
    WORD word;
    COLORREF drawn;
  } cases[] = {{true, true, 7, kEntryColors[2]},   {true, true, 1, kEntryColors[1]},
               {true, false, 0, kEntryColors[0]},  {false, true, 2, kEntryColors[0]},
               {true, true, 0xFFFF, kEntryColors[2]}};
  for (const Case& c : cases) {
    list->SetCommNode(c.linked ? LiveNode() : nullptr);
    g_hasLiveWord = c.hasWord;
    g_liveWord = c.word;
    EXPECT_EQ(DrawnEntryColor(*list), c.drawn) << c.word;
  }
  CControlBase::SetRuntimeLookup(nullptr);
}

// The set comes from the project file: entries that do not fit draw as missing.
TEST_F(DrawingTest, PictureListSetsThatDoNotFitDrawTheDefaults) {
  const std::vector<BYTE> good = ThreeEntries();
  // Every set starts from a new copy of the good one and so has a single defect. The offset plus
  // the bytes must stay inside that copy, as nothing checks it here.
  auto damaged = [&](std::size_t offset, std::vector<BYTE> bytes) {
    std::vector<BYTE> set = good;
    for (std::size_t i = 0; i < bytes.size(); ++i) set[offset + i] = bytes[i];
    return set;
  };
  // The entry count is at byte 4, and the table of 4-byte entry offsets starts at byte 8. With
  // three entries the first one begins at 8 + 12 = 20.
  const std::size_t firstEntry = 8 + 3 * 4;
  // The large values also probe sums that wrap in 32 bits: 0x3FFFFFFF entries * 4 + 8 comes to 4,
  // and offset 0xFFFFFFF0 + 24 comes to 8. The set cut to 30 bytes keeps its whole offset table
  // but ends inside the first entry's 24-byte header, which runs from 20 to 44.
  const std::vector<std::vector<BYTE>> sets = {
      damaged(4, {0xFF, 0xFF, 0xFF, 0x3F}),                 // more entries than bytes
      damaged(8, {0xF0, 0xFF, 0xFF, 0xFF}),                 // entry 0 offset past the end
      damaged(firstEntry, {0xFF, 0xFF, 0xFF, 0xFF}),        // entry size past the end
      damaged(firstEntry + 4, {0, 0, 0, 0}),                // not an entry
      damaged(firstEntry + 20, {0xFF, 0xFF, 0xFF, 0xFF}),   // picture past its entry
      damaged(firstEntry + 16, {0xFF, 0xFF}),               // text past its entry
      std::vector<BYTE>(good.begin(), good.begin() + 30),   // cut short
  };
  for (std::size_t i = 0; i < sets.size(); ++i) {
    auto list = Make<CControlImageList>();
    list->SetImageSet(sets[i]);
    EXPECT_EQ(DrawnEntryColor(*list), tagPictureListEntry::kDefaultBackColor) << i;
  }
}

TEST_F(DrawingTest, PictureListSetReaderKeepsTextsInsideTheirSizes) {
  std::vector<tagPictureListEntry> entries(2);
  entries[0].text = "first";
  entries[0].path = "a.png";
  entries[0].image = {1, 2, 3};
  entries[1].text = "second";
  std::vector<BYTE> set = CPictureListSet::Write(entries);
  const CPictureListSet reader(set);
  ASSERT_EQ(reader.GetCount(), 2);
  tagPictureListEntry read;
  ASSERT_TRUE(reader.ReadEntry(0, read));
  EXPECT_EQ(read.text, CString("first"));
  EXPECT_EQ(read.path, CString("a.png"));
  EXPECT_EQ(read.image, (std::vector<BYTE>{1, 2, 3}));
  // The index equal to the count is already refused.
  EXPECT_FALSE(reader.ReadEntry(2, read));
  // A text without its NUL ends with its size, not in the path behind it.
  const std::size_t text = 8 + 2 * 4 + 24;
  // Entry 0's text starts at 8 + 8 + 24 = 40, and "first" fills bytes 40 to 44, so this overwrites
  // its NUL at 45. The stored size includes that byte, hence "firstX".
  set[text + 5] = 'X';
  const CPictureListSet unterminated(set);
  ASSERT_TRUE(unterminated.ReadEntry(0, read));
  EXPECT_EQ(read.text, CString("firstX"));
  EXPECT_EQ(read.path, CString("a.png"));
}

// Item 0 is the pressed look: the ON skin and no text.
TEST_F(DrawingTest, BitButtonAtItemZeroShowsTheOnSkinWithoutText) {
  auto button = Make<CControlBButton>();
  // The pressed look is drawn while the button still has its texts. Its match with the ON look
  // drawn later, once the texts are blank, is what proves that item 0 leaves the text out.
  CProbeSurface pressed, on, off;
  button->SetCurrentItem(0);
  button->DrawDesign(pressed.get(), kArea.left, kArea.top);
  button->SetCurrentItem(1);
  button->DrawDesign(off.get(), kArea.left, kArea.top);
  // SetText changes the text of the state "Display Status" names, so it takes one call under 1 and
  // one under 0 to blank both.
  SetNamed(*button, "Display Status", 1);
  button->SetText("");
  SetNamed(*button, "Display Status", 0);
  button->SetText("");
  button->SetCurrentItem(2);
  button->DrawDesign(on.get(), kArea.left, kArea.top);
  EXPECT_EQ(PixelsOf(pressed, kArea), PixelsOf(on, kArea));
  EXPECT_NE(PixelsOf(pressed, kArea), PixelsOf(off, kArea));
  // Rules out that the two drawings match only because both are empty.
  EXPECT_GT(pressed.InkIn(kArea), 0);
}

TEST_F(DrawingTest, PageButtonIsGreyWhileItJumpsToItsOwnPage) {
  Pages().AddNewScreen();
  CScreenBase* third = Pages().AddNewScreen();
  // "Jump Page" counts from 0 as IndexOf does, so the value 2 used below is this button's own
  // page.
  ASSERT_EQ(Pages().IndexOf(third), 2);
  third->SetDevice(m_device.get());
  auto button = std::make_unique<CControlPButton>(third, 1);
  Place(*button, kArea.left, kArea.top, 100, 40);
  SetNamed(*button, "Jump Page", 2);
  // Grey needs all three together: "Grey Out" on, jump type 0 and the button's own page as target.
  // Each case after the first changes just one of them.
  struct Case {
    int greyOut, jumpType, jumpPage, grey;
  } cases[] = {{1, 0, 2, 1}, {0, 0, 2, 0}, {1, 1, 2, 0}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    SetNamed(*button, "Grey Out", c.greyOut);
    SetNamed(*button, "Jump Type", c.jumpType);
    SetNamed(*button, "Jump Page", c.jumpPage);
    EXPECT_EQ(button->IsDrawnGrey(), c.grey);
    CProbeSurface surface;
    button->DrawDesign(surface.get(), kArea.left, kArea.top);
    EXPECT_EQ(IsGrey(surface.At(20, 45)), c.grey == 1) << c.greyOut << c.jumpType << c.jumpPage;
  }
}

TEST_F(DrawingTest, LightStatesWithTransparencyShowOnlyTheirText) {
  auto light = Make<CControlLight>();
  SetNamed(*light, "Display Status", 1);
  SetNamed(*light, "ON Transparent", 1);
  CProbeSurface onWithText, onBlank;
  light->DrawDesign(onBlank.get(), kArea.left, kArea.top);
  // Must be drawn before SetText below gives the ON state its text.
  EXPECT_EQ(onBlank.InkIn(kArea), 0) << "no skin, and no ON text";
  light->SetText("ON");
  light->DrawDesign(onWithText.get(), kArea.left, kArea.top);
  EXPECT_GT(onWithText.InkIn(kArea), 0);
  EXPECT_LT(onWithText.InkIn(kArea), 100 * 40 / 4);
  // The preview item overrides "Display Status" 1. Only the ON state was made transparent, so the
  // OFF skin still paints.
  light->SetCurrentItem(0);
  CProbeSurface off;
  light->DrawDesign(off.get(), kArea.left, kArea.top);
  EXPECT_GT(off.InkIn(kArea), 100 * 40 / 2) << "the OFF skin";
}

TEST_F(DrawingTest, SimpleLightIsRedWhenOnGreenWhenOffAndShapelessForUnknownStyles) {
  auto light = Make<CControlSLight>();
  // 40 x 10 pixels around the centre, clear of the rounded corners, so the fill must cover all
  // 400.
  const RECT middle{40, 25, 80, 35};
  CProbeSurface off, on, shapeless;
  light->DrawDesign(off.get(), kArea.left, kArea.top);
  EXPECT_EQ(off.CountOf(middle, RGB(0, 255, 0)), 40 * 10);
  light->SetCurrentItem(1);
  light->DrawDesign(on.get(), kArea.left, kArea.top);
  EXPECT_EQ(on.CountOf(middle, RGB(255, 0, 0)), 40 * 10);
  EXPECT_EQ(on.At(kArea.left, kArea.top), kWhite) << "rounded corner";
  SetNamed(*light, "Light Style", 7);
  light->DrawDesign(shapeless.get(), kArea.left, kArea.top);
  EXPECT_EQ(shapeless.InkIn(kArea), 0);
}

// A control's text wrapped past its height shows from its first line and nothing of it falls
// outside the control: the lines after the second change nothing, and the page around the
// 60 x 26 button stays white.
TEST_F(DrawingTest, LongTextShowsItsFirstLinesInsideTheControl) {
  const RECT button{40, 40, 100, 66};
  const std::u16string first = u"\u6CE8\u610F\u6570\u636E\u9519\u8BEF";  // 注意数据错误
  CProbeSurface shorter, longer;
  // Both texts share their first six characters and go on with three or eight more. Were the
  // wrapped block centred by its full height, the longer one would move the first lines up and the
  // pixels would differ.
  for (auto [surface, tail] : {std::pair{&shorter, u"\u8BF7\u68C0\u67E5"}, {&longer, u"\u8BF7\u5148\u68C0\u67E5\u8BBE\u5907\u7535\u6E90"}}) {
    auto control = Make<CControlBButton>(button.left, button.top, button.right - button.left, button.bottom - button.top);
    // Item 1 is the OFF look, the one that shows the text set on the next line.
    control->SetCurrentItem(1);
    control->SetOffTextW((first + tail).c_str());
    control->DrawDesign(surface->get(), button.left, button.top);
  }
  EXPECT_EQ(PixelsOf(shorter, button), PixelsOf(longer, button));
  EXPECT_EQ(longer.InkIn(RECT{0, 0, 200, button.top}), 0);
  EXPECT_EQ(longer.InkIn(RECT{0, button.bottom, 200, 120}), 0);
}

// The text list's error text that wraps in a low list starts below the list's top border:
// the rows down to the border are those of the list with a one-character text.
TEST_F(DrawingTest, TextListTextStaysBelowItsTopBorder) {
  const RECT area{40, 40, 120, 66};
  CProbeSurface wrapped, single;
  for (auto [surface, text] : {std::pair{&wrapped, u"\u6CE8\u610F\uFF0C\u6570\u636E\u9519\u8BEF\uFF01"}, {&single, u"\u6CE8"}}) {
    auto list = Make<CControlTextList>(area.left, area.top, area.right - area.left, area.bottom - area.top);
    CStringArray texts;
    texts.Add(CString(platform::WideToAnsi(text).c_str()));
    // Both states get the same text, so the drawing does not depend on which of them is shown.
    texts.Add(CString(platform::WideToAnsi(text).c_str()));
    list->SetListTexts(texts);
    list->SetCurrentItem(-1);
    list->DrawDesign(surface->get(), area.left, area.top);
  }
  // Compares everything from the top of the surface down to the list's first three rows, so text
  // running over the border or above the list would show up as a difference.
  EXPECT_EQ(PixelsOf(wrapped, RECT{area.left, 0, area.right, area.top + 3}), PixelsOf(single, RECT{area.left, 0, area.right, area.top + 3}));
  EXPECT_EQ(wrapped.InkIn(RECT{0, area.bottom, 200, 120}), single.InkIn(RECT{0, area.bottom, 200, 120}));
}
