// Control records: what a new control saves loads back to the same bytes, and records of
// older versions gain the attributes of today in the order new controls have them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlBButton.h"
#include "controls/ControlLight.h"
#include "controls/ControlPButton.h"
#include "controls/ControlSLight.h"
#include "controls/ControlWButton.h"
#include "foundation/common/Language.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"

using namespace controls_test;

namespace {

class RecordsTest : public ControlsTest {};

using Names = std::vector<std::string>;

// The walk goes from the head along pNext, so the names come in the list's own order and two
// results can be compared for order as well as content. A null name becomes an empty string,
// because a std::string must not be built from a null pointer.
Names NamesOf(CAttrList* group) {
  Names names;
  for (CAttrList::Node* node = group->GetHeadNode(); node; node = node->pNext)
    names.emplace_back(node->pItem->GetName() ? node->pItem->GetName() : "");
  return names;
}

// The names from the first of `first` on.
Names TailFrom(CAttrList* group, const std::string& first) {
  Names names = NamesOf(group);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == first) return Names(names.begin() + static_cast<long>(i), names.end());
  }
  // An absent name gives an empty list and no failure here; the caller sees it as a mismatch with
  // the names it expects.
  return {};
}

// The ASSERT leaves only this helper, which must return void for it. The calling test is marked as
// failed but runs on.
void Remove(CAttrList* group, const char* name) {
  CAttributeBase* attribute = group->FindAttribute(name);
  ASSERT_NE(attribute, nullptr) << name;
  group->RemoveAttribute(attribute);
}

// The last argument, 1, puts the attribute behind the target: with "OFF Picture", "ON Picture" in
// the list, moving the first after the second gives "ON Picture", "OFF Picture".
void MoveAfter(CAttrList* group, const char* name, const char* target) {
  ASSERT_NE(group->MoveAttribute(group->FindAttribute(name), group->FindAttribute(target), 1), nullptr) << name;
}

// The same types stand with their record sizes in EveryTypeWritesItsZeroRecord, so a type added
// here needs a row there too.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};

}  // namespace

TEST_F(RecordsTest, EveryTypeRoundTripsItsRecord) {
  for (int type : kTypes) {
    std::unique_ptr<CControlBase> control(CreateControl(type, Page(), 1, 0));
    ASSERT_TRUE(control) << type;
    EXPECT_EQ(control->GetType(), type);
    Place(*control, 30, 40, 120, 50);
    const Bytes first = SaveOf(*control);
    // Two empty saves would compare equal and prove nothing, so an empty record ends the test
    // here.
    ASSERT_FALSE(first.empty()) << type;
    auto loaded = LoadControl(type, first, Page());
    ASSERT_TRUE(loaded) << type;
    EXPECT_EQ(loaded->GetType(), type);
    // Comparing the bytes of a second save catches a saved attribute that loading dropped, added
    // or put in another place, without naming the attributes.
    EXPECT_EQ(SaveOf(*loaded), first) << type;
  }
}

TEST_F(RecordsTest, EveryTypeWritesItsZeroRecord) {
  const struct {
    int type;
    int size;
  } cases[] = {{1, 20}, {2, 24}, {3, 32}, {4, 24}, {5, 24}, {6, 32}, {7, 20}, {8, 64},
               {9, 64}, {10, 64}, {11, 64}, {12, 36}, {17, 64}, {29, 0}};
  for (const auto& c : cases) {
    std::unique_ptr<CControlBase> control(CreateControl(c.type, Page(), 1, 0));
    // Without a buffer, Compile still returns the size of the record.
    EXPECT_EQ(control->Compile(nullptr, 0), c.size) << c.type;
    // The filler differs from the zeros expected, and 80 bytes exceed the largest record (64), so
    // the byte behind each record can be checked. For type 1, bytes 0 to 19 must be 0 and byte 20
    // must still be 0xAB.
    Bytes record(80, 0xAB);
    EXPECT_EQ(control->Compile(record.data(), static_cast<UINT>(record.size())), c.size);
    for (int i = 0; i < c.size; ++i) ASSERT_EQ(record[static_cast<std::size_t>(i)], 0) << c.type;
    // For type 29, whose size is 0, the loop above checks nothing and this line looks at byte 0:
    // nothing may have been written at all.
    EXPECT_EQ(record[static_cast<std::size_t>(c.size)], 0xAB) << c.type;
  }
}

// Before 2.10 the OFF picture and text stood elsewhere, and the OFF text colour is newer
// still: its value is the fore colour the button used before.
TEST_F(RecordsTest, BitButtonRecordsOfOlderVersionsTakeTodaysOrder) {
  auto button = Make<CControlBButton>();
  // An unusual colour, so that the OFF text colour gained on load can be recognised as a copy of
  // the fore colour.
  button->SetForeColor(RGB(1, 2, 3));
  CAttrList* display = button->GetDisplayAttributes();
  const Names today = TailFrom(display, "OFF Text Color");
  ASSERT_EQ(today, (Names{"OFF Text Color", "ON Text Color", "OFF Picture", "ON Picture", "OFF Text", "ON Text"}));
  // From here the button takes the old shape: the colour goes, and each OFF entry moves behind its
  // ON partner. The single record saved from it is loaded twice below, with only the file version
  // changed.
  Remove(display, "OFF Text Color");
  MoveAfter(display, "OFF Picture", "ON Picture");
  MoveAfter(display, "OFF Text", "ON Text");
  const Bytes old = SaveOf(*button);

  SetFileVersion(209);
  auto from209 = LoadControl(CControlBButton::kType, old, Page());
  ASSERT_TRUE(from209);
  EXPECT_EQ(TailFrom(from209->GetDisplayAttributes(), "OFF Text Color"), today);
  EXPECT_EQ(FindNamed(*from209, "OFF Text Color")->ToInt(), static_cast<int>(RGB(1, 2, 3)));

  SetFileVersion(210);
  auto from210 = LoadControl(CControlBButton::kType, old, Page());
  ASSERT_TRUE(from210);
  // At 210 the pictures and texts stay as the record has them, yet the missing colour is still
  // added in front. The reordering depends on the version; the added colour comes with both
  // versions.
  EXPECT_EQ(TailFrom(from210->GetDisplayAttributes(), "OFF Text Color"),
            (Names{"OFF Text Color", "ON Text Color", "ON Picture", "OFF Picture", "ON Text", "OFF Text"}));
}

TEST_F(RecordsTest, BitButtonOldNamesAreRecognisedAndRenamed) {
  auto button = Make<CControlBButton>();
  FindNamed(*button, "ON Text Color")->SetName("ForeColor ON");
  FindNamed(*button, "OFF Picture")->SetName("OFF Image");
  FindNamed(*button, "ON Picture")->SetName("ON Image");
  FindNamed(*button, "RW Address Diff")->SetBool(1);
  auto loaded = LoadControl(CControlBButton::kType, SaveOf(*button), Page());
  ASSERT_TRUE(loaded);
  EXPECT_NE(FindNamed(*loaded, "ON Text Color"), nullptr);
  EXPECT_NE(FindNamed(*loaded, "OFF Picture"), nullptr);
  EXPECT_NE(FindNamed(*loaded, "ON Picture"), nullptr);
  // The old name has to be gone, which shows that the attribute was renamed and not joined by a
  // second one.
  EXPECT_EQ(FindNamed(*loaded, "ForeColor ON"), nullptr);
  EXPECT_EQ(static_cast<CControlBButton*>(loaded.get())->IsRWAddressDiff(), 1);
}

TEST_F(RecordsTest, BitButtonWithoutWriteAddressGainsItHidden) {
  auto button = Make<CControlBButton>();
  CAttrList* data = button->GetDataAttributes();
  for (const char* name : {"RW Address Diff", "Write Coil", "Write Coil Address"}) Remove(data, name);
  auto loaded = LoadControl(CControlBButton::kType, SaveOf(*button), Page());
  ASSERT_TRUE(loaded);
  // FX2N names its coils itself; without its labels the texts of the editor name them.
  CAttrList* loadedData = loaded->GetDataAttributes();
  // The three attributes were removed from the button's own list, so its count is already the
  // smaller one and exactly three must have come back.
  EXPECT_EQ(loadedData->GetCount(), data->GetCount() + 3);
  CAttributeBase* address = loadedData->GetAttributeAt(loadedData->GetCount() - 1);
  CAttributeBase* coil = loadedData->GetAttributeAt(loadedData->GetCount() - 2);
  EXPECT_EQ(address->IsShown(), 0);
  EXPECT_EQ(coil->IsShown(), 0);
  EXPECT_EQ(loadedData->GetAttributeAt(loadedData->GetCount() - 3)->GetName(), std::string("RW Address Diff"));
  // The loaded button now has the three attributes, so another load and save must add nothing
  // more.
  EXPECT_EQ(SaveOf(*LoadControl(CControlBButton::kType, SaveOf(*loaded), Page())), SaveOf(*loaded));
}

TEST_F(RecordsTest, WordButtonWithoutResetGainsItBeforeTheOperateValue) {
  auto button = Make<CControlWButton>();
  CAttrList* data = button->GetDataAttributes();
  // TailFrom returns copies of the names, so the removals below leave this list as it was.
  const Names today = TailFrom(data, "Var Type");
  Remove(data, "Reset over limit");
  Remove(data, "Reset value");
  auto loaded = LoadControl(CControlWButton::kType, SaveOf(*button), Page());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(TailFrom(loaded->GetDataAttributes(), "Var Type"), today);
  EXPECT_EQ(FindNamed(*loaded, "Reset value")->IsShown(), 0);
}

// The limit is named by the register operation: adding stops at a maximum, subtracting at
// a minimum.
TEST_F(RecordsTest, WordButtonLimitFollowsTheOperation) {
  auto button = Make<CControlWButton>();
  SetNamed(*button, "Set Value", 1);
  EXPECT_NE(FindNamed(*button, "Min"), nullptr);
  auto loaded = LoadControl(CControlWButton::kType, SaveOf(*button), Page());
  EXPECT_NE(FindNamed(*loaded, "Min"), nullptr);
  // The limit can be renamed on a loaded button too, so loading must leave the button tied to that
  // attribute.
  static_cast<CControlWButton*>(loaded.get())->SetLimitIsMax(1);
  EXPECT_NE(FindNamed(*loaded, "Max"), nullptr);
}

TEST_F(RecordsTest, PageButtonRecordsGainTheirAttributesInOrder) {
  auto button = Make<CControlPButton>();
  const Names today = NamesOf(button->GetDataAttributes());
  const Names display = NamesOf(button->GetDisplayAttributes());
  for (const char* name : {"Concurrency", "Var Type", "Set Register", "Operate Value", "Max", "Set Coil"})
    Remove(button->GetDataAttributes(), name);
  Remove(button->GetDisplayAttributes(), "Grey Out");
  auto loaded = LoadControl(CControlPButton::kType, SaveOf(*button), Page());
  ASSERT_TRUE(loaded);
  // Whole lists are compared, so each regained attribute must stand in its old place among those
  // that stayed.
  EXPECT_EQ(NamesOf(loaded->GetDataAttributes()), today);
  EXPECT_EQ(NamesOf(loaded->GetDisplayAttributes()), display);
  auto* page = static_cast<CControlPButton*>(loaded.get());
  // The record holds none of these three, so the values come from the load itself: 1, 1 and 0.
  EXPECT_EQ(page->GetVarType(), 1);
  EXPECT_EQ(page->IsGreyOut(), 1);
  EXPECT_EQ(page->GetConcurrency(), 0);
}

TEST_F(RecordsTest, LightPicturesOfOlderVersionsMoveIntoAppearance) {
  auto light = Make<CControlLight>();
  CAttrList* display = light->GetDisplayAttributes();
  const Names today = TailFrom(display, "OFF Text Color");
  CAttrList* custom = light->GetCustomAttributes();
  for (const char* name : {"OFF Picture", "ON Picture"}) {
    CAttributeBase* picture = display->FindAttribute(name);
    CAttributeBase* copy = picture->Clone(light.get());
    // The second letter tells the names apart: "OFF Picture" has an F there and gets off.png, "ON
    // Picture" has an N and gets on.png.
    copy->SetString(name[1] == 'F' ? "off.png" : "on.png");
    custom->AddAttribute(copy);
    display->RemoveAttribute(picture);
  }
  light->BindAttributes();  // the pictures are found where old records keep them
  const Bytes old = SaveOf(*light);

  SetFileVersion(209);
  auto from209 = LoadControl(CControlLight::kType, old, Page());
  ASSERT_TRUE(from209);
  EXPECT_EQ(TailFrom(from209->GetDisplayAttributes(), "OFF Text Color"), today);
  // The picture must have moved, not been copied: a version 209 record leaves none in the custom
  // group.
  EXPECT_EQ(from209->GetCustomAttributes()->FindAttribute("OFF Picture"), nullptr);
  CString off;
  from209->GetDisplayAttributes()->FindAttribute("OFF Picture")->ToText(off);
  EXPECT_EQ(off, CString("off.png"));

  SetFileVersion(210);
  auto from210 = LoadControl(CControlLight::kType, old, Page());
  ASSERT_TRUE(from210);
  // From 210 on, a picture in the custom group is left there and the display group gains none.
  EXPECT_NE(from210->GetCustomAttributes()->FindAttribute("OFF Picture"), nullptr);
  EXPECT_EQ(from210->GetDisplayAttributes()->FindAttribute("OFF Picture"), nullptr);
}

// The old names of the light texts crossed over: the one named "OFF Text" is the ON text.
TEST_F(RecordsTest, LightTextsUnderOldNamesCrossOver) {
  auto simple = Make<CControlSLight>();
  auto light = Make<CControlLight>();
  for (CControlBase* control : {static_cast<CControlBase*>(simple.get()), static_cast<CControlBase*>(light.get())}) {
    FindNamed(*control, "ON text")->SetString("lit");
    // Today's light names have a small t and the old ones a capital, so these look-ups depend on
    // letter case. The text "lit" is saved as "OFF Text" and must come back as the ON text.
    FindNamed(*control, "ON text")->SetName("OFF Text");
    FindNamed(*control, "OFF text")->SetString("dark");
    FindNamed(*control, "OFF text")->SetName("ON Text");
    auto loaded = LoadControl(control->GetType(), SaveOf(*control), Page());
    ASSERT_TRUE(loaded);
    // Display Status selects the text that GetText returns: 1 the ON text, 0 the OFF text.
    SetNamed(*loaded, "Display Status", 1);
    EXPECT_EQ(std::string(loaded->GetText()), "lit") << control->GetType();
    SetNamed(*loaded, "Display Status", 0);
    EXPECT_EQ(std::string(loaded->GetText()), "dark");
    EXPECT_NE(FindNamed(*loaded, "ON text"), nullptr);
    EXPECT_EQ(FindNamed(*loaded, "OFF Text"), nullptr);
  }
}

TEST_F(RecordsTest, OnTextFallsBackToOffOnlyWhereItShould) {
  auto simple = Make<CControlSLight>();
  auto light = Make<CControlLight>();
  auto button = Make<CControlBButton>();
  // The casts give the list one element type, as the three pointers differ in theirs.
  for (CControlBase* control : {static_cast<CControlBase*>(simple.get()), static_cast<CControlBase*>(light.get()),
                                static_cast<CControlBase*>(button.get())}) {
    SetNamed(*control, "Display Status", 0);
    control->SetText("off");
    // SetText writes the text of the current status, so "off" went to the OFF text and the empty
    // string goes to the ON text. The status stays at 1, and GetText below therefore asks for the
    // empty ON text.
    SetNamed(*control, "Display Status", 1);
    control->SetText("");
  }
  EXPECT_EQ(std::string(simple->GetText()), "off");
  EXPECT_EQ(std::string(button->GetText()), "off");
  EXPECT_EQ(std::string(light->GetText()), "");
}

TEST_F(RecordsTest, WideTextsGoThroughTheStringTable) {
  auto button = Make<CControlWButton>();
  // The last character lies above U+FFFF and takes a surrogate pair, so the text is four units
  // long before its terminator; both halves must survive.
  const char16_t text[] = u"\u6D4B\u8BD5\U0001F600";
  button->SetTextW(text);
  EXPECT_EQ(std::u16string(button->GetTextW()), std::u16string(text));
  button->SetTextW(u"plain");
  EXPECT_EQ(std::string(button->GetText()), "plain");
}
