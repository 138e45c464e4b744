// The number controls and the number-or-password display: their live texts and limit
// states, address checks, font rescaling, records and drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "simulation/HMIControlsCommMG.h"
#include "ControlsTestSupport.h"
#include "controls/ControlDisplayKey.h"
#include "controls/ControlNumber.h"
#include "controls/DigitFont.h"
#include "controls/NumberText.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "project/AttrList.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "properties/FontSizeDspF.h"

using namespace controls_test;
using number_text::DisplayKeyLiveText;
using number_text::NumberLimitState;
using number_text::NumberLiveText;

namespace {

using Words = std::vector<WORD>;

// Splits the bits of a float into two register words, low word first, the order in which the
// tables below also give double words. 1.5f is 0x3FC00000 and so becomes {0x0000, 0x3FC0}. The
// bits go through memcpy because reading a float through an integer pointer is undefined.
Words FloatWords(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<WORD>(bits & 0xFFFF), static_cast<WORD>(bits >> 16)};
}

constexpr COLORREF kInk = RGB(200, 0, 0);

// The number as the simulation shows it: running, with the live words the test gives.
Words g_liveWords;
// Stands in for the running panel: whatever control asks, it gets the current g_liveWords. A test
// changes that global between two draws to change the value the control sees, so the words have to
// be set before DrawDesign.
void NumberLiveLookup(CHMIControlsCommNode* /*node*/, int /*item*/, std::vector<WORD>& words) { words = g_liveWords; }


class NumberTest : public ControlsTest {
 protected:
  // The lookup is static in CControlBase and would outlive the test that set it, so later tests
  // would draw live values instead of their samples. It is cleared before the base fixture takes
  // down what it built.
  void TearDown() override {
    CControlBase::SetRuntimeLookup(nullptr);
    ControlsTest::TearDown();
  }

  // Dynamic limits and the write register belong to numbers that take input, so the address tests
  // start from this one rather than from a plain display.
  std::unique_ptr<CControlNumber> MakeInput() {
    auto number = Make<CControlNumber>(10, 10, 150, 50);
    number->SetupAsInput();
    return number;
  }

  // Where `text` lands in digit font `font` when drawn into the rectangle, as ink pixels.
  static std::vector<POINT> InkOf(CProbeSurface& surface, COLORREF ink) {
    // Collects the pixels whose colour is exactly `ink`, row by row from the top. Blended edge
    // pixels do not count, and neither does anything outside 200 x 120, so a control under test
    // has to lie within that area.
    std::vector<POINT> points;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x)
        if (surface.At(x, y) == ink) points.push_back({x, y});
    return points;
  }
  // Draws the text by itself on a fresh surface through the digit font's own routine. Comparing
  // with the result checks which text a control draws and where, without fixing the shape of the
  // digits here.
  static std::vector<POINT> ExpectedInk(const RECT& rect, int font, LPCSTR text) {
    CProbeSurface expected;
    DrawDigitFontText(expected.get(), rect, kInk, font, text);
    return InkOf(expected, kInk);
  }
};

// Compares index by index, which works because both lists come from InkOf and share its scan
// order. Two empty lists count as equal.
bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// As a record of an older version: without the attribute.
void Remove(CControlBase& control, CAttrList* group, LPCSTR name) {
  // The ASSERT leaves this helper only, not the calling test, which goes on with a failure
  // recorded. The early return keeps a null attribute from reaching RemoveAttribute.
  CAttributeBase* attribute = FindNamed(control, name);
  ASSERT_NE(attribute, nullptr) << name;
  group->RemoveAttribute(attribute);
}

}  // namespace

TEST(NumberText, LiveTextOfTheNumber) {
  // The type picks how the words are read, the decimals count divides an integer by a power of
  // ten, and the text is then cut to its last characters. The room is both counts plus one, and
  // one more for a sign: 12345 with counts 2 and 0 has room for 3 and shows 345. With the password
  // switch on, 42 becomes one star for each digit. Floats are not divided, and -0.7 without
  // decimals gives 0, not -1.
  const struct {
    int varType, integerCount, floatCount, password;
    Words words;
    const char* text;
  } cases[] = {
      {2, 5, 2, 0, {0xFFFF}, "655.35"},
      {1, 1, 0, 0, {0xFFFF}, "-1"},  // room 1 + 0 + 1 + 1 for the sign
      {2, 2, 0, 0, {12345}, "345"},
      {6, 1, 0, 1, {0x00AB}, "AB"},  // hex is printed as it is, never starred
      {7, 1, 0, 0, {0x5678, 0x1234}, "12345678"},
      {2, 5, 0, 1, {42}, "**"},
      {1, 5, 0, 0, {}, "0"},  // no live word reads 0
      {3, 5, 1, 0, {0xFFFE, 0xFFFF}, "-0.2"},
      {4, 5, 0, 0, {0, 1}, "65536"},
      {4, 5, 0, 0, {0}, "0"},  // the missing high word is 0
      {5, 5, 2, 0, FloatWords(1.5f), "1.50"},
      {5, 5, 2, 0, FloatWords(0.004f), "0.00"},  // below a hundredth: 0, not divided
      {5, 5, 0, 0, FloatWords(-0.7f), "0"},
      {9, 5, 0, 0, {0xFFFF}, "-1"},  // an unknown type reads a signed word
      {2, -3, 0, 0, {7}, ""},        // a damaged count leaves no room
  };
  for (const auto& c : cases)
    EXPECT_STREQ(NumberLiveText(c.words, {c.varType, c.integerCount, c.floatCount}, c.password).GetString(), c.text)
        << c.varType << " " << c.text;
  // A damaged decimals count grows the text, never past what any count may ask.
  const CString longest = NumberLiveText({1}, {2, 5, 1000}, 0);
  // By the counts alone the room would be 5 + 1000 + 1 = 1006 characters. The exact length is
  // checked, so any change to the cap on the decimals shows up here.
  EXPECT_EQ(longest.GetLength(), 52);
}

TEST(NumberText, DisplayKeyStarsValuesOutOfRange) {
  // The limits belong to the range: 100 is still shown with a maximum of 100, while 150 turns into
  // three stars, one for each character. They are compared with the value after its decimals are
  // applied: 0xFFF6 is -10 as a signed word, one decimal makes it -1.0, and that just meets the
  // minimum of -1.
  const struct {
    int varType, floatCount;
    Words words;
    double min, max;
    const char* text;
  } cases[] = {
      {2, 0, {150}, 0, 100, "***"},
      {2, 0, {100}, 0, 100, "100"},
      {1, 1, {0xFFF6}, -1, 1, "-1.0"},
      {4, 0, {0xFFFF, 0xFFFF}, -10, 10, "-1"},  // the display reads the double word signed
      {6, 0, {0x00AB}, 0, 100, "0"},            // and hexadecimal types as 0
      {9, 0, {5}, 0, 100, "0"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(DisplayKeyLiveText(c.words, {c.varType, 5, c.floatCount}, c.min, c.max).GetString(), c.text)
        << c.text;
}

// State 1 means at or above the upper limit, 2 at or below the lower one, and 0 strictly between
// them. With the limits 100 and 10, the values 100 and 10 themselves already count as reached.
TEST(NumberText, LimitState) {
  const struct {
    int varType;
    Words words;
    int state;
  } cases[] = {{2, {150}, 1}, {2, {100}, 1}, {2, {50}, 0}, {2, {10}, 2}, {2, {0}, 2},
               {4, {0xFFFF, 0xFFFF}, 2}, {6, {500}, 2}, {1, {0xFF9C}, 2}};
  // The upper limit is passed before the lower. Type 4 is read signed here, so 0xFFFFFFFF is -1
  // and falls below 10, and hexadecimal type 6 reads as 0, which is why 500 gives state 2. 0xFF9C
  // is -100.
  for (const auto& c : cases) EXPECT_EQ(NumberLimitState(c.words, {c.varType, 5, 0}, 100, 10), c.state) << c.varType;
  // With both limits at 0 a value of 0 meets both of them. The expected 1 fixes that the upper
  // limit takes precedence.
  EXPECT_EQ(NumberLimitState({0}, {2, 5, 0}, 0, 0), 1) << "missing limits read 0";
}

TEST_F(NumberTest, FactoryMakesTheDisplayTheInputAndTheDisplayKey) {
  std::unique_ptr<CControlBase> display(CreateControl(13, Page(), 1, 0));
  std::unique_ptr<CControlBase> input(CreateControl(14, Page(), 1, 0));
  std::unique_ptr<CControlBase> key(CreateControl(34, Page(), 1, 0));
  ASSERT_TRUE(display && input && key);
  // Types 13 and 14 are the same class, told apart by whether they are editable, so both casts
  // hold. Type 34 is a class of its own and stays behind the base pointer.
  auto* number = static_cast<CControlNumber*>(display.get());
  auto* entry = static_cast<CControlNumber*>(input.get());
  EXPECT_EQ(number->GetType(), 13);
  EXPECT_EQ(number->IsEditable(), 0);
  EXPECT_EQ(FindNamed(*number, "Out of range hidden")->IsShown(), 1);
  EXPECT_EQ(FindNamed(*number, "Max")->IsShown(), 0);
  EXPECT_EQ(FindNamed(*number, "RW Address Diff")->IsShown(), 0);
  EXPECT_EQ(number->GetBackColor(), CControlNumber::kBackColor);
  EXPECT_EQ(entry->GetType(), 14);
  EXPECT_EQ(entry->IsEditable(), 1);
  EXPECT_EQ(entry->GetBackColor(), RGB(255, 255, 255));
  for (LPCSTR shown : {"Min", "Max", "RW Address Diff", "Dynamic Max & Min"})
    EXPECT_EQ(FindNamed(*entry, shown)->IsShown(), 1) << shown;
  EXPECT_EQ(FindNamed(*entry, "Out of range hidden")->IsShown(), 0);
  EXPECT_EQ(entry->GetLineColor(), RGB(0x33, 0x33, 0x33));
  EXPECT_DOUBLE_EQ(entry->GetUpperLimit(), 100);

  BYTE record[64];
  // Record sizes in bytes: the input number needs 20 more than the display, and the display key
  // writes nothing. The buffer of 64 has to stay larger than the longest record.
  EXPECT_EQ(number->Compile(record, sizeof record), 36);
  EXPECT_EQ(entry->Compile(record, sizeof record), 56);
  EXPECT_EQ(key->Compile(record, sizeof record), 0);
  // The item count is the number of backgrounds the control can show. An opaque input has one and
  // a transparent one has none. Limit colours raise it to three, the normal, upper and lower fill,
  // even while the control is still transparent.
  EXPECT_EQ(entry->GetItemCount(), 1);
  entry->SetTransparent(1);
  EXPECT_EQ(entry->GetItemCount(), 0);
  entry->SetUseLimitedBackcolor(1);
  EXPECT_EQ(entry->GetItemCount(), 3);
}

TEST_F(NumberTest, DynamicLimitsAreCheckedOnlyWhileEditableAndOn) {
  // Register types are numbered from 0, so the count is the first index past the PLC's own types.
  const int panelRegisters = m_device->GetPLC(0)->GetRegisterTypeCount();
  // Code 5 concerns the maximum's address and code 6 the minimum's. Value 0 is an address out of
  // range, 1 the control's own register, and 2 a maximum and minimum at the same address. One row
  // can give several errors: 999999 for both gives {5, 0}, {6, 0} and {6, 2}.
  const struct {
    int dynamic, type, maxAddress, minAddress;
    std::vector<std::pair<int, int>> errors;  // code, value
  } cases[] = {
      {1, 0, 100, 200, {}},
      {1, 0, 999999, 200, {{5, 0}}},
      {1, 0, 100, 999999, {{6, 0}}},
      {1, 0, 0, 200, {{5, 1}}},  // the control's own register D0
      {1, 0, 200, 0, {{6, 1}}},
      {1, 0, 100, 100, {{6, 2}}},
      {1, panelRegisters, 999999, 999999, {{5, 0}, {6, 0}, {6, 2}}},
      {0, 0, 100, 100, {}},
  };
  for (const auto& c : cases) {
    auto number = MakeInput();
    // Fixes the control's own register at type 0, address 0, so that the rows with address 0
    // collide with it.
    number->SetRegisterType(0);
    number->SetRegisterAddr(0);
    SetNamed(*number, "Dynamic Max & Min", c.dynamic);
    SetNamed(*number, "Dynamic Value Register", c.type);
    SetNamed(*number, "Dynamic Max Address", c.maxAddress);
    SetNamed(*number, "Dynamic Min Address", c.minAddress);
    CCompileError errors;
    EXPECT_EQ(number->Validate(&errors), c.errors.empty() ? 1 : 0) << c.maxAddress << " " << c.minAddress;
    std::vector<std::pair<int, int>> found;
    // GetNext moves `at` on, and the loop ends when it becomes null. The errors are gathered in
    // list order, so the comparison below also fixes the order in which Validate reports them.
    for (POSITION at = errors.GetHeadPosition(); at;) {
      const tagCompileErrorEntry* entry = errors.GetNext(at);
      found.emplace_back(entry->code, entry->value);
    }
    EXPECT_EQ(found, c.errors) << c.maxAddress << " " << c.minAddress;
  }
  // A display number does not check what it never takes.
  auto display = Make<CControlNumber>(10, 10, 150, 50);
  SetNamed(*display, "Dynamic Max & Min", 1);
  CCompileError errors;
  EXPECT_EQ(display->Validate(&errors), 1);
  EXPECT_EQ(errors.GetCount(), 0);
}

TEST_F(NumberTest, WriteRegisterIsCheckedWhileItDiffers) {
  const int panelRegisters = m_device->GetPLC(0)->GetRegisterTypeCount();
  // With the switch off, even address 999999 passes, because the write register is then not in
  // use. With it on, the same address gives code 1 for a type of the PLC and code 2 for a type
  // past the PLC's own.
  const struct {
    int differs, type, address, valid, code;
  } cases[] = {{0, 0, 999999, 1, 0}, {1, 0, 10, 1, 0}, {1, 0, 999999, 0, 1}, {1, panelRegisters, 999999, 0, 2}};
  for (const auto& c : cases) {
    auto number = MakeInput();
    SetNamed(*number, "RW Address Diff", c.differs);
    SetNamed(*number, "Write Register", c.type);
    SetNamed(*number, "Write Register Address", c.address);
    CCompileError errors;
    EXPECT_EQ(number->CheckAddresses(&errors), c.valid) << c.differs << " " << c.address;
    // This has to stop the test on a mismatch: the lines below take the first error from the list,
    // and an empty list has none to give.
    ASSERT_EQ(errors.GetCount(), c.valid ? 0 : 1);
    if (c.valid) continue;
    POSITION at = errors.GetHeadPosition();
    EXPECT_EQ(errors.GetNext(at)->code, c.code);
  }
}

// The write register follows a change of PLC only while the number writes elsewhere.
TEST_F(NumberTest, WriteRegisterIsConvertedWhileItDiffers) {
  constexpr int kFX2N = 2001, kModbus = 9000;
  int expectedType = 0, expectedAddress = 0;
  // The expected pair comes from the converter itself, so the test does not repeat its tables. The
  // next check demands that the pair differs from type 0, address 100; otherwise a converted and
  // an untouched register would look the same and the loop would prove nothing.
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(TRUE, kFX2N, 0, 100, kModbus, &expectedType, &expectedAddress));
  ASSERT_TRUE(expectedType != 0 || expectedAddress != 100);
  for (int differs : {0, 1}) {
    auto number = MakeInput();
    SetNamed(*number, "RW Address Diff", differs);
    SetNamed(*number, "Write Register", 0);
    SetNamed(*number, "Write Register Address", 100);
    number->ConvertAddresses(kFX2N, kModbus);
    EXPECT_EQ(number->GetWriteRegister(), differs ? expectedType : 0);
    EXPECT_EQ(number->GetWriteRegisterAddress(), differs ? expectedAddress : 100);
  }
}

TEST_F(NumberTest, FontFollowsANewSize) {
  const struct {
    // The old shape decides which side counts. The second row goes from 40 x 100 to 80 x 50: the
    // old size is tall, so the heights give 32 x 50 / 100 = 16, although the new size is wide and
    // the widths would have given 64.
    int insideFont, oldWidth, oldHeight, newWidth, newHeight, font;
  } cases[] = {
      {2, 100, 40, 200, 80, 6},   // wide: by the widths, 32 x 2 = 64
      {2, 40, 100, 80, 50, 0},    // tall: by the heights, 32 / 2 = 16
      {4, 100, 40, 130, 40, 6},   // 48 x 1.3 = 62.4, floor 62: from 60, below 72
      {4, 100, 40, 120, 40, 5},   // 48 x 1.2 = 57.6, floor 57: below 60
      {8, 100, 40, 50, 40, 6},    // 128 / 2 = 64
      {3, 0, 0, 100, 100, 3},     // no old size: nothing
  };
  for (const auto& c : cases) {
    auto number = Make<CControlNumber>();
    SetNamed(*number, "Inside Font", c.insideFont);
    // The arguments pair up as new width, old width, new height, old height, not in the order of
    // the table's columns.
    number->RescaleFont(c.newWidth, c.oldWidth, c.newHeight, c.oldHeight);
    EXPECT_EQ(number->GetInsideFont(), c.font) << c.insideFont << " " << c.newWidth;
  }
  auto key = Make<CControlDisplayKey>();
  SetNamed(*key, "Inside Font", 9);  // the system font
  key->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndex(20));
  // Both sides double, so 20 points become 40. With the system font the point size takes the
  // change and the font number stays at 9, whereas a digit font changes its number.
  key->RescaleFont(200, 100, 80, 40);
  EXPECT_DOUBLE_EQ(CFontSizeDspF::IndexToPointSize(key->GetFontSizeIndex(), 1), 40);
  EXPECT_EQ(key->GetInsideFont(), 9);
}

TEST_F(NumberTest, RecordsRoundTrip) {
  for (int type : {13, 14, 34}) {
    std::unique_ptr<CControlBase> control(CreateControl(type, Page(), 1, 0));
    SetNamed(*control, "Integer Count", 3);
    SetNamed(*control, "Inside Font", 4);
    const Bytes saved = SaveOf(*control);
    std::unique_ptr<CControlBase> loaded = LoadControl(type, saved, Page());
    ASSERT_TRUE(loaded) << type;
    // Saving the loaded control again and comparing bytes covers all that the record holds,
    // without naming each attribute. A value lost on loading would come back as its default and
    // show as a difference.
    EXPECT_EQ(SaveOf(*loaded), saved) << type;
    EXPECT_EQ(loaded->GetType(), type);
  }
}

// A new number carries its sample text, and one saved without it (as the developers' tool
// made its sample) works it out when loaded: the editor never draws an empty field.
TEST_F(NumberTest, SampleTextIsThereWhenMadeAndWhenLoadedWithout) {
  for (int type : {13, 14}) {
    std::unique_ptr<CControlBase> control(CreateControl(type, Page(), 1, 0));
    auto* number = static_cast<CControlNumber*>(control.get());
    // Taken as a std::string because the format is cleared two lines on, and the comparison at the
    // end needs the first text.
    const std::string made = number->GetFormat();
    EXPECT_FALSE(made.empty()) << type;
    number->SetFormat("");
    std::unique_ptr<CControlBase> loaded = LoadControl(type, SaveOf(*control), Page());
    ASSERT_TRUE(loaded) << type;
    EXPECT_EQ(std::string(static_cast<CControlNumber*>(loaded.get())->GetFormat()), made) << type;
  }
}

// Numbers saved before the limits and the write address existed gain them as a new one
// has them; the limit colours go just before "Back Image".
TEST_F(NumberTest, OlderRecordsGainTheAttributesAddedSince) {
  // Builds the old record by taking the newer attributes out of a new number and saving what is
  // left. Loading it then has to put them back with their defaults, their visibility and their
  // places in the list.
  auto number = Make<CControlNumber>();
  for (LPCSTR name : {"Upper Limit", "Down Limit", "RW Address Diff", "Out of range hidden", "Dynamic Max & Min"})
    Remove(*number, number->GetDataAttributes(), name);
  for (LPCSTR name : {"Up Limit Color", "Dn Limit Color", "Display Align", "Use Limited Backcolor"})
    Remove(*number, number->GetDisplayAttributes(), name);
  Remove(*number, number->GetCustomAttributes(), "Display");
  std::unique_ptr<CControlBase> loaded = LoadControl(13, SaveOf(*number), Page());
  ASSERT_TRUE(loaded);
  auto* old = static_cast<CControlNumber*>(loaded.get());
  EXPECT_DOUBLE_EQ(old->GetUpperLimit(), 100);
  EXPECT_NE(FindNamed(*old, "Display Align"), nullptr);
  EXPECT_EQ(FindNamed(*old, "Out of range hidden")->IsShown(), 1) << "a display number offers it";
  EXPECT_EQ(FindNamed(*old, "RW Address Diff")->IsShown(), 0);
  CAttrList* display = old->GetDisplayAttributes();
  // The two colours go right before the back image.
  int backImage = 0;
  // The walk also ends at a null entry, so a missing "Back Image" cannot make it run on. The two
  // ASSERTs after it make sure that two entries precede the image and that it was found before
  // they are read.
  while (display->GetAttributeAt(backImage) && display->GetAttributeAt(backImage) != FindNamed(*old, "Back Image"))
    ++backImage;
  ASSERT_GE(backImage, 2);
  ASSERT_NE(display->GetAttributeAt(backImage), nullptr);
  EXPECT_STREQ(display->GetAttributeAt(backImage - 1)->GetName(), "Dn Limit Color");
  EXPECT_STREQ(display->GetAttributeAt(backImage - 2)->GetName(), "Up Limit Color");
  EXPECT_EQ(static_cast<COLORREF>(display->GetAttributeAt(backImage - 2)->ToInt()), CControlNumber::kUpLimitColor);

  // The number-or-password display gains only its alignment.
  auto key = Make<CControlDisplayKey>();
  Remove(*key, key->GetDisplayAttributes(), "Display Align");
  std::unique_ptr<CControlBase> oldKey = LoadControl(34, SaveOf(*key), Page());
  ASSERT_TRUE(oldKey);
  ASSERT_NE(FindNamed(*oldKey, "Display Align"), nullptr);
  // Loading an old display key must not hand it the limit attributes that the number gains.
  EXPECT_EQ(FindNamed(*oldKey, "Upper Limit"), nullptr);
}

// Before 2.17 the password switch had another name; it is found after "Min".
TEST_F(NumberTest, OldPasswordNameIsMended) {
  // One version on either side of 217. In the older record the renamed switch gets its name back
  // and keeps its value of 1. In the newer one the odd name is left alone, so there is no
  // "Password" and the number does not count as one.
  for (int version : {216, 218}) {
    auto number = Make<CControlNumber>();
    FindNamed(*number, "Password")->SetName("Secret");
    SetNamed(*number, "Secret", 1);
    SetFileVersion(version);
    std::unique_ptr<CControlBase> loaded = LoadControl(13, SaveOf(*number), Page());
    ASSERT_TRUE(loaded);
    auto* old = static_cast<CControlNumber*>(loaded.get());
    EXPECT_EQ(old->IsPassword(), version < 217 ? 1 : 0) << version;
    EXPECT_EQ(FindNamed(*old, "Password") != nullptr, version < 217) << version;
  }
}

TEST_F(NumberTest, SampleTextIsDrawnOnlyWithoutAPreviewItem) {
  auto number = Make<CControlNumber>(0, 0, 150, 50);
  number->SetForeColor(kInk);
  SetNamed(*number, "Inside Font", 1);
  number->SetFormat("12.5");
  CProbeSurface surface;
  number->DrawDesign(surface.get(), 0, 0);
  // The control covers 150 x 50 from the corner, and its text area is inset to 2, 2, 147, 47. The
  // same rectangle serves the live drawings below.
  EXPECT_TRUE(SamePoints(InkOf(surface, kInk), ExpectedInk(RECT{2, 2, 147, 47}, 1, "12.5")));
  int x = 0, y = 0;
  ASSERT_EQ(number->GetTextOrigin(x, y), 1);
  // The text is centred with whole-number division, taking it as 42 wide and 24 high: x = 107 / 2
  // = 53 and y = 25 / 2 = 12.
  EXPECT_EQ(x, (149 - 42) / 2);
  EXPECT_EQ(y, (49 - 24) / 2);

  number->SetCurrentItem(0);
  CProbeSurface preview;
  number->DrawDesign(preview.get(), 0, 0);
  EXPECT_TRUE(InkOf(preview, kInk).empty());
  EXPECT_EQ(preview.At(75, 25), number->GetBackColor()) << "the background is drawn";
}

// While the simulation runs the live value is drawn, and the limit colour follows it.
TEST_F(NumberTest, SimulationDrawsTheLiveValue) {
  CControlBase::SetRuntimeLookup(NumberLiveLookup);
  auto number = std::make_unique<CLive<CControlNumber>>(Page(), 1);
  Place(*number, 0, 0, 150, 50);
  number->SetCommNode(LiveNode());
  number->SetForeColor(kInk);
  SetNamed(*number, "Var Type", 2);
  SetNamed(*number, "Integer Count", 3);  // room for the decimals
  SetNamed(*number, "Float Count", 2);
  // Makes sure the decimals count was accepted as set. The room is then 3 + 2 + 1 = 6 characters,
  // exactly what 655.35 needs.
  ASSERT_EQ(number->GetFloatCount(), 2);
  // A sample unlike the live value, so that drawing the wrong one of the two cannot pass.
  number->SetFormat("99999");
  g_liveWords = {0xFFFF};
  CProbeSurface surface;
  number->DrawDesign(surface.get(), 0, 0);
  EXPECT_TRUE(SamePoints(InkOf(surface, kInk), ExpectedInk(RECT{2, 2, 147, 47}, 0, "655.35")));

  number->SetUseLimitedBackcolor(1);
  SetNamed(*number, "Display", 2);  // the preview's choice gives way to the live value
  CProbeSurface upper;
  number->DrawDesign(upper.get(), 0, 0);
  // Row 10 lies above the centred text, so the pixel shows the fill alone. "Display" asks for the
  // lower colour, but the live 0xFFFF is over the upper limit and wins.
  EXPECT_EQ(upper.At(75, 10), CControlNumber::kUpLimitColor);
  g_liveWords = {0};
  CProbeSurface lower;
  number->DrawDesign(lower.get(), 0, 0);
  EXPECT_EQ(lower.At(75, 10), CControlNumber::kDnLimitColor);

  auto key = std::make_unique<CLive<CControlDisplayKey>>(Page(), 1);
  Place(*key, 0, 0, 150, 50);
  key->SetCommNode(LiveNode());
  key->SetForeColor(kInk);
  SetNamed(*key, "Max", 100);
  g_liveWords = {150};
  CProbeSurface stars;
  key->DrawDesign(stars.get(), 0, 0);
  EXPECT_TRUE(SamePoints(InkOf(stars, kInk), ExpectedInk(RECT{2, 2, 147, 47}, 0, "***")));
}

TEST_F(NumberTest, LimitColourPreviewFollowsTheState) {
  auto number = Make<CControlNumber>(0, 0, 150, 50);
  number->SetUseLimitedBackcolor(1);
  // Item -1 means that no preview item is chosen, and "Display" then picks the fill: 0 normal, 1
  // upper, 2 lower. A chosen item uses the same numbers and overrides it, so display 1 with item 2
  // gives the lower colour.
  const struct {
    int display, item;
    COLORREF fill;
  } cases[] = {{1, -1, CControlNumber::kUpLimitColor}, {2, -1, CControlNumber::kDnLimitColor},
               {0, -1, CControlNumber::kBackColor},    {0, 1, CControlNumber::kUpLimitColor},
               {1, 2, CControlNumber::kDnLimitColor},  {2, 0, CControlNumber::kBackColor}};
  for (const auto& c : cases) {
    SetNamed(*number, "Display", c.display);
    number->SetCurrentItem(c.item);
    CProbeSurface surface;
    number->DrawDesign(surface.get(), 0, 0);
    EXPECT_EQ(surface.At(75, 10), c.fill) << c.display << " " << c.item;
  }
}
