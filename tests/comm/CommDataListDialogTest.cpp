// The communication address list over a small project: controls on a page, a system control
// register, an alarm, a recipe and a data link, in that order; clicks only highlight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/DlgAllCommDataLists.h"
#include "controls/ControlCurve.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

// A control reduced to what the address list reads: it supplies the overrides and leaves type, id,
// port, station and address to the setters that AddControl and the tests call.
class CListFixtureControl : public CControlBase {
 public:
  explicit CListFixtureControl(CScreenBase* owner) : CControlBase(owner, 1) {}
  int PrepareSave() override { return 0; }
  void BindAttributes() override { CControlBase::BindAttributes(); }
};

constexpr int kFX2N = 2001;

// Gives each test a fresh project with one PLC and one page named "Main". The tests fill in
// sources of addresses and then compare the rows that the dialog collects from them.
class CommDataList : public ::testing::Test {
 protected:
  // The device must be replaced and attached before GetDevice can take the PLC. A PLC is set on
  // port 0 alone; the rows expected for port 1 therefore stop at the @, as in "COM2:3@".
  void SetUp() override {
    ASSERT_TRUE(m_project.ReplaceDevice(2020));
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    theApp.SetCurrentProject(&m_project);
    m_screen = m_project.AddScreen();
    ASSERT_NE(m_screen, nullptr);
    m_screen->SetPageName("Main");
  }
  // The application holds a plain pointer to m_project, so it is cleared here, before the fixture
  // and its project are destroyed.
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  // Puts a control on the "Main" page at port 0, station 1, which a row shows as "COM1:1@": ports
  // count from 0 in the data and from 1 in the text. The page is handed the raw pointer, and the
  // caller uses the returned one just to set an address.
  CControlBase* AddControl(int type, int id) {
    auto* control = new CListFixtureControl(m_screen);
    control->SetType(type);
    m_screen->AddControl(control, id);
    control->SetID(id);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    return control;
  }

  // Collects the rows afresh on every call and joins the four columns of each with " | ", so that
  // a test can compare order and content in one go and a mismatch prints as readable text.
  std::vector<std::string> Addresses() {
    std::vector<tagCommListRow> rows;
    CDlgAllCommDataLists::CollectRows(m_project, rows);
    std::vector<std::string> out;
    for (const tagCommListRow& row : rows)
      out.push_back(std::string(row.where) + " | " + row.name.GetString() + " | " + row.address.GetString() + " | " +
                    row.dataType.GetString());
    return out;
  }

  // Declared ahead of the project so that the environment exists before the project is built and
  // outlives it.
  device_test::CDeviceTestEnvironment m_environment;
  CProject m_project;
  CScreenBase* m_screen = nullptr;
};

// Looks the type name up instead of spelling it out, so the expected rows stay right when the
// wording of a type name changes.
std::string TypeName(int type) {
  CString name;
  GetControlTypeName(type, name);
  return name.GetString();
}

}  // namespace

TEST_F(CommDataList, RowsComeFromEverySourceInOrder) {
  CControlBase* lamp = AddControl(12, 3);
  // X addresses are written in octal: 15 is 1 * 8 + 7, so the row reads X17. The register below
  // stays decimal, and 100 reads D100.
  lamp->SetCoilAddr(15);
  CControlBase* number = AddControl(13, 4);
  number->SetRegisterAddr(100);
  AddControl(1, 5);  // a shape carries no address

  // Port 0, station 2 and D with index 20 become "COM1:2@D20". No data type is set here, and the
  // row is expected to say Signed Word.
  tagCommAddressRecord touch;
  touch.kind = 3;
  touch.port = 0;
  touch.station = 2;
  touch.type = CPLCMitsubishiBase::kRegisterD;
  touch.index = 20;
  m_project.SetKeyTableInfo3(&touch);

  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info().port = 0;
  alarm->Info().station = 1;
  // Data type 0 reads as Bit. M addresses are decimal, so 8 stays M8, where an X or Y address
  // would read 10.
  alarm->Info().dataType = 0;
  alarm->Info().addressType = CPLCMitsubishiBase::kCoilM;
  alarm->Info().address = 8;
  std::strcpy(alarm->Info().text, "Overheat");
  ASSERT_TRUE(m_project.GetAlarmDataMG()->AppendNode(std::move(alarm)));

  // One print node gives two rows: its own trigger address, D5, and then the variable of a detail
  // line, D30. Both use station 4, but the line has port and station fields of its own, which must
  // be filled separately.
  auto* print = new CCustomPrintNode(&m_project, m_project.GetDevice());
  print->GetRecord().addressType = CPLCMitsubishiBase::kRegisterD;
  print->GetRecord().dataType = 1;
  print->GetRecord().address = 5;
  print->GetRecord().port = 0;
  print->GetRecord().station = 4;
  print->GetRecord().lines[1].port = 0;
  print->GetRecord().lines[1].station = 4;
  // The flag marks the line as holding a variable. The node's other lines are left unflagged, and
  // no rows are expected for them.
  print->GetRecord().lines[1].flags = CCustomPrintNode::kHasVariable;
  print->GetRecord().lines[1].dataType = CCustomPrintNode::kStringType;
  print->GetRecord().lines[1].addressType = CPLCMitsubishiBase::kRegisterD;
  print->GetRecord().lines[1].address = 30;
  ASSERT_TRUE(m_project.GetCustomPrintMG()->InsertNode(print, -1));

  tagDataLinkBlock* links = m_project.GetDataLinkMG()->GetSettings();
  links->enable = 1;
  // The item is reset before its fields are set, so nothing left in the settings block can leak
  // into the row.
  links->links[0] = tagDataLinkItem{};
  links->links[0].flags = tagDataLinkItem::kInUse;
  // A link has one data type for both ends: 2 makes the source row and the destination row read
  // Unsigned Word.
  links->links[0].varType = 2;
  links->links[0].srcPort = 0;
  links->links[0].srcStation = 1;
  links->links[0].srcAddress = 10;
  // Port 1 has no PLC from SetUp, so the destination row keeps "COM2:3@" with no address text
  // after it, and is still listed.
  links->links[0].dstPort = 1;
  links->links[0].dstStation = 3;
  links->links[0].dstAddress = 11;

  // The whole vector is compared, so an extra row would fail the test too; that is how the shape
  // added above is shown to give none.
  const std::vector<std::string> expected = {
      "Page: Main | " + TypeName(12) + "_3 | COM1:1@X17 | Bit",
      "Page: Main | " + TypeName(13) + "_4 | COM1:1@D100 | Signed Word",
      "System control register | Touch Control Register | COM1:2@D20 | Signed Word",
      "Alarm | Overheat | COM1:1@M8 | Bit",
      "Customized print settings | Trigger data | COM1:4@D5 | Signed Word",
      "Customized print settings | Detailed data | COM1:4@D30 | String",
      "Data Link Settings | Source data | COM1:1@D10 | Unsigned Word",
      "Data Link Settings | Dest data | COM2:3@ | Unsigned Word",
  };
  EXPECT_EQ(Addresses(), expected);
}

// A trend curve gives one row per channel, each with the channel's own address and type.
TEST_F(CommDataList, TrendCurvesListTheirChannels) {
  auto* curve = new CControlCurve(m_screen, 1);
  m_screen->AddControl(curve, 6);
  curve->SetID(6);
  // Works on a copy of the curve's data, which takes effect when SetCurveData hands it back.
  tagCurveData data = *curve->GetCurveData();
  data.channels.resize(2);
  data.channels[0].varType = 0;
  // In a channel, dataType holds the address type, here M or D, while varType selects the data
  // type text: 0 reads as Bit and 4 as Unsigned Double Word.
  data.channels[0].dataType = CPLCMitsubishiBase::kCoilM;
  data.channels[0].address = 8;
  data.channels[0].station = 2;
  data.channels[0].port = 0;
  data.channels[1].varType = 4;
  data.channels[1].dataType = CPLCMitsubishiBase::kRegisterD;
  data.channels[1].address = 100;
  data.channels[1].station = 1;
  data.channels[1].port = 0;
  curve->SetCurveData(data);
  const std::vector<std::string> expected = {
      "Page: Main | " + TypeName(20) + "_6 | COM1:2@M8 | Bit",
      "Page: Main | " + TypeName(20) + "_6 | COM1:1@D100 | Unsigned Double Word",
  };
  EXPECT_EQ(Addresses(), expected);
}

// Sets one data attribute of a control by its English name.
void SetData(CControlBase& control, LPCSTR name, int value) {
  CAttributeBase* attribute = control.GetDataAttributes()->FindAttribute(name);
  // A failed ASSERT leaves just this helper. The calling test goes on with the attribute
  // unchanged, so a misspelt name shows up here first and then in the rows.
  ASSERT_NE(attribute, nullptr) << name;
  attribute->SetInt(value);
}

// A page button lists the register or the coil it sets by its mode, nothing in plain jump mode;
// a message box lists its coil and then the output it writes, by its output type.
TEST_F(CommDataList, PageButtonsByModeAndMessageBoxesWithTheirOutput) {
  const struct {
    int type, mode;
    std::vector<std::string> addresses;
  } cases[] = {
      {10, 0, {}},
      {10, 1, {"COM1:1@D20 | Unsigned Double Word"}},
      {10, 2, {"COM1:1@M5 | Bit"}},
      {38, 0, {"COM1:1@M5 | Bit", "COM1:1@D30 | Signed Word"}},
      {38, 1, {"COM1:1@M5 | Bit", "COM1:1@Y17 | Bit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.mode);
    CScreenBase* screen = m_project.AddScreen();
    ASSERT_NE(screen, nullptr);
    // Pages from earlier cases stay in the project and Addresses() lists them all. A page name per
    // case, such as "Case 102" for type 10 in mode 2, lets the filter below find the rows of this
    // case.
    const std::string page = "Case " + std::to_string(c.type * 10 + c.mode);
    screen->SetPageName(page.c_str());
    CControlBase* control = CreateControl(c.type, screen, 1, 0);
    ASSERT_NE(control, nullptr);
    screen->AddControl(control, 7);
    control->SetID(7);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    // The coil is filled in for every case, whichever mode is tested. The empty list for type 10
    // in mode 0 thus comes from the mode and not from a missing address.
    SetData(*control, "Coil", CPLCMitsubishiBase::kCoilM);
    control->SetCoilAddr(5);
    if (c.type == 10) {
      control->SetRegisterType(CPLCMitsubishiBase::kRegisterD);
      control->SetRegisterAddr(20);
      SetData(*control, "Var Type", 4);
      SetData(*control, "Concurrency", c.mode);
    } else {
      // Both outputs are filled in and the output type picks one: 0 lists register D30, 1 lists
      // coil Y17, which is 15 in octal. The message box's own coil M5 comes first in both cases.
      SetData(*control, "Output type", c.mode);
      SetData(*control, "Output register", CPLCMitsubishiBase::kRegisterD);
      SetData(*control, "Output register addr", 30);
      SetData(*control, "Output coil", CPLCMitsubishiBase::kCoilY);
      SetData(*control, "Output coil addr", 15);
    }
    std::vector<std::string> listed;
    const std::string prefix = "Page: " + page + " | " + TypeName(c.type) + "_7 | ";
    // rfind with position 0 tests whether the row starts with the prefix; what follows the prefix
    // is address and data type, such as "COM1:1@M5 | Bit".
    for (const std::string& row : Addresses())
      if (row.rfind(prefix, 0) == 0) listed.push_back(row.substr(prefix.size()));
    EXPECT_EQ(listed, c.addresses);
  }
}

// The watched address of data saving comes first, named by what it does; each item follows
// with its own name, and its header-attached value after it when it has one.
TEST_F(CommDataList, DataSavingRowsFollowTheAlarms) {
  // Port, station and address keep their defaults, which is why the expected row reads
  // "COM1:0@M0".
  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info().addressType = CPLCMitsubishiBase::kCoilM;
  std::strcpy(alarm->Info().text, "Door");
  ASSERT_TRUE(m_project.GetAlarmDataMG()->AppendNode(std::move(alarm)));

  CHistoryDataMG* table = m_project.GetHistoryDataMG();
  // Appends an item at station 2 and returns its id. The id is read back from the last place in
  // the table because the local pointer has been moved away.
  auto add = [&](const char* name, int dataType, int addressType, int address) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->SetName(name);
    node->Info().station = 2;
    node->Info().dataType = dataType;
    node->Info().addressType = addressType;
    node->Info().address = address;
    EXPECT_TRUE(table->AppendNode(std::move(node)));
    return table->GetNodeAt(table->GetCount() - 1)->Info().nodeId;
  };
  const int pressure = add("Pressure", 5, CPLCMitsubishiBase::kRegisterD, 200);
  add("Pump", 0, CPLCMitsubishiBase::kCoilY, 15);
  const int level = add("Level", 2, CPLCMitsubishiBase::kRegisterD, 7);
  CHistoryTitleExtraMG::HisTitleExtraNode batch;
  // The key ties this entry to the Pressure item by node id, so its row is expected directly after
  // Pressure and before Pump, although the two are stored in different tables.
  batch.key = pressure;
  batch.port = 1;
  batch.station = 3;
  batch.dataType = 4;
  batch.address = 40;
  CHistoryTitleExtraMG* headerData = m_project.GetHistoryTitleExtraMG();
  headerData->AddEntry(batch);
  CHistoryTitleExtraMG::HisTitleExtraNode cleared;  // port -1: the item's value was removed
  cleared.key = level;
  headerData->AddEntry(cleared);

  // Port, station, data type, type and address of the condition sit in parameters 49 to 53.
  const int condition[] = {0, 6, 0, CPLCMitsubishiBase::kCoilM, 12};
  // With i = 1, parameter 50 gets station 6, and with i = 4, parameter 53 gets address 12;
  // together they read "COM1:6@M12 | Bit".
  for (int i = 0; i < 5; ++i) m_project.SetSystemParameter(49 + i, condition[i]);
  const std::vector<std::string> items = {
      "Save Data | Pressure | COM1:2@D200 | Float ",  // the text keeps its blank
      "Save Data | Exporting header-attached data | COM2:3@ | Unsigned Double Word",
      "Save Data | Pump | COM1:2@Y17 | Bit",
      "Save Data | Level | COM1:2@D7 | Unsigned Word",
  };
  // A null condition means that no such row is expected, even though its address stays set
  // throughout. When both settings are on, the mode wins and the row is named "Trigger Address".
  const struct {
    int mode, startStop;
    const char* condition;
  } cases[] = {{0, 0, nullptr}, {1, 0, "Trigger Address"}, {0, 1, "Start/stop address"}, {1, 1, "Trigger Address"}};
  for (const auto& c : cases) {
    m_project.SetSystemParameter(48, c.mode);
    m_project.SetSystemParameter(58, c.startStop);
    std::vector<std::string> expected = {"Alarm | Door | COM1:0@M0 | Bit"};
    if (c.condition) expected.push_back(std::string("Save Data | ") + c.condition + " | COM1:6@M12 | Bit");
    expected.insert(expected.end(), items.begin(), items.end());
    EXPECT_EQ(Addresses(), expected) << c.mode << c.startStop;
  }
}

TEST_F(CommDataList, AddressAndDataTypeTexts) {
  CString text;
  // The braces hold port, station, data type, address type and address. Y is octal, so 8 reads
  // Y10; M and T below are decimal and keep 8 and 9.
  CDlgAllCommDataLists::FormatAddress(m_project, {0, 1, 0, CPLCMitsubishiBase::kCoilY, 8}, text);
  EXPECT_STREQ(text, "COM1:1@Y10");
  CDlgAllCommDataLists::FormatAddress(m_project, {0, 1, 0, CPLCMitsubishiBase::kCoilM, 8}, text);
  EXPECT_STREQ(text, "COM1:1@M8");
  CDlgAllCommDataLists::FormatAddress(m_project, {0, 7, 1, CPLCMitsubishiBase::kRegisterT, 9}, text);
  EXPECT_STREQ(text, "COM1:7@T9");
  // Controls have no string text: from 6 on their types read one further.
  const struct {
    int type;
    BOOL control;
    const char* text;
  } cases[] = {{0, TRUE, "Bit"}, {5, TRUE, "Float"}, {6, TRUE, "Hex Word"}, {6, FALSE, "String"}, {7, FALSE, "Hex Word"}};
  for (const auto& c : cases) {
    CDlgAllCommDataLists::FormatDataType(c.type, c.control, text);
    // Only the start of the text is compared, because some texts end in a blank: "Float " passes
    // as "Float".
    EXPECT_EQ(std::string(text).substr(0, std::strlen(c.text)), c.text) << c.type;
  }
}

TEST_F(CommDataList, TheDialogListsTheRowsAndHighlightsTheClickedOne) {
  CControlBase* lamp = AddControl(12, 3);
  lamp->SetCoilAddr(15);
  AddControl(13, 4)->SetRegisterAddr(100);
  dialog_test::CDialogDriver driver;
  CDlgAllCommDataLists dialog(&m_project);
  // The script runs while DoModal below is active, so it has to be in place before that call, and
  // it must end the dialog itself.
  driver.script = [&](HWND modal) {
    char title[64] = {};
    GetWindowTextA(modal, title, sizeof title);
    EXPECT_STREQ(title, "Communication address list");
    COM_GUI_EX::CGUIEXCtrlList& list = dialog.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Column 0 numbers the rows from 1, so the row with index 1 shows "2".
    EXPECT_STREQ(list.GetItemText(1, 0), "2");
    EXPECT_STREQ(list.GetItemText(1, 3), "COM1:1@D100");
    // The highlight moves from row 0 to row 1, survives a second click on the same cell, and is
    // not changed by a click on row 5, which a list of two rows does not have.
    dialog_test::ClickCell(modal, CDlgAllCommDataLists::kListId, 0, 2);
    dialog_test::ClickCell(modal, CDlgAllCommDataLists::kListId, 1, 4);
    dialog_test::ClickCell(modal, CDlgAllCommDataLists::kListId, 1, 4);
    dialog_test::ClickCell(modal, CDlgAllCommDataLists::kListId, 5, 1);
    EXPECT_EQ(dialog.GetHighlightedRow(), 1);
    // The click was in column 4 and the colour is read in column 0: the highlight covers the row,
    // not just the cell. Row 0 must be back to the normal colour.
    EXPECT_EQ(list.GetCellBkColor(1, 0), GetStyleColor(102));
    EXPECT_EQ(list.GetCellBkColor(0, 0), GetStyleColor(101));
    EXPECT_FALSE(dialog_test::IsEnded(modal));
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
