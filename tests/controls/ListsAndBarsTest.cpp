// Text lists, drop-down list and progress bars: their stored layouts, the entry and the
// fill they show, the masks and colours of their states.
#include <gtest/gtest.h>

#include <qrencode.h>

#include <string>
#include <vector>

#include "foundation/gui/BasicColours.h"
#include "simulation/HMIControlsCommMG.h"
#include "ControlsTestSupport.h"
#include "controls/ControlDDList.h"
#include "controls/ControlProgressBar.h"
#include "controls/ControlProgressBarLimit.h"
#include "controls/ControlProgressBarPic.h"
#include "controls/ControlTextList.h"
#include "controls/ProgressBarParts.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/FirstGenerationTables.h"
#include "project/HideAttributes.h"
#include "project/ScreenBase.h"

using namespace controls_test;

namespace {

// Builds list and bar controls through the fixture, changes their attributes or state, then checks
// the stored bytes, compile records, state masks and pixels drawn on a probe surface. The helpers
// convert between string arrays, packed values and plain vectors so that expectations can be
// written as literals. Tests of live behaviour install a lookup with the static
// CControlBase::SetRuntimeLookup, set g_liveWord before the control reads it, and put the lookup
// back to null afterwards. That lookup and the word are shared by the whole process, so a test
// that leaves the lookup set changes how later ones run.
class ListsAndBarsTest : public ControlsTest {};

using basic_colours::kWhite;

// Keeps order and empty strings, so {"A", ""} becomes two entries; the packing test depends on
// this.
CStringArray TextsOf(std::initializer_list<const char*> texts) {
  CStringArray array;
  for (const char* text : texts) array.Add(text);
  return array;
}

// Starts from an empty array because GetListTexts leaves its argument untouched when the control
// has no list value; such a control therefore reads as an empty vector.
std::vector<std::string> Read(CControlTextListBase& list) {
  CStringArray texts;
  list.GetListTexts(texts);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) out.emplace_back(texts[i].GetString());
  return out;
}

// Returns the raw packed value, before GetListTexts can drop anything from it. The attribute
// belongs to the control and is not freed here.
Bytes ListValueOf(CControlTextListBase& list) {
  CAttributeBase* value = list.GetDataBlockAttribute();
  Bytes bytes(static_cast<std::size_t>(value->GetBytesLength()));
  UINT length = static_cast<UINT>(bytes.size());
  value->GetBytes(bytes.data(), length);
  return bytes;
}

// The live word a control reads while "the simulation runs".
WORD g_liveWord = 0;
// Ignores the node and the item, so whatever address the control asks for yields one word.
// g_liveWord is read at the time of the call, hence it must be set before drawing.
void ListsAndBarsLiveLookup(CHMIControlsCommNode* /*node*/, int /*item*/, std::vector<WORD>& words) { words.push_back(g_liveWord); }

// Counts exact colour matches at x from `from` up to but not including `to`. It gives a number of
// pixels, not where they lie or whether they touch.
int CountInRow(CProbeSurface& surface, int y, int from, int to, COLORREF colour) {
  int count = 0;
  for (int x = from; x < to; ++x) count += surface.At(x, y) == colour;
  return count;
}

}  // namespace

// Each text is stored with a closing zero byte. {"A", ""} packs to 41 00 00 and reads back as
// {"A"}, yet the item count stays 2, so the count and the number of texts read can differ by one.
// An empty text in front is kept, because dropping it would shift the index of "B".
TEST_F(ListsAndBarsTest, ListValuePacksTextsAndDropsOnlyAnEmptyLastText) {
  const struct {
    std::initializer_list<const char*> texts;
    Bytes packed;
    std::vector<std::string> readBack;
  } cases[] = {
      {{"On", "Off"}, {0x4F, 0x6E, 0x00, 0x4F, 0x66, 0x66, 0x00}, {"On", "Off"}},
      {{"A", ""}, {0x41, 0x00, 0x00}, {"A"}},
      {{"", "B"}, {0x00, 0x42, 0x00}, {"", "B"}},
  };
  for (const auto& c : cases) {
    auto list = Make<CControlTextList>();
    list->SetListTexts(TextsOf(c.texts));
    EXPECT_EQ(ListValueOf(*list), c.packed);
    EXPECT_EQ(Read(*list), c.readBack);
    // The count follows the stored texts through the attribute's handler.
    EXPECT_EQ(list->GetListItemCount(), static_cast<int>(c.texts.size()));
  }
  // A control that was never given texts has no value to unpack. The array is filled beforehand to
  // show that GetListTexts then neither clears nor appends.
  auto empty = Make<CControlDDList>();
  CStringArray kept = TextsOf({"keep"});
  empty->GetListTexts(kept);
  ASSERT_EQ(kept.GetSize(), 1);
  EXPECT_STREQ(kept[0].GetString(), "keep");
}

TEST_F(ListsAndBarsTest, BackColoursReadWholeColoursAndComplementEntryStates) {
  auto list = Make<CControlTextList>();
  list->SetListTexts(TextsOf({"a", "b"}));
  CAttributeBase* colours = FindNamed(*list, "List Back Color");
  ASSERT_NE(colours, nullptr);
  // One whole colour and two spare bytes: FF 00 00 00 is little-endian 0x000000FF, while 12 34 is
  // too short for a second colour and must be ignored on reading.
  const BYTE six[] = {0xFF, 0x00, 0x00, 0x00, 0x12, 0x34};
  colours->SetBytes(six, sizeof six);
  CDWordArray read;
  list->GetListBackColors(read);
  ASSERT_EQ(read.GetSize(), 1);
  EXPECT_EQ(read[0], 0x000000FFu);
  // Setting an empty array does not clear the attribute; the six raw bytes stay, and the compile
  // check further down relies on them.
  list->SetListBackColors(CDWordArray());
  EXPECT_EQ(colours->GetBytesLength(), 6);

  list->SetBackColor(RGB(1, 2, 3));
  // State 1 stands for entry 0, so the result is ~0x0000FF cut to 24 bits, 0xFFFF00. States 0 and
  // 3 lie outside the two entries and give the control's own back colour.
  EXPECT_EQ(list->GetItemBackColor(1), 0x00FFFF00u);
  EXPECT_EQ(list->GetItemBackColor(2), RGB(1, 2, 3));  // entry 1 has no colour
  EXPECT_EQ(list->GetItemBackColor(0), RGB(1, 2, 3));
  EXPECT_EQ(list->GetItemBackColor(3), RGB(1, 2, 3));
  // The value starts at -1 so that the check for a positive quality proves that the call wrote it.
  // The entry states 1 and 2 return 0, and the states around them return 1.
  int quality = -1;
  EXPECT_EQ(list->GetImageQuality(0, quality), 1);
  EXPECT_GT(quality, 0);
  EXPECT_EQ(list->GetImageQuality(1, quality), 0);
  EXPECT_EQ(list->GetImageQuality(2, quality), 0);
  EXPECT_EQ(list->GetImageQuality(3, quality), 1);

  // The colours go to the compile as one block, padded to four bytes.
  tagFirstGenerationData data;
  EXPECT_EQ(list->AppendCompileData(tagFirstGenerationData::kBlocks, data), 8);
  ASSERT_EQ(data.blocks.size(), 1u);
  // Compares the six stored bytes alone; what the two padding bytes hold is not laid down here.
  EXPECT_EQ(Bytes(data.blocks[0].data, data.blocks[0].data + 6), Bytes(six, six + 6));
  // A control without stored colours adds nothing to the total, so its compile length is 0.
  auto bare = Make<CControlDDList>();
  EXPECT_EQ(bare->AppendCompileData(tagFirstGenerationData::kBlocks, data), 0);
}

// The display status is a zero-based index: 1 reads and overwrites "two". With 5, past the three
// texts, both getters return null and SetText changes nothing, so callers must check the pointer
// before using it.
TEST_F(ListsAndBarsTest, ShownTextFollowsDisplayStatusOnlyWithinTheTexts) {
  auto list = Make<CControlDDList>();
  list->SetListTexts(TextsOf({"one", "two", "three"}));
  list->SetDisplayStatus(1);
  EXPECT_STREQ(list->GetText(), "two");
  list->SetText("zwei");
  EXPECT_EQ(Read(*list), (std::vector<std::string>{"one", "zwei", "three"}));
  list->SetDisplayStatus(5);
  EXPECT_EQ(list->GetText(), nullptr);
  EXPECT_EQ(list->GetTextW(), nullptr);
  list->SetText("lost");
  EXPECT_EQ(Read(*list), (std::vector<std::string>{"one", "zwei", "three"}));
}

// A state i fills the control with the complement of entry i − 1's colour; above the
// entries the stored choice shows, and the live value picks the entry while simulating.
TEST_F(ListsAndBarsTest, StatesAndTheLiveValueChooseTheEntry) {
  const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
  // Takes the base class so that the text list and the drop-down list get the same entries. The
  // stored choice is 1, whose colour differs from those of the other entries, so the fill tells
  // which entry was used.
  auto setUp = [&](CControlTextListBase& list) {
    Place(list, 10, 10, 100, 40);
    list.SetListTexts(TextsOf({"x", "y", "z"}));
    CDWordArray array;
    for (COLORREF c : colours) array.Add(c);
    list.SetListBackColors(array);
    list.SetDisplayStatus(1);
  };
  // State 1 gives ~RGB(200, 0, 0), which is RGB(55, 255, 255). State 5 is beyond the three entries
  // and falls back to the stored choice, hence colours[1].
  const struct {
    int state;
    COLORREF fill;
  } cases[] = {{1, ~colours[0] & 0xFFFFFF}, {3, ~colours[2] & 0xFFFFFF}, {5, ~colours[1] & 0xFFFFFF}};
  for (const auto& c : cases) {
    auto list = Make<CControlTextList>();
    setUp(*list);
    CProbeSurface surface;
    // Has to follow setUp, since storing the texts sets the count to 3 again.
    list->SetListItemCount(4);  // a count older than the texts offers states past them
    list->SetCurrentItem(c.state);
    // Makes sure that the state was accepted; otherwise the pixel below would be judged against
    // the wrong entry.
    ASSERT_EQ(list->GetCurrentItem(), c.state);
    list->DrawDesign(surface.get(), 10, 10);
    EXPECT_EQ(surface.At(2, 2), c.fill) << c.state;
  }
  CControlBase::SetRuntimeLookup(ListsAndBarsLiveLookup);
  CLive<CControlDDList> live(Page(), 1);
  setUp(live);
  live.SetCommNode(LiveNode());
  // Names none of the three entries, and the last one is expected. State 1 would give colours[0]
  // and the stored choice colours[1], so a fill from colours[2] shows that the live word overrides
  // both.
  g_liveWord = 0xFFFF;
  CProbeSurface surface;
  live.SetCurrentItem(1);
  live.DrawDesign(surface.get(), 10, 10);
  CControlBase::SetRuntimeLookup(nullptr);
  EXPECT_EQ(surface.At(2, 2), ~colours[2] & 0xFFFFFFu);
}

// The code is libqrencode's matrix transposed: column k of the drawing is its row k.
TEST_F(ListsAndBarsTest, QRCodeListDrawsTheTransposedMatrixCentred) {
  // Type 25 is created as a CControlTextList too, which makes the cast below valid.
  std::unique_ptr<CControlBase> made(CreateControl(25, Page(), 1, 0));
  auto* list = static_cast<CControlTextList*>(made.get());
  ASSERT_EQ(list->GetType(), 25);
  ASSERT_TRUE(list->IsQRCodeMode());
  Place(*list, 10, 10, 100, 60);
  list->SetListTexts(TextsOf({"Hello"}));
  const COLORREF ink = RGB(0, 0, 128);
  CDWordArray array;
  array.Add(ink);
  list->SetListBackColors(array);
  CProbeSurface surface(140, 100);
  list->DrawDesign(surface.get(), 10, 10);

  // Version 0 lets libqrencode take the smallest symbol that fits. Five bytes at level L fit
  // version 1, which is 21 modules wide; the numbers below are built on that width.
  QRcode* code = QRcode_encodeString("Hello", 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  ASSERT_NE(code, nullptr);
  ASSERT_EQ(code->width, 21);
  // The shorter side decides the module size: 60 / 21 gives 2 pixels, so the code is 42 wide. The
  // margins are (100 − 42) / 2 = 29 and (60 − 42) / 2 = 9.
  const int m = 2, left = 10 + 29, top = 10 + 9;
  int mismatches = 0;
  for (int k = 0; k < 21; ++k) {
    for (int j = 0; j < 21; ++j) {
      // Only the lowest bit says whether a module is dark; libqrencode keeps other flags in the
      // higher bits.
      const bool set = code->data[k * 21 + j] & 1;
      // Each pixel of a module is compared, and both ink where none belongs and missing ink count
      // as a mismatch.
      for (int dy = 0; dy < m; ++dy)
        for (int dx = 0; dx < m; ++dx)
          mismatches += (surface.At(left + k * m + dx, top + j * m + dy) == ink) != set;
    }
  }
  QRcode_free(code);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(surface.At(left - 1, top + 5), kWhite);
}

TEST_F(ListsAndBarsTest, QRCodeListWithoutTextShowsNoDataInItsOutline) {
  std::unique_ptr<CControlBase> list(CreateControl(25, Page(), 1, 0));
  Place(*list, 10, 10, 100, 60);
  list->SetForeColor(RGB(255, 0, 0));
  CProbeSurface surface;
  list->DrawDesign(surface.get(), 10, 10);
  EXPECT_EQ(surface.At(10, 30), RGB(255, 0, 0));
  EXPECT_GT(surface.InkIn(RECT{30, 30, 90, 50}), 0);  // the "No Data" text
}

TEST_F(ListsAndBarsTest, LoadedTextListWithoutQRCodeModeGainsItAsAPlainList) {
  auto list = Make<CControlTextList>();
  CAttrList* hide = list->GetHideAttributes();
  // The save that follows then lacks this attribute. Loading must add it again with 0, and the
  // control must keep type 16.
  hide->RemoveAttribute(hide->FindAttribute("QRCode Mode"));
  auto loaded = LoadControl(16, SaveOf(*list), Page());
  ASSERT_TRUE(loaded);
  CAttributeBase* mode = FindNamed(*loaded, "QRCode Mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->ToInt(), 0);
  EXPECT_EQ(loaded->GetType(), 16);
}

// The three controls separate the two conditions: one is a selected text list, one a text list
// left unselected, and one selected but of another type. The bytes passed in use the packed form
// with a zero after each text.
TEST_F(ListsAndBarsTest, ScreenHandsListValuesToSelectedTextListsOnly) {
  CScreenBase* page = Page();
  CControlBase* selected = CreateControl(16, page, 1, 0);
  CControlBase* other = CreateControl(16, page, 1, 0);
  CControlBase* dropDown = CreateControl(31, page, 1, 0);
  for (CControlBase* control : {selected, other, dropDown}) page->AddControl(control, 1);
  page->ClearSelection(nullptr);
  page->SelectControl(selected);
  page->SelectControl(dropDown);
  const BYTE texts[] = {'A', 0, 'B', 0};
  page->SetTextListValues(texts, sizeof texts);
  EXPECT_EQ(Read(*static_cast<CControlTextList*>(selected)), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(Read(*static_cast<CControlTextList*>(other)).empty());
  EXPECT_TRUE(Read(*static_cast<CControlDDList*>(dropDown)).empty());
}

TEST_F(ListsAndBarsTest, NewTypesRoundTripAndWriteTheirZeroRecords) {
  // A record of 0 marks the types whose compile step this test leaves out; they are still saved,
  // loaded and compared byte for byte.
  const struct {
    int type;
    int record;
  } cases[] = {{15, 36}, {16, 44}, {25, 44}, {26, 0}, {28, 36}, {31, 0}};
  for (const auto& c : cases) {
    std::unique_ptr<CControlBase> control(CreateControl(c.type, Page(), 1, 0));
    ASSERT_TRUE(control) << c.type;
    const Bytes first = SaveOf(*control);
    auto loaded = LoadControl(c.type, first, Page());
    ASSERT_TRUE(loaded) << c.type;
    EXPECT_EQ(loaded->GetType(), c.type);
    EXPECT_EQ(SaveOf(*loaded), first) << c.type;
    if (c.record == 0) continue;
    // Filled with 0xAB so that a byte Compile failed to write would show. The call with a null
    // buffer returns the size needed.
    Bytes record(static_cast<std::size_t>(c.record), 0xAB);
    EXPECT_EQ(control->Compile(nullptr, 0), c.record) << c.type;
    EXPECT_EQ(control->Compile(record.data(), static_cast<UINT>(record.size())), c.record);
    EXPECT_EQ(record, Bytes(record.size(), 0)) << c.type;
  }
}

TEST_F(ListsAndBarsTest, ProgressTextsAndRatios) {
  EXPECT_STREQ(progress_bar::ProgressText(1, 0.5, 0, 100).GetString(), "50%");
  EXPECT_STREQ(progress_bar::ProgressText(2, 0.5, 0, 100).GetString(), "50");
  EXPECT_TRUE(progress_bar::ProgressText(0, 0.5, 0, 100).IsEmpty());
  CControlBase::SetRuntimeLookup(ListsAndBarsLiveLookup);
  CLive<CControlProgressBar> bar(Page(), 1);
  bar.SetCommNode(LiveNode());
  // The word is taken as signed: −5 gives 0.0, where 65531 would have been cut to 1.0. 150 is cut
  // to 1.0, and 25 gives 25 / 100. With equal limits there is no span to divide by, and the result
  // is the 0.5 passed in.
  const struct {
    WORD live;
    int min, max;
    double ratio;
  } cases[] = {{static_cast<WORD>(-5), 0, 100, 0.0}, {150, 0, 100, 1.0}, {25, 0, 100, 0.25}, {25, 7, 7, 0.5}};
  for (const auto& c : cases) {
    g_liveWord = c.live;
    EXPECT_DOUBLE_EQ(progress_bar::RuntimeRatio(&bar, c.min, c.max, 0.5), c.ratio) << c.live;
  }
  CControlBase::SetRuntimeLookup(nullptr);
}

// t = round(W × r), cut to W − 2; the fill starts inside the outline.
TEST_F(ListsAndBarsTest, ProgressBarFillsItsShareOfTheWidth) {
  // State 1 is a full bar: 100 pixels cut to 98. State −1 is the half-filled one with 50, and
  // state 0 draws no fill.
  const struct {
    int state;
    int filled;
  } cases[] = {{1, 98}, {-1, 50}, {0, 0}};
  for (const auto& c : cases) {
    auto bar = Make<CControlProgressBar>(10, 10, 100, 30);
    bar->SetForeColor(RGB(0, 0, 255));
    bar->SetCurrentItem(c.state);
    CProbeSurface surface;
    bar->DrawDesign(surface.get(), 10, 10);
    EXPECT_EQ(CountInRow(surface, 25, 0, 200, RGB(0, 0, 255)), c.filled) << c.state;
  }
}

TEST_F(ListsAndBarsTest, LimitBarMaskIsTheFillInsideItsBorder) {
  // State n stands for level n − 1, so 51 is level 50. The ten bytes are five rows of two, with
  // the first and last row left clear as border. 0x7C is 01111100: the border column, then five
  // filled columns.
  auto bar = Make<CControlProgressBarLimit>(0, 0, 10, 6);
  BYTE* data = nullptr;
  UINT size = 0;
  bar->GetStateImageData(51, data, size);
  ASSERT_EQ(size, 10u);
  const Bytes mask(data, data + size);
  // GetStateImageData hands over an array that the caller must release with delete[], so the bytes
  // are copied out before each release.
  delete[] data;
  EXPECT_EQ(mask, (Bytes{0, 0, 0x7C, 0, 0x7C, 0, 0x7C, 0, 0, 0}));

  SetNamed(*bar, "Mode", 1);
  bar->GetStateImageData(101, data, size);  // level 100 vertically: every inner row
  const Bytes full(data, data + size);
  delete[] data;
  EXPECT_EQ(full, (Bytes{0, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0, 0}));

  // A "Max" of 0 from a file: level 0, no division; a control under 2 × 2 has no mask.
  SetNamed(*bar, "Max", 0);
  bar->GetStateImageData(51, data, size);
  const Bytes none(data, data + size);
  delete[] data;
  EXPECT_EQ(none, Bytes(10, 0));
  Place(*bar, 0, 0, 1, 1);
  // Both variables still hold values from the previous call, so null and 0 prove that the call
  // resets them even when there is no mask.
  bar->GetStateImageData(51, data, size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(ListsAndBarsTest, LimitBarStatesAndTheirColours) {
  auto bar = Make<CControlProgressBarLimit>();
  // States 1 to 101 are the levels 0 to 100; states 0 and 102 frame them and show the plain back
  // colour.
  EXPECT_EQ(bar->GetItemCount(), 103);
  bar->SetBackColor(RGB(1, 2, 3));
  bar->SetForeColor(0x00BC7200);
  EXPECT_EQ(bar->GetItemBackColor(1), ~0x00999999u & 0xFFFFFF);   // level 0, under the lower limit
  EXPECT_EQ(bar->GetItemBackColor(51), ~0x00BC7200u & 0xFFFFFF);  // between the limits
  EXPECT_EQ(bar->GetItemBackColor(101), ~0x00241DEEu & 0xFFFFFF);
  EXPECT_EQ(bar->GetItemBackColor(102), RGB(1, 2, 3));
  EXPECT_EQ(bar->GetItemBackColor(0), RGB(1, 2, 3));
  EXPECT_TRUE(bar->HasStateImageData(1));
  EXPECT_FALSE(bar->HasStateImageData(0));
  int quality = 0;
  EXPECT_EQ(bar->GetImageQuality(1, quality), 0);
  EXPECT_EQ(bar->GetImageQuality(102, quality), 1);
  // With this attribute at 1 the bar offers no states at all, and state 1 no longer gets the image
  // quality result of a level.
  SetNamed(*bar, "Progress Display", 1);
  EXPECT_EQ(bar->GetItemCount(), 0);
  EXPECT_EQ(bar->GetImageQuality(1, quality), 1);
}

// By "Display": the upper limit's level in its colour, the lower's, or a half; a "Max" of
// 0 shows an empty bar.
TEST_F(ListsAndBarsTest, LimitBarShowsTheChosenLimit) {
  // At a width of 100 the filled pixels equal the level: 80 for the upper limit, 20 for the lower
  // and 50 for the half. The last row repeats the upper limit with "Max" at 0, where nothing may
  // be filled.
  const struct {
    int display;
    int max;
    COLORREF colour;
    int filled;
  } cases[] = {{1, 100, 0x00241DEE, 80}, {2, 100, 0x00999999, 20}, {0, 100, 0x00BC7200, 50}, {1, 0, 0x00241DEE, 0}};
  for (const auto& c : cases) {
    auto bar = Make<CControlProgressBarLimit>(10, 10, 100, 30);
    SetNamed(*bar, "Display", c.display);
    SetNamed(*bar, "Max", c.max);
    CProbeSurface surface;
    bar->DrawDesign(surface.get(), 10, 10);
    EXPECT_EQ(CountInRow(surface, 25, 0, 200, c.colour), c.filled) << c.display << " " << c.max;
  }
}

TEST_F(ListsAndBarsTest, PictureBarRevealsTheForegroundUpToTheRatio) {
  auto bar = Make<CControlProgressBarPic>(0, 0, 101, 30);
  CProbeSurface empty, half, full;
  // State 0 gives the bare background that the other two are compared with, −1 the half and 1 the
  // full bar. Each has its own surface so that no drawing covers another.
  for (auto [state, surface] : {std::pair{0, &empty}, std::pair{-1, &half}, std::pair{1, &full}}) {
    bar->SetCurrentItem(state);
    bar->DrawDesign(surface->get(), 0, 0);
  }
  // The skin foreground differs from the background: where the fill ends, the pictures part.
  int changedLeft = 0, changedRight = 0;
  // The fill of a bar 101 wide ends near x = 50. The two ranges stop short of it on both sides, so
  // rounding at the edge cannot upset the counts.
  for (int x = 2; x < 48; ++x) changedLeft += empty.At(x, 15) != half.At(x, 15);
  for (int x = 53; x < 98; ++x) changedRight += empty.At(x, 15) != half.At(x, 15);
  // A threshold rather than the full 46 columns, since the two pictures may share a colour at some
  // pixels.
  EXPECT_GT(changedLeft, 20);
  EXPECT_EQ(changedRight, 0);
  // Shows that the right-hand range does change when the bar is full. Without this, the zero above
  // could also come from two pictures that look alike there.
  int fullChanged = 0;
  for (int x = 53; x < 98; ++x) fullChanged += empty.At(x, 15) != full.At(x, 15);
  EXPECT_GT(fullChanged, 20);
}
