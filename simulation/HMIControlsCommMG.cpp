/*
 * Keeps one node of address items per control and answers a lookup by going from the node to its
 * item and on to the memory run that holds the values.
 */
#include "simulation/HMIControlsCommMG.h"

#include "project/ControlBase.h"
#include "simulation/HMICombinScrsNumberGroup.h"

CHMIControlsCommNode::~CHMIControlsCommNode() = default;

void CHMIControlsCommNode::GetItem(int index, BYTE& station, BYTE& internal, DWORD& first, DWORD& last) const {
  if (index < 0 || index >= GetItemCount()) return;
  const tagControlsCommNode& item = *m_items[static_cast<std::size_t>(index)];
  station = item.station;
  internal = item.internal;
  first = item.first;
  last = item.last;
}

void CHMIControlsCommNode::GetValues(int index, std::vector<WORD>& words) const {
  if (index < 0 || index >= GetItemCount() || m_memory == nullptr) return;
  const tagControlsCommNode& item = *m_items[static_cast<std::size_t>(index)];
  // The range is inclusive: with first 5 and last 3 the unsigned count below would wrap to
  // 4294967295 instead of being empty.
  if (item.run == nullptr || item.last < item.first) return;
  // The memory's copy takes its lock and finds the item's place in the run as it is now.
  m_memory->CopyValues(item.run, item.first, item.last - item.first + 1, words);
}

CHMIControlsCommMG::~CHMIControlsCommMG() { Clear(); }

CHMIControlsCommNode* CHMIControlsCommMG::Find(const CControlBase* control) const {
  for (const auto& node : m_nodes) {
    if (node->GetControl() == control) return node.get();
  }
  return nullptr;
}

// An existing node keeps the memory it was made with; the argument counts only for a new one.
// Nodes live on the heap, so pointers handed out stay valid while the list grows, until Clear.
CHMIControlsCommNode* CHMIControlsCommMG::FindOrAdd(CControlBase* control, const CHMICombinScrsNumberGroup* memory) {
  if (CHMIControlsCommNode* node = Find(control)) return node;
  m_nodes.push_back(std::make_unique<CHMIControlsCommNode>(control, memory));
  return m_nodes.back().get();
}

void CHMIControlsCommMG::Clear() {
  m_nodes.clear();
}

void CHMIControlsCommMG::Lookup(CHMIControlsCommNode* node, int item, std::vector<WORD>& words) {
  if (node != nullptr) node->GetValues(item, words);
}
