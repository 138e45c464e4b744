// Editing a page as the view does it: selecting, arranging, copying and pasting real
// controls on an 800 x 480 FX2N panel at zoom 1 (view and screen coordinates agree).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "properties/FontNameDspF.h"
#include "project/DefaultAttributes.h"
#include "platform/win/Geometry.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/EventBase.h"
#include "project/Group.h"
#include "project/NotifyWindow.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

constexpr int kFX2N = 2001;
constexpr int kRectangle = 2;
constexpr int kText = 6;
constexpr int kPicture = 7;
constexpr int kWordButton = 9;

struct Box {
  int x, y, w, h;
};

std::unique_ptr<CScreenBase> MakePage(CDeviceBase* device) {
  auto page = std::make_unique<CScreenBase>(1);
  page->SetDevice(device);
  page->SetZoomRate(1.0);
  return page;
}

class ScreenEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    // Pasted texts are measured in their control's font.
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    CFontNameDspF::GetInstance()->BuildFontList();
    CDefaultAttributes::GetInstance().LoadDefaults();
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    m_page = MakePage(m_device.get());
  }

  CControlBase* Add(int type, Box box, CScreenBase* page = nullptr) {
    if (!page) page = m_page.get();
    CControlBase* control = page->CreateControl(type);
    EXPECT_NE(control, nullptr) << type;
    control->SetWidth(box.w);
    control->SetHeight(box.h);
    control->SetX(box.x);
    control->SetY(box.y);
    page->ClearSelection(nullptr);
    return control;
  }

  void Select(std::initializer_list<CControlBase*> controls) {
    m_page->ClearSelection(nullptr);
    for (CControlBase* control : controls) m_page->SelectControl(control);
    m_page->MarkSelection(nullptr, 0);
  }

  std::vector<int> Marks() const {
    std::vector<int> marks;
    for (auto* node = m_page->GetSelection().GetHead(); node; node = node->pNext)
      marks.push_back(node->pItem->GetMultiSelect());
    return marks;
  }

  std::vector<CControlBase*> Selection() const {
    std::vector<CControlBase*> controls;
    for (auto* node = m_page->GetSelection().GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
    return controls;
  }

  std::vector<CControlBase*> ZOrder(CScreenBase* page = nullptr) const {
    if (!page) page = m_page.get();
    std::vector<CControlBase*> controls;
    for (auto* node = page->GetZOrder().GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
    return controls;
  }

  static Box BoxOf(CControlBase* control) {
    return Box{control->GetX(), control->GetY(), control->GetWidth(), control->GetHeight()};
  }

  Bytes Copy() {
    const int size = m_page->CopySelection(nullptr, 0, 0);
    Bytes payload(static_cast<std::size_t>(size));
    EXPECT_EQ(m_page->CopySelection(payload.data(), static_cast<UINT>(payload.size()), 0), size);
    return payload;
  }

  // As the editor shell pastes: the source first, then the records from the count field.
  static int Paste(CScreenBase& page, const Bytes& payload, int sameScreen) {
    DWORD size = 0, tick = 0;
    std::memcpy(&size, payload.data(), 4);
    std::memcpy(&tick, payload.data() + 4, 4);
    page.SetPasteSource(size, tick, sameScreen);
    return page.PasteControls(payload.data() + 8, static_cast<UINT>(payload.size() - 8));
  }

  std::unique_ptr<CDeviceBase> m_device;
  std::unique_ptr<CScreenBase> m_page;
};

bool operator==(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
}

}  // namespace

TEST_F(ScreenEditingTest, ClicksSelectToggleAndMakePrimary) {
  CControlBase* a = Add(kRectangle, {10, 10, 50, 50});
  CControlBase* b = Add(kRectangle, {100, 10, 50, 50});
  CControlBase* c = Add(kRectangle, {200, 10, 50, 50});
  RECT dirty{};
  EXPECT_EQ(m_page->ClickSelect(0, 0, POINT{20, 20}, &dirty), 1);
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{a}));
  EXPECT_EQ(Marks(), (std::vector<int>{0}));
  EXPECT_EQ(CRect(dirty), CRect(3, 3, 67, 67));  // the handles' margin of 7

  m_page->ClickSelect(0, 1, POINT{110, 20}, nullptr);
  m_page->ClickSelect(0, 1, POINT{210, 20}, nullptr);
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{a, b, c}));
  EXPECT_EQ(Marks(), (std::vector<int>{2, 2, 1}));

  m_page->ClickSelect(1, 0, POINT{20, 20}, nullptr);  // Control: a becomes the primary
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{b, c, a}));
  EXPECT_EQ(Marks(), (std::vector<int>{2, 2, 1}));

  m_page->ClickSelect(0, 1, POINT{110, 20}, nullptr);  // Shift on a selected control removes it
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{c, a}));
  EXPECT_EQ(b->IsSelected(), 0);

  m_page->ClickSelect(0, 0, POINT{210, 20}, nullptr);  // plain click on the selection keeps it
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{c, a}));
  EXPECT_EQ(m_page->ClickSelect(0, 0, POINT{500, 400}, nullptr), 0);
  EXPECT_EQ(m_page->GetSelection().GetCount(), 0);
  EXPECT_EQ(a->IsSelected() + c->IsSelected(), 0);
}

TEST_F(ScreenEditingTest, BandAndKeyboardSelection) {
  CControlBase* a = Add(kRectangle, {10, 10, 50, 50});
  CControlBase* b = Add(kRectangle, {100, 10, 50, 50});
  CControlBase* c = Add(kRectangle, {200, 10, 50, 50});
  m_page->RubberBandSelect(0, RECT{0, 0, 155, 100}, 0);
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{a, b}));
  m_page->RubberBandSelect(0, RECT{0, 0, 120, 100}, 1);  // touching is enough
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{a, b}));
  m_page->RubberBandSelect(1, RECT{90, 0, 300, 100}, 0);  // shift toggles
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{a, c}));
  EXPECT_EQ(Marks(), (std::vector<int>{2, 1}));

  struct Case {
    CControlBase* from;
    int backwards;
    CControlBase* selected;
    int result;
  };
  const Case cases[] = {
      {a, 0, b, 0}, {b, 1, a, 0},       {c, 0, a, 1},  // forward from the top control starts again at the bottom
      {a, 1, c, 1}, {nullptr, 0, a, 1},
  };
  for (const Case& k : cases) {
    m_page->ClearSelection(nullptr);
    if (k.from) m_page->SelectControl(k.from);
    EXPECT_EQ(m_page->SelectNextPrev(k.backwards), k.result);
    EXPECT_EQ(Selection(), (std::vector<CControlBase*>{k.selected}));
  }
}

TEST_F(ScreenEditingTest, AlignmentKeepsALockedPrimaryAndMovesTheOthers) {
  struct Case {
    int command;
    Box other;
  };
  // The other control is 40 x 20 at (300, 300); the primary 100 x 60 at (50, 80).
  const Case cases[] = {
      {2200, {50, 300, 40, 20}},  {1220, {110, 300, 40, 20}}, {2201, {300, 80, 40, 20}},
      {2202, {300, 120, 40, 20}}, {2203, {80, 300, 40, 20}},  {2204, {300, 100, 40, 20}},
  };
  for (const Case& k : cases) {
    auto page = MakePage(m_device.get());
    m_page.swap(page);
    CControlBase* other = Add(kRectangle, {300, 300, 40, 20});
    CControlBase* primary = Add(kRectangle, {50, 80, 100, 60});
    primary->SetLock(1);
    Select({other, primary});
    EXPECT_EQ(m_page->AlignSelection(k.command), 1) << k.command;
    EXPECT_EQ(BoxOf(other), k.other) << k.command;
    EXPECT_EQ(BoxOf(primary), (Box{50, 80, 100, 60})) << k.command;
  }
  EXPECT_EQ(m_page->AlignSelection(2204), 0);  // nothing changes a second time
}

TEST_F(ScreenEditingTest, SpacingAndSameSize) {
  // Widths 100 + 100 + 100 over a span of 250: the gap is -25 (toward zero of -50 / 2).
  CControlBase* right = Add(kRectangle, {150, 10, 100, 30});
  CControlBase* left = Add(kRectangle, {0, 10, 100, 30});
  CControlBase* middle = Add(kRectangle, {60, 10, 100, 30});
  Select({right, left, middle});
  EXPECT_EQ(m_page->SpaceSelection(0), 1);
  EXPECT_EQ(left->GetX(), 0);
  EXPECT_EQ(middle->GetX(), 75);
  EXPECT_EQ(right->GetX(), 150);

  // Vertical: a gap of (127 - 90) / 2 = 18.
  left->SetY(0), middle->SetY(40), right->SetY(97);
  EXPECT_EQ(m_page->SpaceSelection(1), 1);
  EXPECT_EQ(middle->GetY(), 48);
  EXPECT_EQ(right->GetY(), 96);
  Select({left, middle});
  EXPECT_EQ(m_page->SpaceSelection(0), 0);  // needs three

  middle->SetWidth(40);
  middle->SetHeight(50);
  Select({middle, left, right});
  right->SetWidth(70);
  EXPECT_EQ(m_page->MakeSameSize(1), 1);
  EXPECT_EQ(BoxOf(middle).w, 70);
  EXPECT_EQ(BoxOf(middle).h, 50);
  EXPECT_EQ(m_page->MakeSameSize(3), 1);
  EXPECT_EQ(BoxOf(left), (Box{0, 0, 70, 30}));
  EXPECT_EQ(BoxOf(middle), (Box{75, 48, 70, 30}));
}

TEST_F(ScreenEditingTest, ZOrderCommands) {
  CControlBase* a = Add(kRectangle, {0, 0, 10, 10});
  CControlBase* b = Add(kRectangle, {0, 0, 10, 10});
  CControlBase* c = Add(kRectangle, {0, 0, 10, 10});
  struct Case {
    CControlBase* selected;
    int end, step, result;
    std::vector<CControlBase*> order;
  };
  const Case cases[] = {
      {a, 1, 0, 1, {b, c, a}},  {a, 1, 0, 0, {b, c, a}},  // already on top
      {a, -1, 0, 1, {a, b, c}}, {a, 0, 1, 1, {b, a, c}}, {c, 0, 1, 0, {b, a, c}}, {c, 0, -1, 1, {b, c, a}},
  };
  for (const Case& k : cases) {
    Select({k.selected});
    EXPECT_EQ(m_page->ReorderSelected(k.end, k.step), k.result);
    EXPECT_EQ(ZOrder(), k.order);
  }
}

TEST_F(ScreenEditingTest, DeleteLeavesLockedControlsAndGroupsFlatten) {
  CControlBase* a = Add(kRectangle, {0, 0, 10, 10});
  CControlBase* b = Add(kRectangle, {20, 0, 10, 10});
  CControlBase* c = Add(kRectangle, {40, 0, 10, 10});
  CControlBase* d = Add(kRectangle, {60, 0, 10, 10});
  Select({a, b});
  m_page->GroupSelected();
  Select({c, d});
  m_page->GroupSelected();
  Select({a, c});
  m_page->GroupSelected();  // both groups merge into one of all four
  ASSERT_EQ(m_page->GetGroups().GetCount(), 1);
  EXPECT_EQ(m_page->GetGroups().GetHead()->pItem->GetCount(), 2);
  for (CControlBase* control : {a, c})
    EXPECT_EQ(control->GetGroup(), m_page->GetGroups().GetHead()->pItem->GetNumber());
  EXPECT_EQ(b->GetGroup() + d->GetGroup(), 0);
  m_page->UngroupSelected();
  EXPECT_EQ(m_page->GetGroups().GetCount(), 0);
  EXPECT_EQ(a->GetGroup(), 0);

  b->SetLock(1);
  Select({a, b, c});
  EXPECT_EQ(m_page->DeleteSelected(), 0);
  EXPECT_EQ(ZOrder(), (std::vector<CControlBase*>{b, d}));
  EXPECT_EQ(Selection(), (std::vector<CControlBase*>{b}));
  Select({d});
  EXPECT_EQ(m_page->DeleteSelected(), 1);
}

TEST_F(ScreenEditingTest, MultipleCopyCountsTheAddressInVisitingOrder) {
  CControlBase* source = Add(kWordButton, {10, 10, 60, 30});
  ASSERT_EQ(source->IsRegisterAddrShown(), 1);
  source->SetRegisterAddr(100);
  struct Case {
    int increasing, rowOrder;
    WORD step;
    std::vector<int> addresses;
    std::vector<Box> boxes;
  };
  // Three columns, two rows, 5 pixels apart: spacing 65 across and 35 down.
  const Case cases[] = {
      {1,
       1,
       2,
       {102, 104, 106, 108, 110},
       {{75, 10, 60, 30}, {140, 10, 60, 30}, {10, 45, 60, 30}, {75, 45, 60, 30}, {140, 45, 60, 30}}},
      {1,
       0,
       2,
       {102, 104, 106, 108, 110},
       {{10, 45, 60, 30}, {75, 10, 60, 30}, {75, 45, 60, 30}, {140, 10, 60, 30}, {140, 45, 60, 30}}},
      {0, 1, 30, {70, 40, 10, 0, 0}, {}},  // never below 0
  };
  for (const Case& k : cases) {
    auto page = MakePage(m_device.get());
    m_page.swap(page);
    CControlBase* copySource = source->Clone(m_page.get(), 1);
    m_page->AddControl(copySource, 0);  // the copy took ID 1 of its new page
    Select({copySource});
    m_page->MultipleCopy(3, 2, 5, 5, k.increasing, k.rowOrder, k.step);
    std::vector<int> addresses;
    std::vector<Box> boxes;
    std::vector<int> ids;
    for (CControlBase* copy : Selection()) {
      addresses.push_back(copy->GetRegisterAddr());
      boxes.push_back(BoxOf(copy));
      ids.push_back(copy->GetID());
    }
    EXPECT_EQ(addresses, k.addresses);
    if (!k.boxes.empty()) {
      EXPECT_EQ(boxes, k.boxes);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 2, 1}));  // the walk stops after two
    EXPECT_EQ(copySource->IsSelected(), 0);
    m_page.swap(page);
  }
}

// The controls that work on one coil (bit button, light, simple light, animation, buzzer,
// message box) step their coil from copy to copy: their grid lists no register of their own,
// and the one they carry unused stays as it was.
TEST_F(ScreenEditingTest, MultipleCopyOfACoilControlCountsItsCoil) {
  for (const int type : {8, 12, 17, 18, 30, 38}) {
    SCOPED_TRACE(type);
    m_page = MakePage(m_device.get());
    CControlBase* source = Add(type, {10, 10, 60, 30});
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->IsRegisterAddrShown(), 0);
    ASSERT_EQ(source->IsCoilAddrShown(), 1);
    source->SetCoilAddr(10);
    source->SetRegisterAddr(50);
    Select({source});
    m_page->MultipleCopy(3, 1, 5, 0, 1, 1, 1);
    std::vector<int> coils, registers;
    for (CControlBase* copy : Selection()) {
      coils.push_back(copy->GetCoilAddr());
      registers.push_back(copy->GetRegisterAddr());
    }
    EXPECT_EQ(coils, (std::vector<int>{11, 12}));
    EXPECT_EQ(registers, (std::vector<int>{50, 50}));
  }
}

// Each control type offers in its grid the one address it works on (a register or a coil)
// or none, so that the address label, the multiple copy and the compile check follow that
// address and never one the control carries unused.
TEST_F(ScreenEditingTest, EachTypeOffersTheAddressItUses) {
  enum Uses { kNone, kRegister, kCoil };
  const std::vector<std::pair<Uses, std::vector<int>>> table = {
      {kNone, {1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 21, 22, 23, 24, 27, 33}},
      {kRegister, {9, 13, 14, 15, 16, 19, 25, 26, 28, 29, 31, 32, 34, 35, 36, 37}},
      {kCoil, {8, 12, 17, 18, 30, 38}},
  };
  int types = 0;
  for (const auto& [uses, typeList] : table) {
    for (const int type : typeList) {
      SCOPED_TRACE(type);
      ++types;
      m_page = MakePage(m_device.get());
      CControlBase* control = Add(type, {10, 10, 120, 60});
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->IsRegisterAddrShown(), uses == kRegister ? 1 : 0);
      EXPECT_EQ(control->IsCoilAddrShown(), uses == kCoil ? 1 : 0);
      if (uses != kRegister) continue;
      // A coil it never uses does not fail its compile, and copies count its register.
      control->SetRegisterAddr(100);
      control->SetCoilAddr(999999);
      control->SetCOMPort(0);  // the FX2N's
      control->SetRegisterType(0);
      EXPECT_EQ(control->CheckAddresses(nullptr), 1);
      Select({control});
      m_page->MultipleCopy(2, 1, 5, 0, 1, 1, 1);
      std::vector<int> registers;
      for (CControlBase* copy : Selection()) registers.push_back(copy->GetRegisterAddr());
      EXPECT_EQ(registers, (std::vector<int>{101}));
    }
  }
  EXPECT_EQ(types, 38);
}

TEST_F(ScreenEditingTest, CopyAndPasteGiveEqualControlsWithNewIds) {
  CControlBase* text = Add(kText, {30, 40, 120, 30});
  text->SetText("Pump 1");
  text->SetLock(1);
  CControlBase* button = Add(kWordButton, {200, 40, 80, 30});
  button->SetRegisterAddr(321);
  CControlBase* box = Add(kRectangle, {10, 100, 300, 200});
  Select({box, text, button});
  m_page->GroupSelected();
  const Bytes payload = Copy();
  DWORD head[3] = {};
  std::memcpy(head, payload.data(), sizeof head);
  EXPECT_EQ(head[0], payload.size());
  EXPECT_EQ(head[2], 3u);

  auto other = MakePage(m_device.get());
  for (int i = 0; i < 5; ++i) other->NextControlId();  // IDs 1..5 are taken there
  EXPECT_EQ(Paste(*other, payload, 0), static_cast<int>(payload.size() - 8));
  const std::vector<CControlBase*> pasted = ZOrder(other.get());
  const std::vector<CControlBase*> source = ZOrder();
  ASSERT_EQ(pasted.size(), 3u);
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    EXPECT_EQ(pasted[i]->GetType(), source[i]->GetType());
    EXPECT_EQ(pasted[i]->GetID(), static_cast<int>(6 + i));  // another page: positions as stored
    EXPECT_EQ(BoxOf(pasted[i]), BoxOf(source[i]));
    EXPECT_EQ(pasted[i]->GetLock(), 0);
    CControlBase::AttributeList changed;
    pasted[i]->CollectChangedAttributes(*source[i], changed);
    std::vector<std::string> names;
    for (auto* node = changed.GetHead(); node; node = node->pNext) names.push_back(node->pItem->GetName());
    changed.DeleteAll();
    // Only what a paste is meant to change: the ID (and the name made from it), the lock, the
    // group number, the marks.
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names)
      EXPECT_TRUE(name == "ID" || name == "Name" || name == "Lock" || name == "Group" || name == "Selected" ||
                  name == "Multi-select")
          << name << " of type " << source[i]->GetType();
  }
  EXPECT_EQ(std::string(pasted[0]->GetText()), "Pump 1");
  EXPECT_EQ(pasted[1]->GetRegisterAddr(), 321);
  EXPECT_EQ(other->GetGroups().GetCount(), 1);  // still one group, on the new page
  EXPECT_EQ(other->GetGroups().GetHead()->pItem->GetCount(), 3);
  EXPECT_EQ(Marks().size(), 3u);

  // A cut removes the copied controls, locked ones too.
  Select({text, box});
  const int size = m_page->CopySelection(nullptr, 0, 1);
  ASSERT_EQ(m_page->GetControlCount(), 3);  // the size query never cuts
  Bytes cut(static_cast<std::size_t>(size));
  EXPECT_EQ(m_page->CopySelection(cut.data(), static_cast<UINT>(cut.size()), 1), size);
  EXPECT_EQ(ZOrder(), (std::vector<CControlBase*>{button}));
}

TEST_F(ScreenEditingTest, PastesStepDownAndRightAndStayOnThePage) {
  Add(kRectangle, {100, 50, 40, 20});
  Select({ZOrder()[0]});
  const Bytes payload = Copy();
  for (int step : {6, 12, 18}) {
    Paste(*m_page, payload, 1);
    EXPECT_EQ(BoxOf(Selection()[0]), (Box{100 + step, 50 + step, 40, 20}));
  }
  Paste(*m_page, payload, 0);  // the same content again: the steps go on
  EXPECT_EQ(BoxOf(Selection()[0]), (Box{124, 74, 40, 20}));

  struct Case {
    Box stored;
    int sameScreen;
    Box placed;
  };
  const Case cases[] = {
      {{700, 50, 150, 20}, 0, {650, 50, 150, 20}},  // past the right edge: ends at it
      {{100, 470, 40, 30}, 0, {100, 450, 40, 30}},  // past the bottom
      {{796, 50, 4, 20}, 1, {796, 56, 4, 20}},      // the step would leave: x steps restart
  };
  for (const Case& k : cases) {
    auto source = MakePage(m_device.get());
    // Stored by a larger panel: the page's own handlers would have kept it inside.
    CEventBase::SetGlobalEnabled(0);
    CControlBase* control = Add(kRectangle, k.stored, source.get());
    CEventBase::SetGlobalEnabled(1);
    source->SelectControl(control);
    const int size = source->CopySelection(nullptr, 0, 0);
    Bytes bytes(static_cast<std::size_t>(size));
    source->CopySelection(bytes.data(), static_cast<UINT>(size), 0);
    auto target = MakePage(m_device.get());
    Paste(*target, bytes, k.sameScreen);
    EXPECT_EQ(BoxOf(ZOrder(target.get())[0]), k.placed) << k.stored;
  }
}

TEST_F(ScreenEditingTest, HostilePayloadsPasteWhatIsWholeAndNoMore) {
  CControlBase* a = Add(kRectangle, {10, 10, 40, 20});
  CControlBase* b = Add(kRectangle, {60, 10, 40, 20});
  Select({a, b});
  const Bytes payload = Copy();
  const std::size_t firstRecord = 12 + static_cast<std::size_t>(a->Save(nullptr, 0));
  struct Case {
    const char* what;
    Bytes bytes;
    int pasted;
  };
  Bytes unknownType = payload;
  unknownType[firstRecord] = 99;
  Bytes shortened(payload.begin(), payload.end() - 3);
  Bytes manyCounted = payload;
  manyCounted[8] = 0xFF, manyCounted[9] = 0xFF, manyCounted[10] = 0xFF, manyCounted[11] = 0x7F;
  const Case cases[] = {
      {"whole", payload, 2},
      {"second record of no class", unknownType, 1},
      {"second record cut short", shortened, 1},
      {"count far beyond the bytes", manyCounted, 2},
      {"count only", Bytes(payload.begin(), payload.begin() + 12), 0},
  };
  for (const Case& k : cases) {
    auto target = MakePage(m_device.get());
    const int used = Paste(*target, k.bytes, 0);
    EXPECT_EQ(target->GetControlCount(), k.pasted) << k.what;
    EXPECT_LE(used, static_cast<int>(k.bytes.size() - 8)) << k.what;
  }
  auto target = MakePage(m_device.get());
  EXPECT_EQ(target->PasteControls(payload.data() + 8, 2), 0);  // not even a count
  EXPECT_EQ(target->GetControlCount(), 0);
}

TEST_F(ScreenEditingTest, PastedTextTakesItsFirstLine) {
  struct Case {
    const char* clipboard;
    const char* text;
  };
  const Case cases[] = {{"  Tank level \t\r\nsecond", "Tank level"}, {"\tValve\nnext\r\n", "Valve"}, {"x", "x"}};
  for (const Case& k : cases) {
    auto page = MakePage(m_device.get());
    ASSERT_EQ(page->PasteText(k.clipboard), 1);
    ASSERT_EQ(page->GetControlCount(), 1);
    CControlBase* label = page->GetZOrder().GetHead()->pItem;
    EXPECT_EQ(label->GetType(), kText);
    EXPECT_EQ(std::string(label->GetText()), k.text);
    EXPECT_GT(label->GetWidth(), 3);
    EXPECT_EQ(label->IsSelected(), 1);
  }
  // One text control selected: it takes the text instead.
  CControlBase* label = Add(kText, {10, 10, 100, 30});
  Select({label});
  const char16_t wide[] = u" Motor 2 \r\nrest";
  EXPECT_EQ(m_page->PasteTextW(wide), 1);
  EXPECT_EQ(std::u16string(label->GetTextW()), u"Motor 2");
  EXPECT_EQ(m_page->GetControlCount(), 1);
  // Each new text control steps on: the second lies 6 pixels further.
  auto page = MakePage(m_device.get());
  page->PasteText("one");
  page->ClearSelection(nullptr);  // else the selected text would take the second one
  page->PasteText("two");
  EXPECT_EQ(page->GetZOrder().GetTail()->pItem->GetX(), page->GetZOrder().GetHead()->pItem->GetX() + 6);
}

TEST_F(ScreenEditingTest, PendingControlIsAddedOnlyWithASize) {
  m_page->NewPendingControl(kRectangle);
  ASSERT_NE(m_page->GetPendingControl(), nullptr);
  m_page->SizePendingControl(RECT{20, 30, 120, 90}, 0);
  RECT nothing{20, 30, 20, 30};
  EXPECT_EQ(m_page->FinishPendingControl(nothing), 0);
  RECT drawn{20, 30, 120, 90};
  EXPECT_EQ(m_page->FinishPendingControl(drawn), 1);
  EXPECT_EQ(m_page->GetPendingControl(), nullptr);
  ASSERT_EQ(m_page->GetControlCount(), 1);
  EXPECT_EQ(BoxOf(ZOrder()[0]), (Box{20, 30, 101, 61}));  // both corners inside
  EXPECT_EQ(CRect(drawn), CRect(13, 23, 128, 98));
  m_page->NewPendingControl(kPicture);  // left pending: the page deletes it
}

TEST_F(ScreenEditingTest, DragsMoveResizeAndCopyTheUnlockedSelection) {
  CControlBase* a = Add(kRectangle, {10, 10, 40, 20});
  CControlBase* locked = Add(kRectangle, {100, 10, 40, 20});
  locked->SetLock(1);
  m_page->SetZoomRate(2.0);  // the view's records are in view coordinates
  Select({a, locked});
  DragRecords records;
  RECT bounds{};
  m_page->RecordSelectionRects(records, bounds);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(CRect(records[0].rect), CRect(20, 20, 100, 60));
  EXPECT_EQ(CRect(bounds), CRect(20, 20, 280, 60));

  for (tagDragRecord& record : records) OffsetRect(&record.rect, 100, 40);
  m_page->MoveSelectionTo(records);
  EXPECT_EQ(BoxOf(a), (Box{60, 30, 40, 20}));
  EXPECT_EQ(BoxOf(locked), (Box{100, 10, 40, 20}));

  // Past the right edge: the one size event keeps the control inside with both sizes set.
  records[0].rect = RECT{1800, 100, 1400, 20};  // dragged from the other corner
  m_page->ResizeSelection(records, 0);
  EXPECT_EQ(BoxOf(a), (Box{700, 10, 100, 40}));
  EXPECT_EQ(BoxOf(locked), (Box{100, 10, 40, 20}));

  records[0].rect = RECT{0, 400, 80, 440};
  records[1].rect = RECT{200, 400, 280, 440};
  m_page->CopySelectionTo(records);
  const std::vector<CControlBase*> copies = Selection();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(BoxOf(copies[0]), (Box{0, 200, 100, 40}));
  EXPECT_EQ(BoxOf(copies[1]), (Box{100, 200, 40, 20}));
  EXPECT_EQ(copies[1]->GetLock(), 0);  // a copy of a locked control is free to move
  EXPECT_EQ(Marks(), (std::vector<int>{2, 1}));
  EXPECT_EQ(m_page->GetControlCount(), 4);
}

namespace {

class CRecordingNotifyWindow : public INotifyWindow {
 public:
  bool Post(UINT message, WPARAM, LPARAM lParam) override {
    posted.emplace_back(message, lParam);
    return true;
  }
  CWnd* DialogParent() override { return nullptr; }
  std::vector<std::pair<UINT, LPARAM>> posted;
};

}  // namespace

// The page asks for a control's data editor through the window the editor installs; without
// one (the developers' tool, the runtime) nothing is asked and nothing breaks.
TEST_F(ScreenEditingTest, ADataEditorIsAskedOfTheNotifyWindowOnlyWhenOneIsInstalled) {
  constexpr int kAnimation = 18;
  CControlBase* animation = Add(kAnimation, {300, 100, 80, 80});
  Add(kRectangle, {100, 100, 50, 40});
  ASSERT_NE(animation->GetDataBlockAttribute(), nullptr);
  INotifyWindow* const editors = GetNotifyWindow();  // an editor's, when one is linked in
  SetNotifyWindow(nullptr);
  EXPECT_EQ(m_page->OpenEditorAt(POINT{340, 140}), 1);

  CRecordingNotifyWindow window;
  SetNotifyWindow(&window);
  EXPECT_EQ(m_page->OpenEditorAt(POINT{120, 120}), 0);  // a rectangle has no data to edit
  EXPECT_EQ(m_page->OpenEditorAt(POINT{340, 140}), 1);
  SetNotifyWindow(editors);
  ASSERT_EQ(window.posted.size(), 1u);
  EXPECT_EQ(window.posted[0].first, 0x404u);
  EXPECT_EQ(window.posted[0].second, reinterpret_cast<LPARAM>(animation->GetDataBlockAttribute()));
}
