/*
 * Puts controls and their groups through saving, loading, cloning, copying, grouping and attribute
 * hand-over. A CFixtureType set up for a type number makes the factory build CFixtureControl for
 * that number while the object lives, which gives the tests the call counters they read. Placed
 * turns such a type into a control at known coordinates. The UI language is shared state that
 * control names depend on, so nearly all tests select language 0 before they build anything.
 */
#include <gtest/gtest.h>

#include <memory>

#include "datafeatures/GlobalAttributes.h"
#include "platform/win/Geometry.h"
#include "controls/ControlArc.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/Group.h"
#include "project/HideAttributes.h"
#include "project/ProjectTestSupport.h"

using namespace project_test;

namespace {

// Takes ownership of the raw pointer from Make. The last two arguments are extents, not corners:
// 10, 20, 30, 40 yields the rectangle 10, 20, 40, 60.
std::unique_ptr<CFixtureControl> Placed(const CFixtureType& type, int x, int y, int width, int height) {
  std::unique_ptr<CFixtureControl> control(type.Make());
  control->SetX(x);
  control->SetY(y);
  control->SetWidth(width);
  control->SetHeight(height);
  return control;
}

}  // namespace

TEST(ControlRecord, RoundTripsAndAsksItsClassBeforeSaving) {
  SelectLanguage(0);
  // Records of the current file version: an older one converts its font sizes when loaded.
  CGlobalAttributes::GetInstance().SetProjectVersion(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  CFixtureType type(12);
  auto control = Placed(type, 10, 20, 30, 40);
  control->SetSelected(1);
  control->SetMultiSelect(2);
  control->SetGroup(3);
  control->SetCOMPort(1);
  control->SetName("Lamp");
  // The control accepts this attribute and owns it from here on, so the record also has an added
  // entry to carry.
  control->AddOtherAttribute(CreateAttribute(control.get(), CAttributeBase::kTypeDouble));

  // A null buffer asks for the size alone. The second call must report the same size, and both
  // calls run the prepare hook, hence the counts 1 and then 2.
  const int size = control->Save(nullptr, 0);
  EXPECT_EQ(control->m_nPrepareCalls, 1);
  Bytes record(static_cast<std::size_t>(size));
  ASSERT_EQ(control->Save(record.data(), static_cast<UINT>(size)), size);
  EXPECT_EQ(control->m_nPrepareCalls, 2);
  EXPECT_EQ(record[0], 12);

  // The static_cast below holds because `type` is still in scope, so the factory returns a
  // CFixtureControl for 12.
  std::unique_ptr<CControlBase> loaded(CreateControl(12, nullptr, 1, 0));
  ASSERT_EQ(LoadOf(*loaded, record), size);
  EXPECT_EQ(static_cast<CFixtureControl&>(*loaded).m_nBindCalls, 1);
  EXPECT_EQ(loaded->GetType(), 12);
  EXPECT_EQ(loaded->IsSelected(), 0);  // a loaded control is never selected
  EXPECT_EQ(loaded->GetMultiSelect(), 0);
  EXPECT_EQ(loaded->GetGroup(), 3);
  EXPECT_EQ(loaded->GetCOMPort(), 1);
  CRect rect;
  loaded->GetRect(rect);
  EXPECT_EQ(rect, CRect(10, 20, 40, 60));

  // Loading dropped the selection marks, so the source has to lose them too before the two saves
  // can match byte for byte.
  control->SetSelected(0);
  control->SetMultiSelect(0);
  EXPECT_EQ(SaveOf(*loaded), SaveOf(*control));

  // A control made without attributes makes its groups as it loads.
  std::unique_ptr<CControlBase> bare(CreateControl(12, nullptr, 0, 0));
  ASSERT_EQ(LoadOf(*bare, record), size);
  EXPECT_EQ(SaveOf(*bare), SaveOf(*control));
}

TEST(ControlRecord, TruncatedRecordsAreRefused) {
  SelectLanguage(0);
  CFixtureType type(9);
  auto control = Placed(type, 1, 2, 3, 4);
  const Bytes record = SaveOf(*control);
  // Steps of 7 sample the cut points 0, 7, 14 and so on, staying below the full length. Each cut
  // gets a new control, so one failed load cannot affect the next.
  for (std::size_t length = 0; length < record.size(); length += 7) {
    std::unique_ptr<CControlBase> loaded(CreateControl(9, nullptr, 1, 0));
    EXPECT_EQ(loaded->Load(record.data(), static_cast<UINT>(length)), -1) << length;
    EXPECT_FALSE(SaveOf(*loaded).empty());  // what it holds is still whole
  }
}

TEST(ControlFactory, TypesNamesAndMakers) {
  SelectLanguage(0);
  // Valid types run from 1 to 38; 0 and 39 are the first numbers outside at either end.
  EXPECT_EQ(CreateControl(0, nullptr, 1, 0), nullptr);
  EXPECT_EQ(CreateControl(39, nullptr, 1, 0), nullptr);
  // A maker put behind a type replaces the class's for as long as it stands.
  auto isArc = [] {
    std::unique_ptr<CControlBase> made(CreateControl(5, nullptr, 1, 0));
    return dynamic_cast<CControlArc*>(made.get()) != nullptr;
  };
  EXPECT_TRUE(isArc());
  {
    // The inner scope ends the fixture's hold on type 5, so the isArc call after it checks that
    // the class's own maker is back.
    CFixtureType type(5);
    std::unique_ptr<CControlBase> made(CreateControl(5, nullptr, 1, 0));
    EXPECT_NE(dynamic_cast<CFixtureControl*>(made.get()), nullptr);
  }
  EXPECT_TRUE(isArc());

  struct Case {
    int type;
    const char* english;
  };
  const Case cases[] = {{1, "Line"}, {13, "Number Readonly"}, {35, "Slider Bar"}, {36, "Picture Panel"},
                        {37, "QRCode Generator"}, {38, "Message Box"}};
  for (const Case& c : cases) {
    CString name;
    EXPECT_EQ(GetControlTypeName(c.type, name), 1);
    EXPECT_EQ(name, c.english);
  }
  // A failed lookup returns 0 and leaves the caller's string as it was.
  CString kept("kept");
  EXPECT_EQ(GetControlTypeName(0, kept), 0);
  EXPECT_EQ(GetControlTypeName(39, kept), 0);
  EXPECT_EQ(kept, "kept");

  // The name follows the language in force at the call. Language 0 is put back at the end because
  // the choice outlasts this test.
  SelectLanguage(1);
  CString chinese;
  EXPECT_EQ(GetControlTypeName(36, chinese), 1);
  EXPECT_EQ(chinese, ChineseText(8037).GetString());
  SelectLanguage(0);
}

TEST(ControlCopy, CloneIsIndependentAndLeavesItsGroup) {
  SelectLanguage(0);
  CFixtureType type(16);
  auto source = Placed(type, 5, 6, 70, 80);
  source->SetGroup(4);
  source->SetLock(1);
  std::unique_ptr<CControlBase> copy(source->Clone(nullptr, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<CFixtureControl&>(*copy).m_nBindCalls, 1);
  EXPECT_EQ(copy->GetType(), 16);
  // A clone keeps the lock but not the group number; CopyFrom further down does carry the number
  // over.
  EXPECT_EQ(copy->GetGroup(), 0);
  EXPECT_EQ(copy->GetLock(), 1);
  EXPECT_EQ(copy->GetWidth(), 70);
  EXPECT_NE(copy->GetLayoutAttributes(), source->GetLayoutAttributes());
  copy->SetWidth(1);
  EXPECT_EQ(source->GetWidth(), 70);
  EXPECT_EQ(source->GetGroup(), 4);
  CAttrList* layout = reinterpret_cast<CAttrList*>(copy->GetLayoutAttributes());
  // The cloned attributes must point back to the copy. If they still named the source, changes
  // made through them would concern the wrong control.
  EXPECT_EQ(layout->GetAttributeAt(0)->GetOwnerControl(), copy.get());

  auto target = Placed(type, 0, 0, 1, 1);
  target->SetSelected(1);
  target->CopyFrom(*source);
  EXPECT_EQ(target->GetX(), 5);
  EXPECT_EQ(target->IsSelected(), 0);
  EXPECT_EQ(target->GetGroup(), 4);

  CControlBase::AttributeList changed;
  target->SetX(9);
  // X is 9 in the target and 5 in the source, so one entry comes back: it carries the target's
  // value but names the source as owner. The entries belong to the caller, who frees them with
  // DeleteAll.
  target->CollectChangedAttributes(*source, changed);
  ASSERT_EQ(changed.GetCount(), 1);
  EXPECT_STREQ(changed.GetHead()->pItem->GetName(), "X");
  EXPECT_EQ(changed.GetHead()->pItem->ToInt(), 9);
  EXPECT_EQ(changed.GetHead()->pItem->GetOwnerControl(), source.get());
  changed.DeleteAll();
}

TEST(ControlRules, TypePredicatesAndLocks) {
  SelectLanguage(0);
  struct Case {
    int type;
    int canPasteImage;
    int hasText;
  };
  // The two answers are independent: type 13 takes an image but has no text, type 17 the reverse.
  // A lock turns both to 0 whatever the type.
  const Case cases[] = {{1, 0, 0},  {2, 0, 0},  {5, 0, 0},  {6, 1, 1},  {7, 1, 0},  {8, 1, 1},  {12, 1, 1},
                        {13, 1, 0}, {16, 1, 1}, {17, 0, 1}, {25, 1, 1}, {31, 1, 1}, {38, 1, 0}};
  for (const Case& c : cases) {
    CFixtureType type(c.type);
    auto control = Placed(type, 0, 0, 10, 10);
    EXPECT_EQ(control->CanPasteImage(), c.canPasteImage) << c.type;
    EXPECT_EQ(control->HasText(), c.hasText) << c.type;
    control->SetLock(1);
    EXPECT_EQ(control->CanPasteImage(), 0) << c.type;
    EXPECT_EQ(control->HasText(), 0) << c.type;
  }

  CFixtureType type(12);
  auto control = Placed(type, 0, 0, 10, 10);
  // The return value does not tell whether the item was taken: 1 comes back while the current item
  // stays -1.
  EXPECT_EQ(control->SetCurrentItem(1), 1);
  EXPECT_EQ(control->GetCurrentItem(), -1);
  control->SetCurrentItem(0);
  EXPECT_EQ(control->GetCurrentItem(), 0);
  EXPECT_EQ(control->IsBackgroundDrawable(), 0);
  // Six values are listed and the last two bytes are zero; sizeof passes all eight.
  const BYTE visibility[8] = {1, 0, 1, 0, 0x10, 0};
  control->SetAttributeBytes("Display Control", visibility, sizeof visibility);
  EXPECT_EQ(control->GetPermissionByte(), 1);
  EXPECT_EQ(control->HasPermissionSettings(), 1);
  control->SetAttributeText("Display Control", "000102");
  EXPECT_EQ(control->GetPermissionByte(), 0);
  control->SetAttributeText("Width", "64");
  EXPECT_EQ(control->GetWidth(), 64);

  control->SetType(2);
  control->ResetDefaults();
  EXPECT_EQ(control->IsDisplayControlShown(), 0);
}

TEST(ControlGroup, MembersRectangleAndNumbers) {
  SelectLanguage(0);
  CFixtureType type(8);
  auto first = Placed(type, 10, 10, 20, 20);
  auto second = Placed(type, 50, 0, 10, 60);
  // Declared after its members, so it is destroyed before them.
  CGroup group(nullptr, 7);
  EXPECT_EQ(group.GetRect().left, -1);
  group.AddControl(first.get());
  group.AddControl(first.get());
  EXPECT_EQ(group.GetCount(), 1);
  group.AddControl(second.get());
  // The bounds join 10, 10, 30, 30 with 50, 0, 60, 60, giving 10, 0, 60, 60. An empty group
  // reports -1 instead.
  EXPECT_EQ(CRect(group.GetRect()), CRect(10, 0, 60, 60));
  EXPECT_EQ(first->GetGroup(), 7);

  EXPECT_EQ(group.GetSelectionState(), 0);
  second->SetSelected(1);
  second->SetMultiSelect(2);
  EXPECT_EQ(group.GetSelectionState(), 2);
  first->SetSelected(1);
  first->SetMultiSelect(1);
  // With marks 2 and 1 both present among selected members, 1 wins.
  EXPECT_EQ(group.GetSelectionState(), 1);

  group.RemoveControl(second.get());
  EXPECT_EQ(second->GetGroup(), 0);
  group.Clear();
  EXPECT_EQ(group.GetCount(), 0);
  EXPECT_EQ(first->GetGroup(), 0);
  EXPECT_EQ(group.GetRect().right, -1);
}

TEST(ControlGroup, StoredNumbersFormGroupsOnLoad) {
  SelectLanguage(0);
  CFixtureType type(8);
  std::unique_ptr<CFixtureControl> controls[5];
  const int stored[5] = {9, 0, 4, 9, 4};
  CGroup::MemberList list;
  for (int i = 0; i < 5; ++i) {
    controls[i] = Placed(type, i * 10, 0, 5, 5);
    controls[i]->SetGroup(stored[i]);
    list.AddTail(controls[i].get());
  }
  CGroup::GroupList groups;
  groups.AddTail(new CGroup(nullptr, 1));  // a group the screen already has
  // Stored numbers only say which controls belong together. Number 1 is taken, so 9 becomes 2 and
  // 4 becomes 3, in order of first appearance, and the members are renumbered to match. A stored 0
  // means no group.
  CGroup::FormGroups(nullptr, list, groups);
  ASSERT_EQ(groups.GetCount(), 3);
  CGroup* nine = groups.GetHead()->pNext->pItem;
  CGroup* four = groups.GetTail()->pItem;
  EXPECT_EQ(nine->GetNumber(), 2);
  EXPECT_EQ(four->GetNumber(), 3);
  EXPECT_TRUE(nine->HasControl(controls[0].get()) && nine->HasControl(controls[3].get()));
  EXPECT_TRUE(four->HasControl(controls[2].get()) && four->HasControl(controls[4].get()));
  EXPECT_EQ(controls[0]->GetGroup(), 2);
  EXPECT_EQ(controls[4]->GetGroup(), 3);
  EXPECT_EQ(controls[1]->GetGroup(), 0);
  EXPECT_EQ(CGroup::UnusedNumber(groups), 4);
  // The list merely borrows the controls, which the unique_ptrs own, so its nodes are dropped
  // without deleting the items. The groups were allocated with new and must be deleted.
  list.RemoveAll();
  groups.DeleteAll();
}

// A control made without attribute groups has no owner for an attribute: it refuses it and
// the attribute stays the caller's (the address checker sees a double free otherwise).
TEST(ControlAttributes, AControlWithoutTheGroupLeavesTheAttributeWithTheCaller) {
  CFixtureControl bare(nullptr, 0);
  std::unique_ptr<CAttributeBase> attribute(CreateAttribute(&bare, CAttributeBase::kTypeInt));
  EXPECT_FALSE(bare.AddDataAttribute(attribute.get()));
  EXPECT_FALSE(bare.InsertDisplayAttribute(attribute.get(), 0));
  EXPECT_EQ(attribute->GetOwnerControl(), &bare);  // still alive, still ours

  CFixtureType type(12);
  std::unique_ptr<CFixtureControl> made(type.Make());
  // release is right here because this control has its groups and takes the attribute over.
  EXPECT_TRUE(made->AddOtherAttribute(attribute.release()));
}
