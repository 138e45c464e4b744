// The web pages of a project: page records, the record of each web control type with its
// pictures, texts and bindings, and the cloud-cover page with its status pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "cloud/CommNode.h"
#include "controls/ControlBButton.h"
#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryList.h"
#include "controls/ControlTextListBase.h"
#include "controls/CurveRecords.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "support/WebProject.h"

namespace {

// Exports single controls and whole pages of a small project and looks for the expected pieces in
// the resulting JSON text. A recording client takes the place of the picture upload, so picture
// addresses come out as predictable names that show the upload order. Controls get their pictures
// from a shared image cache and their parameter ids from the fixture's node list; the client
// gathers control records, binding records and page records as separate texts. These texts, the id
// counter and the cache keep their contents between exports, so they are cleared wherever a test
// needs a fresh start.
constexpr int kWebExportD = CPLCMitsubishiBase::kRegisterD;

// Picture uploads answer "u1", "u2", … in the order the pictures arrive; each call's sizes
// are kept (an absent picture goes as an empty part).
class CRecordingClient : public CCloudAccessManage {
 public:
  // Gives every position a name, even one without a picture, so the addresses stay lined up with
  // the pictures passed in. The numbering runs on from call to call: after two pictures in a first
  // call, the next one is "u3".
  int UploadImages(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes,
                   std::vector<CString>& urls) override {
    calls.push_back(sizes);
    urls.clear();
    for (std::size_t i = 0; i < pictures.size(); ++i) urls.emplace_back(("u" + std::to_string(++m_next)).c_str());
    return 0;
  }
  // Goes through UploadImages, so single pictures share the numbering and appear in calls as well.
  // Taking the front is possible because exactly one picture was passed.
  int UploadImage(const BYTE* picture, int size, CString& url) override {
    std::vector<CString> urls;
    const int result = UploadImages({picture}, {size}, urls);
    url = urls.front();
    return result;
  }
  // One entry per upload call, so its size counts the calls and each entry shows how many pictures
  // went together.
  std::vector<std::vector<int>> calls;

 private:
  int m_next = 0;
};

// Searches the data, custom, display and hide groups in that order and returns the first match, so
// a name found in two groups means the earlier one. A control may lack a group; a null group is
// skipped. The casts give the four group types the one pointer type that the list needs.
CAttributeBase* Attribute(CControlBase& control, LPCSTR name) {
  for (CAttrList* group :
       {static_cast<CAttrList*>(control.GetDataAttributes()), static_cast<CAttrList*>(control.GetCustomAttributes()),
        static_cast<CAttrList*>(control.GetDisplayAttributes()), static_cast<CAttrList*>(control.GetHideAttributes())})
    if (CAttributeBase* attribute = group != nullptr ? group->FindAttribute(name) : nullptr) return attribute;
  return nullptr;
}

// Unlike a lookup in the data attributes alone, this reaches all four groups. A wrong name fails
// here, but the calling test goes on.
void SetNamed(CControlBase& control, LPCSTR name, int value) {
  CAttributeBase* attribute = Attribute(control, name);
  ASSERT_NE(attribute, nullptr) << name << " of type " << control.GetType();
  attribute->SetInt(value);
}

void SetNamedDouble(CControlBase& control, LPCSTR name, double value) {
  CAttributeBase* attribute = Attribute(control, name);
  ASSERT_NE(attribute, nullptr) << name << " of type " << control.GetType();
  attribute->SetDouble(value);
}

bool Has(const CString& text, const std::string& part) {
  return std::string(text.GetString()).find(part) != std::string::npos;
}

class WebExport : public cloud_test::CWebProjectTest<CRecordingClient> {
 protected:
  // The image cache is a single instance that outlives each test, so leftovers are removed before
  // the test as well as after it.
  void SetUp() override {
    CWebProjectTest::SetUp();
    m_images.RemoveAll();
    m_images.SetProjectPath("/tmp/webexport.RVLM");
    m_client.SetCloudIds(12, 34);
  }
  // Runs in the reverse order of SetUp: pictures filed under this project's controls go before the
  // base class clears up.
  void TearDown() override {
    m_images.RemoveAll();
    m_images.SetProjectPath("");
    CWebProjectTest::TearDown();
  }
  // A control on register D100 of the PLC.
  CControlBase* Add(int type, CScreenBase* screen = nullptr) {
    // Gives every type the same address, so a test without a node at D100 expects "param" to end
    // in 0. A null control is passed on before the setters could touch it.
    CControlBase* control = CWebProjectTest::Add(type, screen);
    if (control == nullptr) return nullptr;
    control->SetRegisterType(kWebExportD);
    control->SetRegisterAddr(100);
    return control;
  }
  // A picture of `size` bytes in the cache under the control's key.
  void AddPicture(CControlBase* control, int key, UINT size = 4) {
    POSITION position = nullptr;
    CCompileExImageMG::tagImageNode* entry = nullptr;
    RECT rect{0, 0, 2, 2};
    // Filing takes two steps: the first call makes the entry for the control and key and reports
    // its position, the second puts the bytes there. The buffer is zero-filled, as the tests look
    // at a picture's size and not at its content, and it is handed over without being deleted
    // here.
    ASSERT_NE(m_images.AddControlImage(control, key, &position, &entry, &rect), nullptr);
    ASSERT_EQ(m_images.SetFileData(position, rect, new BYTE[size](), size), 1);
  }
  // Puts a node on port 0 and station 1 straight into the list that the exports search. Its
  // paramId is the number to look for in the "param" texts.
  void AddNode(int dataType, int type, int address, int paramId) {
    auto* node = new COMM_NODE{};
    node->station = 1;
    node->dataType = static_cast<BYTE>(dataType);
    node->addressType = static_cast<BYTE>(type);
    node->address = static_cast<WORD>(address);
    node->paramId = paramId;
    ASSERT_NE(m_nodes.AddTail(node), nullptr);
  }
  // The record of one control, exported alone as the first of its page.
  std::string Export(CControlBase* control) {
    // Clearing the texts and the counter makes the control number 1 on each call, even when one
    // control is exported twice. The client's picture numbering is not reset. The check inside is
    // an EXPECT, because ASSERT cannot be used in a function that returns a value.
    m_client.ClearExportTexts();
    m_client.SetControlIdCounter(0);
    EXPECT_EQ(m_client.ExportControl(control), 0);
    return m_client.GetPageControls().GetString();
  }

  CCompileExImageMG& m_images = CCompileExImageMG::GetInstance();
};

TEST_F(WebExport, BitButtonPicturesAndTexts) {
  // Says which of the two state pictures exist. A state with a picture exports an empty text, and
  // a state without one exports its text: with ON alone, "offText" is filled and "onText" is
  // empty.
  struct Case {
    bool off, on;
    const char* expected;
  } cases[] = {
      {true, true, R"("off":"u1","on":"u2","offText":"","onText":"",)"},
      {false, false, R"("off":"","on":"","offText":"Stop \"A\"","onText":"Run",)"},
      // A lone ON picture keeps its own key.
      {false, true, R"("off":"","on":"u1","offText":"Stop \"A\"","onText":"",)"},
  };
  for (const Case& c : cases) {
    m_images.RemoveAll();
    auto* button = dynamic_cast<CControlBButton*>(Add(8));
    ASSERT_NE(button, nullptr);
    button->SetOffText("Stop \"A\"");
    button->SetOnText("Run");
    button->SetSetValue(1);  // SET OFF
    // Key 1 holds the OFF picture and key 2 the ON picture.
    if (c.off) AddPicture(button, 1);
    if (c.on) AddPicture(button, 2);
    // A new client in each round starts again at "u1" and counts only that round's calls. It has
    // to be given the project and the ids itself, since the fixture prepared m_client.
    CRecordingClient client;
    client.SetExportProject(&m_project);
    client.SetCloudIds(12, 34);
    client.SetControlIdCounter(0);
    ASSERT_EQ(client.ExportControl(button), 0);
    const CString record = client.GetPageControls();
    EXPECT_TRUE(Has(record, c.expected)) << record.GetString();
    EXPECT_TRUE(Has(record, R"({"type":8,"id":1,)")) << record.GetString();
    // The set value 1 is written as "mode" 2, one higher than the attribute; the word button's 2
    // likewise becomes 3.
    EXPECT_TRUE(Has(record, R"("param":[12,34,0],"viewStatus":0,"mode":2,"interfaceId":1,"multiple":false})"))
        << record.GetString();
    // Both pictures travel in one call, and without pictures there is no call at all.
    EXPECT_EQ(client.calls.size(), c.off || c.on ? 1u : 0u);
  }
}

TEST_F(WebExport, WordButtonValues) {
  CControlBase* button = Add(9);
  SetNamed(*button, "Set Value", 2);  // Constant
  SetNamedDouble(*button, "Operate Value", 12.5);
  // "Max" appears as "limitedValue" and the reset switch as "resetOutRange", while the operate
  // value 12.5 keeps its fraction.
  SetNamedDouble(*button, "Max", 100);
  SetNamed(*button, "Reset over limit", 1);
  const std::string record = Export(button);
  EXPECT_NE(record.find(R"("limitedValue": 100, "resetValue": 0, "resetOutRange": true,"mode":3,"cmdValue":12.5,)"),
            std::string::npos)
      << record;
}

TEST_F(WebExport, PageButtonTargetCountsTheCoverPage) {
  CControlBase* button = Add(10);
  SetNamed(*button, "Jump Page", 2);
  EXPECT_NE(Export(button).find(R"("linkPg":2})"), std::string::npos);
  // This call has an effect: it brings the cover page into the project. The cover takes a place
  // ahead of the other pages, so the same jump target 2 is exported as 3 afterwards. The two
  // exports cannot be swapped.
  ASSERT_NE(m_project.GetCloudCoverScreen(), nullptr);
  EXPECT_NE(Export(button).find(R"("linkPg":3})"), std::string::npos);
  EXPECT_EQ(m_client.GetCommsList().GetLength(), 0) << "a page button binds nothing";
}

TEST_F(WebExport, ListsOfTextsAndColours) {
  auto* dropDown = dynamic_cast<CControlTextListBase*>(Add(31));
  ASSERT_NE(dropDown, nullptr);
  // Inclusive corners make the control 179 - 100 + 1 = 80 wide and 49 - 20 + 1 = 30 high. The
  // drop-down's record starts 6 further right and is 6 narrower, which gives x 106 and w 74, while
  // y and height stay as they are.
  dropDown->SetBounds(100, 20, 179, 49);  // both corners inside
  CStringArray texts;
  texts.Add("one");
  texts.Add("t\\wo");
  texts.Add("three");
  // Of three texts the first two become "listValue" and the last becomes "listOther", so two
  // colours are enough and the last text gets "#000".
  dropDown->SetListItemCount(3);
  dropDown->SetListTexts(texts);
  CDWordArray colours;
  colours.Add(RGB(255, 0, 0));
  // A COLORREF keeps red in its lowest byte, but the page wants red first, so this must come out
  // as #0080FF.
  colours.Add(RGB(0, 0x80, 0xFF));
  dropDown->SetListBackColors(colours);
  const std::string record = Export(dropDown);
  EXPECT_NE(record.find(R"({"type":13,"id":1,"x":106,"y":20,"w":74,"h":30,)"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("listValue":[{"selected":false,"value":0,"text":"one","color":"#FF0000"},)"
                        R"({"selected":false,"value":1,"text":"t\\wo","color":"#0080FF"}],)"
                        R"("listOther":{"text":"three","color":"#000"},"editable":true,)"),
            std::string::npos)
      << record;

  auto* empty = dynamic_cast<CControlTextListBase*>(Add(16));
  ASSERT_NE(empty, nullptr);
  // Without texts there is no last one to split off; both members are still written, with an empty
  // list and an empty text.
  empty->SetListTexts(CStringArray());
  const std::string plain = Export(empty);
  EXPECT_NE(plain.find(R"("listValue":[],"listOther":{"text":"","color":"#000"},"editable":false,)"), std::string::npos)
      << plain;
}

TEST_F(WebExport, PictureListsLeaveTheLastPictureAsTheOtherImage) {
  CControlBase* list = Add(29);
  SetNamed(*list, "Count", 2);
  // "Count" is 2 but three pictures exist, keys 0 to 2. Their sizes 10, 11 and 12 make the order
  // of the upload visible.
  for (int key = 0; key <= 2; ++key) AddPicture(list, key, 10 + key);
  const std::string record = Export(list);
  ASSERT_EQ(m_client.calls.size(), 1u);
  EXPECT_EQ(m_client.calls[0], (std::vector<int>{10, 11, 12}));
  EXPECT_NE(record.find(R"("mode":0,"listValue":["u1","u2"],"otherImage":"u3",)"), std::string::npos) << record;

  // Every listed position gets an address, empty where none came back.
  CControlBase* animation = Add(18);
  const std::string moving = Export(animation);
  EXPECT_NE(moving.find(R"("viewStatus":0,"mode":1,"listValue":[)"), std::string::npos) << moving;
  EXPECT_NE(moving.find(R"("otherImage":"",)"), std::string::npos) << moving;
}

TEST_F(WebExport, HistoryListHeightIsWholeRows) {
  auto* list = dynamic_cast<CControlHistoryList*>(Add(24));
  ASSERT_NE(list, nullptr);
  list->SetBounds(0, 0, 299, 199);
  ASSERT_EQ(list->GetHeight(), 200);
  // The row height is 0 until the list has been drawn once. In that state the exported height is
  // 160, not rounded to rows.
  ASSERT_EQ(list->GetRowHeight(), 0);
  EXPECT_NE(Export(list).find(R"("h":160,)"), std::string::npos);
  COM_GUI_EX::CGUIEXDC surface(nullptr, 400, 300);
  // Drawing sets the row height that the second export relies on.
  list->Draw(&surface, 0);
  const int row = list->GetRowHeight();
  ASSERT_GT(row, 0);
  // Cuts 160 down to a multiple of the row height: a row of 30 would leave a remainder of 10 and
  // give 150.
  const std::string expected = "\"h\":" + std::to_string(160 - 160 % row) + ",";
  EXPECT_NE(Export(list).find(expected), std::string::npos);
}

TEST_F(WebExport, CurveChannelsWithoutANodeAreLeftOut) {
  auto* curve = dynamic_cast<CControlCurve*>(Add(20));
  ASSERT_NE(curve, nullptr);
  tagCurveData data;
  data.channels.resize(3);
  for (int i = 0; i < 3; ++i) {
    data.channels[i].station = 1;
    data.channels[i].varType = 1;
    data.channels[i].dataType = kWebExportD;
    data.channels[i].address = static_cast<DWORD>(10 + i);
  }
  curve->SetCurveData(data);
  // Addresses 10 and 12 get nodes and 11 does not. In a channel list the missing one disappears,
  // whereas a control with a single address would show parameter 0.
  AddNode(1, kWebExportD, 10, 70);
  AddNode(1, kWebExportD, 12, 72);
  const std::string record = Export(curve);
  EXPECT_NE(record.find(R"("param":[[12,34,70],[12,34,72]],"interfaceId":3,"multiple":true,)"), std::string::npos)
      << record;
  EXPECT_STREQ(
      m_client.GetCommsList().GetString(),
      R"({"pageId":0,"ctrlId":1,"gatewayId":null,"subOriginalId":null,"paramId":[[12,34,70],[12,34,72]],"url":3})");
}

TEST_F(WebExport, HistoryCurveAndTableBindSavedItems) {
  auto item = std::make_unique<CHistoryDataNode>();
  item->Info().station = 1;
  item->Info().dataType = 2;
  item->Info().addressType = kWebExportD;
  item->Info().address = 40;
  // The raw pointer is taken before the move empties item, and the id is read only after
  // AppendNode, once the project's collection holds the node.
  CHistoryDataNode* saved = item.get();
  ASSERT_TRUE(m_project.GetHistoryDataMG()->AppendNode(std::move(item)));
  const DWORD id = static_cast<DWORD>(saved->Info().nodeId);
  // The node has data type 1 and the saved item 2; both are registers, so they still count as the
  // same address.
  AddNode(1, kWebExportD, 40, 90);

  auto* curve = dynamic_cast<CControlHistoryCurve*>(Add(23));
  ASSERT_NE(curve, nullptr);
  tagHistoryCurveData entries;
  entries.entries.resize(2);
  entries.entries[0].nodeId = id;
  // An entry whose saved item does not exist must drop out of the curve, and likewise out of the
  // table below.
  entries.entries[1].nodeId = id + 1;  // no such item
  curve->SetCurveData(entries);
  SetNamed(*curve, "Dynamic vertical coordinate", 1);
  std::string record = Export(curve);
  // With the dynamic coordinate switched on, the record shows 100.00 and 0.00. Switched off, it
  // shows the control's own limits, again with two decimals.
  EXPECT_NE(record.find(R"("param":[[12,34,90]],"interfaceId":3,"multiple":true,"max":100.00,"min":0.00})"),
            std::string::npos)
      << record;
  SetNamed(*curve, "Dynamic vertical coordinate", 0);
  SetNamedDouble(*curve, "Vertical Scale Max", 250.5);
  SetNamedDouble(*curve, "Vertical Scale Min", -3);
  record = Export(curve);
  EXPECT_NE(record.find(R"("max":250.50,"min":-3.00})"), std::string::npos) << record;

  auto* list = dynamic_cast<CControlHistoryList*>(Add(24));
  ASSERT_NE(list, nullptr);
  tagHistoryListData columns;
  columns.entries.resize(2);
  columns.entries[0].nodeId = id;
  // snprintf keeps the title inside its fixed array and ends it with a zero byte. The quotes test
  // the escaping.
  std::snprintf(columns.entries[0].title, sizeof columns.entries[0].title, "%s", "Temp \"1\"");
  columns.entries[1].nodeId = id + 1;
  list->SetDetailData(columns);
  record = Export(list);
  EXPECT_NE(record.find(R"("dataTable":[{"param":[12,34,90],"nameValue":"Temp \"1\"","btnValue":"",)"
                        R"("typeValue":"true","company":"","reading":true,"off":"light-off.png",)"
                        R"("on":"light-on.png","state":1}],)"),
            std::string::npos)
      << record;
  // Unlike the curve's list of triples, the table's one remaining column is bound as a single
  // parameter with "url" 1.
  EXPECT_STREQ(m_client.GetCommsList().GetString(),
               R"({"pageId":0,"ctrlId":1,"gatewayId":12,"subOriginalId":34,"paramId":90,"url":1})");
}

TEST_F(WebExport, AsciiTimeTakesAnIdAndAStepWithoutARecord) {
  CControlBase* time = Add(19);
  SetNamed(*time, "Display Type", 0);
  m_client.SetSteps(0, 10);
  // No record is written, yet the id counter and the step count both move on by one.
  EXPECT_EQ(Export(time), "");
  EXPECT_EQ(m_client.GetControlIdCounter(), 1);
  EXPECT_EQ(m_client.GetStepsDone(), 1);
  SetNamed(*time, "Display Type", 2);
  EXPECT_NE(Export(time).find(R"("timeType":2})"), std::string::npos);
}

TEST_F(WebExport, PageRecordEscapesItsNameAndListsOnlyWebControls) {
  m_screen->SetPageName("Main \"1\"");
  Add(1);  // a line: background only
  Add(6);  // a text: background only
  Add(8);
  Add(9);
  // Draws the background picture into the cache, where the page export finds it and uploads it as
  // "u1".
  m_screen->RenderBackgroundImage(0, 1);
  m_client.SetPageIndex(1);
  m_client.ClearExportTexts();
  // The order matters: the control records are gathered first, and ExportPage then wraps them into
  // the page record.
  ASSERT_EQ(m_client.ExportPageControls(m_screen, 0), 0);
  ASSERT_EQ(m_client.ExportPage(m_screen), 0);
  const std::string page = m_client.GetPageList().GetString();
  char colour[16];
  const COLORREF back = m_screen->GetBackColor();
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  EXPECT_EQ(page.rfind(std::string(R"({"type":1,"idx":1,"name":"Main \"1\"","bgColor":")") + colour +
                           R"(","bgImage":"u1","ctrls":[{"type":8,"id":1,)",
                       0),
            0u)
      << page;
  EXPECT_NE(page.find(R"({"type":9,"id":2,)"), std::string::npos) << page;
  // The line and the text take no ids, so the two buttons are numbered 1 and 2 and there is no
  // third.
  EXPECT_EQ(page.find(R"("id":3,)"), std::string::npos) << page;
  EXPECT_NE(page.find(R"(],"selectedCnt":0,"offside":{"x":10,"y":8}})"), std::string::npos) << page;
}

TEST_F(WebExport, CoverPageStatusRecordAndFrame) {
  CScreenBase* cover = m_project.GetCloudCoverScreen();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->GetCloudCoverAttributes(), nullptr);
  CControlBase* button = Add(8, cover);
  ASSERT_NE(button, nullptr);
  m_client.SetPageIndex(0);
  m_client.ClearExportTexts();
  ASSERT_EQ(m_client.ExportCoverPage(), 0);
  const std::string page = m_client.GetPageList().GetString();
  // No status pictures: the plain background stands for status 0, the others stay empty.
  const std::string status = std::string(R"({"type":6,"id":1,"x":0,"y":0,"w":)") + std::to_string(cover->GetWidth()) +
                             ",\"h\":" + std::to_string(cover->GetHeight()) +
                             R"(,"selected":false,"off":"u1","on":"","on2":"","on3":"","on4":"","on5":"",)"
                             R"("param":[12,34,0],"default":true,)";
  EXPECT_NE(page.find(status), std::string::npos) << page;
  // The ids follow the order of output: 1 is the status record, 2 to 5 are the frame's four lines,
  // and 6 is the first control placed on the cover. The top line starts at y 25.
  EXPECT_NE(page.find(R"({"type":1,"id":2,"x":0,"y":25,"w":239,"h":1,"selected":false,"foreColor":"#000000",)"
                      R"("lineType":1,)"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(R"({"type":1,"id":5,"x":239,"y":25,"w":1,"h":219,)"), std::string::npos) << page;
  EXPECT_NE(page.find(R"({"type":8,"id":6,)"), std::string::npos) << page;
  // The status picture was uploaded first and took "u1", so the background comes second.
  EXPECT_NE(page.find(R"("bgImage":"u2")"), std::string::npos) << page;
}

TEST_F(WebExport, CoverStatusPicturesRenderPerStatusAndTheShownStatusReturns) {
  CScreenBase* cover = m_project.GetCloudCoverScreen();
  CScrCloudCoverStyleAttributes* style = cover->GetCloudCoverAttributes();
  ASSERT_NE(style, nullptr);
  const BYTE bmp[] = {'B', 'M', 0, 0};
  style->SetStatusImageData(1, bmp, sizeof bmp);
  style->SetStatusImageData(3, bmp, sizeof bmp);
  // A status that has no picture of its own. The export switches the status while it renders, and
  // 4 must be back afterwards.
  style->SetDisplayStatus(4);
  AddNode(1, style->GetRegister(), style->GetRegisterAddr(), 31);
  // AddNode fixes the station at 1, so the node just added is moved to the station that the style
  // reads from; otherwise the addresses might not match.
  m_nodes.GetTail()->pItem->station = static_cast<BYTE>(style->GetPLCStation());
  m_client.ClearExportTexts();
  ASSERT_EQ(m_client.ExportCoverPage(), 0);
  EXPECT_EQ(style->GetDisplayStatus(), 4);
  // A status picture is filed under its status plus one, so statuses 1 and 3 appear as keys 2 and
  // 4. Key 0 is present too, while a status without data leaves no entry.
  for (int key : {0, 2, 4}) EXPECT_TRUE(m_images.FindImage(cover, nullptr, key, nullptr, nullptr)) << key;
  for (int key : {1, 3, 5, 6}) EXPECT_FALSE(m_images.FindImage(cover, nullptr, key, nullptr, nullptr)) << key;
  const std::string page = m_client.GetPageList().GetString();
  // Three pictures are numbered in the order of their statuses, so status 3 gets "u3" and the gaps
  // at 2, 4 and 5 stay empty.
  EXPECT_NE(page.find(R"("off":"u1","on":"u2","on2":"","on3":"u3","on4":"","on5":"","param":[12,34,31],)"),
            std::string::npos)
      << page;
  EXPECT_STREQ(m_client.GetCommsList().GetString(),
               R"({"pageId":0,"ctrlId":1,"gatewayId":12,"subOriginalId":34,"paramId":31,"url":1})");
}

}  // namespace
