/*
 * Checks how a change to one attribute spreads: handlers bound to attributes move controls,
 * rebuild sample texts, show or hide neighbours, store picture bytes or write the project's system
 * parameters. Many tests build a bare control on the fixture's screen, add the attributes a
 * handler looks up, change one value and read the others; the rest work on screens, a screens list
 * or records. The handlers share one global switch, which some tests turn off to lay down start
 * values and the fixture turns on again afterwards. Tests that need a current project set it in
 * theApp and clear it before their local project ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/AttributeInt.h"
#include "project/AttrList.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrHideAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/events/EventAsciiTimeChanged.h"
#include "project/events/EventCoilChanged.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventLinePointChanged.h"
#include "project/events/EventLineRectChanged.h"
#include "project/events/EventLineStPointChanged.h"
#include "project/AttributeString.h"
#include "project/events/EventNumberCountChanged.h"
#include "project/events/EventNumberFloatCountPreChange.h"
#include "project/events/EventNumberFormatChanged.h"
#include "project/events/EventNumberVarTypeChanged.h"
#include "project/events/EventPolygonSizeChanged.h"
#include "project/events/EventTextListValueChanged.h"
#include "project/events/EventWButtonTypeChanged.h"

using namespace project_test;

namespace {

constexpr int kFX2N = 2001;
// Values for the coil type attributes. The tests expect X to turn the neighbouring address to
// octal and M to leave it decimal.
constexpr int kMitsubishiCoilX = 0;
constexpr int kMitsubishiCoilM = 5;

// A control of any type with the attributes a test gives it, as the control classes add
// theirs; it keeps the text the handlers set.
class CEventFixtureControl : public CControlBase {
 public:
  CEventFixtureControl(CScreenBase* screen, int type) : CControlBase(screen, 1) { SetType(type); }

  // The handlers are bound before the attribute joins the control, so the first value a test sets
  // already runs them. The post-change handler comes first in the parameters because few
  // attributes need a pre-change one.
  CAttributeBase* Add(UINT nameId, int type, CEventBase* post = nullptr, CEventBase* pre = nullptr) {
    CAttributeBase* attribute = CreateAttribute(this, type);
    attribute->SetNameById(nameId);
    attribute->SetPostChangeHandler(post);
    attribute->SetPreChangeHandler(pre);
    AddOtherAttribute(attribute);
    return attribute;
  }
  void SetText(LPCSTR text) override { m_text = text; }
  // The pointer leads into m_text and holds only until the next SetText.
  LPCSTR GetText() override { return m_text.GetString(); }

  CString m_text;
};

// Sets a value as a file load does, past every handler (a pre-change handler refuses while
// handlers are off, so the global switch will not do).
void SetQuietly(CAttributeBase* attribute, int value) {
  // Events end up on whatever they were before, so an attribute that must stay silent needs its
  // own SetEventsEnabled(0) instead.
  attribute->SetEventsEnabled(0);
  attribute->SetInt(value);
  attribute->SetEventsEnabled(1);
}

// Finds the first attribute whose name is the text of the id, or null when there is none; callers
// use the result unchecked, so the attribute must have been added. A handler that renames an
// attribute breaks this lookup, so such a test keeps the pointer from Add.
CAttributeBase* Named(CControlBase* control, UINT id) {
  const CAttrList* list = control->GetOtherAttributes();
  for (CAttrList::Node* node = list->GetHeadNode(); node; node = node->pNext) {
    if (CLanguage::GetInstance().IsTextOf(node->pItem->GetName(), id)) return node->pItem;
  }
  return nullptr;
}

// The sample text a number shows: its "Format".
LPCSTR FormatText(CControlBase* control) { return static_cast<CAttributeString*>(Named(control, 7420))->GetText(); }

// A 24-bit BMP file of one colour, the plainest picture a user may pick.
std::string WriteBitmapFile(const char* name, int width, int height) {
  // The names passed in begin with a slash; should the directory already end with one, the doubled
  // slash does no harm in a POSIX path.
  const std::string path = std::string(::testing::TempDir()) + name;
  // BMP rows are padded to a multiple of four bytes: 40 pixels take 120 bytes and need no padding,
  // while 3 pixels take 9 and are padded to 12.
  const int stride = (width * 3 + 3) & ~3;
  const int imageSize = stride * height;
  // 54 bytes are the 14-byte file header and the 40-byte info header. The fill value 0x80 makes
  // each pixel a middle grey, and the headers are cleared again below.
  std::vector<unsigned char> file(54 + static_cast<std::size_t>(imageSize), 0x80);
  // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
  auto put32 = [&](int at, int value) {
    for (int b = 0; b < 4; ++b) file[static_cast<std::size_t>(at + b)] = static_cast<unsigned char>(value >> (8 * b));
  };
  // Header fields that are not written below must read as zero; a zero compression field, for one,
  // means plain uncompressed pixels.
  std::fill(file.begin(), file.begin() + 54, 0);
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<int>(file.size()));
  // Offset of the pixel data, directly after both headers.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  // One plane and 24 bits per pixel are 16-bit fields; their high bytes are already zero.
  file[26] = 1;
  file[28] = 24;
  put32(34, imageSize);
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  return path;
}

// An 800 x 480 page on a panel whose first port talks to an FX2N.
class EventHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because attribute names are taken from the language texts and Named compares
    // against those same texts.
    SelectLanguage(0);
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    // New controls start on the project's default port: the one with the PLC.
    m_device->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    m_screen.SetDevice(m_device.get());
  }
  // The switch is static and outlives a test. One test ends with it off, and without this line the
  // next tests would run with silent handlers.
  void TearDown() override { CEventBase::SetGlobalEnabled(1); }

  // The control keeps working with m_screen, so it must go before the fixture does; a local in the
  // test body ensures that.
  std::unique_ptr<CEventFixtureControl> Make(int type) { return std::make_unique<CEventFixtureControl>(&m_screen, type); }

  // The number control's digit attributes, with their handlers, as the number class binds them.
  std::unique_ptr<CEventFixtureControl> MakeNumber(int type, int varType, int maxCount) {
    auto number = Make(type);
    // Set with its handler bound while the digit attributes do not exist yet, so the handler has
    // to cope with a control that lacks them.
    number->Add(7425, CAttributeBase::kTypeEnum, CEventNumberVarTypeChanged::GetInstance())->SetInt(varType);
    // Added after the value type, because a type change can set this maximum itself: type 5 makes
    // it 7. In this order maxCount stands.
    number->Add(7429, CAttributeBase::kTypeInt)->SetInt(maxCount);
    number->Add(7423, CAttributeBase::kTypeEnum, CEventNumberCountChanged::GetInstance());
    // The decimal count alone has a pre-change handler, which can refuse a value before it is
    // stored.
    number->Add(7424, CAttributeBase::kTypeEnum, CEventNumberCountChanged::GetInstance(),
                CEventNumberFloatCountPreChange::GetInstance());
    number->Add(7427, CAttributeBase::kTypeBool, CEventNumberCountChanged::GetInstance());
    // A change of the sample text recalculates the two limits added next, 7422 for the maximum and
    // 7421 for the minimum.
    number->Add(7420, CAttributeBase::kTypeString, CEventNumberFormatChanged::GetInstance());
    number->Add(7422, CAttributeBase::kTypeDouble);
    number->Add(7421, CAttributeBase::kTypeDouble);
    return number;
  }

  // Declared before the screen, so it is destroyed after it and the screen's plain pointer stays
  // valid to the end.
  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_screen{1};
};

}  // namespace

TEST_F(EventHandlers, ControlsStayInsideTheirPage) {
  auto control = Make(6);
  // The sizes fix the expected places: 800 - 50 = 750 for x and 480 - 40 = 440 for y.
  control->SetWidth(50);
  control->SetHeight(40);
  // A move keeps the size and moves the control back; a resize keeps the place and cuts.
  const struct {
    bool resize;
    int x, y, width, height;
    int expectedX, expectedY, expectedWidth, expectedHeight;
  } cases[] = {
      {false, 790, 10, 50, 40, 750, 10, 50, 40},       // its right edge becomes the page's
      {false, -5, 470, 50, 40, 0, 440, 50, 40},        // the left and bottom edges alike
      {true, 100, 100, 0, -3, 100, 100, 1, 1},         // no size becomes one pixel
      {true, 700, 400, 300, 200, 700, 400, 100, 80},   // a size past the edges reaches them exactly
  };
  for (const auto& c : cases) {
    // With the handlers off the start values go in as given, so the result of the previous case
    // cannot cut or shift them. The pair under test starts at 10 and is then set with the handlers
    // on.
    CEventBase::SetGlobalEnabled(0);
    control->SetX(c.resize ? c.x : 10);
    control->SetY(c.resize ? c.y : 10);
    control->SetWidth(c.resize ? 10 : c.width);
    control->SetHeight(c.resize ? 10 : c.height);
    CEventBase::SetGlobalEnabled(1);
    if (c.resize) {
      // In the last case 700 + 300 passes 800, so the width becomes 100, and 400 + 200 passes 480,
      // so the height becomes 80.
      control->SetWidth(c.width);
      control->SetHeight(c.height);
    } else {
      control->SetX(c.x);
      control->SetY(c.y);
    }
    EXPECT_EQ(control->GetX(), c.expectedX) << c.x;
    EXPECT_EQ(control->GetY(), c.expectedY) << c.y;
    EXPECT_EQ(control->GetWidth(), c.expectedWidth) << c.width;
    EXPECT_EQ(control->GetHeight(), c.expectedHeight) << c.height;
  }
}

TEST_F(EventHandlers, PanelsWithAReservedBandKeepControlsOutOfIt) {
  // Created before the screen that points to it, so that it is destroyed later.
  std::unique_ptr<CDeviceBase> cover(CDeviceCollection::GetInstance().CreateDevice(CProject::kCloudCoverDeviceType));
  CScreenBase screen(1);
  screen.SetDevice(cover.get());
  RECT usable{};
  ASSERT_EQ(cover->GetPlacementArea(&usable), 1);
  CEventFixtureControl control(&screen, 6);
  control.SetWidth(20);
  control.SetHeight(20);
  control.SetY(3);
  EXPECT_EQ(control.GetY(), usable.top);
  control.SetY(screen.GetHeight());
  // The bottom of the area is itself a usable row, hence the + 1: with a bottom of 100, a control
  // 20 high would start at 81 and cover rows 81 to 100.
  EXPECT_EQ(control.GetY(), usable.bottom - 20 + 1);
}

TEST_F(EventHandlers, ControlsLoadedFromARecordKeepTheirHandlers) {
  CFixtureType type(6);
  std::unique_ptr<CFixtureControl> original(type.Make(&m_screen));
  // Differs from the ID set after loading, so the name checked at the end can only come from the
  // later change.
  original->SetID(12);
  const Bytes record = SaveOf(*original);
  std::unique_ptr<CFixtureControl> loaded(type.Make(&m_screen));
  // Loading returns the bytes it used; anything but the full record size means that save and load
  // disagree on the layout.
  ASSERT_EQ(LoadOf(*loaded, record), static_cast<int>(record.size()));
  loaded->SetWidth(50);
  loaded->SetX(790);
  // 800 - 50 = 750: the page limit works on the loaded control as on a new one.
  EXPECT_EQ(loaded->GetX(), 750);
  loaded->SetID(13);
  CString typeName;
  GetControlTypeName(6, typeName);
  CString name;
  // The custom attribute at index 1 holds the name, built from the type's name, an underscore and
  // the ID.
  loaded->GetCustomAttributes()->GetBound(1)->ToText(name);
  EXPECT_STREQ(name.GetString(), (std::string(typeName.GetString()) + "_13").c_str());
}

TEST_F(EventHandlers, CoilAddressesFollowThePLCsOctalCoilTypes) {
  CFixtureType type(11);
  std::unique_ptr<CFixtureControl> control(type.Make(&m_screen));
  auto* address = static_cast<CAttributeInt*>(control->GetDataAttributes()->GetBound(6));
  // M goes first so that the address is seen to be decimal before X turns it octal.
  control->GetDataAttributes()->GetBound(5)->SetInt(kMitsubishiCoilM);
  EXPECT_EQ(address->IsOctal(), 0);
  control->GetDataAttributes()->GetBound(5)->SetInt(kMitsubishiCoilX);
  EXPECT_EQ(address->IsOctal(), 1);
}

TEST_F(EventHandlers, NumberSampleTextFollowsTheDigits) {
  // Type 1 is signed and shows a minus, type 2 is not. No integer digits still give a leading 0. A
  // password stars the sign and the digits but leaves the point. Types 6 and 7 show four and eight
  // hex digits whatever the counts say.
  const struct {
    int varType, integerCount, floatCount, password;
    const char* sample;
  } cases[] = {
      {1, 3, 2, 0, "-123.45"}, {2, 0, 2, 0, "0.12"}, {2, 4, 0, 0, "1234"},
      {1, 3, 2, 1, "****.**"}, {6, 3, 0, 0, "FFFF"}, {7, 3, 0, 0, "FFFFFFFF"},
  };
  for (const auto& c : cases) {
    auto number = MakeNumber(13, c.varType, 10);
    SetQuietly(Named(number.get(), 7423), c.integerCount);
    SetQuietly(Named(number.get(), 7424), c.floatCount);
    // SetQuietly writes an int and this attribute is a bool, so its events are switched off by
    // hand and stay off.
    Named(number.get(), 7427)->SetEventsEnabled(0);
    Named(number.get(), 7427)->SetBool(static_cast<SHORT>(c.password));
    // With the values set silently, this one direct call builds the text from the finished set and
    // not from a half-changed one.
    CEventNumberCountChanged::RebuildSampleText(number.get());
    EXPECT_STREQ(FormatText(number.get()), c.sample) << c.varType << " " << c.integerCount;
  }
  // The number-or-password display shows its own sample, never in hex or starred.
  auto display = MakeNumber(34, 6, 10);
  // Three digits and one decimal give "123.4", although the value type is hex and the password
  // flag is set.
  SetQuietly(Named(display.get(), 7423), 3);
  SetQuietly(Named(display.get(), 7424), 1);
  Named(display.get(), 7427)->SetEventsEnabled(0);
  Named(display.get(), 7427)->SetBool(1);
  CEventNumberCountChanged::RebuildSampleText(display.get());
  EXPECT_STREQ(FormatText(display.get()), "123.4");
}

TEST_F(EventHandlers, CountsBeyondTheSampleDigitsAreCutToThem) {
  // A maximum of 200 keeps the digit limit out of the way, so the cut comes from the sample
  // itself. Type 2 adds no sign to the length.
  auto number = MakeNumber(13, 2, 200);
  SetQuietly(Named(number.get(), 7423), 45);
  SetQuietly(Named(number.get(), 7424), 30);
  CEventNumberCountChanged::RebuildSampleText(number.get());
  // 45 + 30 = 75 digits are asked for. Only the total is checked, not how the 50 are shared
  // between the two sides of the point.
  EXPECT_EQ(CString(FormatText(number.get())).GetLength(), 51);  // 50 digits and the point
}

TEST_F(EventHandlers, FloatCountStaysWithinTheRoomTheIntegerDigitsLeave) {
  auto number = MakeNumber(13, 2, 7);
  CAttributeBase* integerCount = Named(number.get(), 7423);
  CAttributeBase* floatCount = Named(number.get(), 7424);
  // Of 7 digits, 5 integer ones leave room for 2 decimals.
  integerCount->SetInt(5);
  // SetValue is used here because it reports a refusal by returning 0: 3 decimals do not fit in a
  // room of 2.
  EXPECT_EQ(floatCount->SetValue([] {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 3;
    return value;
  }()), 0);
  floatCount->SetInt(2);
  EXPECT_EQ(floatCount->ToInt(), 2);
  integerCount->SetInt(6);  // room 1 is below the two places: they go
  EXPECT_EQ(floatCount->ToInt(), 0);
  // 7 - 7 leaves no room, so the decimal count is locked.
  integerCount->SetInt(7);
  EXPECT_EQ(floatCount->IsReadOnly(), 1);

  // With the handlers off a guarded count cannot change at all.
  integerCount->SetInt(3);
  CEventBase::SetGlobalEnabled(0);
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_I4;
  one.lVal = 1;
  EXPECT_EQ(floatCount->SetValue(one), 0);
  EXPECT_EQ(floatCount->ToInt(), 0);
}

TEST_F(EventHandlers, NumberLimitsFollowDigitsAndValueType) {
  // The limit is the largest number the digits can write, cut to the range of the value type.
  // Three digits give 999, but five would give 99999, so type 1 stops at 32767 and type 2 at
  // 65535. Unsigned types have a minimum of 0.
  const struct {
    int varType, integerCount, floatCount;
    double max, min;
  } cases[] = {
      {1, 3, 0, 999, -999},     {1, 5, 0, 32767, -32768},       {2, 5, 0, 65535, 0},
      {5, 3, 2, 999.99, -999.99}, {4, 10, 0, 4294967295.0, 0},  {3, 10, 0, 2147483647.0, -2147483648.0},
  };
  for (const auto& c : cases) {
    auto number = MakeNumber(14, c.varType, 10);
    SetQuietly(Named(number.get(), 7423), c.integerCount);
    SetQuietly(Named(number.get(), 7424), c.floatCount);
    // The text does not matter: the change runs the format handler, which works out the limits
    // from the counts and the value type.
    Named(number.get(), 7420)->SetString("changed");
    EXPECT_DOUBLE_EQ(Named(number.get(), 7422)->Value().dblVal, c.max) << c.varType << " " << c.integerCount;
    EXPECT_DOUBLE_EQ(Named(number.get(), 7421)->Value().dblVal, c.min) << c.varType << " " << c.integerCount;
  }
}

TEST_F(EventHandlers, ValueTypeSetsTheDigitCounts) {
  auto number = MakeNumber(13, 1, 5);
  CAttributeBase* varType = Named(number.get(), 7425);
  // Type 5 brings its own digits: 7 in total, 5 before the point and 2 after it. The sample text
  // is rebuilt as well.
  varType->SetInt(5);
  EXPECT_EQ(Named(number.get(), 7429)->ToInt(), 7);
  EXPECT_EQ(Named(number.get(), 7423)->ToInt(), 5);
  EXPECT_EQ(Named(number.get(), 7424)->ToInt(), 2);
  EXPECT_STREQ(FormatText(number.get()), "-12345.67");
  // Hex has a fixed number of digits and no password stars, so both settings are hidden.
  varType->SetInt(6);
  EXPECT_EQ(Named(number.get(), 7423)->IsShown(), 0);
  EXPECT_EQ(Named(number.get(), 7427)->IsShown(), 0);
  EXPECT_STREQ(FormatText(number.get()), "FFFF");
  // Leaving hex must show the digit count again and drop the decimals left from type 5; being
  // unsigned, the sample has no minus.
  varType->SetInt(2);
  EXPECT_EQ(Named(number.get(), 7423)->IsShown(), 1);
  EXPECT_EQ(Named(number.get(), 7424)->ToInt(), 0);
  EXPECT_STREQ(FormatText(number.get()), "12345");
}

TEST_F(EventHandlers, SystemPasswordsAndTheUSBPasswordGoToTheParameters) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  // The handlers are given no project and reach the parameters through the current one, so it must
  // be set before a value changes.
  theApp.SetCurrentProject(&project);
  CScreenBase screen(1);
  CAttributeBase* level3 = screen.GetPermissionAttributes()->GetPasswordLevel(3);
  // The value is split over two 16-bit parameters, low word first: 0x12345 becomes 0x2345 and 1.
  level3->SetInt(0x12345);
  EXPECT_EQ(project.GetSystemParameter(36), 0x2345);
  EXPECT_EQ(project.GetSystemParameter(37), 1);
  // A small value must also clear the high word, or the 1 from the previous password would remain.
  level3->SetInt(100);
  EXPECT_EQ(project.GetSystemParameter(36), 100);
  EXPECT_EQ(project.GetSystemParameter(37), 0);

  // Two characters go into each parameter, the first in the low byte, so 30 characters fill the 15
  // parameters 160 to 174. The text has 36, and the last six are dropped.
  screen.GetPermissionAttributes()->GetUSBUpdatePassword()->SetString("0123456789abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(project.GetSystemParameter(160), '0' | '1' << 8);
  EXPECT_EQ(project.GetSystemParameter(174), 's' | 't' << 8);  // the 30th character is the last
  EXPECT_EQ(project.GetSystemParameter(175), 0);
  // The project is a local of this test, so theApp must let go of it before it is destroyed.
  theApp.SetCurrentProject(nullptr);
}

TEST_F(EventHandlers, SystemSettingsGoToTheParametersAndChooseWhatIsShown) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  theApp.SetCurrentProject(&project);
  CScreenBase screen(1);
  CScrSystemAttributes* system = screen.GetSystemAttributes();
  // The display mode is stored as a parameter and also decides which settings show: the loop
  // settings and the screen saver settings replace each other.
  system->GetAttribute(CScrSystemAttributes::kScreenDisplay)->SetInt(CScrSystemAttributes::kDisplayScreenLoop);
  EXPECT_EQ(project.GetSystemParameter(1), 2);
  EXPECT_EQ(system->GetAttribute(CScrSystemAttributes::kLoopStart)->IsShown(), 1);
  EXPECT_EQ(system->GetAttribute(CScrSystemAttributes::kScreenSaverTime)->IsShown(), 0);
  system->GetAttribute(CScrSystemAttributes::kScreenDisplay)->SetInt(CScrSystemAttributes::kDisplayScreenSaver);
  EXPECT_EQ(system->GetAttribute(CScrSystemAttributes::kLoopStart)->IsShown(), 0);
  EXPECT_EQ(system->GetAttribute(CScrSystemAttributes::kScreenSaverTime)->IsShown(), 1);
  system->GetAttribute(CScrSystemAttributes::kSaverBrightnessSetting)->SetInt(1);
  EXPECT_EQ(project.GetSystemParameter(10), 1);
  EXPECT_EQ(system->GetAttribute(CScrSystemAttributes::kSaverDisplayBrightness)->IsShown(), 1);
  // Only the low 16 bits reach parameter 6, so 0x12345 arrives as 0x2345.
  system->GetAttribute(CScrSystemAttributes::kLoopEnd)->SetInt(0x12345);
  EXPECT_EQ(project.GetSystemParameter(6), 0x2345);
  theApp.SetCurrentProject(nullptr);
}

TEST_F(EventHandlers, OneStartupPagePerList) {
  CScreensList list;
  CScreenBase* second = list.AddNewScreen();
  ASSERT_EQ(list.GetFirstScreen()->IsStartupPage(), 1);
  // Marking one page takes the mark from the page that had it, here the list's first screen.
  second->GetCustomAttributes()->SetStartupPage(1);
  EXPECT_EQ(list.GetFirstScreen()->IsStartupPage(), 0);
  EXPECT_EQ(second->IsStartupPage(), 1);
  second->GetCustomAttributes()->SetStartupPage(0);  // unmarking picks no other page
  EXPECT_EQ(list.GetFirstScreen()->IsStartupPage(), 0);
}

TEST_F(EventHandlers, CloudCoverWatchesARegisterOrACoil) {
  m_screen.MakeCloudCover();
  CScrCloudCoverStyleAttributes* cover = m_screen.GetCloudCoverAttributes();
  ASSERT_NE(cover, nullptr);
  // A state other than 0, so that the later check for 0 proves that the change of data type resets
  // it.
  cover->SetDisplayStatus(3);
  cover->GetBound(CScrCloudCoverStyleAttributes::kDataType)->SetInt(CScrCloudCoverStyleAttributes::kDataCoil);
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kRegister)->IsShown(), 0);
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kCoilAddr)->IsShown(), 1);
  // A coil has two states, so images 0 and 1 are of use and image 2 is hidden.
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kFirstStatusImage + 1)->IsShown(), 1);
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kFirstStatusImage + 2)->IsShown(), 0);
  EXPECT_EQ(cover->GetDisplayStatus(), 0);
  cover->GetBound(CScrCloudCoverStyleAttributes::kCoil)->SetInt(kMitsubishiCoilX);
  EXPECT_EQ(static_cast<CAttributeInt*>(cover->GetBound(CScrCloudCoverStyleAttributes::kCoilAddr))->IsOctal(), 1);
}

TEST_F(EventHandlers, PickedPicturesBecomeStoredBytesAndAMissingFileEmptiesThem) {
  const std::string file = WriteBitmapFile("/event-picture.bmp", 40, 30);
  m_screen.GetStyleAttributes()->SetBackImage(file.c_str());
  UINT size = 0;
  // With a null buffer the call just reports the size.
  m_screen.GetHideAttributes()->GetPictureData(nullptr, size);
  EXPECT_GT(size, 0u);
  // The earlier picture is still stored at this point, so a size of 0 shows that the failed read
  // cleared it.
  m_screen.GetStyleAttributes()->SetBackImage((file + ".gone").c_str());
  m_screen.GetHideAttributes()->GetPictureData(nullptr, size);
  EXPECT_EQ(size, 0u);

  m_screen.MakeCloudCover();
  CScrCloudCoverStyleAttributes* cover = m_screen.GetCloudCoverAttributes();
  cover->GetBound(CScrCloudCoverStyleAttributes::kFirstStatusImage + 4)->SetString(file.c_str());
  EXPECT_GT(cover->GetStatusImageData(4, nullptr, 0), 0);
  // The neighbouring state stays empty: the bytes went to the index of the changed image and
  // nowhere else.
  EXPECT_EQ(cover->GetStatusImageData(3, nullptr, 0), 0);

  auto number = Make(13);
  CAttributeBase* backImage = number->Add(7431, CAttributeBase::kTypeString, CEventImageChanged::GetInstance());
  // Receives the bytes the handler reads, so it has to be on the control before the file name is
  // set.
  CAttributeBase* backData = number->Add(7432, CAttributeBase::kTypeBytesArray);
  backImage->SetString(file.c_str());
  int width = 0, height = 0;
  ASSERT_EQ(CEventImageChanged::GetImageSize(number.get(), width, height), 1);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  // Clearing the name empties the bytes although the file still exists, and without bytes there is
  // no image size to report.
  backImage->SetString("");
  EXPECT_EQ(backData->GetBytesLength(), 0);
  EXPECT_EQ(CEventImageChanged::GetImageSize(number.get(), width, height), 0);
  std::remove(file.c_str());
}

TEST_F(EventHandlers, APastedPictureGoesToTheStateShown) {
  const std::string file = WriteBitmapFile("/event-pasted.bmp", 16, 8);
  auto button = Make(8);
  CAttributeBase* status = button->Add(8800, CAttributeBase::kTypeEnum);
  // Each state has a name and a data attribute: 7380 goes with 7326 for off, 7382 with 7328 for
  // on.
  CAttributeBase* offName = button->Add(7380, CAttributeBase::kTypeString, CEventImageChanged::GetInstance());
  CAttributeBase* onName = button->Add(7382, CAttributeBase::kTypeString, CEventImageChanged::GetInstance());
  CAttributeBase* offData = button->Add(7326, CAttributeBase::kTypeBytesArray);
  CAttributeBase* onData = button->Add(7328, CAttributeBase::kTypeBytesArray);
  // Gives the off state a real picture, so that a paste into the wrong state would change its
  // size.
  offName->SetString(file.c_str());
  const int offSize = offData->GetBytesLength();
  ASSERT_GT(offSize, 0);
  status->SetInt(1);
  // These bytes are no valid picture; the paste stores them as they are, four in and four out.
  const BYTE pasted[] = {1, 2, 3, 4};
  EXPECT_EQ(button->ApplyImageFile(pasted, sizeof pasted), 1);
  EXPECT_EQ(onData->GetBytesLength(), 4);
  EXPECT_EQ(offData->GetBytesLength(), offSize);
  CString name;
  onName->ToText(name);
  // A pasted picture has no file, so a fixed text stands in for its name. The name attribute has
  // the image handler too, yet the four bytes remain.
  EXPECT_STREQ(name.GetString(), CLanguage::GetInstance().LoadText(8050));
  std::remove(file.c_str());
}

TEST_F(EventHandlers, LineRectangleAndEndPointsFollowEachOther) {
  auto line = Make(1);
  line->SetWidth(1);
  line->SetHeight(1);
  // 7400 and 7401 are x and y of the start point, 7402 and 7403 those of the end point.
  for (UINT id : {7400u, 7401u, 7402u, 7403u}) line->Add(id, CAttributeBase::kTypeInt, CEventLinePointChanged::GetInstance());
  // The line handlers take the place of those the layout attributes had: position changes go to
  // one handler, size changes to another.
  line->GetLayoutAttributes()->GetBound(0)->SetPostChangeHandler(CEventLineStPointChanged::GetInstance());
  line->GetLayoutAttributes()->GetBound(1)->SetPostChangeHandler(CEventLineStPointChanged::GetInstance());
  line->GetLayoutAttributes()->GetBound(2)->SetPostChangeHandler(CEventLineRectChanged::GetInstance());
  line->GetLayoutAttributes()->GetBound(3)->SetPostChangeHandler(CEventLineRectChanged::GetInstance());
  // Three coordinates and the line width go in silently; the fourth is set with handlers on, so
  // the rectangle is calculated once, from complete points.
  CEventBase::SetGlobalEnabled(0);
  line->GetDisplayAttributes()->GetBound(1)->SetInt(1);  // "Line Width"
  Named(line.get(), 7400)->SetInt(10);
  Named(line.get(), 7401)->SetInt(10);
  Named(line.get(), 7402)->SetInt(30);
  CEventBase::SetGlobalEnabled(1);
  Named(line.get(), 7403)->SetInt(50);
  EXPECT_EQ(line->GetX(), 10);
  EXPECT_EQ(line->GetY(), 10);
  // The rectangle is two pixels larger than the distance between the ends at line width 1: 30 - 10
  // + 2 = 22, and 50 - 10 + 2 = 42 for the height.
  EXPECT_EQ(line->GetWidth(), 22);
  EXPECT_EQ(line->GetHeight(), 42);

  line->SetX(100);  // the end points move with the rectangle
  EXPECT_EQ(Named(line.get(), 7400)->ToInt(), 100);
  // 100 + 22 - 1 = 121, the last column of the moved rectangle.
  EXPECT_EQ(Named(line.get(), 7402)->ToInt(), 121);
  line->SetHeight(20);  // a resize puts the far end on the outer edge
  EXPECT_EQ(Named(line.get(), 7401)->ToInt(), 10);
  // 10 + 20 = 30; after a resize no pixel is taken off, unlike after a move.
  EXPECT_EQ(Named(line.get(), 7403)->ToInt(), 30);
}

TEST_F(EventHandlers, PolygonPointsStretchIntoTheNewSize) {
  auto polygon = Make(5);
  CAttributeBase* path = polygon->Add(7480, CAttributeBase::kTypeBytesArray);
  polygon->SetHeight(44);
  // Only the width gets the polygon handler; the height was set before and is simply read when the
  // points are stretched.
  polygon->GetLayoutAttributes()->GetBound(2)->SetPostChangeHandler(CEventPolygonSizeChanged::GetInstance());
  polygon->SetWidth(100);
  EXPECT_EQ(path->GetBytesLength(), 0);  // an empty path stays empty

  // Each point is two 32-bit numbers, x then y, low byte first, so the second point starts at byte
  // 8.
  const BYTE points[] = {0, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0, 20, 0, 0, 0};  // (0, 0), (48, 20)
  path->SetBytes(points, sizeof points);
  // The old width of 100 plays no part: the scale comes from the extent of the points themselves,
  // and both axes are stretched by this one change.
  polygon->SetWidth(200);
  BYTE stretched[16] = {};
  UINT length = 0;
  path->GetBytes(stretched, length);
  ASSERT_EQ(length, 16u);
  EXPECT_EQ(stretched[0], 0);    // the smallest coordinates stay
  EXPECT_EQ(stretched[8], 192);  // 0 + int(48 x 200 / (48 + 2) + 0.5)
  EXPECT_EQ(stretched[12], 40);  // 0 + int(20 x 44 / (20 + 2) + 0.5)
}

TEST_F(EventHandlers, WordButtonLimitIsNamedAndShownByItsWrite) {
  auto button = Make(9);
  CAttributeBase* setValue = button->Add(7562, CAttributeBase::kTypeEnum, CEventWButtonTypeChanged::GetInstance());
  CAttributeBase* limit = button->Add(7564, CAttributeBase::kTypeDouble);
  CAttributeBase* resetOver = button->Add(7569, CAttributeBase::kTypeBool);
  CAttributeBase* resetValue = button->Add(7570, CAttributeBase::kTypeDouble);
  // Switched on first, because the reset value is shown only while there is a limit and this
  // option is set.
  resetOver->SetBool(1);
  setValue->SetInt(1);
  // The handler renames the attribute to suit the write, so the test holds on to the pointer from
  // Add.
  EXPECT_STREQ(limit->GetName(), "Min");
  EXPECT_EQ(resetValue->IsShown(), 1);
  // This kind of write has no limit, so the limit and the reset option that depends on it are both
  // hidden.
  setValue->SetInt(2);
  EXPECT_EQ(limit->IsShown(), 0);
  EXPECT_EQ(resetOver->IsShown(), 0);
  setValue->SetInt(0);
  EXPECT_STREQ(limit->GetName(), "Max");
  EXPECT_EQ(limit->IsShown(), 1);
}

TEST_F(EventHandlers, ListItemCountFollowsTheTexts) {
  auto list = Make(16);
  CAttributeBase* count = list->Add(7541, CAttributeBase::kTypeInt);
  CAttributeBase* value = list->Add(7542, CAttributeBase::kTypeBytesArray, CEventTextListValueChanged::GetInstance());
  const BYTE onOff[] = {'O', 'n', 0, 'O', 'f', 'f', 0};
  value->SetBytes(onOff, sizeof onOff);
  // The count holds the index of the last text, not the number of texts: two texts give 1, and an
  // empty list gives -1.
  EXPECT_EQ(count->ToInt(), 1);
  // Five bytes hold "On", its zero and "Of", which is still two texts.
  value->SetBytes(onOff, 5);  // a last text without its zero still counts
  EXPECT_EQ(count->ToInt(), 1);
  value->SetBytes(nullptr, 0);
  EXPECT_EQ(count->ToInt(), -1);
}

TEST_F(EventHandlers, DateTimeTextSampleAndClockRegisterFollowTheDisplayType) {
  auto text = Make(19);
  CAttributeBase* displayType = text->Add(7650, CAttributeBase::kTypeEnum, CEventAsciiTimeChanged::GetInstance());
  CAttributeBase* length = text->Add(7653, CAttributeBase::kTypeInt, CEventAsciiTimeChanged::GetInstance());
  // The sample runs through the alphabet and starts again: 26 letters, then A and B, make 28.
  length->SetInt(28);
  EXPECT_STREQ(text->m_text.GetString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
  // A date has a fixed length of 10 characters, so the length setting no longer applies and is
  // hidden.
  displayType->SetInt(2);
  EXPECT_EQ(length->IsShown(), 0);
  EXPECT_EQ(text->m_text.GetLength(), 10);  // "yyyy/mm/dd"
  EXPECT_EQ(text->m_text[4], '/');
}
