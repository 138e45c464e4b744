// The animation over the project's GIF library, the date-time and ASCII text, and the buzzer.
#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <vector>

#include "simulation/HMIControlsCommMG.h"
#include "ControlsTestSupport.h"
#include "controls/ControlAnimate.h"
#include "controls/ControlAsciiTime.h"
#include "controls/ControlBeep.h"
#include "controls/DigitFont.h"
#include "datafeatures/GifManagement.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/KitImageSupport.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/win/Clock.h"
#include "project/ControlFactory.h"
#include "properties/FontSizeDspF.h"

using namespace controls_test;

namespace {

using Words = std::vector<WORD>;
// InkOf finds text by an exact match with this colour, so a test that calls DrawsText first sets
// it as the control's fore colour.
constexpr COLORREF kInk = RGB(0, 0, 200);
// Indexed by the GIF's frame number, not by an entry's state: with states {2, 0, 1}, state 0 shows
// kFrameColours[2].
constexpr COLORREF kFrameColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// SetUp does not reset these words, so a test that depends on them sets them itself before
// drawing.
Words g_liveWords;
bool g_linked = true;
// Stands in for the runtime's word source. While unlinked it leaves the caller's words untouched,
// which is how a test gets a control with no live data.
void AnimationDateTimeBuzzerLiveLookup(CHMIControlsCommNode* /*node*/, int /*item*/, std::vector<WORD>& words) {
  if (g_linked) words = g_liveWords;
}


// The GIF library, the runtime lookup and the clock are shared by the whole process, so the
// fixture empties or restores them around each test. Tests add entries through AddGif and make
// simulating controls through MakeLive, whose words come from g_liveWords.
class AnimationDateTimeBuzzerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    CGifManagement::GetInstance().RemoveAll();
    CControlBase::SetRuntimeLookup(AnimationDateTimeBuzzerLiveLookup);
    g_linked = true;
  }
  void TearDown() override {
    CGifManagement::GetInstance().RemoveAll();
    // The copy list is cleared separately from the library, because the clipboard test leaves an
    // entry on it.
    CGifManagement::GetInstance().ClearCopyList();
    CControlBase::SetRuntimeLookup(nullptr);
    // Undoes the manual clock of the preview counter test, so that later tests do not run on a
    // stopped clock.
    platform::UseSystemClock();
    ControlsTest::TearDown();
  }

  // A library entry over a red, green, blue GIF whose states show the given frames.
  static tagGifEntry* AddGif(std::initializer_list<WORD> states) {
    // The picture is 8 x 8 with three frames; tests rely on both numbers when they check the
    // player's frame count and width.
    const std::vector<BYTE> gif = kit_test::Gif(8, 8, {{0, 10}, {1, 10}, {2, 10}});
    CWordArray frames;
    for (WORD frame : states) frames.Add(frame);
    // The library keeps the entry and the caller only borrows the pointer, which must not be used
    // after RemoveAll.
    return CGifManagement::GetInstance().AddGif(0, "sample", gif.data(), static_cast<UINT>(gif.size()), frames);
  }

  // Builds the control in the CLive wrapper but hands it back as plain Control, so tests use its
  // ordinary interface while it takes the simulation's paths.
  template <typename Control>
  std::unique_ptr<Control> MakeLive(int width = 150, int height = 50) {
    auto control = std::make_unique<CLive<Control>>(Page(), 1);
    Place(*control, 0, 0, width, height);
    control->SetCommNode(LiveNode());
    return control;
  }

  // Scans row by row in a fixed order, so two lists of the same drawing can be compared index by
  // index.
  static std::vector<POINT> InkOf(CProbeSurface& surface) {
    std::vector<POINT> points;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x)
        if (surface.At(x, y) == kInk) points.push_back({x, y});
    return points;
  }
  // Draws the wanted text with the digit font routine on a fresh surface and compares the
  // positions of ink pixels only; backgrounds and frames in other colours do not count.
  static bool DrawsText(CProbeSurface& surface, const RECT& rect, int font, LPCSTR text) {
    CProbeSurface expected;
    DrawDigitFontText(expected.get(), rect, kInk, font, text);
    const std::vector<POINT> want = InkOf(expected), got = InkOf(surface);
    // An expected text that leaves no ink counts as a failure; otherwise two blank surfaces would
    // match.
    if (want.empty() || want.size() != got.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i)
      if (want[i].x != got[i].x || want[i].y != got[i].y) return false;
    return true;
  }
};

}  // namespace

// ASCII words give their low byte first: 0x4241 is "AB", and 0x0043 is "C" followed by a zero byte
// shown as a space. Length 4 therefore gives "ABC ", and length 9 gives no more, as two words hold
// four characters. Date and time words run from the smallest unit up: second, minute, hour, day,
// month, year. Too few words, or an unknown display type, give the sample.
TEST(DateTimeText, LiveTextByDisplayType) {
  const struct {
    int displayType, textLength;
    Words words;
    const char* text;
  } cases[] = {
      {0, 4, {0x4241, 0x0043}, "ABC "},
      {0, 9, {0x4241, 0x0043}, "ABC "},
      {0, 3, {0x4241, 0x0043}, "ABC"},
      {0, 0, {0x4241, 0x0043}, ""},
      {0, -2, {0x4241}, ""},
      {1, 0, {0, 0, 0, 0, 0, 0}, "0000/00/00 00:00:00"},
      {1, 0, {56, 34, 12, 31, 12, 2026}, "2026/12/31 12:34:56"},
      {1, 0, {1, 2, 3, 4, 5}, "sample"},  // five words make no date and time
      {2, 0, {14, 12, 2026}, "2026/12/14"},
      {3, 0, {5, 4, 23}, "23:04:05"},
      {3, 0, {5, 4}, "sample"},
      {7, 0, {1, 2, 3, 4, 5, 6}, "sample"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(CControlAsciiTime::LiveText(c.words, c.displayType, c.textLength, "sample").GetString(), c.text)
        << c.displayType << " " << c.textLength;
}

TEST_F(AnimationDateTimeBuzzerTest, NewDateTimeShowsTheDateSample) {
  std::unique_ptr<CControlBase> made(CreateControl(19, Page(), 1, 0));
  ASSERT_TRUE(made);
  auto* text = static_cast<CControlAsciiTime*>(made.get());
  EXPECT_EQ(text->GetRegisterAddr(), 8013);
  EXPECT_EQ(text->GetBackColor(), CControlAsciiTime::kBackColor);
  EXPECT_EQ(text->GetDisplayType(), CControlAsciiTime::kFullDateTime);
  // Ten characters of date, a space and eight of time make 19.
  EXPECT_EQ(CString(text->GetDisplayText()).GetLength(), 19);
  EXPECT_EQ(text->GetItemCount(), 1);
  // Saving the loaded control again must give the same bytes, which shows that loading drops or
  // alters nothing the record holds.
  const Bytes saved = SaveOf(*text);
  std::unique_ptr<CControlBase> loaded = LoadControl(19, saved, Page());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SaveOf(*loaded), saved);
}

// Without live words the simulation shows a zero date; ASCII goes one pixel right and down
// in the 8-bit character font.
TEST_F(AnimationDateTimeBuzzerTest, DateTimeDrawsTheLiveText) {
  auto text = MakeLive<CControlAsciiTime>(190, 50);
  text->SetForeColor(kInk);
  g_linked = false;
  CProbeSurface zero;
  text->DrawDesign(zero.get(), 0, 0);
  EXPECT_TRUE(DrawsText(zero, RECT{0, 0, 189, 49}, 0, "0000/00/00 00:00:00"));

  g_linked = true;
  g_liveWords = {0x4241, 0x0043};
  SetNamed(*text, "Display Type", 0);
  SetNamed(*text, "Text Length", 3);
  CProbeSurface ascii;
  text->DrawDesign(ascii.get(), 0, 0);
  EXPECT_TRUE(DrawsText(ascii, RECT{1, 1, 190, 50}, kCharacterDigitFont, "ABC"));
  int x = 0, y = 0;
  text->SetText("ABC");
  // Three characters of 8 pixels are 24 wide, so the text starts at (189 - 24) / 2 = 82, rounded
  // down from 82.5.
  ASSERT_EQ(text->GetTextOrigin(x, y), 1);
  EXPECT_EQ(x, (189 - 24) / 2) << "the 8-bit font";

  // With an item selected the live words are still there, yet no text appears in the ink colour.
  text->SetCurrentItem(0);
  CProbeSurface preview;
  text->DrawDesign(preview.get(), 0, 0);
  EXPECT_TRUE(InkOf(preview).empty());
}

TEST_F(AnimationDateTimeBuzzerTest, DateTimeFontFollowsANewSize) {
  const struct {
    int displayType, insideFont, newWidth, font, sizeRatio;
  } cases[] = {{1, 2, 200, 6, 1}, {0, 0, 200, 0, 1}, {0, 1, 200, 1, 2}, {2, 9, 200, 9, 2}};
  // The width doubles from 100 to 200 while the height stays 40. Inside font 2 turns into font 6
  // and keeps its 12 points; fonts 1 and 9 stay and their size doubles to 24; font 0 changes in
  // neither.
  for (const auto& c : cases) {
    auto text = Make<CControlAsciiTime>();
    SetNamed(*text, "Display Type", c.displayType);
    SetNamed(*text, "Inside Font", c.insideFont);
    const int points = 12;
    text->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndex(points));
    text->RescaleFont(c.newWidth, 100, 40, 40);
    EXPECT_EQ(text->GetInsideFont(), c.font) << c.displayType << " " << c.insideFont;
    EXPECT_DOUBLE_EQ(CFontSizeDspF::IndexToPointSize(text->GetFontSizeIndex(), 1), points * c.sizeRatio) << c.displayType;
  }
}

TEST_F(AnimationDateTimeBuzzerTest, AnimationShowsTheFrameOfItsState) {
  tagGifEntry* gif = AddGif({2, 0, 1});
  ASSERT_TRUE(gif->player);
  EXPECT_EQ(gif->player->GetFrameCount(), 3u);
  auto animation = Make<CControlAnimate>(0, 0, 40, 40);
  // Without a GIF the count is -1, not 0.
  EXPECT_EQ(animation->GetItemCount(), -1);
  CProbeSurface none;
  animation->DrawDesign(none.get(), 0, 0);
  EXPECT_EQ(none.At(2, 2), RGB(0xF0, 0xF0, 0xF0)) << "the No Animate box";

  animation->SetGifGuid(&gif->guid);
  EXPECT_EQ(animation->GetItemCount(), 3);
  const struct {
    int item;
    COLORREF colour;
  } drawn[] = {{-1, kFrameColours[2]}, {0, kFrameColours[2]}, {1, kFrameColours[0]}, {2, kFrameColours[1]}};
  // Item -1, no state selected, draws the same as state 0.
  for (const auto& d : drawn) {
    animation->SetCurrentItem(d.item);
    CProbeSurface surface;
    animation->DrawDesign(surface.get(), 0, 0);
    EXPECT_EQ(surface.At(20, 20), d.colour) << d.item;
  }
}

// The library's entry may lose states while a control still shows a later one: the last
// state the entry has shows.
TEST_F(AnimationDateTimeBuzzerTest, AStateBeyondTheEntryShowsItsLast) {
  tagGifEntry* gif = AddGif({0, 0, 0, 0, 0, 2, 2, 2});
  auto animation = Make<CControlAnimate>(0, 0, 40, 40);
  animation->SetGifGuid(&gif->guid);
  ASSERT_EQ(animation->GetItemCount(), 8);
  // Selected while the entry still has eight states, so the control holds 5 when the update leaves
  // only three. DrawnState then limits it to 2, whose frame is 1, the green one.
  animation->SetCurrentItem(5);
  CWordArray three;
  for (WORD frame : {0, 0, 1}) three.Add(frame);
  ASSERT_TRUE(CGifManagement::GetInstance().UpdateGif(&gif->guid, 0, "fewer", three));
  EXPECT_EQ(animation->DrawnState(gif->GetStateCount()), 2);
  CProbeSurface surface;
  animation->DrawDesign(surface.get(), 0, 0);
  EXPECT_EQ(surface.At(20, 20), kFrameColours[1]);
}

// An entry may count more states than the ten frames it keeps: only the kept ones show.
TEST_F(AnimationDateTimeBuzzerTest, AnEntryCountingMoreStatesThanItKeeps) {
  CWordArray states;
  for (int i = 0; i < 200; ++i) states.Add(static_cast<WORD>(i % 3));
  const std::vector<BYTE> bytes = kit_test::Gif(8, 8, {{0, 10}, {1, 10}, {2, 10}});
  tagGifEntry* gif =
      CGifManagement::GetInstance().AddGif(0, "many", bytes.data(), static_cast<UINT>(bytes.size()), states);
  // The entry reports all 200 states, while the control below offers only 10 items; code that
  // walks the states must not use this count as its limit.
  EXPECT_EQ(gif->frameCount, 200);
  auto animation = MakeLive<CControlAnimate>(40, 40);
  animation->SetGifGuid(&gif->guid);
  EXPECT_EQ(animation->GetItemCount(), 10);
  // A zero word keeps the drawing on the selected item instead of the running counter.
  g_liveWords = {0};
  animation->SetCurrentItem(150);
  EXPECT_EQ(animation->GetCurrentItem(), -1) << "past the kept states";
  animation->SetCurrentItem(9);
  CProbeSurface surface;
  animation->DrawDesign(surface.get(), 0, 0);
  EXPECT_EQ(surface.At(20, 20), kFrameColours[0]) << "state 9 shows frame 9 % 3";
}

// While simulating with a non-zero live word the states run on the process clock: still
// for the first 120 ms, then one state a draw, round to the first.
TEST_F(AnimationDateTimeBuzzerTest, PreviewCounterRunsOnTheClock) {
  // Time now moves only through AdvanceManualClock, which makes the 120 ms limit exact.
  platform::SetManualClock(5000, 1700000000);
  tagGifEntry* gif = AddGif({0, 1, 2});
  auto animation = MakeLive<CControlAnimate>(40, 40);
  animation->SetGifGuid(&gif->guid);
  animation->SetCurrentItem(1);
  g_liveWords = {0};
  EXPECT_EQ(animation->DrawnState(3), 1) << "a zero word shows the preview item";
  g_liveWords = {1};
  const struct {
    ULONGLONG advance;
    int state;
  } steps[] = {{0, 0}, {119, 0}, {0, 0}, {1, 1}, {0, 2}, {0, 0}, {5000, 1}};
  // DrawnState moves the counter itself, so it is called just once a step. At 119 ms the state is
  // still 0 and one more millisecond brings 1; the next two calls give 2 and 0 with no time
  // passing. The 5000 ms pause moves it by a single state, to 1, since states advance by draws and
  // not by elapsed time.
  for (const auto& s : steps) {
    platform::AdvanceManualClock(s.advance);
    EXPECT_EQ(animation->DrawnState(3), s.state) << s.advance;
  }
}

TEST_F(AnimationDateTimeBuzzerTest, AnimationRecordAndClipboard) {
  tagGifEntry* gif = AddGif({0, 1});
  auto animation = Make<CControlAnimate>(0, 0, 40, 40);
  animation->SetGifGuid(&gif->guid);
  const Bytes saved = SaveOf(*animation);
  std::unique_ptr<CControlBase> loaded = LoadControl(18, saved, Page());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SaveOf(*loaded), saved);
  EXPECT_EQ(loaded->GetItemCount(), 2);
  EXPECT_EQ(loaded->GetDataBlockAttribute(), FindNamed(*loaded, "Animate"));
  BYTE record[24];
  // The result is the number of bytes the record takes, 20, and not the size of the buffer, 24.
  EXPECT_EQ(loaded->Compile(record, sizeof record), 20);

  EXPECT_EQ(loaded->CollectClipboardResources(), 0);
  // The call above returns 0 even though it puts the control's GIF on the library's copy list, so
  // the list is what shows the effect.
  EXPECT_EQ(CGifManagement::GetInstance().GetCopyListCount(), 1);
  // Takes the GIF's own 8 x 8 in place of the 40 x 40 the control was made with.
  loaded->FitToPicture();
  EXPECT_EQ(loaded->GetWidth(), 8);
  EXPECT_EQ(loaded->GetHeight(), 8);
}

// The reference names an entry only when it holds a whole GUID; a longer one is read by its
// first 16 bytes, a shorter one names nothing (not a GUID padded with zeros).
TEST_F(AnimationDateTimeBuzzerTest, GifReferenceIsAWholeGuidOrNone) {
  tagGifEntry* gif = AddGif({0, 1});
  std::vector<BYTE> reference(reinterpret_cast<const BYTE*>(&gif->guid),
                              reinterpret_cast<const BYTE*>(&gif->guid) + sizeof(GUID));
  // A 17th byte after the GUID, for the case of a reference that is too long.
  reference.push_back(0x5A);
  const struct {
    UINT length;
    int found;
  } cases[] = {{0, 0}, {1, 0}, {15, 0}, {16, 1}, {17, 1}};
  for (const auto& c : cases) {
    auto animation = Make<CControlAnimate>(0, 0, 40, 40);
    animation->SetAnimateData(c.length ? reference.data() : nullptr, c.length);
    GUID read{};
    // Filled with a pattern so that the comparison below passes only if GetGifGuid really writes
    // the GUID.
    std::memset(&read, 0xCC, sizeof read);
    EXPECT_EQ(animation->GetGifGuid(&read), c.found) << c.length;
    EXPECT_EQ(animation->FindGif() == gif, c.found == 1) << c.length;
    if (c.found) {
      EXPECT_TRUE(GuidEquals(&read, &gif->guid)) << c.length;
    }
  }
}

// The library's entries bring their players when loaded, and lose them with the entry.
TEST_F(AnimationDateTimeBuzzerTest, LoadedLibraryEntriesHavePlayers) {
  AddGif({0, 1, 2});
  CGifManagement& library = CGifManagement::GetInstance();
  // Save without a buffer returns the size needed; the second call must then write exactly that
  // many bytes.
  std::vector<BYTE> record(static_cast<std::size_t>(library.Save(nullptr, 0)));
  ASSERT_EQ(library.Save(record.data(), static_cast<UINT>(record.size())), static_cast<int>(record.size()));
  // Emptied first, so the one entry counted below can only come from the record.
  library.RemoveAll();
  ASSERT_GT(library.Load(record.data(), static_cast<UINT>(record.size())), 0);
  ASSERT_EQ(library.GetCount(), 1);
  ASSERT_TRUE(library.GetAt(0)->player);
  EXPECT_EQ(library.GetAt(0)->player->GetWidth(), 8);
}

TEST_F(AnimationDateTimeBuzzerTest, BuzzerPictureIsCentredEvenWhenLarger) {
  int w = 0, h = 0;
  ASSERT_TRUE(CPictureManagement::GetInstance()->GetImageSize(CControlBeep::kBuzzerSkin, &w, &h));
  // The picture must be wider than the 10 pixel control, or the test would not reach the negative
  // offsets it is about.
  ASSERT_GT(w, 10);
  std::unique_ptr<CControlBase> made(CreateControl(30, Page(), 1, 0));
  auto* beep = static_cast<CControlBeep*>(made.get());
  EXPECT_EQ(beep->GetBeepInterval(), 1000);
  EXPECT_EQ(beep->GetStopInterval(), 300);
  EXPECT_EQ(beep->GetItemCount(), 0);
  Place(*beep, 50, 50, 10, 10);
  const Bytes saved = SaveOf(*beep);
  std::unique_ptr<CControlBase> loaded = LoadControl(30, saved, Page());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SaveOf(*loaded), saved);
  EXPECT_EQ(static_cast<CControlBeep*>(loaded.get())->GetStopInterval(), 300);
  CProbeSurface surface;
  beep->DrawDesign(surface.get(), 50, 50);
  CProbeSurface expected;
  // Integer division rounds toward zero, so an odd negative difference needs one more pixel to the
  // left or top. A picture 33 wide would give (10 - 33) / 2 = -11, less 1 = -12, and so start at
  // 38.
  const int left = 50 + (10 - w) / 2 - ((10 - w) % 2 != 0 ? 1 : 0), top = 50 + (10 - h) / 2 - ((10 - h) % 2 != 0 ? 1 : 0);
  expected.get()->DrawImage(CPictureManagement::GetInstance()->GetImage(CControlBeep::kBuzzerSkin), left, top, w, h,
                            false);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(surface.At(x, y), expected.At(x, y)) << x << "," << y;
  // Guards the comparison above, which two blank surfaces would also pass.
  EXPECT_GT(surface.InkIn(RECT{0, 0, 200, 120}), 0);
  auto running = MakeLive<CControlBeep>(10, 10);  // the simulation shows no buzzer
  CProbeSurface simulated;
  running->DrawDesign(simulated.get(), 50, 50);
  EXPECT_EQ(simulated.InkIn(RECT{0, 0, 200, 120}), 0);
}
