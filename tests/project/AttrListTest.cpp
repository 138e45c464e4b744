/*
 * Saves attribute lists to byte records, loads them into other lists, and edits, copies and
 * compares them. LoadOf gives the number of bytes used, or -1 for a refused record, so a full
 * round trip is checked by that length and by saving again to the same bytes. A group also binds
 * attributes to numbered slots; the tests check that a slot points into the group's own list, or
 * is null. The names depend on the language chosen with SelectLanguage, which outlasts a test, so
 * tests that rely on names choose it first. Attributes handed to a list are left to that list, and
 * the tests do not delete them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/ByteWriter.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/AttributeEnum.h"
#include "project/AttributeInt.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/ProjectTestSupport.h"

using namespace project_test;

namespace {

// With `make` at 1 the group comes with its attributes. With 0 it is meant to be loaded: a layout
// group, for one, has no bound slots until then.
std::unique_ptr<CAttrList> Group(int kind, int make) {
  return std::unique_ptr<CAttrList>(CreateAttributeGroup(nullptr, kind, make));
}

// A missing attribute and one without a name both give "(none)", since a std::string must not be
// built from a null pointer.
std::string NameAt(CAttrList& list, int position) {
  CAttributeBase* attribute = list.GetAttributeAt(position);
  return attribute && attribute->GetName() ? attribute->GetName() : "(none)";
}

// A list record written by hand: caption, then the given attribute records.
Bytes ListRecord(const char* caption, const std::vector<CAttributeBase*>& attributes) {
  CAttrList list;
  list.SetCaption(caption);
  // The caller gives the attributes away here and must not use its pointers after the call.
  for (CAttributeBase* attribute : attributes) list.AddAttribute(attribute);
  Bytes record = SaveOf(list);
  for (CAttributeBase* attribute : attributes) {
    (void)attribute;
    // The first one is taken out each time, because the others move up after a removal. One pass
    // for each attribute empties the list.
    list.RemoveAttribute(list.GetAttributeAt(0));
  }
  return record;
}

// The name is the text of `id` in the chosen language, so SelectLanguage has to come before this.
CAttributeBase* Named(int type, UINT id) {
  CAttributeBase* attribute = CreateAttribute(nullptr, type);
  attribute->SetNameById(id);
  return attribute;
}

}  // namespace

TEST(AttrList, EveryKindRoundTrips) {
  SelectLanguage(0);
  // Records of the current file version: an older one converts its font sizes when loaded.
  CGlobalAttributes::GetInstance().SetProjectVersion(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  for (int kind = CAttrList::kKindNone; kind <= CAttrList::kKindOther; ++kind) {
    // Kind 0 gets a plain list, as it is no group that could be created.
    std::unique_ptr<CAttrList> original = kind ? Group(kind, 1) : std::make_unique<CAttrList>();
    // In the plain list this is also the first attribute, so the code below has something to set
    // for that kind too.
    original->AddAttribute(Named(CAttributeBase::kTypeString, 7001));  // a class's own, unbound
    CAttributeBase* first = original->GetAttributeAt(0);
    if (first->GetType() == CAttributeBase::kTypeEnum) {
      first->SetInt(12);  // an Enum takes texts of its items only
    } else {
      first->SetFromText("12");
    }
    const Bytes record = SaveOf(*original);
    // This one is made without attributes, so what it holds after the load comes from the load and
    // not from its creation.
    std::unique_ptr<CAttrList> loaded = kind ? Group(kind, 0) : std::make_unique<CAttrList>();
    ASSERT_EQ(LoadOf(*loaded, record), static_cast<int>(record.size())) << "kind " << kind;
    // Comparing the bytes covers names, flags and values of the whole list at once, as far as they
    // are saved.
    EXPECT_EQ(SaveOf(*loaded), record) << "kind " << kind;
    EXPECT_EQ(loaded->GetCount(), original->GetCount());
    EXPECT_EQ(loaded->GetAttributeAt(0)->ToInt(), 12) << "kind " << kind;
  }
}

TEST(AttrList, PositionalGroupsBindWhatTheyLoad) {
  SelectLanguage(0);
  auto layout = Group(CAttrList::kKindLayout, 1);
  layout->GetBound(CLayoutAttributes::kWidth)->SetInt(100);
  const Bytes record = SaveOf(*layout);
  auto loaded = Group(CAttrList::kKindLayout, 0);
  EXPECT_EQ(loaded->GetBound(CLayoutAttributes::kX), nullptr);
  ASSERT_GT(LoadOf(*loaded, record), 0);
  const char* names[] = {"X", "Y", "Width", "Height"};
  for (int slot = 0; slot < CLayoutAttributes::kSlotCount; ++slot) {
    ASSERT_NE(loaded->GetBound(slot), nullptr);
    // The slot must hold the very attribute in the list, not a copy of it. A layout group binds by
    // position, so slot and position agree.
    EXPECT_EQ(loaded->GetBound(slot), loaded->GetAttributeAt(slot));
    EXPECT_STREQ(loaded->GetBound(slot)->GetName(), names[slot]);
  }
  EXPECT_EQ(loaded->GetBound(CLayoutAttributes::kWidth)->ToInt(), 100);

  // A shorter stored list leaves the later slots unbound.
  const Bytes two = ListRecord("Layout", {Named(CAttributeBase::kTypeInt, 7111), Named(CAttributeBase::kTypeInt, 7112)});
  // This loads over a group that is already full. Only X and Y are in the record, so the slots for
  // Width and Height must turn null instead of keeping pointers from the load before.
  ASSERT_EQ(LoadOf(*loaded, two), static_cast<int>(two.size()));
  EXPECT_NE(loaded->GetBound(CLayoutAttributes::kY), nullptr);
  EXPECT_EQ(loaded->GetBound(CLayoutAttributes::kWidth), nullptr);
  EXPECT_EQ(loaded->GetBound(CLayoutAttributes::kHeight), nullptr);
}

TEST(AttrList, ListsSavedInTheOtherLanguageBindInTheChosenOne) {
  // Both directions are tested: saved in Chinese (1) and loaded in English (0), then the other way
  // round.
  for (int savedIn : {1, 0}) {
    SelectLanguage(savedIn);
    auto layout = Group(CAttrList::kKindLayout, 1);
    auto custom = Group(CAttrList::kKindCustom, 1);
    const Bytes layoutRecord = SaveOf(*layout);
    const Bytes customRecord = SaveOf(*custom);

    const int loadedIn = 1 - savedIn;
    SelectLanguage(loadedIn);
    auto text = [loadedIn](UINT id) { return loadedIn ? ChineseText(id) : EnglishText(id); };
    auto loadedLayout = Group(CAttrList::kKindLayout, 0);
    auto loadedCustom = Group(CAttrList::kKindCustom, 0);
    ASSERT_GT(LoadOf(*loadedLayout, layoutRecord), 0);
    ASSERT_GT(LoadOf(*loadedCustom, customRecord), 0);
    // The captions and names must be those of the language at loading, although the record was
    // written with the texts of the other one.
    EXPECT_STREQ(loadedLayout->GetCaption(), text(7110).GetString());
    EXPECT_STREQ(loadedCustom->GetCaption(), text(7010).GetString());
    EXPECT_EQ(NameAt(*loadedLayout, 2), text(7113).GetString());
    // The ids are in slot order and leave out 7017. The loop below indexes this array by slot, so
    // it needs an entry for each slot.
    const UINT customIds[] = {7011, 7012, 7013, 7014, 7015, 7016, 7018};
    ASSERT_EQ(loadedCustom->GetCount(), 7);
    for (int slot = 0; slot < CCustomAttributes::kSlotCount; ++slot) {
      EXPECT_EQ(loadedCustom->GetBound(slot), loadedCustom->GetAttributeAt(slot)) << slot;
      EXPECT_EQ(NameAt(*loadedCustom, slot), text(customIds[slot]).GetString()) << slot;
    }
  }
  // Leaves English chosen for whatever test runs next.
  SelectLanguage(0);
}

TEST(AttrList, CustomGroupCreatesWhatAnOlderFileLacks) {
  SelectLanguage(0);
  struct Case {
    const char* what;
    std::vector<UINT> stored;
    const char* expectedOrder;
  };
  // The stored attributes keep their order, and the two permissions and the display control are
  // added at the end where they are missing. Other gaps stay: the second case gets no Lock, and
  // the third no Name.
  const Case cases[] = {
      {"no permissions yet", {7011, 7012, 7013, 7014},
       "ID,Name,Type,Lock,Ope Permissions,Dsp Permissions,Display Control"},
      {"no lock either: still linked", {7011, 7012, 7013},
       "ID,Name,Type,Ope Permissions,Dsp Permissions,Display Control"},
      {"an unknown name stays unbound", {7011, 7013, 7104, 7014, 7015},
       "ID,Type,Group,Lock,Ope Permissions,Dsp Permissions,Display Control"},
  };
  const int types[] = {CAttributeBase::kTypeInt, CAttributeBase::kTypeString, CAttributeBase::kTypeEnum,
                       CAttributeBase::kTypeEnum, CAttributeBase::kTypeEnum};
  for (const Case& c : cases) {
    std::vector<CAttributeBase*> stored;
    // The type goes by position and not by id, and positions past the fifth are Enum. In the third
    // case 7013 stands second and is therefore stored as a String, yet it keeps its place.
    for (std::size_t i = 0; i < c.stored.size(); ++i) stored.push_back(Named(types[i < 5 ? i : 4], c.stored[i]));
    const Bytes record = ListRecord("Custom", stored);
    auto custom = Group(CAttrList::kKindCustom, 0);
    ASSERT_EQ(LoadOf(*custom, record), static_cast<int>(record.size())) << c.what;
    std::string order;
    custom->ResetIterator();
    // Walking the links shows what is really in the list, which the bound slots alone would not.
    while (CAttributeBase* attribute = custom->GetNextAttribute()) {
      if (!order.empty()) order += ',';
      order += attribute->GetName();
    }
    EXPECT_EQ(order, c.expectedOrder) << c.what;
    for (int slot : {CCustomAttributes::kOpePermissions, CCustomAttributes::kDspPermissions,
                     CCustomAttributes::kDisplayControl}) {
      ASSERT_NE(custom->GetBound(slot), nullptr) << c.what;
      // A created attribute has to be linked into the list as well as bound, or it would be
      // missing when the list is walked or saved.
      EXPECT_NE(custom->FindNode(custom->GetBound(slot)), nullptr) << c.what;
    }
  }
}

TEST(AttrList, CustomGroupHidesPermissionsOfShapes) {
  SelectLanguage(0);
  for (int type : {2, 27, 12}) {
    std::vector<CAttributeBase*> stored = {Named(CAttributeBase::kTypeInt, 7011),
                                           Named(CAttributeBase::kTypeEnum, 7013)};
    // The second attribute is Type, and its value decides whether the permissions are shown: 2 and
    // 27 hide them, 12 shows them.
    stored[1]->SetInt(type);
    auto custom = Group(CAttrList::kKindCustom, 0);
    // Only ID and Type are stored, so the permissions checked below were created by this load.
    ASSERT_GT(LoadOf(*custom, ListRecord("Custom", stored)), 0);
    const int shown = type == 12 ? 1 : 0;
    EXPECT_EQ(custom->GetBound(CCustomAttributes::kOpePermissions)->IsShown(), shown) << type;
    EXPECT_EQ(custom->GetBound(CCustomAttributes::kDspPermissions)->IsShown(), shown) << type;
    EXPECT_EQ(custom->GetBound(CCustomAttributes::kDisplayControl)->IsShown(), 1) << type;
    // ID is read-only and hidden for each of the three types, whatever the stored record says.
    EXPECT_EQ(custom->GetBound(CCustomAttributes::kID)->IsReadOnly(), 1);
    EXPECT_EQ(custom->GetBound(CCustomAttributes::kID)->IsShown(), 0);
  }
}

TEST(AttrList, UnknownRecordsEndTheListAndEmptyCaptionsLoad) {
  SelectLanguage(0);
  CAttrList known;
  known.SetCaption("");
  known.AddAttribute(Named(CAttributeBase::kTypeInt, 7111));
  known.AddAttribute(Named(CAttributeBase::kTypeInt, 7112));
  Bytes record = SaveOf(known);
  // With an empty caption the head takes 8 bytes, 4 for the caption's length and 4 for the count.
  // Each of these Int records takes 33, so the second starts at 41 and the whole record is 74
  // bytes long.
  const std::size_t secondRecord = 8 + 33;
  ASSERT_EQ(record.size(), secondRecord + 33);

  struct Case {
    const char* what;
    std::size_t offset;
    BYTE value;
  };
  // Each case changes one byte of the second record: its type code at offset 41, or the type of
  // its value at offset 50.
  const Case cases[] = {
      {"unknown type code", secondRecord, 7},
      {"value type the classes do not hold", secondRecord + 9, VT_BOOL},
  };
  for (const Case& c : cases) {
    Bytes changed = record;
    changed[c.offset] = c.value;
    CAttrList loaded;
    // The load stops in front of the record it cannot read and still succeeds: it reports 41 bytes
    // used and keeps the first attribute.
    EXPECT_EQ(LoadOf(loaded, changed), static_cast<int>(secondRecord)) << c.what;
    EXPECT_EQ(loaded.GetCount(), 1) << c.what;
    // A caption of length 0 loads as a null pointer and not as an empty string.
    EXPECT_EQ(loaded.GetCaption(), nullptr);
  }
}

TEST(AttrList, TruncatedAndHostileListsAreRefused) {
  SelectLanguage(0);
  auto display = Group(CAttrList::kKindDisplay, 1);
  const Bytes record = SaveOf(*display);
  // Each third length from 0 up, short of the full record, is tried. Unlike an unknown record, a
  // cut one makes the whole load fail.
  for (std::size_t length = 0; length < record.size(); length += 3) {
    // The group is made with its attributes, so its slots are bound before the load fails and
    // could be left pointing at deleted ones.
    auto loaded = Group(CAttrList::kKindDisplay, 1);
    EXPECT_EQ(loaded->Load(record.data(), static_cast<UINT>(length)), -1) << length;
    // No slot keeps an attribute the failed load deleted.
    for (int slot = 0; slot < CDisplayAttributes::kSlotCount; ++slot) {
      CAttributeBase* bound = loaded->GetBound(slot);
      if (bound) {
        EXPECT_NE(loaded->FindNode(bound), nullptr);
      }
    }
  }
  // The numbers are little-endian, first the caption's length, then the count. In the last record
  // the length is 16, but the record has only 12 bytes.
  const Bytes hostile[] = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},        // negative caption length
      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},        // more attributes than bytes
      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},        // negative count
      {0x10, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0},  // caption longer than the record
  };
  for (const Bytes& bytes : hostile) {
    CAttrList loaded;
    EXPECT_EQ(LoadOf(loaded, bytes), -1);
  }
}

TEST(AttrList, ValuesCopiedAndComparedByPosition) {
  CAttrList longer;
  CAttrList shorter;
  for (int i = 0; i < 3; ++i) {
    longer.AddAttribute(CreateAttribute(nullptr, CAttributeBase::kTypeInt));
    longer.GetAttributeAt(i)->SetInt(10 + i);
  }
  shorter.AddAttribute(CreateAttribute(nullptr, CAttributeBase::kTypeInt));
  shorter.AddAttribute(CreateAttribute(nullptr, CAttributeBase::kTypeInt));
  shorter.GetAttributeAt(1)->SetInt(11);

  CAttrList::AttributeList differences;
  // The lists hold 0, 11 and 10, 11, 12. Only position 0 differs; the third value has no partner
  // in the shorter list and is not reported.
  shorter.CollectDifferences(nullptr, longer, differences);
  ASSERT_EQ(differences.GetCount(), 1);
  EXPECT_EQ(differences.GetHead()->pItem->ToInt(), 0);  // this list's value
  differences.DeleteAll();

  shorter.CopyValuesFrom(longer);
  EXPECT_EQ(shorter.GetAttributeAt(0)->ToInt(), 10);
  EXPECT_EQ(shorter.GetAttributeAt(1)->ToInt(), 11);
  // Copying from a shorter list changes only the positions both have, so the third value stays 12.
  longer.CopyValuesFrom(shorter);
  EXPECT_EQ(longer.GetAttributeAt(2)->ToInt(), 12);
}

TEST(AttrList, MovingInsertingAndRemoving) {
  SelectLanguage(0);
  auto hide = Group(CAttrList::kKindHide, 1);
  CAttributeBase* selected = hide->GetAttributeAt(0);
  CAttributeBase* group = hide->GetAttributeAt(3);
  // The last argument chooses the side of the target: 0 puts the attribute before it, 1 after it.
  ASSERT_NE(hide->MoveAttribute(group, selected, 0), nullptr);
  EXPECT_EQ(NameAt(*hide, 0), "Group");
  CAttributeInt stray;
  // The target is in no list, so the move has to be refused before the attribute is unlinked, or
  // it would be lost.
  EXPECT_EQ(hide->MoveAttribute(group, &stray, 1), nullptr);
  EXPECT_EQ(hide->GetCount(), 4);  // nothing unlinked

  CAttributeBase* extra = CreateAttribute(nullptr, CAttributeBase::kTypeInt);
  // A refused insert does not take the attribute, so the same one can be inserted again on the
  // next line.
  EXPECT_EQ(hide->InsertAttributeAt(extra, 9), nullptr);
  // The new attribute goes in after the one at the given position: with 1 it ends up at position
  // 2.
  ASSERT_NE(hide->InsertAttributeAt(extra, 1), nullptr);
  EXPECT_EQ(hide->GetAttributeAt(2), extra);

  // The order was Group, selected, extra and two more. Removing the selected one leaves four and
  // empties its slot.
  hide->RemoveAttribute(selected);
  EXPECT_EQ(hide->GetBound(0), nullptr);
  EXPECT_EQ(hide->GetCount(), 4);
  EXPECT_EQ(hide->GetShownCount(), 4);

  // From the tail, the first step backwards gives the last attribute, here at position 3.
  hide->ResetIteratorAtTail();
  EXPECT_EQ(NameAt(*hide, 3), hide->GetPrevAttribute()->GetName());
}

// Loaded attributes share their list's memory; taking some out, moving one and adding one
// made elsewhere, then loading the list again over them, leaves exactly the record's.
TEST(AttrList, LoadedListsEditAndReloadInPlace) {
  SelectLanguage(0);
  CAttrList original;
  for (int i = 0; i < 6; ++i) {
    original.AddAttribute(CreateAttribute(nullptr, i % 2 ? CAttributeBase::kTypeInt : CAttributeBase::kTypeBool));
    original.GetAttributeAt(i)->SetInt(i);
  }
  const Bytes record = SaveOf(original);

  CAttrList loaded;
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  loaded.ResetIterator();
  EXPECT_EQ(loaded.GetNextAttribute()->ToInt(), 0);
  loaded.RemoveAttribute(loaded.GetAttributeAt(1));  // the iterator stood on it: it steps on
  EXPECT_EQ(loaded.GetNextAttribute()->ToInt(), 2);
  loaded.RemoveAttribute(loaded.GetAttributeAt(2));
  ASSERT_NE(loaded.MoveAttribute(loaded.GetAttributeAt(3), loaded.GetAttributeAt(0), 0), nullptr);
  ASSERT_NE(loaded.InsertAttributeAt(CreateAttribute(nullptr, CAttributeBase::kTypeString), 1), nullptr);
  std::string values;
  for (int i = 0; i < loaded.GetCount(); ++i) values += std::to_string(loaded.GetAttributeAt(i)->ToInt());
  // After the two removals the list is 0, 2, 4, 5. Moving 5 to the front gives 5, 0, 2, 4, and the
  // text goes in after position 1: 5, 0, text, 2, 4.
  EXPECT_EQ(values, "50024");  // a new text reads as 0

  // The list now mixes attributes from the first load with one created separately. The new load
  // has to replace both sorts.
  ASSERT_EQ(LoadOf(loaded, record), static_cast<int>(record.size()));
  EXPECT_EQ(SaveOf(loaded), record);
}

// A link knows only the one after it: the walks backwards, the tail and the head must stay
// right through removals at either end and moves to the front.
TEST(AttrList, WalksBothWaysAfterEditsAtTheEnds) {
  CAttrList list;
  CAttributeBase* items[5] = {};
  for (int i = 0; i < 5; ++i) {
    items[i] = CreateAttribute(nullptr, CAttributeBase::kTypeInt);
    items[i]->SetInt(i);
    list.AddAttribute(items[i]);
  }
  list.RemoveAttribute(items[4]);
  list.RemoveAttribute(items[0]);
  ASSERT_NE(list.MoveAttribute(items[3], items[1], 0), nullptr);  // before the head
  ASSERT_NE(list.MoveAttribute(items[1], items[2], 1), nullptr);  // after the tail
  // The move just before made item 1 the tail. An append that still used the old tail, item 2,
  // would cut item 1 off.
  CAttributeBase* last = CreateAttribute(nullptr, CAttributeBase::kTypeInt);
  last->SetInt(9);
  list.AddAttribute(last);

  std::string forwards;
  list.ResetIterator();
  while (CAttributeBase* attribute = list.GetNextAttribute()) forwards += std::to_string(attribute->ToInt());
  std::string backwards;
  list.ResetIteratorAtTail();
  while (CAttributeBase* attribute = list.GetPrevAttribute()) backwards += std::to_string(attribute->ToInt());
  // The removals leave 1, 2, 3. Moving 3 before 1 gives 3, 1, 2, moving 1 after 2 gives 3, 2, 1,
  // and the append adds 9.
  EXPECT_EQ(forwards, "3219");
  EXPECT_EQ(backwards, "9123");
  EXPECT_EQ(list.GetCount(), 4);
}

// A binding travels with its attribute: inserts and moves around it leave every slot on the
// same attribute, a removed one leaves its slot empty, an attribute coming in is bound to
// nothing, and a clone's slots hold the clone's own attributes.
TEST(AttrList, BindingsFollowTheirAttributesThroughEdits) {
  SelectLanguage(0);
  auto display = Group(CAttrList::kKindDisplay, 1);
  constexpr int kSlots = CDisplayAttributes::kSlotCount;
  CAttributeBase* before[kSlots] = {};
  for (int slot = 0; slot < kSlots; ++slot) {
    before[slot] = display->GetBound(slot);
    // At first slot and position agree. The edits below break that, so the attributes are
    // remembered here by slot.
    ASSERT_EQ(before[slot], display->GetAttributeAt(slot)) << slot;
  }
  CAttributeBase* extra = CreateAttribute(nullptr, CAttributeBase::kTypeInt);
  ASSERT_NE(display->InsertAttributeAt(extra, 0), nullptr);
  ASSERT_NE(display->MoveAttribute(before[CDisplayAttributes::kFontSize], before[CDisplayAttributes::kTextAlign], 1),
            nullptr);
  ASSERT_NE(display->MoveAttribute(before[CDisplayAttributes::kTextAlign], before[CDisplayAttributes::kLineColor], 0),
            nullptr);
  display->RemoveAttribute(before[CDisplayAttributes::kBold]);
  display->AddAttribute(CreateAttribute(nullptr, CAttributeBase::kTypeBool));

  CAttributeBase* walked[kSlots] = {};
  for (CAttributeBase*& slot : walked) slot = extra;  // every entry must be written
  // One was inserted, one removed and one appended, so the list is one longer than the number of
  // slots.
  ASSERT_EQ(display->GetCount(), kSlots + 1);
  for (int slot = 0; slot < kSlots; ++slot) {
    CAttributeBase* expected = slot == CDisplayAttributes::kBold ? nullptr : before[slot];
    EXPECT_EQ(display->GetBound(slot), expected) << slot;
  }
  // This fills the array for all slots in one call and must agree with GetBound, including a null
  // for the removed attribute.
  display->GetBoundSlots(walked, kSlots);
  for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(walked[slot], display->GetBound(slot)) << slot;
  // A slot number outside the range gives null, at either end.
  EXPECT_EQ(display->GetBound(kSlots), nullptr);
  EXPECT_EQ(display->GetBound(-1), nullptr);

  std::unique_ptr<CAttrList> copy(display->Clone(nullptr));
  for (int slot = 0; slot < kSlots; ++slot) {
    CAttributeBase* bound = copy->GetBound(slot);
    if (bound) {
      EXPECT_NE(copy->FindNode(bound), nullptr) << slot;
    }
    // The clone's attributes must not be found in the original. For the empty slot this looks up
    // null, which must find nothing either.
    EXPECT_EQ(display->FindNode(bound), nullptr) << slot;
  }
}
