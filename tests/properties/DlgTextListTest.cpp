// The text list dialog driven through the modal hook: its defaults, the table commands, the
// colour cells and what OK hands back; then the "List Value" row's filler on real controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlDDList.h"
#include "controls/ControlTextList.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/framework/ColorDialogApi.h"
#include "platform/ui/ButtonControl.h"
#include "platform/win/CodePage.h"
#include "platform/win/StringW.h"
#include "project/AttributeBase.h"
#include "properties/DlgTextList.h"
#include "properties/TextListValueDspF.h"

namespace {

using namespace dialog_test;
using Texts = std::vector<std::string>;
using Colours = std::vector<COLORREF>;

constexpr COLORREF kState = CDlgTextList::kStateColour;
constexpr COLORREF kRed = CDlgTextList::kErrorColour;

std::string TextListErrorText() { return CLanguage::GetInstance().LoadText(CDlgTextList::kDefaultErrorText); }

Texts Of(const CStringArray& texts) {
  Texts out;
  for (int i = 0; i < texts.GetSize(); ++i) out.push_back(texts[i].GetString());
  return out;
}
Colours Of(const CDWordArray& colours) {
  Colours out;
  for (int i = 0; i < colours.GetSize(); ++i) out.push_back(colours[i]);
  return out;
}

struct tagRow {
  std::string text;
  COLORREF colour;
  int image;
  bool operator==(const tagRow&) const = default;
};
std::vector<tagRow> Rows(COM_GUI_EX::CGUIEXCtrlList& table) {
  std::vector<tagRow> rows;
  for (int row = 0; row < table.GetItemCount(); ++row)
    rows.push_back({table.GetItemText(row, 2).GetString(), table.GetCellBkColor(row, 3), table.GetCellImage(row, 0)});
  return rows;
}

void Click(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }


class TextListDialog : public ::testing::Test {
 protected:
  void Fill(const Texts& texts, const Colours& colours) {
    for (const std::string& text : texts) m_texts.Add(text.c_str());
    for (COLORREF colour : colours) m_colours.Add(colour);
  }
  // Runs the dialog with the script; the script ends it.
  INT_PTR Run(bool plain, const std::function<void(CDlgTextList&, HWND)>& script, bool withColours = true) {
    CDlgTextList dialog(&m_texts, withColours ? &m_colours : nullptr, nullptr);
    if (plain) dialog.SetPlainMode();
    m_driver.script = [&](HWND window) { script(dialog, window); };
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CStringArray m_texts;
  CDWordArray m_colours;
};

// No texts: five one-space rows in dark blue and the built-in error text in red; OK without
// an edit keeps only the error text.
TEST_F(TextListDialog, NoTextsOpenOnTheDefaultsAndOkKeepsOnlyTheErrorText) {
  const INT_PTR result = Run(false, [](CDlgTextList& dialog, HWND window) {
    const std::vector<tagRow> states(5, tagRow{" ", kState, 0});
    std::vector<tagRow> expected = states;
    expected[0].image = 1;
    EXPECT_EQ(Rows(*dialog.GetStateTable()), expected);
    EXPECT_EQ(Rows(*dialog.GetErrorTable()), (std::vector<tagRow>{{TextListErrorText(), kRed, 1}}));
    Click(window, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Of(m_texts), Texts{TextListErrorText()});
  EXPECT_EQ(Of(m_colours), Colours{kRed});
}

// The drop-down list's form: three default rows in colour 0, Add in colour 0, Insert still in
// dark blue; the preset error text replaces the built-in one.
TEST_F(TextListDialog, PlainModeDefaultsAndAddedRows) {
  Run(true, [](CDlgTextList& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{" ", 0, 1}, {" ", 0, 0}, {" ", 0, 0}}));
    Click(window, CDlgTextList::kAddId);
    EXPECT_EQ(Rows(states).back(), (tagRow{"", 0, 1}));
    EXPECT_EQ(dialog.GetCurrentStateRow(), 3);
    Click(window, CDlgTextList::kInsertId);
    EXPECT_EQ(Rows(states)[3], (tagRow{"", kState, 1}));
    EXPECT_EQ(Rows(states)[4], (tagRow{"", 0, 0}));
    EXPECT_EQ(dialog.GetCurrentStateRow(), 3);
    Click(window, CDlgTextList::kResetId);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{" ", 0, 1}, {" ", 0, 0}, {" ", 0, 0}}));
    Click(window, IDCANCEL);
  });
  m_texts.RemoveAll();
  CDlgTextList preset(&m_texts, nullptr, nullptr);
  preset.m_strDefaultError = "https://x.example/";
  m_driver.script = [&](HWND window) {
    EXPECT_EQ(Rows(*preset.GetErrorTable())[0].text, "https://x.example/");
    Click(window, IDOK);
  };
  preset.InitModal(nullptr);
  preset.DoModal();
  EXPECT_EQ(Of(m_texts), Texts{"https://x.example/"});
}

// OK trims, drops empty states and the line breaks of plain texts; a marked text keeps its
// line breaks; the error text stays even when empty. Without a colour list none is written.
TEST_F(TextListDialog, OkHandsBackCleanedStatesAndAlwaysTheErrorText) {
  // A Western system code page cannot hold Chinese: the text is a marker.
  platform::SetAnsiCodePage(1252);
  CString marker;
  CUnicodeStringMG::GetInstance().EncodeText(u"\u6E29\u5EA6\r\n\u9AD8", marker, TRUE);
  platform::SetAnsiCodePage(0);
  ASSERT_TRUE(CUnicodeStringMG::IsMarker(marker));
  Fill({"Open", "  Clo\r\nsed  ", "   ", marker.GetString(), "gone"}, {1, 2, 3, 4, 5});
  const INT_PTR result = Run(false, [](CDlgTextList& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    ASSERT_EQ(states.GetItemCount(), 4);
    EXPECT_EQ(Rows(states)[1], (tagRow{"  Clo\r\nsed  ", 2, 0}));
    EXPECT_EQ(Rows(*dialog.GetErrorTable()), (std::vector<tagRow>{{"gone", 5, 1}}));
    dialog.GetErrorTable()->SetItemText(0, 2, "  ");
    Click(window, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Of(m_texts), (Texts{"Open", "Closed", marker.GetString(), ""}));
  EXPECT_EQ(Of(m_colours), (Colours{1, 2, 4, 5}));
  EXPECT_EQ(std::u16string(CUnicodeStringMG::GetInstance().DecodeText(m_texts[2], FALSE)), u"\u6E29\u5EA6\r\n\u9AD8");

  // No colour list: white states, a red error row, and the colours are left alone.
  m_colours.RemoveAll();
  m_colours.Add(9);
  Run(
      false,
      [](CDlgTextList& dialog, HWND window) {
        EXPECT_EQ(Rows(*dialog.GetStateTable())[0].colour, CDlgTextList::kNoListStateColour);
        EXPECT_EQ(Rows(*dialog.GetErrorTable())[0].colour, kRed);
        Click(window, IDOK);
      },
      false);
  EXPECT_EQ(Of(m_colours), Colours{9});
}

// One text only: it is the error row, no state row, and the default error text comes below
// it; only the first error row is read back.
TEST_F(TextListDialog, OneTextIsTheErrorRow) {
  Fill({"Err"}, {7});
  Run(false, [](CDlgTextList& dialog, HWND window) {
    EXPECT_EQ(Rows(*dialog.GetErrorTable()), (std::vector<tagRow>{{"Err", 7, 1}, {TextListErrorText(), kRed, 0}}));
    EXPECT_EQ(dialog.GetStateTable()->GetItemCount(), 0);
    Click(window, IDOK);
  });
  EXPECT_EQ(Of(m_texts), Texts{"Err"});
}

// Remove takes the current row and the index stays; once it names no row (the last one was
// removed) Remove does nothing and Insert inserts at the top.
TEST_F(TextListDialog, RemoveAndInsertKeepToTheRows) {
  Fill({"a", "b", "c", "err"}, {1, 2, 3, 4});
  Run(false, [](CDlgTextList& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    ClickCell(window, CDlgTextList::kStateTableId, 1, 2);
    EXPECT_EQ(dialog.GetCurrentStateRow(), 1);
    Click(window, CDlgTextList::kRemoveId);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{"a", 1, 0}, {"c", 3, 0}}));
    Click(window, CDlgTextList::kRemoveId);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{"a", 1, 0}}));
    EXPECT_EQ(dialog.GetCurrentStateRow(), -1);
    Click(window, CDlgTextList::kRemoveId);
    EXPECT_EQ(states.GetItemCount(), 1);
    Click(window, CDlgTextList::kInsertId);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{"", kState, 1}, {"a", 1, 0}}));
    // Clicks outside the rows or the four columns change nothing.
    ClickCell(window, CDlgTextList::kStateTableId, 5, 1);
    ClickCell(window, CDlgTextList::kStateTableId, 1, 4);
    EXPECT_EQ(dialog.GetCurrentStateRow(), 0);
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(Of(m_texts), (Texts{"a", "b", "c", "err"}));
}

// The colour cells and All Color: a confirmed colour is taken, a cancelled dialog changes
// nothing; a click on the error row's colour does not move its marker.
TEST_F(TextListDialog, ColourCellsAndAllColor) {
  Fill({"a", "b", "err"}, {1, 2, 3});
  const COLORREF green = RGB(0, 200, 0);
  Run(false, [&](CDlgTextList& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    m_driver.nested = AnswerColour(green, IDCANCEL);
    Click(window, CDlgTextList::kAllColorId);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{"a", 1, 1}, {"b", 2, 0}}));
    m_driver.nested = AnswerColour(green, IDOK);
    ClickCell(window, CDlgTextList::kStateTableId, 1, 3);
    EXPECT_EQ(Rows(states), (std::vector<tagRow>{{"a", 1, 0}, {"b", green, 1}}));
    ClickCell(window, CDlgTextList::kErrorTableId, 0, 3);
    EXPECT_EQ(Rows(*dialog.GetErrorTable()), (std::vector<tagRow>{{"err", green, 1}}));
    m_driver.nested = AnswerColour(RGB(9, 9, 9), IDOK);
    Click(window, CDlgTextList::kAllColorId);
    Click(window, IDOK);
  });
  EXPECT_EQ(Of(m_colours), (Colours{RGB(9, 9, 9), RGB(9, 9, 9), green}));
}

// Keys in a text cell's editor, routed as the dialog's loop routes them: Enter keeps the cell,
// Escape takes back only the cell being edited; Escape with no cell open cancels the dialog.
TEST_F(TextListDialog, EnterAndEscapeEndOnlyTheCellEdit) {
  Fill({"a", "b", "err"}, {1, 2, 3});
  INT_PTR ended = 0;
  const INT_PTR result = Run(false, [&](CDlgTextList& dialog, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& states = *dialog.GetStateTable();
    const HWND editor = states.GetUnicodeEdit().GetSafeHwnd();
    const auto key = [&](HWND to, WPARAM code) {
      MSG message{};
      message.hwnd = to;
      message.message = WM_KEYDOWN;
      message.wParam = code;
      if (!CWnd::WalkPreTranslateTree(window, &message)) IsDialogMessageA(window, &message);
    };
    states.BeginCellEdit(0, CDlgTextList::kTextColumn);
    states.GetUnicodeEdit().SetText(u"one");
    key(editor, VK_RETURN);
    states.BeginCellEdit(1, CDlgTextList::kTextColumn);
    states.GetUnicodeEdit().SetText(u"two");
    ASSERT_EQ(Rows(states)[1].text, "two");  // typing stores as it goes
    key(editor, VK_ESCAPE);
    EXPECT_FALSE(IsEnded(window));
    EXPECT_FALSE(::IsWindowVisible(editor));
    EXPECT_EQ(Rows(states)[0].text, "one");
    EXPECT_EQ(Rows(states)[1].text, "b");
    key(states.GetSafeHwnd(), VK_ESCAPE);
    EXPECT_TRUE(IsEnded(window, &ended));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(ended, IDCANCEL);
}

// The "List Value" row's filler on real controls.
class TextListFiller : public TextListDialog {
 protected:
  static CAttributeBase* ListValue(CControlBase& control) { return control.GetDataBlockAttribute(); }
  int Open(CAttributeBase* attribute, const std::function<void(CDlgTextList&, HWND)>& script) {
    m_driver.script = [&](HWND window) {
      auto* dialog = dynamic_cast<CDlgTextList*>(CWnd::FromHandle(window));
      ASSERT_NE(dialog, nullptr);
      script(*dialog, window);
    };
    return attribute->FillEditor(&m_window, 1);
  }
  static Texts Stored(CControlTextListBase& control) {
    CStringArray texts;
    control.GetListTexts(texts);
    return Of(texts);
  }

  CWnd m_window;
};

TEST_F(TextListFiller, DropDownListOpensPlainWithPaddedColoursAndStoresOnOk) {
  CControlDDList list(nullptr, 1);
  list.ResetDefaults();
  list.SetBackColor(RGB(1, 2, 3));
  CStringArray texts;
  for (const char* text : {"x", "y", "err"}) texts.Add(text);
  list.SetListTexts(texts);
  CDWordArray one;
  one.Add(RGB(7, 7, 7));
  list.SetListBackColors(one);
  ASSERT_EQ(ListValue(list)->GetFiller(), CTextListValueDspF::GetInstance());
  EXPECT_EQ(Open(ListValue(list), [](CDlgTextList& dialog, HWND window) {
    EXPECT_EQ(Rows(*dialog.GetStateTable()), (std::vector<tagRow>{{"x", RGB(7, 7, 7), 1}, {"y", RGB(1, 2, 3), 0}}));
    Click(window, CDlgTextList::kAddId);
    Click(window, IDCANCEL);
  }), 0);
  EXPECT_EQ(Stored(list), (Texts{"x", "y", "err"}));
  EXPECT_EQ(Open(ListValue(list), [](CDlgTextList& dialog, HWND window) {
    dialog.GetStateTable()->SetItemText(0, 2, "z");
    Click(window, CDlgTextList::kAddId);  // in the plain mode's colour 0, dropped when empty
    Click(window, IDOK);
  }), 1);
  EXPECT_EQ(Stored(list), (Texts{"z", "y", "err"}));
}

// A QR-code list without texts starts its error row with the address text.
TEST_F(TextListFiller, QRCodeListPresetsItsErrorText) {
  CControlTextList list(nullptr, 1);
  list.ResetDefaults();
  list.SetupAsQRCodeList();
  ASSERT_NE(list.IsQRCodeMode(), 0);
  list.SetListTexts(CStringArray());
  EXPECT_EQ(Open(ListValue(list), [](CDlgTextList& dialog, HWND window) {
    EXPECT_EQ(Rows(*dialog.GetErrorTable())[0].text,
              std::string(CLanguage::GetInstance().LoadText(CTextListValueDspF::kQRCodeErrorText)));
    Click(window, IDOK);
  }), 1);
  EXPECT_EQ(Stored(list).back(), CLanguage::GetInstance().LoadText(CTextListValueDspF::kQRCodeErrorText));
}

// A multiple selection writes every control; a selection holding different values opens on
// the defaults.
TEST_F(TextListFiller, MultipleSelectionWritesEveryTarget) {
  CControlTextList first(nullptr, 1);
  CControlTextList second(nullptr, 1);
  for (CControlTextList* control : {&first, &second}) control->ResetDefaults();
  CStringArray texts;
  texts.Add("only");
  texts.Add("err");
  first.SetListTexts(texts);
  std::unique_ptr<CAttributeBase> merged(ListValue(first)->Clone(nullptr));
  merged->SetFiller(ListValue(first)->GetFiller());
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>;
  targets->AddTail(ListValue(first));
  targets->AddTail(ListValue(second));
  merged->SetLinkedAttributes(targets);
  merged->SetMixed();
  EXPECT_EQ(Open(merged.get(), [](CDlgTextList& dialog, HWND window) {
    EXPECT_EQ(Rows(*dialog.GetStateTable()).size(), 5u);
    dialog.GetStateTable()->SetItemText(2, 2, "both");
    Click(window, IDOK);
  }), 1);
  EXPECT_EQ(Stored(first), (Texts{"both", TextListErrorText()}));
  EXPECT_EQ(Stored(second), (Texts{"both", TextListErrorText()}));
}

}  // namespace
