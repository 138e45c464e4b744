// What the collection of a project registers: the items of each control, and the alarm
// address that every screen polls.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/OtherAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIControlsDataMG.h"

namespace {

constexpr int kFX2N = 2001;

// ASSERT_NE can be used only in a function that returns void, and when it fails it leaves just
// this helper. The test is marked as failed but carries on with the attribute unset.
void SetItemData(CControlBase& control, LPCSTR name, int value) {
  CAttributeBase* attribute = control.GetDataAttributes()->FindAttribute(name);
  ASSERT_NE(attribute, nullptr) << name;
  attribute->SetInt(value);
}

class ControlItems : public testing::Test {
 protected:
  // The PLC goes on port 0 because Add puts each control on that port. The project is made current
  // before the screens are added, so whatever consults the current project while controls are made
  // finds this one.
  void SetUp() override {
    ASSERT_TRUE(m_project.ReplaceDevice(2020));
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    theApp.SetCurrentProject(&m_project);
    m_first = m_project.AddScreen();
    m_second = m_project.AddScreen();
    ASSERT_NE(m_second, nullptr);
  }
  // The application object outlives the fixture, so it must let go of m_project before that member
  // is destroyed.
  void TearDown() override { theApp.SetCurrentProject(nullptr); }
  // Creates the control, hands it to the screen and gives it the port and station that the
  // expected items are checked against. The result is null when the factory has no such type, so
  // callers test it before use.
  CControlBase* Add(CScreenBase* screen, int type, int id) {
    CControlBase* control = CreateControl(type, screen, 1, 0);
    if (control == nullptr) return nullptr;
    screen->AddControl(control, id);
    control->SetID(id);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    return control;
  }
  // Turns a D register number into the address that the collected items carry. Expected values go
  // through the same conversion, so the tests hold no raw device addresses.
  int Register(int index) const {
    return m_project.GetDevice()->GetRegisterDeviceAddress(0, CPLCMitsubishiBase::kRegisterD, index);
  }
  // Walks the runs from the start; GetNext moves `position` on and returns null after the last
  // one. Both ends of a run belong to it. A null group counts as having no runs, so the answer is
  // false.
  static bool CoilRunsHold(const CNumberGroup* coils, DWORD address) {
    std::size_t position = 0;
    while (const auto* run = coils != nullptr ? coils->GetNext(position) : nullptr)
      if (run->first <= address && address <= run->last) return true;
    return false;
  }

  // Declared first, so it is ready before the project is built and is destroyed only after the
  // project is gone.
  device_test::CDeviceTestEnvironment m_environment;
  CProject m_project;
  CScreenBase* m_first = nullptr;
  CScreenBase* m_second = nullptr;
};

TEST_F(ControlItems, EachControlGetsItsReadAndWriteItemsByType) {
  CControlBase* number = Add(m_first, 14, 1);
  ASSERT_NE(number, nullptr);
  number->SetRegisterType(CPLCMitsubishiBase::kRegisterD);
  number->SetRegisterAddr(100);
  SetItemData(*number, "Var Type", 5);  // float: two registers
  // With this switch on, the control writes to another address than it reads, so two items are
  // expected. As a float takes two registers, they cover D100 to D101 and D200 to D201.
  SetItemData(*number, "RW Address Diff", 1);
  SetItemData(*number, "Write Register", CPLCMitsubishiBase::kRegisterD);
  SetItemData(*number, "Write Register Address", 200);
  CControlBase* bit = Add(m_first, 8, 2);
  SetItemData(*bit, "Coil", CPLCMitsubishiBase::kCoilM);
  bit->SetCoilAddr(5);
  CControlBase* page = Add(m_first, 10, 3);
  // The same page button reads two registers when Concurrency is 1, as the table in the next test
  // shows. With 0 it only changes the page and gets no node.
  SetItemData(*page, "Concurrency", 0);

  CHMICommManager master(false);
  CHMIControlsDataMG collector(&master);
  // Collecting is what attaches a node to each control that has something to read, so GetCommNode
  // is looked at only after this call.
  collector.CollectProject(&m_project);

  CHMIControlsCommNode* items = number->GetCommNode();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetItemCount(), 2);
  struct {
    DWORD first, last;
  } expected[] = {{static_cast<DWORD>(Register(100)), static_cast<DWORD>(Register(100) + 1)},
                  {static_cast<DWORD>(Register(200)), static_cast<DWORD>(Register(200) + 1)}};
  for (int i = 0; i < 2; ++i) {
    // `internal` starts at 9, so the 0 expected below must have been written by GetItem and cannot
    // be a leftover.
    BYTE station = 0, internal = 9;
    DWORD first = 0, last = 0;
    items->GetItem(i, station, internal, first, last);
    EXPECT_EQ(station, 1);
    EXPECT_EQ(internal, 0);
    EXPECT_EQ(first, expected[i].first) << i;
    EXPECT_EQ(last, expected[i].last) << i;
  }
  ASSERT_NE(bit->GetCommNode(), nullptr);
  EXPECT_EQ(bit->GetCommNode()->GetItemCount(), 1);
  EXPECT_EQ(page->GetCommNode(), nullptr) << "a page button that only jumps reads nothing";
  // Outside the items the outputs stay as they were.
  BYTE station = 77, internal = 77;
  DWORD first = 77, last = 77;
  items->GetItem(2, station, internal, first, last);
  EXPECT_EQ(first, 77u);
}

// Sets the attribute in whichever of the control's groups holds it; false when none does.
bool SetAnyGroup(CControlBase& control, LPCSTR name, int value) {
  // The groups are searched in this order and the first match is the only one set. A control may
  // lack a group, so null entries are passed over.
  const CAttrList* groups[] = {control.GetDataAttributes(), control.GetCustomAttributes(),
                               control.GetDisplayAttributes(), control.GetOtherAttributes()};
  for (const CAttrList* group : groups) {
    CAttributeBase* attribute = group != nullptr ? group->FindAttribute(name) : nullptr;
    if (attribute == nullptr) continue;
    attribute->SetInt(value);
    return true;
  }
  return false;
}

// Every control type with "Var Type" set to a double word, "Text Length" 20 and "Display
// Type" 1 where it has them, Concurrency 1 on the page button: how many registers or coils
// its read item covers (0: the type reads nothing of its own).
TEST_F(ControlItems, EachTypeReadsAsManyAddressesAsItsSettingsAsk) {
  struct Case {
    int type;
    int count;
    bool coil;
  };
  // A double word takes two registers, and 20 characters at two to a register make 10, the count
  // of type 37. A coil item always covers a single address. Types with a count of 0 must end up
  // without a node, not with an empty one.
  const Case cases[] = {
      {1, 0, false},  {2, 0, false},  {3, 0, false},  {4, 0, false},  {5, 0, false},  {6, 0, false},
      {7, 0, false},  {8, 1, true},   {9, 2, false},  {10, 2, false}, {11, 0, false}, {12, 1, true},
      {13, 2, false}, {14, 2, false}, {15, 1, false}, {16, 2, false}, {17, 1, true},  {18, 1, true},
      {19, 6, false}, {20, 2, false}, {21, 0, false}, {22, 0, false}, {23, 0, false}, {24, 0, false}, {25, 2, false},
      {26, 1, false}, {27, 0, false}, {28, 1, false}, {29, 2, false}, {30, 0, false}, {31, 2, false},
      {32, 2, false}, {33, 0, false}, {34, 2, false}, {35, 1, false}, {36, 2, false}, {37, 10, false},
      {38, 0, false},
  };
  // Pairs each case with the control made for it, because the check runs later on a loaded copy
  // and needs the control's ID to find its counterpart.
  std::vector<std::pair<const Case*, CControlBase*>> made;
  int id = 1;
  for (const Case& c : cases) {
    CControlBase* control = Add(m_first, c.type, id++);
    ASSERT_NE(control, nullptr) << c.type;
    // Every control is given both a register and a coil, so it is the type itself that decides
    // which of the two is read.
    control->SetRegisterType(CPLCMitsubishiBase::kRegisterD);
    control->SetRegisterAddr(100);
    control->SetCoilType(CPLCMitsubishiBase::kCoilM);
    control->SetCoilAddr(5);
    // The results are ignored on purpose, since many types lack one or more of these attributes.
    SetAnyGroup(*control, "Var Type", 3);
    SetAnyGroup(*control, "Text Length", 20);
    SetAnyGroup(*control, "Concurrency", 1);
    // For this type the setting must exist, because its expected count of 6 holds for Display Type
    // 1. A missing attribute is reported here and not as a puzzling count later.
    if (c.type == 19) {
      EXPECT_TRUE(SetAnyGroup(*control, "Display Type", 1));
    }
    // A curve takes its addresses from its channel records and not from the common register
    // settings. The record is copied, its first channel is pointed at the same D100 with the same
    // double word type, and the whole is set back.
    if (auto* curve = dynamic_cast<CControlCurve*>(control)) {
      tagCurveData data = *curve->GetCurveData();
      tagCurveChannel& channel = data.channels.at(0);
      channel.station = 1;
      channel.dataType = CPLCMitsubishiBase::kRegisterD;
      channel.address = 100;
      channel.varType = 3;
      curve->SetCurveData(data);
    }
    made.emplace_back(&c, control);
  }
  // The simulation runs the project as saved and loaded again.
  const int size = m_project.Save(nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  ASSERT_EQ(m_project.Save(bytes.data(), static_cast<UINT>(size)), size);
  CProject loaded;
  theApp.SetCurrentProject(&loaded);
  // The flag is raised only around Load and taken down again before anything is collected from the
  // project.
  loaded.SetJustLoaded(1);
  ASSERT_EQ(loaded.Load(bytes.data(), static_cast<DWORD>(size)), size);
  loaded.SetJustLoaded(0);
  CHMICommManager master(false);
  CHMIControlsDataMG collector(&master);
  collector.CollectProject(&loaded);
  // The project may hold other screens before m_first, so its position is looked up and the loaded
  // screen is taken from the same position.
  int index = 0;
  while (m_project.GetScreensList()->GetScreenAt(index) != m_first) ++index;
  CScreenBase* page = loaded.GetScreensList()->GetScreenAt(index);
  ASSERT_NE(page, nullptr);
  for (const auto& [c, made_control] : made) {
    // Loading creates new control objects, so the pointers in `made` can't be used here; the ID is
    // what survives the saving.
    CControlBase* control = page->FindControlById(made_control->GetID());
    ASSERT_NE(control, nullptr) << "type " << c->type;
    CHMIControlsCommNode* items = control->GetCommNode();
    if (c->count == 0) {
      EXPECT_EQ(items, nullptr) << "type " << c->type;
      continue;
    }
    ASSERT_NE(items, nullptr) << "type " << c->type;
    BYTE station = 0, internal = 0;
    DWORD first = 0, last = 0;
    items->GetItem(0, station, internal, first, last);
    // Both ends belong to the item, so D100 to D101 gives a difference of 1 and a count of 2.
    EXPECT_EQ(static_cast<int>(last - first + 1), c->count) << "type " << c->type;
    const DWORD expectedFirst = c->coil ? static_cast<DWORD>(m_project.GetDevice()->GetCoilDeviceAddress(
                                              0, CPLCMitsubishiBase::kCoilM, 5, 1))
                                        : static_cast<DWORD>(Register(100));
    EXPECT_EQ(first, expectedFirst) << "type " << c->type;
  }
}

TEST_F(ControlItems, AnAlarmIsPolledOnEveryScreen) {
  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info().port = 0;
  alarm->Info().station = 1;
  // Data type 0 makes the alarm watch a bit, so its address, 40, is that of a coil and has to be
  // sought among the coil runs.
  alarm->Info().dataType = 0;
  alarm->Info().addressType = CPLCMitsubishiBase::kCoilM;
  alarm->Info().address = 40;
  // The project takes over the node, and `alarm` is null afterwards.
  ASSERT_TRUE(m_project.GetAlarmDataMG()->AppendNode(std::move(alarm)));
  CHMICommManager master(false);
  CHMIControlsDataMG collector(&master);
  collector.CollectProject(&m_project);
  const DWORD coil =
      static_cast<DWORD>(m_project.GetDevice()->GetCoilDeviceAddress(0, CPLCMitsubishiBase::kCoilM, 40, 1));
  int screens = 0;
  // The alarm belongs to the project and not to a page, so its coil must appear in the plan of
  // each screen, although neither screen has a control that reads it.
  for (const auto& entry : master.GetPlan()) {
    EXPECT_TRUE(CoilRunsHold(entry->coils.get(), coil));
    ++screens;
  }
  // An empty plan would pass the loop without a single check, so the number of entries is compared
  // as well.
  EXPECT_EQ(screens, m_project.GetScreensList()->GetScreenCount()) << "one plan entry per screen";
}

TEST_F(ControlItems, AnimationsMakeTheirPagesAnimationArea) {
  const RECT places[] = {{10, 20, 60, 50}, {100, 5, 130, 40}};
  for (const RECT& place : places) {
    // `place` refers to the array element itself, so the difference of the addresses is its index,
    // and the two animations get the IDs 1 and 2.
    CControlBase* animation = Add(m_first, 18, static_cast<int>(&place - places) + 1);
    ASSERT_NE(animation, nullptr);
    animation->SetX(place.left);
    animation->SetY(place.top);
    // Controls store a size and not a right and bottom edge, so the rectangles are converted: the
    // first is 50 by 30, the second 30 by 35.
    animation->SetWidth(place.right - place.left);
    animation->SetHeight(place.bottom - place.top);
  }
  CHMICommManager master(false);
  CHMIControlsDataMG collector(&master);
  collector.CollectProject(&m_project);
  RECT area{};
  ASSERT_TRUE(m_first->GetAnimationArea(area));
  // The area is the smallest rectangle around both animations. Left 10 and bottom 50 come from the
  // first, top 5 and right 130 from the second, so neither one alone could give this result.
  EXPECT_EQ(area.left, 10);
  EXPECT_EQ(area.top, 5);
  EXPECT_EQ(area.right, 130);
  EXPECT_EQ(area.bottom, 50);
  EXPECT_FALSE(m_second->GetAnimationArea(area)) << "a page without animations has no area";
}

}  // namespace
