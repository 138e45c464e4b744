// The dialog rows' summaries, the two request fillers, and the screen page's project-setting
// and password rows, which show the panel's parameters of the current project.
#include <memory>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Window.h"
#include "project/AttrList.h"
#include "project/AttributeString.h"
#include "project/CustomAttributes.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/AttrDspCreators.h"
#include "properties/CtrlDisplayVisibleDsp.h"
#include "properties/CtrlPermissionDlgDsp.h"
#include "properties/CustomShowValueDlgDsp.h"
#include "properties/DevicePLCChangeDspF.h"
#include "properties/PermissionPwdDsp.h"
#include "properties/PermissionUSBPwdDsp.h"
#include "properties/ScrHMICloudStatusDspF.h"
#include "properties/SystemAlarmConfigDspF.h"
#include "properties/SystemConfigEnumAttrDsp.h"
#include "properties/SystemConfigIntAttrDsp.h"
#include "properties/SystemConfigStrAttrDsp.h"

namespace {

using filler_test::CFixtureControl;
using filler_test::Text;
using grid_test::GridTest;
using grid_test::WindowText;

const CRect kSettingRowsRow(0, 0, 300, 22);

// The row is made by the attribute's own editor creator, so a typed result also proves that the
// attribute is wired to the right row class. A row of another class gives a null result, which the
// tests assert on.
template <class Row>
std::unique_ptr<Row> SettingRowsMakeRow(CAttributeBase* attribute, CWnd* parent) {
  std::unique_ptr<CAttributeDspBase> row(attribute->CreateEditor(kSettingRowsRow, 256, parent));
  auto* typed = dynamic_cast<Row*>(row.get());
  if (!typed) return nullptr;
  // Ownership moves to the typed pointer only after the cast has succeeded. Until then `row` still
  // owns the object, so the null return above destroys a row of the wrong class and does not leak
  // it.
  row.release();
  return std::unique_ptr<Row>(typed);
}

// Makes `merged` stand for several attributes at once, as when several controls are selected
// together. The list is allocated here and handed over to `merged`; the targets themselves stay
// with their controls, which must outlive it.
void SettingRowsLink(CAttributeBase& merged, std::initializer_list<CAttributeBase*> targets) {
  auto* list = new COMMON_EX::CMNEXList<CAttributeBase>;
  for (CAttributeBase* target : targets) list->AddTail(target);
  merged.SetLinkedAttributes(list);
}

// The main window the fillers ask: it records the settings and alarm requests.
class CRecordingMain : public CWnd {
 public:
  // Recording comes first and the message then goes on to the base class in either case, so the
  // window still behaves like an ordinary one. The lParam is not kept, because the tests compare
  // only the message and its code.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == UWM_OPEN_PROJECT_SETTINGS || message == UWM_OPEN_ALARM_SETTINGS) requests.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  struct Request {
    UINT message;
    WPARAM code;
    // The defaulted comparison lets a test compare the whole vector at once, which checks the
    // number and order of the requests along with their contents.
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests;
};

// A project with a PLC on the second port, made current, and a recording main window.
class ProjectRows : public GridTest {
 protected:
  // The device has to be in place and attached before a PLC can be set on one of its ports, and
  // the project is made current before a test creates a row. The ASSERT checks stop the set-up at
  // the step that failed.
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_NE(m_project.ReplaceDevice(2020), 0);
    m_project.AttachDevice();
    // Port indexes start at 0, so index 1 is the port that the display condition summary prints as
    // COM2. Port 0 is left alone here; the test that needs a PLC there sets one itself.
    m_project.GetDevice()->SetPLC(1, CPLCCollection::GetInstance().CreatePLC(2001));
    // The first screen is reused when the project already has one, so the tests don't depend on
    // whether a project starts out empty.
    m_screen = m_project.GetScreenCount() < 1 ? m_project.AddScreen() : m_project.GetScreensList()->GetScreenAt(0);
    ASSERT_NE(m_screen, nullptr);
    theApp.SetCurrentProject(&m_project);
    ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The fillers reach their main window through this application-wide pointer and not through
    // the row's parent, which is how their requests arrive in m_main.
    AfxGetApp()->m_pMainWnd = &m_main;
  }
  // The application object outlives each fixture, so its pointers to m_main and m_project are
  // cleared here, while both members still exist. The main window pointer goes before the window
  // it points to is destroyed.
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    m_main.DestroyWindow();
    theApp.SetCurrentProject(nullptr);
    CPLCCollection::DeleteInstance();
    GridTest::TearDown();
  }
  CAttributeBase* System(int slot) { return m_screen->GetSystemAttributes()->GetBound(slot); }
  // Sends the row the same WM_COMMAND that a click on its button would produce. SendMessage
  // returns only after the row has handled it, so whatever the handler does synchronously can be
  // checked on the next line.
  void PressButton(CCustomDlgDsp& row) {
    row.SendMessage(WM_COMMAND, MAKEWPARAM(CCustomDlgDsp::kButtonId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(row.GetButton()->GetSafeHwnd()));
  }

  CProject m_project;
  CScreenBase* m_screen = nullptr;
  CRecordingMain m_main;
};

// Reads the entries in list order, so comparing the result checks their order as well as their
// texts. The order matters because a selection index is stored as the parameter's value.
std::vector<std::string> ComboTexts(CComboBox& combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    texts.emplace_back(text.GetString());
  }
  return texts;
}

}  // namespace

TEST_F(ProjectRows, DisplayConditionSummaries) {
  CFixtureControl first(12);
  CFixtureControl second(12);
  CAttributeBase* a = first.GetCustomAttributes()->GetBound(CCustomAttributes::kDisplayControl);
  CAttributeBase* b = second.GetCustomAttributes()->GetBound(CCustomAttributes::kDisplayControl);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetEditorCreator(), CAttrDspCtrlDspVDlgCreator::GetInstance());
  CString firstCoil;
  m_project.GetDevice()->GetPLC(1)->GetCoilTypeName(0, firstCoil);
  const std::string none = Text(CCtrlDisplayVisibleDsp::kNoneText);
  // Worked through, this record becomes "COM2:3@", the name of coil type 0, and "12": port index 1
  // is printed as COM2, and the 3 and the 12 appear as they stand.
  const BYTE enabled[8] = {1, 1, 3, 0, 12, 0, 0, 0};
  const BYTE zero[8] = {};
  // These are the first five bytes of the enabled record, so the length alone makes the difference
  // between a condition and none.
  const BYTE shortRecord[5] = {1, 1, 3, 0, 12};
  const struct {
    const BYTE* bytes;
    UINT length;
    std::string text;
  } cases[] = {
      {zero, 8, none},
      {enabled, 8, std::string("COM2:3@") + firstCoil.GetString() + "12"},
      {shortRecord, 5, none},  // a wrong length counts as no condition
  };
  auto row = SettingRowsMakeRow<CCtrlDisplayVisibleDsp>(a, &m_page);
  ASSERT_NE(row, nullptr);
  for (const auto& c : cases) {
    a->SetBytes(c.bytes, c.length);
    // One row serves all the cases. Setting the same attribute again makes the row read the new
    // bytes and refresh its text.
    row->SetAttribute(a);
    EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), c.text);
  }
  // Two controls: their common condition, or nothing when they differ.
  std::unique_ptr<CAttributeBase> merged(a->Clone(nullptr));
  // The clone was taken while `a` held the five-byte record, which by itself would read as no
  // condition. The texts expected below can therefore only come from the linked attributes.
  SettingRowsLink(*merged, {a, b});
  a->SetBytes(enabled, 8);
  b->SetBytes(enabled, 8);
  EXPECT_EQ(std::string(CCtrlDisplayVisibleDsp::Summary(*merged).GetString()), cases[1].text);
  // One control now has a condition and the other has none. The merged summary is an empty string
  // and not the "none" text, which stands for a known absence of a condition.
  b->SetBytes(zero, 8);
  EXPECT_EQ(std::string(CCtrlDisplayVisibleDsp::Summary(*merged).GetString()), "");
}

TEST_F(GridTest, PermissionSummaries) {
  CFixtureControl first(12);
  CFixtureControl second(12);
  CAttributeBase* a = first.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions);
  CAttributeBase* b = second.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetEditorCreator(), CAttrDspCtrlPermissionDlgCreator::GetInstance());
  // The value is a bit mask in which bit 0 stands for level 1. 0x83 has bits 0, 1 and 7 set and
  // reads "1,2"; 0xBF has bits 0 to 5 and 7 set and reads "1,2,3,4,5,6". Bit 7 adds no number to
  // the list.
  const struct {
    int value;
    std::string text;
  } cases[] = {{0x83, "1,2"}, {2, "2"}, {0, Text(CCtrlPermissionDlgDsp::kNoneText)}, {0xBF, "1,2,3,4,5,6"}};
  auto row = SettingRowsMakeRow<CCtrlPermissionDlgDsp>(a, &m_page);
  ASSERT_NE(row, nullptr);
  for (const auto& c : cases) {
    a->SetInt(c.value);
    row->SetAttribute(a);
    EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), c.text) << c.value;
  }
  std::unique_ptr<CAttributeBase> merged(a->Clone(nullptr));
  SettingRowsLink(*merged, {a, b});
  a->SetInt(2);
  b->SetInt(2);
  EXPECT_STREQ(CCtrlPermissionDlgDsp::Summary(*merged).GetString(), "2");
  // 2 and 0x83 both contain level 2, yet the summary is empty: the values are compared as a whole,
  // and no common part is worked out.
  b->SetInt(0x83);
  EXPECT_STREQ(CCtrlPermissionDlgDsp::Summary(*merged).GetString(), "");
}

TEST_F(GridTest, ShowValueRowShowsTextButNotBytes) {
  CFixtureControl control(12);
  std::unique_ptr<CAttributeBase> text(CreateAttribute(&control, CAttributeBase::kTypeString));
  std::unique_ptr<CAttributeBase> bytes(CreateAttribute(&control, CAttributeBase::kTypeBytesArray));
  text->SetString("FX2N");
  // These bytes are the printable characters "ABC", so the empty row expected below follows from
  // the attribute's type and not from content that could not be shown.
  const BYTE some[3] = {0x41, 0x42, 0x43};
  bytes->SetBytes(some, 3);
  // The creator has to be set before the rows are made, because it decides which row class the
  // attribute gets. Both attributes share it, which leaves their type as the only difference.
  for (CAttributeBase* attribute : {text.get(), bytes.get()})
    attribute->SetEditorCreator(CAttrDspCustomShowValueDlgCreator::GetInstance());
  auto textRow = SettingRowsMakeRow<CCustomShowValueDlgDsp>(text.get(), &m_page);
  auto bytesRow = SettingRowsMakeRow<CCustomShowValueDlgDsp>(bytes.get(), &m_page);
  ASSERT_NE(textRow, nullptr);
  ASSERT_NE(bytesRow, nullptr);
  EXPECT_EQ(WindowText(textRow->GetValueEdit()->GetSafeHwnd()), "FX2N");
  EXPECT_EQ(WindowText(bytesRow->GetValueEdit()->GetSafeHwnd()), "");
}

TEST_F(ProjectRows, SettingButtonsAskForTheirPlaceInTheSettingsDialogAndCommitNothing) {
  // The codes tell the main window which place in the settings dialog to open. The ports count on
  // from 10, so COM1 gives 10 and COM3 gives 12, while the control registers listed here lie
  // between 20 and 26. Two attributes that mean the same setting, such as the page's PLC type and
  // the system's, must give the same code.
  const struct {
    CAttributeBase* attribute;
    WPARAM code;
  } cases[] = {
      {System(CScrSystemAttributes::kDeviceType), 0},
      {System(CScrSystemAttributes::kPLCType), 1},
      {System(CScrSystemAttributes::kCOM1), 10},
      {System(CScrSystemAttributes::kCOM3), 12},
      {System(CScrSystemAttributes::kPageControlRegister), 20},
      {System(CScrSystemAttributes::kRTCControlRegister), 22},
      {System(CScrSystemAttributes::kTouchControlRegister), 23},
      {System(CScrSystemAttributes::kPermissionControlRegister), 24},
      {m_screen->GetPermissionAttributes()->GetDynamicPasswordRegister(), 26},
      // The page's own "PLC Type" has the same text as the setting's.
      {m_screen->GetCustomAttributes()->GetBound(CScrCustomAttributes::kPLCType), 1},
      {m_screen->GetCustomAttributes()->GetBound(CScrCustomAttributes::kDeviceType), 0},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.attribute, nullptr);
    SCOPED_TRACE(c.attribute->GetName());
    // One shared filler object serves these attributes, so it has to derive the code from the
    // attribute it is given and cannot keep one of its own.
    EXPECT_EQ(c.attribute->GetFiller(), CDevicePLCChangeDspF::GetInstance());
    std::unique_ptr<CAttributeDspBase> row(c.attribute->CreateEditor(kSettingRowsRow, 256, &m_page));
    auto* dialogRow = dynamic_cast<CCustomDlgDsp*>(row.get());
    ASSERT_NE(dialogRow, nullptr);
    PressButton(*dialogRow);
    // No message loop runs between the click and this check, so the request must be sent and not
    // posted. The alarm filler tested below does the opposite.
    EXPECT_EQ(m_main.requests, (std::vector<CRecordingMain::Request>{{UWM_OPEN_PROJECT_SETTINGS, c.code}}));
    // Emptied so that the next case is compared with its own request alone.
    m_main.requests.clear();
    // m_page is the row's parent, where a changed value would be reported. Asking for the dialog
    // is not a change in itself, so nothing may have arrived there.
    EXPECT_TRUE(m_page.Take().empty());
  }
  // With a null second argument the filler answers 0 and must not disturb the main window, even
  // for an attribute that has a valid code.
  EXPECT_EQ(CDevicePLCChangeDspF::GetInstance()->Fill(System(CScrSystemAttributes::kPLCType), nullptr, 1), 0);
  EXPECT_TRUE(m_main.requests.empty());
}

TEST_F(ProjectRows, AlarmAddPostsTheAlarmSettingsRequest) {
  CFixtureControl control(21);
  std::unique_ptr<CAttributeBase> add(CreateAttribute(&control, CAttributeBase::kTypeBytesArray));
  // The filler is put on a plain byte attribute, so this test does not depend on which control
  // carries the alarm settings in a real project.
  add->SetFiller(CSystemAlarmConfigDspF::GetInstance());
  auto row = SettingRowsMakeRow<CCustomDlgDsp>(add.get(), &m_page);
  ASSERT_NE(row, nullptr);
  PressButton(*row);
  EXPECT_TRUE(m_main.requests.empty());  // posted, not sent
  // The request waits in the queue until it is dispatched. The loop takes only messages meant for
  // the main window and ends when none is left; each dispatch runs WindowProc above, which does
  // the recording.
  MSG message{};
  while (PeekMessageA(&message, m_main.GetSafeHwnd(), 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(m_main.requests, (std::vector<CRecordingMain::Request>{{UWM_OPEN_ALARM_SETTINGS, 0}}));
  EXPECT_TRUE(m_page.Take().empty());
}

TEST_F(ProjectRows, ScreenListsTakeTheSettingRows) {
  // The creators are shared single objects, so comparing addresses is enough to show which kind of
  // row an attribute will get.
  for (int slot = 0; slot < CScrSystemAttributes::kSlotCount; ++slot)
    EXPECT_EQ(System(slot)->GetEditorCreator(), CAttrDspSystemConfig::GetInstance()) << slot;
  CScrPermissionAttributes* permission = m_screen->GetPermissionAttributes();
  EXPECT_EQ(permission->GetPasswordLevel(1)->GetEditorCreator(), CAttrDspPermissionConfig::GetInstance());
  EXPECT_EQ(permission->GetUSBUpdatePassword()->GetEditorCreator(), CAttrDspPermissionConfig::GetInstance());
  EXPECT_EQ(permission->GetDynamicPasswordRegister()->GetEditorCreator(), CAttrDspSystemConfig::GetInstance());
  CScrCustomAttributes* custom = m_screen->GetCustomAttributes();
  EXPECT_EQ(custom->GetBound(CScrCustomAttributes::kDeviceType)->GetEditorCreator(),
            CAttrDspCustomShowValueDlgCreator::GetInstance());
  EXPECT_EQ(custom->GetBound(CScrCustomAttributes::kPageID)->GetEditorCreator(), CAttrDspSystemConfig::GetInstance());
  // The cloud cover attributes are taken from a screen of their own, which the project hands out
  // separately from its ordinary pages.
  CScreenBase* coverScreen = m_project.GetCloudCoverScreen();
  ASSERT_NE(coverScreen, nullptr);
  CScrCloudCoverStyleAttributes* cover = coverScreen->GetCloudCoverAttributes();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kFirstStatusImage)->GetEditorCreator(),
            CAttrDspFileCreator::GetInstance());
  EXPECT_EQ(cover->GetBound(CScrCloudCoverStyleAttributes::kDisplayStatus)->GetFiller(),
            CScrHMICloudStatusDspF::GetInstance());
  // One creator, several row classes: a row is made per value type.
  auto pageId = SettingRowsMakeRow<CSystemConfigIntAttrDsp>(custom->GetBound(CScrCustomAttributes::kPageID), &m_page);
  ASSERT_NE(pageId, nullptr);
  // Screen indexes start at 0 and the shown page numbers at 1, so the screen at index 0 shows "1".
  EXPECT_EQ(WindowText(pageId->GetEdit()->GetSafeHwnd()), std::to_string(m_project.GetCurrentScreenIndex() + 1));
  // Both attributes have the same creator as this row, as the loop above proved, yet the integer
  // row accepts only the second. A shared creator is therefore not enough for a row to be reused
  // for another attribute.
  EXPECT_FALSE(pageId->CanShow(System(CScrSystemAttributes::kScreenDisplay)));
  EXPECT_TRUE(pageId->CanShow(System(CScrSystemAttributes::kScreenBright)));
}

TEST_F(ProjectRows, EnumSettingsShowTheParameterAndTheAttributeFollowsIt) {
  while (m_project.GetScreenCount() < 3) m_project.AddScreen();
  CAttributeBase* jump = System(CScrSystemAttributes::kScreenSaverJump);
  auto jumpRow = SettingRowsMakeRow<CSystemConfigEnumAttrDsp>(jump, &m_page);
  ASSERT_NE(jumpRow, nullptr);
  // The list opens with a fixed entry, followed by one entry for each screen in project order.
  // Three screens therefore make four entries, with indexes 0 to 3.
  std::vector<std::string> expected{Text(7279)};
  m_project.GetScreensList()->ResetIterator();
  while (CScreenBase* screen = m_project.GetScreensList()->GetNextScreen()) expected.emplace_back(screen->GetPageName());
  EXPECT_EQ(ComboTexts(*jumpRow->GetCombo()), expected);
  EXPECT_EQ(expected.size(), 4u);
  // Parameter 8 holds the jump choice. The value 5 lies beyond the last index, 3, so the rebuilt
  // row must show no selection at all and not fall back to some other entry.
  m_project.SetSystemParameter(8, 5);
  jumpRow->CreateEditor(0);
  EXPECT_EQ(jumpRow->GetCombo()->GetCurSel(), -1);

  // A stored 0 against a parameter of 2: the page shows 2 and the attribute takes it.
  CAttributeBase* commError = System(CScrSystemAttributes::kDisplayCommError);
  // Events are off while the 0 goes in, so it is stored without the usual reactions to a change.
  // The parameter set afterwards then disagrees with the attribute, which is the state under test.
  commError->SetEventsEnabled(0);
  commError->SetInt(0);
  commError->SetEventsEnabled(1);
  m_project.SetSystemParameter(0, 2);
  auto commRow = SettingRowsMakeRow<CSystemConfigEnumAttrDsp>(commError, &m_page);
  ASSERT_NE(commRow, nullptr);
  // Making the row is enough to bring the attribute into line; no choice by the user is needed.
  // The parameter wins over the stored value.
  EXPECT_EQ(commError->ToInt(), 2);
  EXPECT_EQ(commRow->GetCombo()->GetCurSel(), 2);
  EXPECT_EQ(ComboTexts(*commRow->GetCombo()),
            (std::vector<std::string>{Text(7285), Text(7286), "Display English Message"}));
  // The attribute went from 0 to 2 while its row was being built. That is an adjustment and no
  // edit, so the page must not be told of it.
  EXPECT_TRUE(m_page.Take().empty());

  // A choice writes the parameter, and the project keeps it.
  CAttributeBase* startup = System(CScrSystemAttributes::kStartupSetting);
  auto startupRow = SettingRowsMakeRow<CSystemConfigEnumAttrDsp>(startup, &m_page);
  ASSERT_NE(startupRow, nullptr);
  // Selecting an entry from code raises no CBN_SELCHANGE, so the notification that a user's choice
  // would cause is sent by hand.
  startupRow->GetCombo()->SetCurSel(2);
  startupRow->SendMessage(WM_COMMAND, MAKEWPARAM(CSelectAttrDsp::kComboId, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(startupRow->GetCombo()->GetSafeHwnd()));
  EXPECT_EQ(m_project.GetSystemParameter(9), 2);
  // Save with a null buffer returns the size it needs, and the second call fills a buffer of
  // exactly that size. Both calls and the later Load must agree on the number, or part of the
  // project was skipped.
  std::vector<BYTE> file(static_cast<std::size_t>(m_project.Save(nullptr, 0)));
  ASSERT_EQ(m_project.Save(file.data(), static_cast<UINT>(file.size())), static_cast<int>(file.size()));
  CProject loaded;
  ASSERT_EQ(loaded.Load(file.data(), static_cast<UINT>(file.size())), static_cast<int>(file.size()));
  EXPECT_EQ(loaded.GetSystemParameter(9), 2);
  // Parameter 0 was set directly and not through a row, and it has to survive the same trip
  // through the file.
  EXPECT_EQ(loaded.GetSystemParameter(0), 2);
}

TEST_F(ProjectRows, TextSettingsShowTheProjectsTexts) {
  CString plc;
  m_project.GetDeviceText(0, plc);
  auto plcRow = SettingRowsMakeRow<CSystemConfigStrAttrDsp>(System(CScrSystemAttributes::kPLCType), &m_page);
  ASSERT_NE(plcRow, nullptr);
  EXPECT_EQ(WindowText(plcRow->GetValueEdit()->GetSafeHwnd()), plc.GetString());
  CString device;
  m_project.GetDeviceName(device);
  auto deviceRow = SettingRowsMakeRow<CSystemConfigStrAttrDsp>(System(CScrSystemAttributes::kDeviceType), &m_page);
  EXPECT_EQ(WindowText(deviceRow->GetValueEdit()->GetSafeHwnd()), device.GetString());
  EXPECT_FALSE(device.IsEmpty());
  // Read again on every layout: nothing is kept from the last one.
  m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));
  // The pointer leads into the project's own record, so the fields written through it below are
  // what the row reads. No setter has to be called in between.
  tagCommAddressRecord* page = m_project.GetPortRecord(0);
  ASSERT_NE(page, nullptr);
  *page = tagCommAddressRecord{};
  auto registerRow = SettingRowsMakeRow<CSystemConfigStrAttrDsp>(System(CScrSystemAttributes::kPageControlRegister), &m_page);
  EXPECT_EQ(WindowText(registerRow->GetValueEdit()->GetSafeHwnd()), "");
  page->kind = 1;
  page->port = 0;
  page->station = 2;
  page->index = 100;
  // The row was made while the record was blank. Only a layout that reads the record again can
  // bring up the new address.
  registerRow->CreateEditor(0);
  CString expected;
  FormatCommAddress(page, m_project.GetPortPLC(0), expected, 1);
  // Without this check two empty strings would also compare equal, and the test would pass even if
  // the address had never been formatted.
  EXPECT_FALSE(expected.IsEmpty());
  EXPECT_EQ(WindowText(registerRow->GetValueEdit()->GetSafeHwnd()), expected.GetString());
}

TEST_F(ProjectRows, PasswordRowsShowStarsAndTypingReachesTheParameters) {
  CScrPermissionAttributes* permission = m_screen->GetPermissionAttributes();
  // The password of level 3 is split over two 16-bit parameters, the low half in 36 and the high
  // half in 37. Together they make 0x80012345, which as a signed number is shown as -2147409083.
  m_project.SetSystemParameter(36, 0x2345);
  m_project.SetSystemParameter(37, 0x8001);
  auto level3 = SettingRowsMakeRow<CPermissionPwdDsp>(permission->GetPasswordLevel(3), &m_page);
  ASSERT_NE(level3, nullptr);
  const HWND levelEdit = level3->GetEdit()->GetSafeHwnd();
  EXPECT_EQ(WindowText(levelEdit), std::to_string(static_cast<int>(0x80012345u)));
  // The password character changes only what is drawn. The window's text stays the real number,
  // which is why the check above can read it.
  EXPECT_EQ(SendMessageA(levelEdit, EM_GETPASSWORDCHAR, 0, 0), '*');
  // Without a project, or with a level that has no password, the answer is 0 and no unrelated
  // parameter is read.
  EXPECT_EQ(CPermissionPwdDsp::LevelPassword(nullptr, 3), 0);
  EXPECT_EQ(CPermissionPwdDsp::LevelPassword(&m_project, 7), 0);
  SetWindowTextA(levelEdit, "");
  // The ninth digit is refused, which leaves 12345678, or 0xBC614E. Its low half 0x614E (24910)
  // goes to parameter 36 and its high half 0xBC (188) to parameter 37.
  grid_test::Type(levelEdit, "123456789");
  // The number is checked in the parameters after the edit has lost the focus. The USB password
  // further down needs no such message before its text can be read back.
  level3->SendMessage(WM_COMMAND, MAKEWPARAM(CIntegerInputAttrDsp::kEditId, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(levelEdit));
  EXPECT_EQ(m_project.GetSystemParameter(36), 12345678 & 0xFFFF);  // eight digits at most
  EXPECT_EQ(m_project.GetSystemParameter(37), 12345678 >> 16);

  // The USB password packs two characters into each parameter, the first one in the low byte.
  // "abc" fills 160 with 'a' and 'b' and the low byte of 161 with 'c'; the zero above it ends the
  // text.
  m_project.SetSystemParameter(160, 'a' | 'b' << 8);
  m_project.SetSystemParameter(161, 'c');
  auto usb = SettingRowsMakeRow<CPermissionUSBPwdDsp>(permission->GetUSBUpdatePassword(), &m_page);
  ASSERT_NE(usb, nullptr);
  const HWND usbEdit = usb->GetEdit()->GetSafeHwnd();
  EXPECT_EQ(WindowText(usbEdit), "abc");
  EXPECT_EQ(SendMessageA(usbEdit, EM_GETPASSWORDCHAR, 0, 0), '*');
  // The row may have no button or a hidden one; either way the user must not see it.
  EXPECT_FALSE(usb->GetButton() && usb->GetButton()->IsWindowVisible());
  SetWindowTextA(usbEdit, "");
  EXPECT_EQ(grid_test::Type(usbEdit, std::string(31, 'x')), 31);
  EXPECT_EQ(WindowText(usbEdit), std::string(30, 'x'));
  CString stored;
  // No focus change was sent, so the typed characters must have reached the project as they were
  // entered.
  CPermissionUSBPwdDsp::GetUSBPassword(&m_project, stored);
  EXPECT_EQ(std::string(stored.GetString()), std::string(30, 'x'));
  // Thirty characters fill the 15 parameters from 160 to 174. A 31st character would have landed
  // in 175, so a 0 there shows that the limit also protects the parameter behind the password.
  EXPECT_EQ(m_project.GetSystemParameter(175), 0);
}
