// Undo and redo of editing steps on a page of real controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/OtherAttributes.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/ProjectTestSupport.h"
#include "project/ScreenBase.h"

using namespace project_test;

namespace {

// Each test edits a page and records each step with the undo object, then walks the history and
// compares ids, positions and attribute values with written-out lists. Modify, delete and cut are
// recorded before the page changes, because the entry has to hold the old state, while an add is
// recorded once the new control exists. Recording works on the current selection, so tests select
// again after an undo or redo has cleared it. The fixture owns the device, the page and the
// history, and the page and history are linked by plain pointers.
constexpr int kRectangle = 2;
constexpr int kPicture = 7;

// Takes the first match among the three attribute groups, skipping a group that is null. A result
// of 0 means the attribute exists but is empty, while -1 means no group has it.
int PictureBytes(CControlBase& control) {
  CAttrList* groups[] = {control.GetHideAttributes(), control.GetDisplayAttributes(), control.GetOtherAttributes()};
  for (CAttrList* group : groups) {
    if (CAttributeBase* found = group ? group->FindAttribute("Picture Data") : nullptr) return found->GetBytesLength();
  }
  return -1;
}

class OperateCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectLanguage(0);
    m_device = CDeviceCollection::GetInstance().CreateDevice(2020);
    m_page.SetDevice(m_device.get());
    m_page.SetZoomRate(1.0);
    m_undo.SetScreen(&m_page);
  }

  // Leaves nothing selected, so a test has to pick with Select what the next recording covers.
  // None of these setters adds an undo entry.
  CControlBase* Add(int type, int x, int y) {
    CControlBase* control = m_page.CreateControl(type);
    control->SetWidth(40);
    control->SetHeight(20);
    control->SetX(x);
    control->SetY(y);
    m_page.ClearSelection(nullptr);
    return control;
  }

  void Select(std::initializer_list<CControlBase*> controls) {
    m_page.ClearSelection(nullptr);
    for (CControlBase* control : controls) m_page.SelectControl(control);
  }

  // Flattens the drawing order, bottom first, into id and X pairs: control 3 at 200 under control
  // 1 at 10 gives 3, 200, 1, 10.
  std::vector<int> IdsAndX() const {
    std::vector<int> values;
    for (auto* node = m_page.GetZOrder().GetHead(); node; node = node->pNext) {
      values.push_back(node->pItem->GetID());
      values.push_back(node->pItem->GetX());
    }
    return values;
  }

  // Reads just the first record of the newest entry, which is enough for tests that select one
  // control. An empty result means either no entry or a record without single attributes, so
  // callers check the cache count beside it.
  std::vector<std::string> NewestRecordNames() const {
    std::vector<std::string> names;
    const COperateCtrl::UndoEntry* entry = m_undo.GetNewestUndo();
    if (!entry || entry->records.empty()) return names;
    const COperateCtrl::AttributesModify& record = *entry->records[0];
    for (int i = 0; i < record.nCount; ++i) names.push_back(record.ppAttributes[i]->GetName());
    return names;
  }

  // Members are destroyed in reverse order, so the history goes before the page it points to, and
  // the page before its device. Keep this order.
  std::unique_ptr<CDeviceBase> m_device;
  CScreenBase m_page{1};
  COperateCtrl m_undo;
};

}  // namespace

TEST_F(OperateCtrlTest, MoveUndoRedoUndoAlternatesTheTwoStates) {
  CControlBase* control = Add(kRectangle, 10, 10);
  Select({control});
  ASSERT_EQ(m_undo.RecordModify(), 1);
  m_page.MoveSelected(40, 0);
  std::vector<int> seen{control->GetX()};
  EXPECT_EQ(m_undo.Undo(), 1);
  // The lookup by id shows the control is still on the page; the later reads through the old
  // pointer rely on undo and redo changing that same object.
  seen.push_back(m_page.FindControlById(control->GetID())->GetX());
  EXPECT_EQ(m_undo.Redo(), 1);
  seen.push_back(control->GetX());
  EXPECT_EQ(m_undo.Undo(), 1);
  seen.push_back(control->GetX());
  EXPECT_EQ(seen, (std::vector<int>{50, 10, 50, 10}));
  EXPECT_EQ(m_page.GetSelection().GetCount(), 0);

  // A drag that changed nothing takes its entry back; the one before stays.
  EXPECT_EQ(m_undo.Redo(), 1);
  Select({control});
  // This makes two entries, and dropping the newest leaves the one for the move, hence the count
  // of 1 below.
  m_undo.RecordModify();
  m_undo.DropLastUndo();
  EXPECT_EQ(m_undo.GetUndoCount(), 1);
  m_page.ClearSelection(nullptr);
  EXPECT_EQ(m_undo.RecordModify(), 0);  // nothing selected
  EXPECT_EQ(m_undo.GetUndoCount(), 1);
}

TEST_F(OperateCtrlTest, FiftyStepsAreKeptAndANewStepEmptiesRedo) {
  CControlBase* control = Add(kRectangle, 10, 10);
  Select({control});
  // Entry i holds X = 10 + i, the value before that move, and X ends at 61. The 51st recording
  // pushes out the entry holding 10, so 50 undos stop at 11.
  for (int i = 0; i < 51; ++i) {
    m_undo.RecordModify();
    m_page.MoveSelected(1, 0);
  }
  EXPECT_EQ(m_undo.GetUndoCount(), 50);
  int undone = 0;
  while (m_undo.Undo()) ++undone;
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(control->GetX(), 11);  // the first move's entry was dropped
  EXPECT_EQ(m_undo.GetRedoCount(), 50);
  EXPECT_EQ(m_undo.CanUndo(), 0);

  // One redo moves an entry back, giving 1 undo and 49 redo. The new recording then makes 2 undo
  // and discards all 49.
  m_undo.Redo();
  Select({control});
  m_undo.RecordModify();
  EXPECT_EQ(m_undo.CanRedo(), 0);
  EXPECT_EQ(m_undo.GetUndoCount(), 2);
}

TEST_F(OperateCtrlTest, RecordsKeepDifferencesUnlessALargeBlockChanged) {
  CControlBase* picture = Add(kPicture, 10, 10);
  Select({picture});
  m_undo.RecordModify();
  EXPECT_EQ(m_undo.GetCacheCount(), 1);
  EXPECT_TRUE(NewestRecordNames().empty());  // the first recording is a whole copy

  picture->SetX(30);
  m_undo.RecordModify();
  EXPECT_EQ(m_undo.GetCacheCount(), 1);
  EXPECT_EQ(NewestRecordNames(), (std::vector<std::string>{"X"}));

  struct Case {
    int bytes;
    int cacheGrows;
  };
  // The limit sits between 1023 and 1024 bytes: below it the block is kept as a difference, from
  // it on a new whole copy joins the cache.
  const Case cases[] = {{1023, 0}, {1024, 1}, {5000, 1}};
  for (const Case& k : cases) {
    // Read again for each case, since the cases build on one another and the cache keeps growing.
    const int before = m_undo.GetCacheCount();
    const std::vector<BYTE> block(static_cast<std::size_t>(k.bytes), static_cast<BYTE>(k.bytes));
    picture->SetAttributeBytes("Picture Data", block.data(), static_cast<UINT>(block.size()));
    m_undo.RecordModify();
    EXPECT_EQ(m_undo.GetCacheCount(), before + k.cacheGrows) << k.bytes;
  }
  // The newest copy serves again once it holds the large block.
  picture->SetY(60);
  m_undo.RecordModify();
  EXPECT_EQ(NewestRecordNames(), (std::vector<std::string>{"Y"}));

  // Every recorded state comes back in turn.
  std::vector<int> ys;
  while (m_undo.Undo()) ys.push_back(picture->GetY());
  EXPECT_EQ(ys.back(), 10);
  EXPECT_EQ(picture->GetX(), 10);
  // Zero, not -1: the attribute is still there and is empty again, as it was before the first
  // block was set.
  EXPECT_EQ(PictureBytes(*picture), 0);
}

// Undo of a delete gives back the page as it was: each control at its place in the drawing
// order and in the page's list (which the file keeps), under the ones that were above it.
TEST_F(OperateCtrlTest, DeletedControlsComeBackWithTheirIdsAtTheirPlaces) {
  CControlBase* a = Add(kRectangle, 10, 10);
  CControlBase* b = Add(kRectangle, 100, 10);
  CControlBase* locked = Add(kRectangle, 200, 10);
  locked->SetLock(1);
  Add(kRectangle, 300, 10);
  // Drawn bottom to top: 3, 1, 4, 2; listed 1, 2, 3, 4.
  Select({locked});
  // Control 3 goes from third place right to the bottom, giving 3, 1, 2, 4; raising 2 then gives
  // 3, 1, 4, 2.
  m_page.ReorderSelected(-1, 0);
  Select({b});
  m_page.ReorderSelected(1, 0);
  const std::vector<int> before = IdsAndX();
  ASSERT_EQ(before, (std::vector<int>{3, 200, 1, 10, 4, 300, 2, 100}));
  const auto listed = [&] {
    std::vector<int> ids;
    for (auto* node = m_page.GetControls().GetHead(); node; node = node->pNext) ids.push_back(node->pItem->GetID());
    return ids;
  };
  // The locked control is selected too, so the recording meets a control that the delete then
  // leaves on the page.
  Select({a, b, locked});
  m_undo.RecordDeleteSelected();
  EXPECT_EQ(m_page.DeleteSelected(), 0);
  const std::vector<int> deleted = IdsAndX();
  EXPECT_EQ(deleted, (std::vector<int>{3, 200, 4, 300}));

  ASSERT_EQ(m_undo.Undo(), 1);
  EXPECT_EQ(m_page.GetControlCount(), 4);  // the locked one is not there twice
  EXPECT_EQ(IdsAndX(), before);
  EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(m_undo.Redo(), 1);
  EXPECT_EQ(IdsAndX(), deleted);

  // Cut and add replay the same way in their own directions.
  Select({m_page.FindControlById(4)});
  m_undo.RecordCutSelected();
  // The call without a buffer only asks for the size; the second call fills the buffer and, with
  // its last argument 1, takes control 4 off the page.
  const int size = m_page.CopySelection(nullptr, 0, 0);
  std::vector<BYTE> payload(static_cast<std::size_t>(size));
  m_page.CopySelection(payload.data(), static_cast<UINT>(size), 1);
  // The paste starts 8 bytes into the copied data, and the length shrinks by the same 8. The
  // pasted control gets the new id 5, not 4.
  m_page.PasteControls(payload.data() + 8, static_cast<UINT>(size - 8));
  // Recorded after the paste and relying on it to leave the new control selected.
  m_undo.RecordAddSelected();
  EXPECT_EQ(IdsAndX(), (std::vector<int>{3, 200, 5, 300}));
  m_undo.Undo();
  EXPECT_EQ(IdsAndX(), (std::vector<int>{3, 200}));
  m_undo.Undo();
  EXPECT_EQ(IdsAndX(), (std::vector<int>{3, 200, 4, 300}));
  // Redo runs oldest first: the cut removes 4 again, then the add brings back 5 under the same id.
  m_undo.Redo();
  m_undo.Redo();
  EXPECT_EQ(IdsAndX(), (std::vector<int>{3, 200, 5, 300}));
}
