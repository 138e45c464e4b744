// Per communicating control, the addresses it reads while the simulation runs: item 0 its
// read address, item 1 (when there is one) its separate write address, one item per channel
// for a trend curve. Each item names the memory run that holds its values; the run may grow
// after the item was made, so a read finds the item's own place in it every time.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"
#include "simulation/NumberGroup.h"

class CControlBase;
class CHMICombinScrsNumberGroup;

class CHMIControlsCommNode {
 public:
  struct tagControlsCommNode {
    BYTE station = 0;
    BYTE internal = 0;  // 1: panel-internal memory
    DWORD first = 0;
    DWORD last = 0;  // inclusive
    const CNumberGroup::tagNumberNode* run = nullptr;  // not owned
  };

  CHMIControlsCommNode(CControlBase* control, const CHMICombinScrsNumberGroup* memory)
      : m_control(control), m_memory(memory) {}
  CHMIControlsCommNode(const CHMIControlsCommNode&) = delete;
  CHMIControlsCommNode& operator=(const CHMIControlsCommNode&) = delete;
  virtual ~CHMIControlsCommNode();

  CControlBase* GetControl() const { return m_control; }
  void AddItem(const tagControlsCommNode& item) { m_items.push_back(std::make_unique<tagControlsCommNode>(item)); }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // The outputs stay as they are for an index outside the items.
  void GetItem(int index, BYTE& station, BYTE& internal, DWORD& first, DWORD& last) const;
  // Appends the item's current values; nothing without the item or its values.
  void GetValues(int index, std::vector<WORD>& words) const;

 private:
  CControlBase* m_control;
  const CHMICombinScrsNumberGroup* m_memory;
  std::vector<std::unique_ptr<tagControlsCommNode>> m_items;
};

class CHMIControlsCommMG {
 public:
  CHMIControlsCommMG() = default;
  CHMIControlsCommMG(const CHMIControlsCommMG&) = delete;
  CHMIControlsCommMG& operator=(const CHMIControlsCommMG&) = delete;
  virtual ~CHMIControlsCommMG();

  CHMIControlsCommNode* Find(const CControlBase* control) const;
  CHMIControlsCommNode* FindOrAdd(CControlBase* control, const CHMICombinScrsNumberGroup* memory);
  int GetCount() const { return static_cast<int>(m_nodes.size()); }
  void Clear();

  // The lookup the controls read their live values through.
  static void Lookup(CHMIControlsCommNode* node, int item, std::vector<WORD>& words);

 private:
  std::vector<std::unique_ptr<CHMIControlsCommNode>> m_nodes;
};
