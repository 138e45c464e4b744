// The property grid's rows: what they send up, what they let the user type, what a locked
// control allows, and how a merged attribute of a multiple selection is edited.
#include <algorithm>
#include <climits>
#include <memory>

#include "GridTestSupport.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCCollection.h"
#include "editor/EditorMessages.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlPaint.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Window.h"
#include "platform/win/StringW.h"
#include "project/AttributeDouble.h"
#include "project/AttributeInt.h"
#include "project/AttributeString.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "properties/AttrDspCreators.h"
#include "properties/CustomDlgDsp.h"
#include "properties/DlgTextEditor.h"
#include "properties/DoubleInputAttrDsp.h"
#include "properties/DspAttrList.h"
#include "properties/DspControl.h"
#include "properties/IntegerInputAttrDsp.h"
#include "properties/SelectAttrDsp.h"
#include "properties/StringInputAttrDsp.h"

namespace {

using filler_test::CFixtureControl;
using grid_test::GridTest;
using grid_test::Sent;
using grid_test::Type;
using grid_test::WindowText;

// Size shared by the rows under test. ValueCellColour takes its sample point from it, so a change
// here moves the sampled pixel too.
const CRect kRow(0, 0, 300, 22);
// Comes back as the row's control id and as the first parameter of UWM_ATTR_CHANGED, which is how
// the tests tell whose change was reported.
constexpr UINT kRowId = 256;

// Has the attribute build its own editor row and hands it back under its concrete type. A row of
// another type gives null, which callers check before use. The parent must outlive the row.
template <class Row>
std::unique_ptr<Row> MakeRow(CAttributeBase* attribute, CWnd* parent) {
  std::unique_ptr<CAttributeDspBase> row(attribute->CreateEditor(kRow, kRowId, parent));
  auto* typed = dynamic_cast<Row*>(row.get());
  // On a mismatch the first pointer still owns the row and destroys it on return. Releasing it
  // only after the cast has succeeded keeps exactly one owner on both paths.
  if (!typed) return nullptr;
  row.release();
  return std::unique_ptr<Row>(typed);
}

// Sends the notification an edit gives its parent on losing the focus, without moving the real
// focus. The rows commit, check and normalise their text on it, so a test calls this after typing
// to finish an edit.
void LoseFocus(CWnd& row, UINT editId, HWND edit) {
  row.SendMessage(WM_COMMAND, MAKEWPARAM(editId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
}

// A merged attribute standing for the same attribute of several controls.
void Link(CAttributeBase& merged, std::initializer_list<CAttributeBase*> targets) {
  // The list is handed to the merged attribute and not deleted here. It holds plain pointers, so
  // the targets must stay alive for as long as the merged attribute is used.
  auto* list = new COMMON_EX::CMNEXList<CAttributeBase>;
  for (CAttributeBase* target : targets) list->AddTail(target);
  merged.SetLinkedAttributes(list);
}

// Every message box the rows open, by its text.
class CBoxRecorder {
 public:
  // The hook captures this object, so a recorder has to stay where it was built until its
  // destructor runs. Build it before the action that opens a box, since the box is answered inside
  // that call.
  CBoxRecorder() {
    m_previous = platform::ui::SetModalHook([this](HWND box) {
      EnumChildWindows(
          box,
          [](HWND child, LPARAM self) -> BOOL {
            // The callback has no captures, because it is passed as a plain function pointer; the
            // recorder travels through the LPARAM instead. Texts of all child windows are kept,
            // button captions included.
            reinterpret_cast<CBoxRecorder*>(self)->m_texts.push_back(WindowText(child));
            return TRUE;
          },
          reinterpret_cast<LPARAM>(this));
      ++m_boxes;
      // Closes the box as if OK had been pressed. Without it the modal loop would wait for a user
      // and the test would hang.
      EndDialog(box, IDOK);
    });
  }
  // Puts back the hook that was there before, so recorders and hand-set hooks can nest as long as
  // they end in reverse order.
  ~CBoxRecorder() { platform::ui::SetModalHook(m_previous); }
  // Compares whole texts, not parts: a message with another range or another attribute name does
  // not count as seen.
  bool Saw(const std::string& text) const {
    for (const std::string& seen : m_texts)
      if (seen == text) return true;
    return false;
  }
  // Counts boxes rather than texts, so a test can also prove that a valid value opened none.
  int Boxes() const { return m_boxes; }

 private:
  platform::ui::ModalHook m_previous;
  std::vector<std::string> m_texts;
  int m_boxes = 0;
};

// Creators are single instances, so comparing pointers is enough to show which kind of editor an
// attribute gets. Bool and enum share the select creator; the value type checked at the end still
// tells their rows apart.
TEST_F(GridTest, ValueTypesHaveTheirEditorsAndClonesKeepThem) {
  CFixtureControl control(12);
  const struct {
    int type;
    CAttrDspCreatorBase* creator;
  } cases[] = {
      {CAttributeBase::kTypeBool, CAttrDspSelectCreator::GetInstance()},
      {CAttributeBase::kTypeInt, CAttrDspIntegerCreator::GetInstance()},
      {CAttributeBase::kTypeDouble, CAttrDspDoubleCreator::GetInstance()},
      {CAttributeBase::kTypeString, CAttrDspStringCreator::GetInstance()},
      {CAttributeBase::kTypeEnum, CAttrDspSelectCreator::GetInstance()},
      {CAttributeBase::kTypeBytesArray, CAttrDspCustomDlgCreator::GetInstance()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CAttributeBase> attribute(CreateAttribute(&control, c.type));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetEditorCreator(), c.creator);
    // Merged attributes are made by cloning, so a clone that lost its creator would leave a
    // multiple selection without the right editor.
    std::unique_ptr<CAttributeBase> copy(attribute->Clone(nullptr));
    EXPECT_EQ(copy->GetEditorCreator(), c.creator);
    std::unique_ptr<CAttributeDspBase> row(attribute->CreateEditor(kRow, kRowId, &m_page));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCreator(), c.creator);
    EXPECT_EQ(row->GetDlgCtrlID(), static_cast<int>(kRowId));
    EXPECT_EQ(row->GetValueType(), c.type);
  }
}

// An undo step opens with the first change after binding or after focus loss, and later keystrokes
// join it. The order matters: the begin message comes before the change report, so the page can
// keep the old state first.
TEST_F(GridTest, IntegerRowBeginsOneUndoStepUntilFocusLoss) {
  CFixtureControl control(12);
  CAttributeBase* x = control.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX);
  auto row = MakeRow<CIntegerInputAttrDsp>(x, &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  EXPECT_TRUE(m_page.Take().empty()) << "showing the value is no edit";
  // Change reports carry this value as their second parameter, so it is read from the attribute
  // instead of being written as a constant.
  const LPARAM post = x->HasPostChangeHandler();
  // With everything selected the first digit replaces the shown value, and the second is added to
  // it: 7, then 75.
  row->GetEdit()->SetSel(0, -1);
  Type(edit, "7");
  EXPECT_EQ(m_page.Take(), (std::vector<Sent>{{UWM_ATTR_BEGIN_EDIT, 0, 0}, {UWM_ATTR_CHANGED, kRowId, post}}));
  Type(edit, "5");
  EXPECT_EQ(m_page.Take(), (std::vector<Sent>{{UWM_ATTR_CHANGED, kRowId, post}}));
  EXPECT_EQ(control.GetX(), 75);
  // Leaving the field sends nothing by itself here; it ends the step, which shows in the begin
  // message of the next keystroke.
  LoseFocus(*row, CIntegerInputAttrDsp::kEditId, edit);
  EXPECT_TRUE(m_page.Take().empty());
  Type(edit, "1");
  EXPECT_EQ(m_page.Take().front(), (Sent{UWM_ATTR_BEGIN_EDIT, 0, 0}));
  // Rebinding starts a new step as well.
  row->SetAttribute(x);
  Type(edit, "2");
  EXPECT_EQ(m_page.Take().front(), (Sent{UWM_ATTR_BEGIN_EDIT, 0, 0}));
}

// Unlike the integer row, this one opens a step for each accepted character.
TEST_F(GridTest, RealRowBeginsAnUndoStepOnEveryChange) {
  CAttributeDouble real;
  auto row = MakeRow<CDoubleInputAttrDsp>(&real, &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  row->GetEdit()->SetSel(0, -1);
  Type(edit, "2.5");
  const std::vector<Sent> sent = m_page.Take();
  // Three characters, \"2\", \".\" and \"5\", at two messages each make six. The loop then walks
  // them in pairs of begin and change.
  ASSERT_EQ(sent.size(), 6u);
  for (std::size_t i = 0; i < sent.size(); i += 2) {
    EXPECT_EQ(sent[i], (Sent{UWM_ATTR_BEGIN_EDIT, 0, 0}));
    EXPECT_EQ(sent[i + 1], (Sent{UWM_ATTR_CHANGED, kRowId, 0}));
  }
  EXPECT_DOUBLE_EQ(real.Value().dblVal, 2.5);
}

// Characters outside the base are dropped one by one and the rest are kept: \"1789\" in octal
// loses 8 and 9 and leaves 17, which is 15 in decimal. Leading zeros survive focus loss, so
// \"0017\" stays as typed. The longest case is exactly 2147483647, the largest int, and must still
// be accepted.
TEST_F(GridTest, IntegerRowsTakeDigitsOfTheirBaseOnly) {
  const struct {
    int octal;
    const char* typed;
    const char* shown;
    int value;
  } cases[] = {
      {0, "12a-3 4", "1234", 1234},
      {0, "-5", "5", 5},
      {1, "1789", "17", 017},
      {1, "0017", "0017", 017},
      {1, "17777777777", "17777777777", INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CAttributeInt attribute;
    // Set before the row is built, so that the row binds with the right base.
    attribute.SetOctal(c.octal);
    auto row = MakeRow<CIntegerInputAttrDsp>(&attribute, &m_page);
    ASSERT_NE(row, nullptr);
    const HWND edit = row->GetEdit()->GetSafeHwnd();
    row->GetEdit()->SetSel(0, -1);
    Type(edit, c.typed);
    LoseFocus(*row, CIntegerInputAttrDsp::kEditId, edit);
    EXPECT_EQ(WindowText(edit), c.shown);
    EXPECT_EQ(attribute.GetInt(), c.value);
  }
  // Digits that overflow an int stop at INT_MAX instead of wrapping round. Leading blanks and
  // zeros are skipped, so \" 0010\" gives 8.
  EXPECT_EQ(CIntegerInputAttrDsp::ParseOctal("777777777777777777777777"), INT_MAX);
  EXPECT_EQ(CIntegerInputAttrDsp::ParseOctal(" 0010"), 8);
}

// Compared word for word with the text in the box, so it has to match the English message,
// brackets and full stop included.
constexpr char kStationRange[] = "The station is invalid, please enter a number between [0, 255].";

// A number field refuses a number its attribute cannot hold when it loses the focus, with
// the pickers' message, and the value from before the edit comes back: past the int range
// in any row (rather than shortened to another number), a station past the byte a panel
// keeps it in, an address outside the range of the control's PLC.
TEST_F(GridTest, IntegerRowRefusesWhatItsAttributeCannotHold) {
  // The expected messages are English, so the language is chosen before anything that produces
  // them.
  SelectUI(0);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(2001));  // FX2N: no D90000
  project.AttachDevice();
  CScreenBase* screen = project.AddScreen();
  ASSERT_NE(screen, nullptr);
  std::unique_ptr<CControlBase> number(CreateControl(13, screen, 1, 0));
  ASSERT_NE(number, nullptr);
  // Port 0 is where the PLC was placed above. Port and register type together decide the address
  // range that the cases below run into.
  number->SetCOMPort(0);
  number->SetRegisterType(0);
  CAttributeBase* station = number->GetDataAttributes()->GetBound(CDataAttributes::kPLCStation);
  CAttributeBase* address = number->GetDataAttributes()->GetBound(CDataAttributes::kRegisterAddr);
  ASSERT_TRUE(station && address);
  // These two belong to no control and have no name, which is why their message ends in empty
  // brackets. They show that the int limit holds without a PLC or a data type.
  CAttributeInt plain;
  CAttributeInt octal;
  octal.SetOctal(1);
  // Values on both sides of each limit: 255 passes for a station and 300 does not, 7999 passes for
  // the address and 90000 does not, 2147483647 passes for a plain number and 99999999999 does not.
  // A null message means that no box may open.
  const struct {
    CAttributeBase* attribute;
    int before;
    const char* typed;
    int after;  // the before value when refused
    const char* message;
  } cases[] = {
      {station, 1, "255", 255, nullptr},
      {station, 1, "999", 1, kStationRange},
      {station, 1, "300", 1, kStationRange},
      {address, 100, "7999", 7999, nullptr},
      {address, 100, "90000", 100, "Please input valid data. (Register Addr)"},
      {address, 100, "99999999999", 100, "Please input valid data. (Register Addr)"},
      {&plain, 4, "2147483647", INT_MAX, nullptr},
      {&plain, 4, "99999999999", 4, "Please input valid data. ()"},
      {&octal, 8, "77777777777777", 8, "Please input valid data. ()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The starting value is set before the row is made, so the row binds to it and has it to
    // return to when the typed number is refused.
    VARIANT before;
    VariantInit(&before);
    before.vt = VT_I4;
    before.lVal = c.before;
    c.attribute->SetValue(before);
    auto row = MakeRow<CIntegerInputAttrDsp>(c.attribute, &m_page);
    ASSERT_NE(row, nullptr);
    const HWND edit = row->GetEdit()->GetSafeHwnd();
    // A new recorder for each case starts the count at zero, so a box from an earlier case cannot
    // satisfy this one.
    CBoxRecorder boxes;
    row->GetEdit()->SetSel(0, -1);
    Type(edit, c.typed);
    LoseFocus(*row, CIntegerInputAttrDsp::kEditId, edit);
    EXPECT_EQ(c.attribute->ToInt(), c.after);
    CString shown;
    // The octal attribute shows its value in base 8: the refused case returns to 8 and the field
    // must read \"10\".
    if (c.attribute == &octal) shown.Format("%o", static_cast<unsigned>(c.after));
    else shown.Format("%d", c.after);
    EXPECT_EQ(WindowText(edit), shown.GetString()) << "the field shows what the attribute holds";
    EXPECT_EQ(boxes.Boxes(), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(boxes.Saw(c.message)) << c.message;
    }
  }
}

// Return and Tab take what was typed with the same check as leaving the field, and the
// key stays in the row: Tab must not reach the editor, which would select the next control
// while the caret stays in this field.
TEST_F(GridTest, IntegerRowCommitsOnReturnAndTabAndKeepsTheKey) {
  SelectUI(0);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  CScreenBase* screen = project.AddScreen();
  ASSERT_NE(screen, nullptr);
  std::unique_ptr<CControlBase> number(CreateControl(13, screen, 1, 0));
  ASSERT_NE(number, nullptr);
  CAttributeBase* station = number->GetDataAttributes()->GetBound(CDataAttributes::kPLCStation);
  ASSERT_NE(station, nullptr);
  // Each key is tried with one refused and one accepted number, so that neither key can skip the
  // check or the commit.
  const struct {
    WPARAM key;
    const char* typed;
    int after;
    const char* message;
  } cases[] = {
      {VK_TAB, "999", 1, kStationRange},
      {VK_RETURN, "1000", 1, kStationRange},
      {VK_TAB, "42", 42, nullptr},
      {VK_RETURN, "255", 255, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    VARIANT before;
    VariantInit(&before);
    before.vt = VT_I4;
    before.lVal = 1;
    // Reset for each case, since the accepted cases leave 42 or 255 behind in the same attribute.
    station->SetValue(before);
    auto row = MakeRow<CIntegerInputAttrDsp>(station, &m_page);
    ASSERT_NE(row, nullptr);
    const HWND edit = row->GetEdit()->GetSafeHwnd();
    CBoxRecorder boxes;
    row->GetEdit()->SetSel(0, -1);
    Type(edit, c.typed);
    // The key message is built by hand and given straight to the row, as no message loop runs
    // here. A true result means the key was consumed and must not be passed on.
    MSG key{};
    key.hwnd = edit;
    key.message = WM_KEYDOWN;
    key.wParam = c.key;
    EXPECT_TRUE(row->PreTranslateMessage(&key)) << "the key stays in the row";
    EXPECT_EQ(station->ToInt(), c.after);
    // Checked after the key alone, with no focus loss sent, so the commit has to come from the key
    // itself.
    EXPECT_EQ(WindowText(edit), std::to_string(c.after)) << "the field shows what the station holds";
    EXPECT_EQ(boxes.Boxes(), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(boxes.Saw(c.message)) << c.message;
    }
  }
}

// A real-number row refuses a limit or constant that the control's data type cannot hold,
// with that type's range, on leaving the field and on Return; the value from before the edit
// comes back and is what the row shows when the control is selected again. A real number of
// a control without a data type takes any number.
TEST_F(GridTest, RealRowRefusesWhatTheControlsTypeCannotHold) {
  SelectUI(0);
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  CScreenBase* screen = project.AddScreen();
  ASSERT_NE(screen, nullptr);
  std::unique_ptr<CControlBase> input(CreateControl(14, screen, 1, 0));
  std::unique_ptr<CControlBase> button(CreateControl(9, screen, 1, 0));
  ASSERT_TRUE(input && button);
  // This limit belongs to the input control, whose type stays as it was created. The type set on
  // the button in each case has no effect on it.
  CAttributeBase* max = input->GetDataAttributes()->FindAttribute("Max");
  CAttributeBase* operate = button->GetDataAttributes()->FindAttribute("Operate Value");
  CAttributeBase* buttonType = button->GetDataAttributes()->FindAttribute("Var Type");
  ASSERT_TRUE(max && operate && buttonType);
  // Has no owning control and so no data type; the last case uses it to show that a large number
  // passes when nothing limits it.
  CAttributeDouble untyped;
  constexpr char kSignedWord[] = "The value is out of range [-32768.00, 32767.00], Please re-enter!";
  constexpr char kUnsignedWord[] = "The value is out of range [0.00, 65535.00], Please re-enter!";
  // The button cases give the same number different outcomes: 40000 is past the top of type 1,
  // which ends at 32767, but fits type 2, which ends at 65535. With -1 it is the lower end that
  // refuses, as type 2 starts at 0.
  const struct {
    CAttributeBase* attribute;
    int varType;  // of the word button
    const char* typed;
    WPARAM key;  // 0: the field loses the focus
    double after;  // 7 (the value before) when refused
    const char* message;
  } cases[] = {
      {max, 1, "99999999999", 0, 7, kSignedWord},
      {max, 1, "-32769", VK_RETURN, 7, kSignedWord},
      {max, 1, "32767", 0, 32767, nullptr},
      {operate, 1, "40000", VK_RETURN, 7, kSignedWord},
      {operate, 2, "40000", 0, 40000, nullptr},
      {operate, 2, "-1", 0, 7, kUnsignedWord},
      {operate, 4, "99999999999", 0, 7, "The value is out of range [0.00, 4294967295.00], Please re-enter!"},
      {&untyped, 1, "99999999999", 0, 99999999999.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The type is set before the value and the row, so the range is in place when typing starts.
    // The starting value 7 lies within the range of each type used.
    buttonType->SetInt(c.varType);
    c.attribute->SetDouble(7);
    auto row = MakeRow<CDoubleInputAttrDsp>(c.attribute, &m_page);
    ASSERT_NE(row, nullptr);
    const HWND edit = row->GetEdit()->GetSafeHwnd();
    CBoxRecorder boxes;
    row->GetEdit()->SetSel(0, -1);
    // Backspace first: a minus sign is taken in front of a number, not over a selection.
    Type(edit, std::string("\b") + c.typed);
    // Return goes through the key handler and a zero key through focus loss. Both must run the
    // same range check.
    if (c.key != 0) {
      MSG key{};
      key.hwnd = edit;
      key.message = WM_KEYDOWN;
      key.wParam = c.key;
      EXPECT_TRUE(row->PreTranslateMessage(&key)) << "the key stays in the row";
    } else {
      LoseFocus(*row, CDoubleInputAttrDsp::kEditId, edit);
    }
    EXPECT_DOUBLE_EQ(c.attribute->Value().dblVal, c.after);
    EXPECT_EQ(boxes.Boxes(), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(boxes.Saw(c.message)) << c.message;
    }
    // The expected text is taken from the attribute, so the test does not depend on how many
    // decimals a real number is shown with.
    CString held;
    c.attribute->ToText(held);
    EXPECT_EQ(WindowText(edit), held.GetString()) << "the field shows what the attribute holds";
    // A second row on the same attribute stands for selecting the control again: the refused text
    // must not turn up there.
    auto again = MakeRow<CDoubleInputAttrDsp>(c.attribute, &m_page);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WindowText(again->GetEdit()->GetSafeHwnd()), held.GetString());
  }

  // Two word buttons selected, a signed and an unsigned word: what one of them cannot hold
  // reaches neither.
  std::unique_ptr<CControlBase> unsignedButton(CreateControl(9, screen, 1, 0));
  ASSERT_NE(unsignedButton, nullptr);
  CAttributeBase* otherOperate = unsignedButton->GetDataAttributes()->FindAttribute("Operate Value");
  ASSERT_NE(otherOperate, nullptr);
  buttonType->SetInt(1);
  // The two buttons accept -32768 to 32767 and 0 to 65535. Only the overlap, 0 to 32767, suits
  // both, and that is the range the message must give.
  unsignedButton->GetDataAttributes()->FindAttribute("Var Type")->SetInt(2);
  // Different starting values, so that a target overwritten with its neighbour's value would be
  // noticed.
  operate->SetDouble(7);
  otherOperate->SetDouble(8);
  std::unique_ptr<CAttributeBase> merged(operate->Clone(nullptr));
  Link(*merged, {operate, otherOperate});
  // Marks the targets as differing, so the merged attribute stands for no single value. The clone
  // and the links have to exist first.
  merged->SetMixed();
  auto row = MakeRow<CDoubleInputAttrDsp>(merged.get(), &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  CBoxRecorder boxes;
  // 40000 would fit the unsigned button alone. A write that went target by target, checking as it
  // goes, could change that one and leave the other.
  Type(edit, "40000");
  LoseFocus(*row, CDoubleInputAttrDsp::kEditId, edit);
  EXPECT_TRUE(boxes.Saw("The value is out of range [0.00, 32767.00], Please re-enter!"));
  EXPECT_DOUBLE_EQ(operate->Value().dblVal, 7);
  EXPECT_DOUBLE_EQ(otherOperate->Value().dblVal, 8);
}

// The first part calls the character filter directly with a text and a selection, without a
// window. A sign or point is accepted when the one already there is inside the selection about to
// be replaced. Backspace has to pass, or the field could not be cleared.
TEST_F(GridTest, RealRowTakesOneMinusInFrontAndOnePoint) {
  const struct {
    const char* text;
    long start;
    long end;
    UINT character;
    bool refused;
  } cases[] = {
      {"", 0, 0, '-', false},
      {"12", 0, 0, '-', false},
      {"-12", 0, 0, '-', true},
      {"12", 2, 2, '-', true},
      {"-12", 0, 1, '-', false},  // replaces the sign
      {"-12", 0, 3, '-', false},
      {"1-2", 1, 2, '-', true},  // the selection does not start the text
      {"1.5", 3, 3, '.', true},
      {"1.5", 1, 2, '.', false},  // replaces the point
      {"15", 1, 1, '.', false},
      {"15", 2, 2, 'e', true},
      {"15", 2, 2, '\b', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + static_cast<char>(c.character));
    EXPECT_EQ(CDoubleInputAttrDsp::Refuses(c.character, c.text, c.start, c.end), c.refused);
  }
  CAttributeDouble real;
  auto row = MakeRow<CDoubleInputAttrDsp>(&real, &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  // A minus typed over a selected unsigned number is refused, which is why the next step empties
  // the field with a backspace first.
  row->GetEdit()->SetSel(0, -1);
  Type(edit, "-");
  EXPECT_EQ(WindowText(edit).find('-'), std::string::npos) << "a minus over a selected number";
  row->GetEdit()->SetSel(0, -1);
  // From these characters the second point, the later minus and the x are dropped, leaving -1.52
  // in the field and in the attribute.
  Type(edit, "\b-1.5.2-x");
  EXPECT_EQ(WindowText(edit), "-1.52");
  EXPECT_DOUBLE_EQ(real.Value().dblVal, -1.52);
}

// While the user is still in the field, an empty text counts as 0 in the attribute but is not
// redrawn as \"0\", which would get in the way of typing a new number. Leaving the field writes
// the 0 out.
TEST_F(GridTest, EmptiedFieldStaysEmptyOnRefreshUntilLeft) {
  CAttributeInt attribute;
  attribute.SetInt(4);
  auto row = MakeRow<CIntegerInputAttrDsp>(&attribute, &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  row->GetEdit()->SetSel(0, -1);
  Type(edit, "\b");
  EXPECT_EQ(attribute.GetInt(), 0);
  // Refreshes the row in place, as opposed to binding it again, so the edit in progress carries
  // on.
  row->CreateEditor(0);
  EXPECT_EQ(WindowText(edit), "");
  LoseFocus(*row, CIntegerInputAttrDsp::kEditId, edit);
  EXPECT_EQ(WindowText(edit), "0");
}

TEST_F(GridTest, LockedControlAllowsOnlyItsLockRow) {
  CFixtureControl control(12);
  // Locked before the rows are made, because the read-only style is applied when a row binds.
  control.SetLock(1);
  CAttributeBase* x = control.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX);
  CAttributeBase* lock = control.GetCustomAttributes()->GetBound(CCustomAttributes::kLock);
  auto xRow = MakeRow<CIntegerInputAttrDsp>(x, &m_page);
  auto lockRow = MakeRow<CSelectAttrDsp>(lock, &m_page);
  ASSERT_NE(xRow, nullptr);
  ASSERT_NE(lockRow, nullptr);
  EXPECT_EQ(xRow->IsLocked(), 1);
  EXPECT_TRUE(xRow->GetEdit()->GetStyle() & ES_READONLY);
  // The lock's own row has to stay usable; otherwise a locked control could not be unlocked from
  // the grid.
  EXPECT_EQ(lockRow->IsLocked(), 0);
  EXPECT_TRUE(lockRow->GetCombo()->IsWindowEnabled());

  // Unlocking through its row: the X row can be edited after its next binding.
  lockRow->GetCombo()->SetCurSel(0);
  // Setting a combo box's selection from code sends no notification, so the change is reported by
  // hand, as a user's pick would report it.
  lockRow->SendMessage(WM_COMMAND, MAKEWPARAM(CSelectAttrDsp::kComboId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(lockRow->GetCombo()->GetSafeHwnd()));
  EXPECT_EQ(control.GetLock(), 0);
  // Binding again is what brings the edit's read-only style in line with the new lock state.
  xRow->SetAttribute(x);
  EXPECT_FALSE(xRow->GetEdit()->GetStyle() & ES_READONLY);

  // A merged row stands for a locked control as soon as one of its targets does.
  CFixtureControl other(12);
  control.SetLock(1);
  // Has no control of its own, so its lock state can come only from the linked targets: one
  // unlocked, one locked.
  CAttributeInt merged;
  Link(merged, {other.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX), x});
  auto mergedRow = MakeRow<CIntegerInputAttrDsp>(&merged, &m_page);
  EXPECT_EQ(mergedRow->IsLocked(), 1);
  control.SetLock(0);
  // The answer follows the targets at the time of the call: unlocking the one locked control is
  // enough, with no new binding.
  EXPECT_EQ(mergedRow->IsLocked(), 0);
}

TEST_F(GridTest, LockedRowsThatOpenDialogsSayWhy) {
  CFixtureControl control(12);
  control.SetLock(1);
  const std::string locked = filler_test::Text(CCustomDlgDsp::kLockedText);
  // Pins the text before it is searched for, so a missing or wrong string fails here and not as a
  // box that was never seen.
  ASSERT_EQ(locked, "The controls locked, Please unlock it first!");
  std::unique_ptr<CAttributeBase> bytes(CreateAttribute(&control, CAttributeBase::kTypeBytesArray));
  std::unique_ptr<CAttributeBase> text(CreateAttribute(&control, CAttributeBase::kTypeString));
  auto dialogRow = MakeRow<CCustomDlgDsp>(bytes.get(), &m_page);
  auto textRow = MakeRow<CStringInputAttrDsp>(text.get(), &m_page);
  ASSERT_NE(dialogRow, nullptr);
  ASSERT_NE(textRow, nullptr);
  {
    CBoxRecorder boxes;
    // Two ways in are tried, a click on the dialog row's button and an open request to the text
    // row. Both must stop at the message box.
    dialogRow->SendMessage(WM_COMMAND, MAKEWPARAM(CCustomDlgDsp::kButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialogRow->GetButton()->GetSafeHwnd()));
    textRow->SendMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(text.get()));
    EXPECT_EQ(boxes.Boxes(), 2);
    EXPECT_TRUE(boxes.Saw(locked));
  }
  // A refused opening must leave no trace: no undo step begun and no change reported.
  EXPECT_TRUE(m_page.Take().empty());
}

TEST_F(GridTest, DifferingSelectRowShowsNothingUntilActivatedThenSetsEveryTarget) {
  CFixtureControl first(12);
  CFixtureControl second(12);
  CAttributeBase* a = first.GetCustomAttributes()->GetBound(CCustomAttributes::kOpePermissions);
  CAttributeBase* b = second.GetCustomAttributes()->GetBound(CCustomAttributes::kOpePermissions);
  // Neither target starts at 0, so the zeros found after activation prove that both were written.
  a->SetInt(2);
  b->SetInt(3);
  std::unique_ptr<CAttributeBase> merged(a->Clone(nullptr));
  // Gives the merged attribute the list source of the first target; the count check below confirms
  // that the combo box has entries to step through.
  merged->SetFiller(a->GetFiller());
  Link(*merged, {a, b});
  merged->SetMixed();
  auto row = MakeRow<CSelectAttrDsp>(merged.get(), &m_page);
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->GetCombo()->GetCount(), 1);
  // With differing values no entry is selected. The open request then steps from -1 to entry 0,
  // which is written to both targets.
  EXPECT_EQ(row->GetCombo()->GetCurSel(), -1);
  row->SendMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(merged.get()));
  EXPECT_EQ(a->GetInt(), 0);
  EXPECT_EQ(b->GetInt(), 0);
  // Activating again steps on, and from the last entry back to the first.
  row->Activate();
  EXPECT_EQ(b->GetInt(), 1);
  const int count = row->GetCombo()->GetCount();
  // Places the selection on the last entry without writing it to the targets; the next activation
  // must wrap round to entry 0.
  row->GetCombo()->SetCurSel(count - 1);
  row->Activate();
  EXPECT_EQ(a->GetInt(), 0);
  // Another attribute's open request is not for this row.
  row->SendMessage(UWM_OPEN_ATTR_EDITOR, 0, reinterpret_cast<LPARAM>(a));
  // The request named a target instead of the merged attribute bound to the row. Had the row
  // answered, the selection would have moved from 0 to 1.
  EXPECT_EQ(row->GetCombo()->GetCurSel(), 0);
}

TEST_F(GridTest, TypedIntegerReachesEveryTargetOfAMergedRow) {
  CFixtureControl first(12);
  CFixtureControl second(12);
  CAttributeBase* a = first.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX);
  CAttributeBase* b = second.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX);
  a->SetInt(10);
  b->SetInt(20);
  std::unique_ptr<CAttributeBase> merged(a->Clone(nullptr));
  Link(*merged, {a, b});
  merged->SetMixed();
  auto row = MakeRow<CIntegerInputAttrDsp>(merged.get(), &m_page);
  ASSERT_NE(row, nullptr);
  const HWND edit = row->GetEdit()->GetSafeHwnd();
  // Differing values leave the field blank, so the digits can be typed without selecting anything
  // first.
  EXPECT_EQ(WindowText(edit), "");
  Type(edit, "120");
  EXPECT_EQ(first.GetX(), 120);
  EXPECT_EQ(second.GetX(), 120);
}

TEST_F(GridTest, TextRowKeepsUnicodeOfControlsAndPlainTextElsewhere) {
  CFixtureControl control(12);
  std::unique_ptr<CAttributeBase> owned(CreateAttribute(&control, CAttributeBase::kTypeString));
  auto row = MakeRow<CStringInputAttrDsp>(owned.get(), &m_page);
  ASSERT_NE(row, nullptr);
  // The blanks at both ends are there to be trimmed; the one inside the text has to stay.
  const std::u16string typed = u"  温度 ok ";
  row->GetEdit()->SetText(typed.c_str());
  CString stored;
  owned->ToText(stored);
  // A text owned by a control is stored in encoded form, so it is decoded before comparing. The
  // plain attribute further down is compared as stored, since it belongs to no control.
  LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(stored, TRUE);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(std::u16string(decoded), u"温度 ok");
  // Shown decoded on the next binding.
  row->SetAttribute(owned.get());
  EXPECT_EQ(std::u16string(row->GetEdit()->GetText().GetString()), u"温度 ok");
  auto plain = std::make_unique<CAttributeString>();
  row->SetAttribute(plain.get());
  row->GetEdit()->SetText(u" Page 1 ");
  plain->ToText(stored);
  EXPECT_EQ(std::string(stored.GetString()), "Page 1");
}

TEST_F(GridTest, TextRowTakesTheTextEditorsResultAsTyped) {
  CAttributeString text;
  text.SetString("old");
  auto row = MakeRow<CStringInputAttrDsp>(&text, &m_page);
  ASSERT_NE(row, nullptr);
  int runs = 0;
  // Runs the text editor once. The hook must be in place before the click, because the dialog
  // opens and closes inside that SendMessage call. It types a new text whatever the answer, so
  // Cancel has a real change to discard.
  auto run = [&](int answer) {
    const auto previous = platform::ui::SetModalHook([&](HWND dialog) {
      ++runs;
      HWND edit = GetDlgItem(dialog, CDlgTextEditor::kEditId);
      // Holds in both runs: the cancelled first run must not have touched the stored text.
      EXPECT_EQ(WindowText(edit), "old");
      SetWindowTextA(edit, "line one\r\nline two");
      SendMessageA(dialog, WM_COMMAND, answer, 0);
    });
    row->SendMessage(WM_COMMAND, MAKEWPARAM(CStringInputAttrDsp::kButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(row->GetButton()->GetSafeHwnd()));
    platform::ui::SetModalHook(previous);
  };
  run(IDCANCEL);
  CString stored;
  text.ToText(stored);
  EXPECT_EQ(std::string(stored.GetString()), "old");
  EXPECT_TRUE(m_page.Take().empty());
  run(IDOK);
  text.ToText(stored);
  EXPECT_EQ(std::string(stored.GetString()), "line one\r\nline two");
  // The last message must be the change report. Nothing is claimed about what comes before it.
  EXPECT_EQ(m_page.Take().back(), (Sent{UWM_ATTR_CHANGED, kRowId, 0}));
  // The checks inside the hook count only if the dialog really opened, once for each answer.
  EXPECT_EQ(runs, 2);
}

// A text of several lines reads on its row as one line, its line breaks shown by a mark
// rather than as boxes, and the row, which cannot hold the breaks, leaves the text to the
// editor: the stored text keeps its lines.
TEST_F(GridTest, TextRowShowsTheLinesOfATextJoined) {
  CAttributeString text;
  text.SetString("Pump\r\nRunning\r\nnow");
  auto row = MakeRow<CStringInputAttrDsp>(&text, &m_page);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::u16string(row->GetEdit()->GetText().GetString()), u"Pump | Running | now");
  // Typing here would write the joined line back and lose the breaks, so a text of several lines
  // is read-only on its row.
  EXPECT_TRUE(row->GetEdit()->GetStyle() & ES_READONLY);
  const auto previous = platform::ui::SetModalHook([&](HWND dialog) {
    EXPECT_EQ(WindowText(GetDlgItem(dialog, CDlgTextEditor::kEditId)), "Pump\r\nRunning\r\nnow");
    SetWindowTextA(GetDlgItem(dialog, CDlgTextEditor::kEditId), "Pump\r\nStopped");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  row->SendMessage(WM_COMMAND, MAKEWPARAM(CStringInputAttrDsp::kButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(row->GetButton()->GetSafeHwnd()));
  platform::ui::SetModalHook(previous);
  CString stored;
  text.ToText(stored);
  EXPECT_EQ(std::string(stored.GetString()), "Pump\r\nStopped");
  // The row refreshes itself after the dialog: no binding happens between the editor's OK and this
  // check.
  EXPECT_EQ(std::u16string(row->GetEdit()->GetText().GetString()), u"Pump | Stopped");
  // Back to one line, the row takes typing again.
  text.SetString("Pump");
  // The attribute was changed behind the row's back, so it is bound again to show the new text and
  // to drop the read-only style.
  row->SetAttribute(&text);
  EXPECT_EQ(std::u16string(row->GetEdit()->GetText().GetString()), u"Pump");
  EXPECT_FALSE(row->GetEdit()->GetStyle() & ES_READONLY);
}

}  // namespace

namespace {

// A choice picked from the open list, as a click on an entry makes it.
TEST_F(GridTest, ChoicePickedFromTheOpenListStays) {
  CFixtureControl control(12);
  CAttributeBase* transparent = control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kTransparent);
  transparent->SetBool(0);
  auto row = MakeRow<CSelectAttrDsp>(transparent, &m_page);
  ASSERT_NE(row, nullptr);
  CComboBox* combo = row->GetCombo();
  combo->SetFocus();
  combo->ShowDropDown(TRUE);
  // The pick below has to happen with the list open, as that is the case under test; a closed list
  // would prove nothing.
  ASSERT_TRUE(combo->GetDroppedState());
  combo->SendMessage(platform::ui::kComboPickItem, 1, 0);
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(transparent->ToInt(), 1);
  EXPECT_EQ(combo->GetCurSel(), 1);
  // One pick gives exactly one undo step and one report. A second pair would mean that closing the
  // list had committed the choice again.
  EXPECT_EQ(m_page.Take(), (std::vector<Sent>{{UWM_ATTR_BEGIN_EDIT, 0, 0},
                                              {UWM_ATTR_CHANGED, kRowId, transparent->HasPostChangeHandler()}}));

  // On a page, where a handler's report lays the page out again while the list is open.
  row.reset();
  // Another name for the same transparent attribute, set back to 0 so that the second pick is a
  // change once more.
  CAttributeBase* bold = transparent;
  bold->SetBool(0);
  CDspControl page(&control, CRect(0, 0, 320, 0), 100, &m_page);
  CSelectAttrDsp* boldRow = nullptr;
  // The page builds its own rows, so the right one is found by the attribute it is bound to.
  for (int i = 0; i < page.GetList(2)->GetRowCount(); ++i)
    if (page.GetList(2)->GetRow(i)->GetAttribute() == bold) boldRow = dynamic_cast<CSelectAttrDsp*>(page.GetList(2)->GetRow(i));
  ASSERT_NE(boldRow, nullptr);
  boldRow->GetCombo()->SetFocus();
  boldRow->GetCombo()->ShowDropDown(TRUE);
  boldRow->GetCombo()->SendMessage(platform::ui::kComboPickItem, 1, 0);
  EXPECT_EQ(bold->ToInt(), 1);
  // If laying the page out again reset the combo box, the selection would fall back to 0 although
  // the attribute already holds 1.
  EXPECT_EQ(boldRow->GetCombo()->GetCurSel(), 1);
}

}  // namespace

namespace {

// The value cell's colour, in the middle of its right half, as the row is drawn now.
COLORREF ValueCellColour(CWnd& row) {
  const std::shared_ptr<platform::CSurface> picture = platform::ui::RenderWindow(row.GetSafeHwnd());
  // A value that matches no real colour, so a failed drawing fails the comparison with white
  // instead of passing as a cell.
  if (!picture) return CLR_INVALID;
  // With the row at 300 by 22 this samples the pixel at 288, 11. The mask drops the top byte, so
  // the result compares directly with RGB values.
  return platform::ColorFromPixel(picture->PixelAt(kRow.Width() - 12, kRow.Height() / 2)) & 0xFFFFFF;
}

}  // namespace

// A read-only number row (a Progress Bar Limit's "Max", say) shows a grey cell that does not
// pass for one that takes typing: neither white, as a writable row is, nor the pale colour of
// the name column and the dialog rows. Locked rows look the same.
TEST_F(GridTest, ReadOnlyNumberRowsShowAGreyedCell) {
  CAttributeInt integer;
  CAttributeDouble real;
  auto integerRow = MakeRow<CIntegerInputAttrDsp>(&integer, &m_page);
  auto realRow = MakeRow<CDoubleInputAttrDsp>(&real, &m_page);
  ASSERT_NE(integerRow, nullptr);
  ASSERT_NE(realRow, nullptr);
  // Writable rows are measured first: this shows that the sample point lies in the value cell and
  // that the later grey comes from the read-only state.
  EXPECT_EQ(ValueCellColour(*integerRow), RGB(255, 255, 255));
  EXPECT_EQ(ValueCellColour(*realRow), RGB(255, 255, 255));

  integer.SetReadOnly(1);
  real.SetReadOnly(1);
  // Setting the flag on the attribute does not restyle a row that already exists; binding it again
  // does.
  integerRow->SetAttribute(&integer);
  realRow->SetAttribute(&real);
  const COLORREF pale = GetStyleColor(515);
  for (CWnd* row : {static_cast<CWnd*>(integerRow.get()), static_cast<CWnd*>(realRow.get())}) {
    const COLORREF cell = ValueCellColour(*row);
    EXPECT_NE(cell, RGB(255, 255, 255));
    EXPECT_NE(cell, pale);
    // Grey: no channel stands out, and darker than the pale colour by a visible step.
    EXPECT_EQ(GetRValue(cell), GetGValue(cell));
    EXPECT_EQ(GetGValue(cell), GetBValue(cell));
    // The sum is worked out as an int, so it cannot wrap at 255. If the darkest channel of the
    // pale colour were 240, the cell could be 216 at most.
    EXPECT_LE(GetRValue(cell) + 24, std::min({GetRValue(pale), GetGValue(pale), GetBValue(pale)}));
  }
  EXPECT_TRUE(integerRow->GetEdit()->GetStyle() & ES_READONLY);
}
