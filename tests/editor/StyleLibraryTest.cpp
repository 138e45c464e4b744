// The style library on a folder of style files: the favourite made from the program's
// default, further styles and their de-duplication, the new-control style, saving and
// renaming the favourite, the menus and the popup of further styles.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "platform/TempFolder.h"
#include "platform/io/XmlDocument.h"
#include "platform/ui/Menu.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr int kNumber = 13;
constexpr int kText = 6;
constexpr UINT kFavouriteName = 900;

void SelectLanguage(int chinese) {
  CLanguage::GetInstance().ChooseLanguage(chinese);
  CLanguage::GetInstance().ApplyLanguage();
}

std::string StyleFile(const std::string& name, const std::string& looks) {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><tavolex_ctrls_style><style name=\"" + name + "\">" + looks +
         "</style></tavolex_ctrls_style>";
}

std::string NumberLook(COLORREF back) {
  return "<control type=\"13\"><attribute name=\"Back color\">" + std::to_string(back) + "</attribute></control>";
}

int CountElements(const std::string& path, const std::string& element) {
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int count = 0;
  for (std::size_t at = text.find("<" + element); at != std::string::npos; at = text.find("<" + element, at + 1)) ++count;
  return count;
}

class StyleLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    CParametersBase::GetInstance().Init(1.0);
    CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, 0);
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_screen.SetDevice(m_device.get());
    m_folder = m_home / "ControlsStyle/";
  }
  void TearDown() override {
    SelectLanguage(0);
    CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, 0);
  }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(m_folder);
    std::ofstream(m_folder + name, std::ios::binary) << text;
  }
  std::unique_ptr<CControlBase> Make(int type) {
    return std::unique_ptr<CControlBase>(CreateControl(type, &m_screen, 1, 0));
  }
  std::vector<std::string> Names(const CSystemCtrlsStyleMG& library) const {
    std::vector<std::string> names;
    for (int i = 0; i < library.GetStyleCount(); ++i) names.push_back(library.GetStyle(i)->GetName().GetString());
    return names;
  }

  test::TempFolder m_home;
  std::string m_folder;
  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_screen{1};
};

}  // namespace

TEST_F(StyleLibrary, TheFavouriteIsMadeFromTheDefaultAndNamedInTheUILanguage) {
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  const std::string favourite = m_folder + "FavStyle.XML";
  ASSERT_TRUE(std::filesystem::exists(favourite));
  CString name;
  library.GetFavouriteName(name);
  EXPECT_STREQ(name.GetString(), "Favorite appearance style");
  EXPECT_EQ(library.HasScreenLook(-1), 0);

  // Written under English, read under Chinese: the Chinese text of the default name.
  SelectLanguage(1);
  CSystemCtrlsStyleMG chinese;
  chinese.LoadFrom(m_folder.c_str());
  chinese.GetFavouriteName(name);
  EXPECT_STREQ(name.GetString(), CLanguage::GetInstance().LoadText(kFavouriteName));
  EXPECT_STRNE(name.GetString(), "Favorite appearance style");
}

TEST_F(StyleLibrary, FurtherStylesAreListedOncePerName) {
  Write("a.XML", StyleFile("Blue", NumberLook(0xFF0000)));
  Write("b.xml", StyleFile("Blue", NumberLook(0x00FF00)));
  Write("c.XML", StyleFile("Favorite appearance style", ""));
  Write("d.txt", StyleFile("Text file", ""));
  Write("e.XML", "<not closed");
  Write("f.XML", "");
  Write("g.XML", StyleFile("Green", ""));
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  // The first of two broken files keeps the empty name; the second has it already.
  EXPECT_EQ(Names(library), (std::vector<std::string>{"Blue", "", "Green"}));
  std::unique_ptr<CControlBase> number = Make(kNumber);
  ASSERT_EQ(library.ApplyToControl(number.get(), 0), 1);
  EXPECT_EQ(number->GetBackColor(), 0xFF0000u);  // the first "Blue" kept, the second dropped
  EXPECT_EQ(library.ApplyToControl(number.get(), 3), 0);
}

TEST_F(StyleLibrary, ANewControlStyleBeyondTheListIsForgotten) {
  Write("a.XML", StyleFile("One", NumberLook(1)));
  struct Case {
    int chosen;
    int kept;
  };
  for (const Case& c : {Case{10, 0}, Case{9, 9}, Case{1, 1}, Case{0, 0}}) {
    CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, c.chosen);
    CSystemCtrlsStyleMG library;
    library.LoadFrom(m_folder.c_str());
    EXPECT_EQ(CParametersBase::GetInstance().GetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam), c.kept) << c.chosen;
  }
}

TEST_F(StyleLibrary, SavingALookTwiceKeepsOneElementWithTheNewestValues) {
  {
    CSystemCtrlsStyleMG library;
    library.LoadFrom(m_folder.c_str());
    std::unique_ptr<CControlBase> number = Make(kNumber);
    number->SetBackColor(0x112233);
    ASSERT_TRUE(library.SaveControlLook(number.get()));
    number->SetBackColor(0x445566);
    ASSERT_TRUE(library.SaveControlLook(number.get()));
    m_screen.GetStyleAttributes();
    ASSERT_TRUE(library.SaveScreenLook(&m_screen));
  }
  const std::string favourite = m_folder + "FavStyle.XML";
  EXPECT_EQ(CountElements(favourite, "control"), 1);
  EXPECT_EQ(CountElements(favourite, "screen"), 1);

  CSystemCtrlsStyleMG reloaded;
  reloaded.LoadFrom(m_folder.c_str());
  std::unique_ptr<CControlBase> fresh = Make(kNumber);
  ASSERT_EQ(reloaded.ApplyToControl(fresh.get(), -1), 1);
  EXPECT_EQ(fresh->GetBackColor(), 0x445566u);
  EXPECT_EQ(reloaded.HasScreenLook(-1), 1);
  // A look is for its type only.
  std::unique_ptr<CControlBase> text = Make(kText);
  EXPECT_EQ(reloaded.ApplyToControl(text.get(), -1), 0);
}

// A picture file's path would name a file of this machine only: the look says "Copy from
// styles" in its place.
TEST_F(StyleLibrary, ALookHoldsNoPicturePath) {
  constexpr int kLight = 12;
  const std::string path = m_home / "lamp-off.png";
  {
    CSystemCtrlsStyleMG library;
    library.LoadFrom(m_folder.c_str());
    std::unique_ptr<CControlBase> light = Make(kLight);
    light->SetAttributeText("OFF Picture", path.c_str());
    ASSERT_TRUE(library.SaveControlLook(light.get()));
  }
  std::ifstream in(m_folder + "FavStyle.XML");
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("<attribute name=\"OFF Picture\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("Copy from styles"), std::string::npos) << saved;
  EXPECT_EQ(saved.find(path), std::string::npos) << saved;
}

// Every shown Display attribute goes into the look in its text form: the font as the grid
// names it (size "150", the face), the switches as numbers, and a fresh control of the type
// takes them all back.
TEST_F(StyleLibrary, ALookKeepsTheFontAndTheSwitches) {
  CFontNameDspF::GetInstance()->BuildFontList();
  ASSERT_GT(CFontNameDspF::GetInstance()->GetFontCount(), 1);
  const int face = CFontNameDspF::GetInstance()->GetFontCount() - 1;
  const CString faceName = CFontNameDspF::GetInstance()->GetFontName(face);
  {
    CSystemCtrlsStyleMG library;
    library.LoadFrom(m_folder.c_str());
    std::unique_ptr<CControlBase> text = Make(kText);
    text->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndex(150));
    text->GetDisplayAttributes()->GetBound(CDisplayAttributes::kFontName)->SetInt(face);
    text->SetAttributeText("Bold", "1");
    text->SetTransparent(1);
    ASSERT_TRUE(library.SaveControlLook(text.get()));
  }
  std::ifstream in(m_folder + "FavStyle.XML");
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& expected : {std::string("<attribute name=\"Font Size\">150</attribute>"),
                                      "<attribute name=\"Font Name\">" + std::string(faceName.GetString()) + "</attribute>",
                                      std::string("<attribute name=\"Bold\">1</attribute>"),
                                      std::string("<attribute name=\"Transparent\">1</attribute>")})
    EXPECT_NE(saved.find(expected), std::string::npos) << expected << "\n" << saved;

  CSystemCtrlsStyleMG reloaded;
  reloaded.LoadFrom(m_folder.c_str());
  std::unique_ptr<CControlBase> fresh = Make(kText);
  ASSERT_EQ(reloaded.ApplyToControl(fresh.get(), -1), 1);
  EXPECT_EQ(CFontSizeDspF::IndexToPointSize(fresh->GetFontSizeIndex(), 1), 150);
  EXPECT_EQ(fresh->GetFontNameIndex(), face);
  EXPECT_EQ(fresh->IsBold(), 1);
  EXPECT_EQ(fresh->IsTransparent(), 1);
}

TEST_F(StyleLibrary, AFavouriteThatCannotBeWrittenKeepsTheLookForThisRun) {
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  const std::string favourite = m_folder + "FavStyle.XML";
  std::filesystem::remove(favourite);
  std::filesystem::create_directory(favourite);  // the file's place is taken
  std::unique_ptr<CControlBase> number = Make(kNumber);
  number->SetBackColor(0x00ABCD);
  EXPECT_FALSE(library.SaveControlLook(number.get()));
  std::unique_ptr<CControlBase> fresh = Make(kNumber);
  ASSERT_EQ(library.ApplyToControl(fresh.get(), -1), 1);
  EXPECT_EQ(fresh->GetBackColor(), 0x00ABCDu);
  EXPECT_EQ(library.RenameFavourite("Mine"), 2);
  CString name;
  library.GetFavouriteName(name);
  EXPECT_STREQ(name.GetString(), "Mine");
}

TEST_F(StyleLibrary, RenameAndSaveACopy) {
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  ASSERT_EQ(library.RenameFavourite("Mine"), 1);
  const std::string copy = m_home / "copy.XML";
  std::ofstream(copy) << "old";
  ASSERT_TRUE(library.SaveFavouriteAs(copy.c_str()));
  CSystemCtrlStyleSingle copied;
  copied.LoadFromFile(copy.c_str());
  EXPECT_STREQ(copied.GetName().GetString(), "Mine");

  // A favourite without a style element takes no name.
  Write("FavStyle.XML", "<tavolex_ctrls_style/>");
  CSystemCtrlsStyleMG bare;
  bare.LoadFrom(m_folder.c_str());
  EXPECT_EQ(bare.RenameFavourite("Other"), 0);
}

TEST_F(StyleLibrary, AnEmptyScreenLookAppliesAndChangesNothing) {
  Write("a.XML", StyleFile("Empty screen", "<screen/>"));
  Write("b.XML", StyleFile("Red screen", "<screen><attribute name=\"Back Color\">255</attribute></screen>"));
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  const COLORREF before = m_screen.GetBackColor();
  EXPECT_EQ(library.ApplyToScreen(&m_screen, 0), 1);
  EXPECT_EQ(m_screen.GetBackColor(), before);
  EXPECT_EQ(library.HasScreenLook(0), 0);
  EXPECT_EQ(library.ApplyToScreen(&m_screen, 1), 1);
  EXPECT_EQ(m_screen.GetBackColor(), 255u);
  EXPECT_EQ(library.ApplyToScreen(&m_screen, -1), 0);  // the default favourite has no screen look

  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  library.BuildStylesPopup(&popup, {}, 0, 1);
  ASSERT_EQ(popup.GetMenuItemCount(), 2u);
  EXPECT_TRUE(popup.GetMenuState(2810, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(popup.GetMenuState(2811, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(StyleLibrary, MenusListNinetyFurtherStyles) {
  for (int i = 0; i < 95; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%03d.XML", i);
    Write(name, StyleFile(name, i % 2 ? NumberLook(7) : ""));
  }
  CSystemCtrlsStyleMG library;
  library.LoadFrom(m_folder.c_str());
  ASSERT_EQ(library.GetStyleCount(), 95);

  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  library.BuildStylesPopup(&popup, {kNumber}, 0, 0);
  ASSERT_EQ(popup.GetMenuItemCount(), 90u);
  EXPECT_EQ(popup.GetMenuItemID(89), 2899u);
  EXPECT_TRUE(popup.GetMenuState(2810, MF_BYCOMMAND) & MF_GRAYED);  // s000 has no Number look
  EXPECT_FALSE(popup.GetMenuState(2811, MF_BYCOMMAND) & MF_GRAYED);

  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(5001));
  library.BuildMenus(&menu);
  CMenu* styles = menu.GetSubMenu(5);
  ASSERT_NE(styles, nullptr);
  CString text;
  styles->GetMenuString(3201, text, MF_BYCOMMAND);
  EXPECT_STREQ(text.GetString(), "Rename Favorite appearance style");
  CMenu* generated = styles->GetSubMenu(0);
  ASSERT_NE(generated, nullptr);
  EXPECT_EQ(generated->GetMenuItemCount(), 92u);
  generated->GetMenuString(2902, text, MF_BYCOMMAND);
  EXPECT_STREQ(text.GetString(), "Favorite appearance style");
  EXPECT_EQ(generated->GetMenuItemID(91), 2999u);
}

TEST_F(StyleLibrary, ANewControlTakesTheChosenStyleAndAPastedOneDoesNot) {
  Write("a.XML", StyleFile("Blue", NumberLook(0xFF0000)));
  CSystemCtrlsStyleMG& library = CSystemCtrlsStyleMG::GetInstance();
  library.LoadFrom(m_folder.c_str());
  CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, 9);
  std::unique_ptr<CControlBase> styled(CreateControl(kNumber, &m_screen, 1, 1));
  EXPECT_EQ(styled->GetBackColor(), 0xFF0000u);

  std::unique_ptr<CControlBase> plain(CreateControl(kNumber, &m_screen, 1, 0));
  EXPECT_NE(plain->GetBackColor(), 0xFF0000u);
  m_screen.AddControl(plain.release(), 1);
  const int size = m_screen.CopySelection(nullptr, 0, 0);
  std::vector<BYTE> payload(static_cast<std::size_t>(size));
  ASSERT_EQ(m_screen.CopySelection(payload.data(), static_cast<UINT>(size), 0), size);
  CScreenBase target(1);
  target.SetDevice(m_device.get());
  ASSERT_GT(target.PasteControls(payload.data() + 8, static_cast<UINT>(size - 8)), 0);
  ASSERT_EQ(target.GetControlCount(), 1);
  EXPECT_NE(target.GetControls().GetHead()->pItem->GetBackColor(), 0xFF0000u);
  library.LoadFrom((m_home / "none/").c_str());
}

TEST(StyleCopyName, TheExtensionIsAppendedUnlessPresentInAnyCase) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  const Case cases[] = {{"/t/a", "/t/a.XML"}, {"/t/a.xml", "/t/a.xml"}, {"/t/a.Xml", "/t/a.Xml"},
                        {"/t/a.XMLx", "/t/a.XMLx.XML"}, {"", ""}, {"x", "x.XML"}};
  for (const Case& c : cases) EXPECT_STREQ(CTavolexView::CompleteStyleFileName(c.chosen).GetString(), c.saved) << c.chosen;
}
