// The grid's list windows and pages: rows recycled by kind, collapsed lists remembered, the
// merged rows of a multiple selection and the screen page's reactions.
#include <memory>
#include <set>

#include "GridTestSupport.h"
#include "controls/ControlImageList.h"
#include "devices/support/DialogDriver.h"
#include "foundation/common/Language.h"
#include "properties/CustomDlgDsp.h"
#include "properties/DlgCtrlPermissionSet.h"
#include "properties/DlgPicList.h"
#include "editor/EditorMessages.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Window.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/AttributeString.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScreenBase.h"
#include "properties/AttributeDspBase.h"
#include "properties/DspAttrList.h"
#include "properties/DspControl.h"
#include "properties/DspDisplayAttrList.h"
#include "properties/DspMultiControls.h"
#include "properties/DspScreen.h"
#include "properties/IntegerInputAttrDsp.h"
#include "properties/StringInputAttrDsp.h"
#include "simulation/QuickSave.h"

namespace {

using filler_test::CFixtureControl;
using grid_test::GridTest;
using grid_test::Sent;
using grid_test::Type;
using grid_test::WindowText;

// A group of unowned attributes of the given value types, named a, b, c... Of kind Other, so
// that the grid shows it; merging tests use no kind, whose clone holds only these.
std::unique_ptr<CAttrList> GroupOf(std::initializer_list<int> types, int kind = CAttrList::kKindOther) {
  // The list is made with a null owner, and so is each attribute below, so no control stands
  // behind the values a test sets or reads.
  auto group = std::make_unique<CAttrList>(nullptr, kind);
  char name[2] = "a";
  for (int type : types) {
    CAttributeBase* attribute = CreateAttribute(nullptr, type);
    attribute->SetName(name);
    // Names follow the order of the types: {int, string, enum} gives "a", "b", "c". A test can
    // therefore look a row up by letter or an attribute by index, "c" being index 2.
    ++name[0];
    group->AddAttribute(attribute);
  }
  return group;
}

// Walks the rows from the top and returns the first whose attribute has exactly this name, case
// included. Slots without a row or without an attribute are passed over, and null means that no
// row shows the name. Look a row up again after its list has been filled anew, since a recycled
// row may by then show another attribute.
CAttributeDspBase* RowNamed(CDspAttrList& list, const char* name) {
  for (int i = 0; i < list.GetRowCount(); ++i) {
    CAttributeDspBase* row = list.GetRow(i);
    if (row && row->GetAttribute() && std::string(row->GetAttribute()->GetName()) == name) return row;
  }
  return nullptr;
}

// Takes the name from the control's own attribute, so a test can find the row without spelling out
// the text it shows.
std::string LayoutName(CControlBase& control, int slot) {
  return control.GetLayoutAttributes()->GetBound(slot)->GetName();
}

// Shown by its own style: the recording parent itself stays off the screen.
bool Shown(CWnd* window) { return window && (window->GetStyle() & WS_VISIBLE); }

// The outer height, borders included, so that heights of stacked windows can be added up and
// compared with their parent's.
int Height(CWnd& window) {
  CRect place;
  window.GetWindowRect(&place);
  return place.Height();
}

TEST_F(GridTest, ListRecyclesRowsByKindAndNeverReusesIds) {
  auto first = GroupOf({CAttributeBase::kTypeInt, CAttributeBase::kTypeString, CAttributeBase::kTypeEnum});
  auto second = GroupOf({CAttributeBase::kTypeString, CAttributeBase::kTypeInt});
  CRect place(0, 0, 300, 0);
  // The constructor writes the height it needs back into `place`. The rectangle goes in with no
  // height, and the check below finds its bottom at the caption, three rows and one more unit.
  CDspAttrList list(first.get(), place, 260, &m_page, 0, 1);
  EXPECT_EQ(list.GetRowCount(), 3);
  EXPECT_EQ(place.bottom, list.GetCaptionHeight() + 3 * list.GetRowHeight() + 1);
  list.SetGroup(second.get(), place);
  EXPECT_EQ(list.GetRowCount(), 2);
  list.SetGroup(first.get(), place);
  // Taken after one full switch to the second group and back, when a row of each needed kind
  // exists. From here on, a changed next id would mean that a switch made a new window instead of
  // reusing a parked one.
  const UINT made = list.GetNextChildId();
  std::set<int> ids;
  for (int round = 0; round < 3; ++round) {
    list.SetGroup(second.get(), place);
    list.SetGroup(first.get(), place);
  }
  EXPECT_EQ(list.GetNextChildId(), made) << "every kind was parked already";
  // A set drops duplicates, so a size of 3 proves that no two rows share an id. It is also sorted,
  // which makes its first element the lowest id.
  for (int i = 0; i < list.GetRowCount(); ++i) ids.insert(list.GetRow(i)->GetDlgCtrlID());
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_GE(*ids.begin(), 256);
  // Ids are handed out from 256 upwards, so the next id less 256 is the number of windows ever
  // made. Each must be either in use or parked: with three made, the next id is 259 and rows plus
  // spares come to 3.
  EXPECT_EQ(list.GetRowCount() + list.GetSpareCount(), static_cast<int>(made - 256));
  // Each row shows the attribute of its slot.
  EXPECT_EQ(RowNamed(list, "a")->GetValueType(), CAttributeBase::kTypeInt);
  EXPECT_EQ(RowNamed(list, "b")->GetValueType(), CAttributeBase::kTypeString);
}

TEST_F(GridTest, HiddenGroupTakesNoRoom) {
  auto group = GroupOf({CAttributeBase::kTypeInt, CAttributeBase::kTypeInt});
  group->ResetIterator();
  for (CAttributeBase* a = group->GetNextAttribute(); a; a = group->GetNextAttribute()) a->SetShown(0);
  // Starts at 40 rather than 0, so that an untouched bottom edge can be told from one that was
  // reset. A list placed after this one would start at the same 40.
  CRect place(0, 40, 300, 40);
  CDspAttrList list(group.get(), place, 260, &m_page, 0, 1);
  EXPECT_FALSE(Shown(&list));
  EXPECT_EQ(place.bottom, 40);
  EXPECT_EQ(list.GetRowCount(), 0);
}

TEST_F(GridTest, CollapsedListIsRememberedForTheNextSelectionAndRun) {
  auto group = GroupOf({CAttributeBase::kTypeInt, CAttributeBase::kTypeDouble});
  CRect place(0, 0, 300, 0);
  {
    // The inner scope destroys this list before the next one is made, so the second can know of
    // the collapse only through the saved value.
    CDspAttrList list(group.get(), place, 259, &m_page, 0, 1);
    EXPECT_EQ(list.IsCollapsed(), 0);
    // Drops what building the list reported, so the next Take holds nothing but the answer to the
    // button.
    m_page.Take();
    list.SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
    EXPECT_EQ(m_page.Take(), (std::vector<Sent>{{UWM_ATTR_REFRESH, 0, 0}}));
    // The fallback of -1 is neither state, so a value that was never stored can't pass for an open
    // or a collapsed list.
    EXPECT_EQ(QuickSaveGetInt200(3, -1), 1);
    // Filling the list again must not open it: the height handed back is that of the caption
    // alone.
    list.SetGroup(group.get(), place);
    EXPECT_EQ(place.Height(), list.GetCaptionHeight());
  }
  CDspAttrList again(group.get(), place, 259, &m_page, 0, 1);
  EXPECT_EQ(again.IsCollapsed(), 1);
  EXPECT_EQ(place.Height(), again.GetCaptionHeight());
}

TEST_F(GridTest, ControlPageRelaysEditsAndIgnoresHeightOnlyResizing) {
  CFixtureControl control(12);
  CDspControl page(&control, CRect(0, 0, 320, 0), 100, &m_page);
  EXPECT_EQ(page.GetListCount(), 5);
  // Hidden lists are left out of the sum, because they take no room in the page.
  int sum = 0;
  for (int i = 0; i < page.GetListCount(); ++i)
    if (Shown(page.GetList(i))) sum += Height(*page.GetList(i));
  EXPECT_EQ(Height(page), sum);
  // Layout (id 259) starts collapsed: open it, and find the X row.
  CDspAttrList* layout = page.GetList(3);
  ASSERT_NE(layout, nullptr);
  if (layout->IsCollapsed()) layout->SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
  m_page.Take();
  auto* x = dynamic_cast<CIntegerInputAttrDsp*>(layout->GetRow(0));
  ASSERT_NE(x, nullptr);
  // Selects the whole text, so that the typed 9 replaces the old number instead of being added to
  // it.
  x->GetEdit()->SetSel(0, -1);
  Type(x->GetEdit()->GetSafeHwnd(), "9");
  const CAttributeBase* xAttribute = control.GetLayoutAttributes()->GetBound(CLayoutAttributes::kX);
  // The whole sequence is compared, so order and number count too: the start of the edit is
  // reported first, then one change carrying the kind of the group and whether the attribute has a
  // handler to run afterwards.
  EXPECT_EQ(m_page.Take(), (std::vector<Sent>{{UWM_ATTR_BEGIN_EDIT, 0, 0},
                                              {UWM_ATTR_CHANGED, CAttrList::kKindLayout,
                                               xAttribute->HasPostChangeHandler()}}));
  EXPECT_EQ(control.GetX(), 9);

  // The first move keeps the width at 320 and adds 50 to the height, which must stay. The second
  // changes the width to 300, which lays the lists out again and brings the page back to its
  // fitted height.
  const int fitted = Height(page);
  page.MoveWindow(0, 0, 320, fitted + 50, TRUE);
  EXPECT_EQ(Height(page), fitted + 50) << "a change of height alone lays nothing out";
  page.MoveWindow(0, 0, 300, fitted + 50, TRUE);
  EXPECT_EQ(Height(page), fitted);
}

// The click is sent, not posted, so the dialog has dealt with one button before the next is
// pressed.
void PressDialogButton(HWND dialog, UINT id) { SendDlgItemMessageA(dialog, static_cast<int>(id), BM_CLICK, 0, 0); }

// A dialog row shows what its dialog wrote as soon as it closes with OK: its own summary,
// and the other rows the dialog changed (a picture list's count beside its set).
TEST_F(GridTest, DialogRowsShowWhatTheirDialogWrote) {
  dialog_test::CDialogDriver driver;
  CControlImageList control(nullptr, 1);
  control.ResetDefaults();
  CDspControl page(&control, CRect(0, 0, 320, 0), 100, &m_page);
  // Searches the lists in order and returns the first row whose attribute `accept` takes, or null.
  const auto rowWhere = [&](auto accept) -> CAttributeDspBase* {
    for (int i = 0; i < page.GetListCount(); ++i) {
      CDspAttrList* list = page.GetList(i);
      if (!list) continue;
      // The button toggles, so it is pressed only on a collapsed list; pressing it on an open one
      // would close it.
      if (list->IsCollapsed()) list->SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
      for (int r = 0; r < list->GetRowCount(); ++r)
        if (CAttributeDspBase* row = list->GetRow(r); row && row->GetAttribute() && accept(*row->GetAttribute()))
          return row;
    }
    return nullptr;
  };
  CAttributeBase* permissions = control.GetCustomAttributes()->GetBound(CCustomAttributes::kDspPermissions);
  CAttributeDspBase* permissionRow = rowWhere([&](CAttributeBase& a) { return &a == permissions; });
  CAttributeDspBase* setRow = rowWhere([&](CAttributeBase& a) { return &a == control.GetDataBlockAttribute(); });
  // This row is recognised by the language text of its name, while the two above are matched by
  // the address of their attribute.
  CAttributeDspBase* countRow = rowWhere([](CAttributeBase& a) {
    return CLanguage::GetInstance().IsTextOf(a.GetName(), 7951) != 0;
  });
  ASSERT_NE(permissionRow, nullptr);
  ASSERT_NE(setRow, nullptr);
  ASSERT_NE(countRow, nullptr);
  const auto openDialog = [](CAttributeDspBase* row) {
    row->SendMessage(WM_COMMAND, MAKEWPARAM(CCustomDlgDsp::kButtonId, BN_CLICKED), 0);
  };

  // The script has to be in place before the row's button is clicked, and it must end with OK,
  // since the shown value is read as soon as the click returns. Pressing the first and third level
  // gives "1,3".
  driver.script = [](HWND dialog) {
    PressDialogButton(dialog, CDlgCtrlPermissionSet::kFirstLevelId);
    PressDialogButton(dialog, CDlgCtrlPermissionSet::kFirstLevelId + 2);
    PressDialogButton(dialog, IDOK);
  };
  openDialog(permissionRow);
  EXPECT_STREQ(permissionRow->GetShownValue().GetString(), "1,3");

  // Kept as a copy from before the dialog, so the later checks show the count going from 0 to 4
  // and not merely being 4.
  const CString countBefore = countRow->GetShownValue();
  driver.script = [](HWND dialog) {
    PressDialogButton(dialog, CDlgPicList::kAddId);
    PressDialogButton(dialog, IDOK);
  };
  openDialog(setRow);
  // Makes sure that the control itself has changed first; otherwise a wrong count in the row would
  // say nothing about its refresh.
  ASSERT_EQ(control.GetCount(), 4);
  EXPECT_STREQ(countBefore.GetString(), "0");
  EXPECT_STREQ(countRow->GetShownValue().GetString(), "4");
}

TEST_F(GridTest, StyleRowOnlyForControlsWithAStyle) {
  const struct {
    int type;
    int styled;
  } cases[] = {{12, 1}, {1, 0}, {7, 0}};
  // Each case gets a fresh control and page, and the trace names the control type if a check
  // fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFixtureControl control(c.type);
    CDspControl page(&control, CRect(0, 0, 320, 0), 100, &m_page);
    auto* display = dynamic_cast<CDspDisplayAttrList*>(page.GetList(2));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->HasStyleRow(), c.styled);
    // The row and its control go together: a control exists exactly where the style row does.
    EXPECT_EQ(display->GetStyleControl() != nullptr, c.styled == 1);
  }
}

TEST_F(GridTest, MultiplePageShowsWhatAllShareAndEditsThemAll) {
  CFixtureControl first(12);
  CFixtureControl second(12);
  // X differs (10 and 20) while Y is the same (5 and 5), so one page shows both a mixed and a
  // common value.
  first.SetX(10);
  second.SetX(20);
  first.SetY(5);
  second.SetY(5);
  CDspMultiControls::Selection selection;
  selection.AddTail(&first);
  selection.AddTail(&second);
  CDspMultiControls page(&selection, CRect(0, 0, 320, 0), 100, &m_page);
  CDspAttrList* layout = page.GetList(3);
  ASSERT_NE(layout, nullptr);
  if (layout->IsCollapsed()) layout->SendMessage(WM_COMMAND, CDspAttrList::kCollapseButtonId, 0);
  const std::string xName = LayoutName(first, CLayoutAttributes::kX);
  auto* x = dynamic_cast<CIntegerInputAttrDsp*>(RowNamed(*layout, xName.c_str()));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(WindowText(x->GetEdit()->GetSafeHwnd()), "") << "the controls differ";
  const std::string yName = LayoutName(first, CLayoutAttributes::kY);
  auto* y = dynamic_cast<CIntegerInputAttrDsp*>(RowNamed(*layout, yName.c_str()));
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(WindowText(y->GetEdit()->GetSafeHwnd()), "5");
  // The field of a mixed value is empty, so nothing needs selecting before typing.
  Type(x->GetEdit()->GetSafeHwnd(), "120");
  EXPECT_EQ(first.GetX(), 120);
  EXPECT_EQ(second.GetX(), 120);
  // Rebuilt from the controls' new values: the row now shows the common value.
  x = dynamic_cast<CIntegerInputAttrDsp*>(RowNamed(*layout, xName.c_str()));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(WindowText(x->GetEdit()->GetSafeHwnd()), "120");
  EXPECT_EQ(page.IsSameType(), 1);
  EXPECT_EQ(dynamic_cast<CDspDisplayAttrList*>(page.GetList(2))->HasStyleRow(), 1);

  // A row one control hides vanishes from the page.
  second.GetLayoutAttributes()->GetBound(CLayoutAttributes::kY)->SetShown(0);
  // The hidden flag was set on the control behind the page's back, so the page is told to merge
  // and lay out again. X stays, as both controls still show it.
  page.Relayout();
  EXPECT_EQ(RowNamed(*layout, yName.c_str()), nullptr);
  EXPECT_NE(RowNamed(*layout, xName.c_str()), nullptr);
}

TEST_F(GridTest, MergingKeepsOnlyEqualNamesAndTypesThatEveryControlShows) {
  const int plain = CAttrList::kKindNone;
  auto one = GroupOf({CAttributeBase::kTypeInt, CAttributeBase::kTypeString, CAttributeBase::kTypeInt}, plain);
  auto two = GroupOf({CAttributeBase::kTypeInt, CAttributeBase::kTypeInt, CAttributeBase::kTypeInt}, plain);
  two->GetAttributeAt(2)->SetShown(0);  // "c" hidden by the second
  one->GetAttributeAt(0)->SetInt(4);
  two->GetAttributeAt(0)->SetInt(4);
  std::unique_ptr<CAttrList> merged;
  // The first merge finds no result yet and creates one holding the three attributes of the group.
  // Later merges can then only narrow it.
  CDspMultiControls::MergeGroup(merged, one.get());
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetCount(), 3);
  CDspMultiControls::MergeGroup(merged, two.get());
  // "b" differs in type, "c" is hidden by the second: only "a" stays, the same in both.
  ASSERT_EQ(merged->GetCount(), 1);
  CAttributeBase* a = merged->GetAttributeAt(0);
  EXPECT_STREQ(a->GetName(), "a");
  EXPECT_EQ(a->IsMixed(), 0);
  // The merged attribute links to one original per group, here two. Both hold 4, so it isn't
  // mixed.
  EXPECT_EQ(a->GetLinkedAttributes()->GetCount(), 2);
  EXPECT_EQ(a->GetPostChangeHandler(), nullptr);
  // A name differing only in case is another attribute.
  auto three = GroupOf({CAttributeBase::kTypeInt}, plain);
  // With "a" on one side and "A" on the other nothing matches, and the result is an empty list
  // rather than null.
  three->GetAttributeAt(0)->SetName("A");
  CDspMultiControls::MergeGroup(merged, three.get());
  EXPECT_EQ(merged->GetCount(), 0);
}

TEST_F(GridTest, ScreenPageStacksItsListsAndReportsPageNameEdits) {
  CScreenBase screen(1);
  screen.SetPageName("Main");
  CDspScreen page(&screen, CRect(0, 0, 320, 0), 100, &m_page);
  int visible = 0;
  int sum = 0;
  for (int i = 0; i < page.GetListCount(); ++i) {
    CDspAttrList* list = page.GetList(i);
    if (!Shown(list)) continue;
    ++visible;
    sum += Height(*list);
  }
  // The count guards the sum below, which would also add up if a list were wrongly hidden.
  EXPECT_EQ(visible, 4) << "no cloud cover list";
  EXPECT_EQ(Height(page), sum);
  CDspAttrList* pageList = page.GetList(2);
  ASSERT_NE(pageList, nullptr);
  auto* name = dynamic_cast<CStringInputAttrDsp*>(pageList->GetRow(0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetDlgCtrlID(), 256);
  // The row holds the screen's own attribute, not a copy, so the edit below reaches the screen
  // directly.
  EXPECT_EQ(name->GetAttribute(), screen.GetCustomAttributes()->GetBound(CScrCustomAttributes::kPageName));
  m_page.Take();
  name->GetEdit()->SetText(u"Pumps");
  // Taken once and kept, because taking empties the record and two checks need it. Other messages
  // may come first; the title change has to be the last.
  const std::vector<Sent> sent = m_page.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (Sent{UWM_TITLE_CHANGED, 0, 0}));
  EXPECT_EQ(std::string(screen.GetPageName().GetString()), "Pumps");
}

}  // namespace
