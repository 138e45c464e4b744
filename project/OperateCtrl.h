// The undo and redo stacks of one screen editor view.
//
// Before an editing step the view records the controls concerned; Undo and Redo replay the
// recorded states on the screen. A recorded control is kept small: a reference to a cached
// copy of that control (the base) plus the attributes whose values differ from it. Only the
// first recording of a control, or one where a large picture or data block changed, keeps a
// whole copy in the cache. The cache grows while the manager lives.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "foundation/common/MNEXList.h"

class CAttributeBase;
class CControlBase;
class CScreenBase;

class COperateCtrl {
 public:
  static constexpr int kMaxEntries = 50;
  // A changed byte array this long or longer is not kept as a difference: the control is
  // copied whole instead.
  static constexpr int kLargeBlockSize = 1024;
  enum EntryType { kNew = 0, kModify = 1, kDelete = 2, kCut = 3, kAdd = 4 };

  // One recorded control: its ID, its base in the clone cache (not owned) and the attribute
  // copies whose values differ from the base (owned; none when the base is the state).
  struct AttributesModify {
    AttributesModify() = default;
    AttributesModify(const AttributesModify&) = delete;
    AttributesModify& operator=(const AttributesModify&) = delete;
    virtual ~AttributesModify();

    int nId = 0;
    // Where the control stood on its page when recorded (drawing order and page order), so
    // that one put back goes to its place; -1 for a copy that was not on the page.
    int nZIndex = -1;
    int nListIndex = -1;
    CControlBase* pBase = nullptr;
    int nCount = 0;
    CAttributeBase** ppAttributes = nullptr;
  };

  struct UndoEntry {
    int nType = kModify;
    std::vector<std::unique_ptr<AttributesModify>> records;
    int GetCount() const { return static_cast<int>(records.size()); }
  };

  COperateCtrl() = default;
  COperateCtrl(const COperateCtrl&) = delete;
  COperateCtrl& operator=(const COperateCtrl&) = delete;
  virtual ~COperateCtrl();

  void SetScreen(CScreenBase* screen) { m_pScreen = screen; }
  CScreenBase* GetScreen() const { return m_pScreen; }

  // The unlocked selected controls before they change; 0 and nothing recorded without any.
  int RecordModify();
  // Copies the caller made before changing values; the array and the copies become ours.
  void RecordModifyControls(int count, CControlBase** copies);
  void RecordNew(CControlBase* control);
  // After controls were added (paste, multiple copy): the selection.
  void RecordAddSelected();
  // Before the selection is deleted or cut.
  void RecordDeleteSelected();
  void RecordCutSelected();
  // A recorded drag that changed nothing takes its entry back.
  void DropLastUndo();

  int Undo();
  int Redo();
  int CanUndo() const { return m_undo.empty() ? 0 : 1; }
  int CanRedo() const { return m_redo.empty() ? 0 : 1; }
  int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
  int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
  const UndoEntry* GetNewestUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
  int GetCacheCount() const { return m_cache.GetCount(); }

 private:
  using Stack = std::deque<std::unique_ptr<UndoEntry>>;

  std::unique_ptr<AttributesModify> BuildRecord(CControlBase* state);
  std::unique_ptr<UndoEntry> BuildEntry(int type, CControlBase* const* controls, int count);
  void PushEntry(std::unique_ptr<UndoEntry> entry);
  void RecordSelection(int type, int unlockedOnly);
  // A new control of the recorded state with its ID, not on the screen; the caller's.
  CControlBase* Rebuild(const AttributesModify& record);
  // Modify entries exchange values with the screen; the entry then holds the state left.
  void ExchangeValues(UndoEntry& entry);
  void DeleteRecorded(const UndoEntry& entry);
  void AddRecorded(const UndoEntry& entry);
  static void PushBounded(Stack& stack, std::unique_ptr<UndoEntry> entry);

  Stack m_undo;
  Stack m_redo;
  CScreenBase* m_pScreen = nullptr;
  COMMON_EX::CMNEXList<CControlBase> m_cache;  // owned copies, newest last
};
