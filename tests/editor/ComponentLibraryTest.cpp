// The built-in component library: reading its documents by position, command numbers across
// groups, the Components menu, the choice of library by the screen's shape, placement of
// single controls by the insertion steps, and the program's own libraries binding every
// assignment to an attribute of its control in both languages and both shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/DynamicLoadFnCtrls.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/ResourceHelpers.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/DialogApi.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/ScreenBase.h"
#include "project/ControlFactory.h"
#include "project/ScrStyleAttributes.h"
#include "controls/ControlTextListBase.h"
#include "foundation/gui/ColourSurface.h"
#include "foundation/gui/GUIEXDC.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

// Drives a CDynamicLoadFnCtrls from two sources: small literal documents, whose numbers the tests
// know, and the program's own XML resources. Loading turns each component into an item with a
// command number and control descriptions; inserting an item, or applying a description, turns
// those into controls on the fixture's screen. The fixture must select the language and give the
// screen its device before controls are made. Its modal hook answers message boxes and keeps their
// texts, so a load that complains shows up as data. The language is process-wide, so the tests
// that switch it set it back at their end.
constexpr int kWordButton = 9;
constexpr int kTextList = 16;

// Two groups, the second with two components, a third group without any; element names that
// the reader must not care about.
constexpr char kLibrary[] = R"(<?xml version="1.0" encoding="gb2312"?>
<lib>
  <items name="First">
    <item name="Login"><control type="9">
      <attribute name="X">40</attribute><attribute name="Y">30</attribute>
      <attribute name="Width">80</attribute><attribute name="Height">30</attribute>
      <attribute name="Text">  Login  </attribute>
    </control></item>
  </items>
  <group name="Second">
    <c name="Clock">
      <x type="9"><attribute name="X">100</attribute><attribute name="Y">50</attribute></x>
      <x type="2"><attribute name="X">90</attribute><attribute name="Y">40</attribute></x>
      <x type="99"><attribute name="X">1</attribute></x>
    </c>
    <c name="Nothing"/>
  </group>
  <items name="Empty"/>
</lib>)";

// Shares the component name and control type of the first landscape component but stores X 5
// instead of 40, so the X of an inserted control tells which document it came from.
constexpr char kPortrait[] = R"(<lib><items name="P"><item name="Login"><control type="9">
  <attribute name="X">5</attribute><attribute name="Y">6</attribute></control></item></items></lib>)";

// Choosing and applying are separate steps, and both are made here before controls or resources of
// that language are used. Zero is English; the resource tests pass 1 for Chinese.
void SelectLanguage(int chinese) {
  CLanguage::GetInstance().ChooseLanguage(chinese);
  CLanguage::GetInstance().ApplyLanguage();
}

// A control of a type number of its own, for what no product class has.
class CPlainControl : public CControlBase {
 public:
  using CControlBase::CControlBase;
};
// Has the signature SetControlMaker expects, so a test can register it for a type number and get a
// bare control through the ordinary CreateControl path.
CControlBase* MakePlain(CScreenBase* owner, int make) { return new CPlainControl(owner, make); }

// Returns the attribute as well as adding it, so a test can watch this very one even when another
// group holds the same name.
CAttributeBase* AppendBytes(CAttrList* group, CControlBase* owner, LPCSTR name) {
  CAttributeBase* attribute = CreateAttribute(owner, CAttributeBase::kTypeBytesArray);
  attribute->SetName(name);
  group->AddAttribute(attribute);
  return attribute;
}

// Copies by the stored length and not up to a terminator, so zero bytes inside a value are kept
// and a length of 0 gives an empty vector.
std::vector<BYTE> ComponentLibraryBytes(const CDynamicLoadFnCtrlsDetailControl& look, int index) {
  const BYTE* value = look.GetAttributeValue(index);
  return std::vector<BYTE>(value, value + look.GetAttributeLength(index));
}

// Searches the groups in the order listed and returns the first attribute with exactly this name,
// case included. A group that is null and an attribute without a name are passed over; null means
// no group has it. A name present in two groups therefore yields just the earlier one.
CAttributeBase* Find(CControlBase& control, LPCSTR name) {
  CAttrList* groups[] = {control.GetLayoutAttributes(), control.GetDisplayAttributes(), control.GetCustomAttributes(),
                         control.GetDataAttributes(),   control.GetOtherAttributes(),   control.GetHideAttributes()};
  for (CAttrList* group : groups) {
    for (CAttrList::Node* node = group ? group->GetHeadNode() : nullptr; node; node = node->pNext) {
      if (node->pItem->GetName() && std::strcmp(node->pItem->GetName(), name) == 0) return node->pItem;
    }
  }
  return nullptr;
}

class ComponentLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    CParametersBase::GetInstance().Init(1.0);
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_screen.SetDevice(m_device.get());
    // A message box would otherwise wait for a user. The hook reads its text, stores it and closes
    // it with OK, so tests can check what was reported and how often.
    m_previousHook = platform::ui::SetModalHook([this](HWND box) {
      char text[1024] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      m_boxes.push_back(text);
      EndDialog(box, IDOK);
    });
  }
  // The hook captures this fixture, so it must be taken out before the fixture is destroyed; a
  // later box would otherwise call into a dead object.
  void TearDown() override { platform::ui::SetModalHook(m_previousHook); }

  // The lengths leave out the terminating zero of the literals. Tests that look just at items and
  // controls pass no menu.
  void LoadFixture(CMenu* menu = nullptr) {
    m_library.LoadDocuments(kLibrary, static_cast<int>(std::strlen(kLibrary)), kPortrait,
                            static_cast<int>(std::strlen(kPortrait)), menu);
  }
  // Changes the screen's size in its style attributes, from which the choice between the two
  // documents follows at the next insertion.
  void Shape(int width, int height) {
    m_screen.GetStyleAttributes()->SetWidth(width);
    m_screen.GetStyleAttributes()->SetHeight(height);
  }

  // Declared before the screen, which receives it as a raw pointer: members are destroyed in
  // reverse order, so the device outlives the screen.
  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_screen{1};
  CDynamicLoadFnCtrls m_library;
  std::vector<std::string> m_boxes;
  platform::ui::ModalHook m_previousHook;
};

}  // namespace

TEST(ComponentAttributes, HexDigitsDecodeInPairsFromTheStart) {
  struct Case {
    const char* digits;
    std::vector<BYTE> bytes;
  };
  // Pairing runs from the left, so ABC gives AB and then a lone C as 0C, not 0A BC. A character
  // that is no hexadecimal digit counts as zero: G1 becomes 01 and zz becomes 00.
  const Case cases[] = {
      {"ABC", {0xAB, 0x0C}}, {"abcd", {0xAB, 0xCD}}, {"", {}}, {"7", {0x07}}, {"G1zz", {0x01, 0x00}},
  };
  for (const Case& c : cases) {
    CDynamicLoadFnCtrlsDetailControl look(13);
    look.AddAttribute("Picture Data", c.digits, 6);
    EXPECT_EQ(ComponentLibraryBytes(look, 0), c.bytes) << c.digits;
  }
  CDynamicLoadFnCtrlsDetailControl look(13);
  // With 0 as the last argument the same kind of digits stay text, where 6 above decoded them. The
  // length of 3 leaves out the terminator, although the value can be read as a C string.
  look.AddAttribute("Text", "ABC", 0);
  EXPECT_EQ(look.GetAttributeLength(0), 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(look.GetAttributeValue(0)), "ABC");
}

TEST_F(ComponentLibrary, CommandsRunAcrossGroupsAndMenusComeFromTheLandscapeLibrary) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  LoadFixture(&menu);
  const auto& items = m_library.GetLandscapeItems();
  ASSERT_EQ(items.size(), 3u);
  // Numbers start at 2500 and go on from one group to the next: Login in the first group is 2500,
  // Clock and Nothing in the second are 2501 and 2502. The group without components uses up no
  // number.
  EXPECT_EQ(items[0]->GetId(), 2500);
  EXPECT_EQ(items[1]->GetId(), 2501);
  EXPECT_EQ(items[2]->GetId(), 2502);
  // The description with type 99 is still counted here. Whether a type can be made is settled at
  // insertion, not while reading.
  EXPECT_EQ(items[1]->GetControls().size(), 3u);
  EXPECT_TRUE(items[2]->GetControls().empty());
  const auto& login = *items[0]->GetControls()[0];
  EXPECT_EQ(login.GetType(), kWordButton);
  ASSERT_EQ(login.GetAttributeCount(), 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(login.GetAttributeValue(4)), "Login");  // trimmed

  // The group without components gives no popup.
  ASSERT_EQ(menu.GetMenuItemCount(), 2u);
  CString caption;
  menu.GetMenuString(1, caption, MF_BYPOSITION);
  EXPECT_STREQ(caption.GetString(), "Second");
  CMenu* second = menu.GetSubMenu(1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->GetMenuItemCount(), 2u);
  // The menu entry carries the component's own number, so the command a user picks can go straight
  // to InsertItem.
  EXPECT_EQ(second->GetMenuItemID(1), 2502u);
  second->GetMenuString(0, caption, MF_BYPOSITION);
  EXPECT_STREQ(caption.GetString(), "Clock");
  ASSERT_EQ(m_library.GetPortraitItems().size(), 1u);
  // The portrait document is numbered from 2500 again, so one menu command finds the matching
  // component in either document. Its group P added no popup, as the count of 2 above shows.
  EXPECT_EQ(m_library.GetPortraitItems()[0]->GetId(), 2500);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ComponentLibrary, AMalformedLandscapeLibraryIsReportedAndAPortraitOneIsNot) {
  // The item and items elements are still open when lib closes, so the parser has to reject the
  // document.
  const char broken[] = "<lib><items name=\"x\"><item></lib>";
  m_library.LoadDocuments(broken, static_cast<int>(std::strlen(broken)), kPortrait, static_cast<int>(std::strlen(kPortrait)),
                          nullptr);
  EXPECT_TRUE(m_library.GetLandscapeItems().empty());
  EXPECT_EQ(m_library.GetPortraitItems().size(), 1u);
  ASSERT_EQ(m_boxes.size(), 1u);
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test. What follows the bracket is left open, and the whole text is printed on failure.
  EXPECT_EQ(m_boxes[0].rfind("XML file format error, please use the correct file!\n[", 0), 0u) << m_boxes[0];

  m_boxes.clear();
  // Loads into the same object a second time. The portrait items fall from one to none and the
  // landscape items rise from none to three, so a load replaces what the previous one left, even
  // when a document fails.
  m_library.LoadDocuments(kLibrary, static_cast<int>(std::strlen(kLibrary)), broken, static_cast<int>(std::strlen(broken)),
                          nullptr);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_TRUE(m_library.GetPortraitItems().empty());
  EXPECT_EQ(m_library.GetLandscapeItems().size(), 3u);
}

TEST_F(ComponentLibrary, SingleControlsCascadeAndSeveralLandWhereStored) {
  LoadFixture();
  std::vector<std::pair<int, int>> logins;
  for (int i = 0; i < 3; ++i) {
    // Insertion leaves the new controls selected. Clearing first makes the head of the selection
    // the control just made.
    m_screen.ClearSelection(nullptr);
    ASSERT_EQ(m_library.InsertItem(2500, &m_screen), 1);
    CControlBase* login = m_screen.GetSelection().GetHead()->pItem;
    logins.emplace_back(login->GetX(), login->GetY());
    m_screen.AdvancePaste();  // as the view does after every insertion
  }
  // Each AdvancePaste moves the next single control by 6 in both directions: 40, 46, 52 across and
  // 30, 36, 42 down.
  EXPECT_EQ(logins, (std::vector<std::pair<int, int>>{{40, 30}, {46, 36}, {52, 42}}));

  // The second round runs after an AdvancePaste, so it would show a shift if components with
  // several controls cascaded too.
  for (int i = 0; i < 2; ++i) {
    m_screen.ClearSelection(nullptr);
    // The result says that something was inserted, not how many: two controls are made here and it
    // is still 1.
    ASSERT_EQ(m_library.InsertItem(2501, &m_screen), 1);
    // The unknown type made nothing; the others are at their stored places.
    ASSERT_EQ(m_screen.GetSelection().GetCount(), 2);
    EXPECT_EQ(m_screen.GetSelection().GetHead()->pItem->GetX(), 100);
    EXPECT_EQ(m_screen.GetSelection().GetTail()->pItem->GetY(), 40);
    m_screen.AdvancePaste();
  }
  EXPECT_EQ(m_library.InsertItem(2502, &m_screen), 0);  // no descriptions
  EXPECT_EQ(m_library.InsertItem(2599, &m_screen), 0);  // no such component
}

TEST_F(ComponentLibrary, TheScreenShapeChoosesTheLibrary) {
  LoadFixture();
  struct Case {
    int width, height;
    int x;
  };
  // A square screen counts as landscape: 480 by 480 gives X 40 from the landscape document, and
  // just a height greater than the width gives the portrait one with X 5. AdvancePaste is not
  // called between the cases, so X stays as stored.
  const Case cases[] = {{800, 480, 40}, {480, 480, 40}, {480, 800, 5}};
  for (const Case& c : cases) {
    Shape(c.width, c.height);
    m_screen.ClearSelection(nullptr);
    ASSERT_EQ(m_library.InsertItem(2500, &m_screen), 1) << c.width << "x" << c.height;
    EXPECT_EQ(m_screen.GetSelection().GetHead()->pItem->GetX(), c.x) << c.width << "x" << c.height;
  }
}

TEST_F(ComponentLibrary, TextIntoAByteArrayAndANameInTwoGroups) {
  // A Text List's "List Value" is a byte array: a text assignment goes through its own
  // conversion (hexadecimal digits).
  CDynamicLoadFnCtrlsDetailControl list(kTextList);
  // The 0 marks the value as text, so the conversion has to come from the attribute that receives
  // it. Eight digits become four bytes; copied as plain characters they would take at least eight.
  list.AddAttribute("List Value", "41004200", 0);
  CControlBase* made = list.CreateOnScreen(&m_screen, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Find(*made, "List Value")->GetBytesLength(), 4);

  // "Picture Data" of a fixture control in two groups: both take the bytes.
  const ControlMaker previous = SetControlMaker(37, MakePlain);
  std::unique_ptr<CControlBase> control(CreateControl(37, &m_screen, 1, 0));
  SetControlMaker(37, previous);
  ASSERT_NE(control, nullptr);
  CAttributeBase* hidden = AppendBytes(control->GetHideAttributes(), control.get(), "Picture Data");
  CAttributeBase* other = AppendBytes(control->GetOtherAttributes(), control.get(), "Picture Data");
  CDynamicLoadFnCtrlsDetailControl look(37);
  look.AddAttribute("Picture Data", "0102FF", 6);
  // Assignment must go on after the first group that has the name. Each attribute is checked
  // through its own pointer, since a lookup by name would find just one of them.
  look.ApplyToControl(control.get());
  EXPECT_EQ(hidden->GetBytesLength(), 3);
  EXPECT_EQ(other->GetBytesLength(), 3);
}

// Each of the program's four libraries: the same components in the same order, each with
// controls of known types, and every assignment naming an attribute its control has in
// that language.
TEST_F(ComponentLibrary, TheProgramsLibrariesBindEveryAssignment) {
  // Indexed by language, then by shape. Each entry is the number of controls in one component,
  // written as text and in document order.
  std::vector<std::string> names[2][2];
  for (int chinese = 0; chinese <= 1; ++chinese) {
    SelectLanguage(chinese);
    for (UINT resource : {CDynamicLoadFnCtrls::kLandscapeResource, CDynamicLoadFnCtrls::kPortraitResource}) {
      BYTE* bytes = nullptr;
      DWORD size = 0;
      ASSERT_TRUE(LoadResourceDataLang(nullptr, resource, "XML", bytes, size, chinese));
      // The loader hands over a buffer that the caller has to free; this owner does so at the end
      // of each round.
      const std::unique_ptr<BYTE[]> owner(bytes);
      CMenu menu;
      ASSERT_TRUE(menu.CreatePopupMenu());
      CDynamicLoadFnCtrls library;
      // Either resource goes into the landscape place, because a malformed document is reported,
      // and the menu built, from there. The null portrait document of length 0 must raise no
      // message box of its own.
      library.LoadDocuments(reinterpret_cast<const char*>(bytes), static_cast<int>(size), nullptr, 0, &menu);
      // The streamed part is evaluated on failure alone, so the first box is not read when there
      // is none.
      ASSERT_TRUE(m_boxes.empty()) << m_boxes[0];
      const auto& items = library.GetLandscapeItems();
      EXPECT_EQ(items.size(), 12u);
      EXPECT_EQ(menu.GetMenuItemCount(), 4u);
      const bool portrait = resource == CDynamicLoadFnCtrls::kPortraitResource;
      for (const auto& item : items) {
        names[chinese][portrait].push_back(std::to_string(item->GetControls().size()));
        for (const auto& description : item->GetControls()) {
          std::unique_ptr<CControlBase> control(CreateControl(description->GetType(), &m_screen, 1, 0));
          ASSERT_NE(control, nullptr) << description->GetType();
          for (int i = 0; i < description->GetAttributeCount(); ++i) {
            // The names in the document are those of the selected language, so the control must be
            // made while that language is in force.
            EXPECT_NE(Find(*control, description->GetAttributeName(i)), nullptr)
                << resource << (chinese ? " zh " : " en ") << description->GetType() << " " << description->GetAttributeName(i);
          }
          description->ApplyToControl(control.get());
          // Tested after the assignments, as they set X and Width. In portrait, a control at X 190
          // that is 80 wide ends at 270 and just passes.
          EXPECT_LE(control->GetX() + control->GetWidth(), portrait ? 270 : 460);
        }
      }
    }
  }
  SelectLanguage(0);
  // Comparing three of the lists with the English landscape one makes the four equal to each
  // other.
  EXPECT_EQ(names[0][0], names[1][0]);
  EXPECT_EQ(names[0][0], names[0][1]);
  EXPECT_EQ(names[0][0], names[1][1]);
}

namespace {

constexpr int kText = 6;
constexpr int kDropDownList = 31;
// A position counted from zero in the library's items, not a command number: the third component.
constexpr int kChangePasswordItem = 2;
// A drop-down list keeps its arrow at its right end.
constexpr int kDropDownArrowRoom = 36;

// A text on one line in the font and style the control draws it with, and the room the
// drawing keeps either side of it (a sixth of the line's height).
int LineWidth(CControlBase& control, LPCWSTR text) {
  // The text is measured and not drawn, so a tiny surface is enough.
  const std::unique_ptr<COM_GUI_EX::CGUIEXDC> surface = COM_GUI_EX::MakeColourSurface(8, 8);
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control.GetFontNameIndex());
  // The style is a set of bits: bold and underlined together give 1 + 4 = 5.
  const int style = (control.IsBold() ? 1 : 0) | (control.IsItalic() ? 2 : 0) | (control.IsUnderline() ? 4 : 0);
  surface->SetFontF(face.GetString(), static_cast<float>(CFontSizeDspF::IndexToPointSize(control.GetFontSizeIndex(), 1)),
                    style);
  int width = 0, height = 0;
  surface->MeasureTextW(text, &width, &height);
  // A sixth on either side makes a third in all. A text 60 wide and 24 high needs 60 + 8 = 68.
  return width + height / 3;
}

// A weighted mean in whole numbers, from 0 for black to 255 for white. Green weighs most and blue
// least: pure red gives 76, pure green 153, pure blue 25.
int Lightness(COLORREF colour) { return (GetRValue(colour) * 3 + GetGValue(colour) * 6 + GetBValue(colour)) / 10; }

}  // namespace

// The password component in both shapes and languages: its labels and the drop-down list's
// entries on one line within their controls, and the entries of its lists legible on the
// list (not white on white).
TEST_F(ComponentLibrary, TheChangePasswordComponentShowsItsTextsWhole) {
  for (int chinese = 0; chinese <= 1; ++chinese) {
    SelectLanguage(chinese);
    for (UINT resource : {CDynamicLoadFnCtrls::kLandscapeResource, CDynamicLoadFnCtrls::kPortraitResource}) {
      BYTE* bytes = nullptr;
      DWORD size = 0;
      ASSERT_TRUE(LoadResourceDataLang(nullptr, resource, "XML", bytes, size, chinese));
      const std::unique_ptr<BYTE[]> owner(bytes);
      CDynamicLoadFnCtrls library;
      library.LoadDocuments(reinterpret_cast<const char*>(bytes), static_cast<int>(size), nullptr, 0, nullptr);
      // The next line indexes the items by position, so a shorter library has to stop the test
      // here.
      ASSERT_GT(library.GetLandscapeItems().size(), static_cast<std::size_t>(kChangePasswordItem));
      for (const auto& description : library.GetLandscapeItems()[kChangePasswordItem]->GetControls()) {
        std::unique_ptr<CControlBase> control(CreateControl(description->GetType(), &m_screen, 1, 0));
        ASSERT_NE(control, nullptr);
        description->ApplyToControl(control.get());
        const std::string where = std::to_string(resource) + (chinese ? " zh" : " en") + " type " +
                                  std::to_string(description->GetType());
        if (description->GetType() == kText) {
          const LPCWSTR text = control->GetTextW();
          ASSERT_NE(text, nullptr) << where;
          EXPECT_LE(LineWidth(*control, text), control->GetWidth()) << where;
        }
        // Controls of other classes give null and are done at this point. Every kind of text list
        // has its colours checked; the drop-down list alone goes on to the widths.
        auto* list = dynamic_cast<CControlTextListBase*>(control.get());
        if (!list) continue;
        CDWordArray colours;
        list->GetListBackColors(colours);
        // Without at least one colour the loop below would pass having compared nothing.
        ASSERT_GT(colours.GetSize(), 0) << where;
        // The difference must reach half the scale. Against white, a grey of 127 differs by 128
        // and passes, while a grey of 128 differs by 127 and fails.
        for (INT_PTR i = 0; i < colours.GetSize(); ++i)
          EXPECT_GE(std::abs(Lightness(colours[i]) - Lightness(control->GetBackColor())), 128) << where << " entry " << i;
        if (description->GetType() != kDropDownList) continue;
        for (int entry = 0; entry < list->GetListItemCount(); ++entry) {
          // GetTextW gives the text of the status being displayed, so each entry has to be made
          // current before it is measured.
          list->SetDisplayStatus(entry);
          const LPCWSTR text = list->GetTextW();
          ASSERT_NE(text, nullptr) << where << " entry " << entry;
          // The arrow's room comes off first: a list 150 wide leaves 114 for the text and its
          // margins.
          EXPECT_LE(LineWidth(*control, text), control->GetWidth() - kDropDownArrowRoom) << where << " entry " << entry;
        }
      }
    }
  }
  SelectLanguage(0);
}
