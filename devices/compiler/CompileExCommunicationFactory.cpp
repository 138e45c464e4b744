/*
 * Gathers the address ranges to be read into groups by kind, port and station, and turns each
 * group into read blocks. Ranges go in through AddAddress, BuildAll makes the blocks, and the
 * iterator hands them out for changes in place. MapAddress finds a range's place in the data from
 * the block offsets as they stand at the call, so it comes after both. Groups last until
 * RemoveGroups or the destructor deletes them.
 */
#include "devices/compiler/CompileExCommunicationFactory.h"

CCompileExCommunicationFactory& CCompileExCommunicationFactory::GetInstance() {
  static CCompileExCommunicationFactory factory;
  return factory;
}

CCompileExCommunicationFactory::~CCompileExCommunicationFactory() { m_groups.DeleteAll(); }

void CCompileExCommunicationFactory::AddAddress(DWORD kind, WORD port, WORD station, CControlBase* owner,
                                                WORD address, WORD count, BOOL isRegister) {
  // The range stays with the group that already holds it, whatever its kind, and so goes when that
  // group is removed.
  if (IsCovered(port, station, address, count, isRegister)) return;
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
    CompileCommMGNode& group = *node->pItem;
    if (group.kind == kind && group.port == port && group.station == station) {
      group.group->AddReference(owner, address, count, isRegister);
      return;
    }
  }
  auto group = std::make_unique<CompileCommMGNode>();
  group->group = std::make_unique<CCompileExCommunicationMG>();
  group->kind = kind;
  group->port = port;
  group->station = station;
  group->group->AddReference(owner, address, count, isRegister);
  (void)m_groups.AdoptTail(group);
}

BOOL CCompileExCommunicationFactory::IsCovered(WORD port, WORD station, WORD address, WORD count,
                                               BOOL isRegister) const {
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
    const CompileCommMGNode& group = *node->pItem;
    if (group.port == port && group.station == station && group.group->IsCovered(address, count, isRegister))
      return TRUE;
  }
  return FALSE;
}

void CCompileExCommunicationFactory::RemoveGroups(DWORD mask) {
  for (auto* node = m_groups.GetHead(); node;) {
    auto* next = node->pNext;
    if (mask == kAllGroups || (node->pItem->kind & mask) != 0) {
      CompileCommMGNode* group = node->pItem;
      // Removal may fall in the middle of an iteration: the current group is forgotten and the
      // next one moved on, so NextBlock does not touch a deleted group.
      if (m_pCurrentGroup == group) m_pCurrentGroup = nullptr;
      if (m_pNextGroup == node) m_pNextGroup = next;
      m_groups.RemoveAt(node);
      delete group;
    }
    node = next;
  }
}

void CCompileExCommunicationFactory::BuildAll() {
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
    CompileCommMGNode& group = *node->pItem;
    // A nonzero total marks a built group. Building appends to the block list, so a second build
    // would list the blocks twice.
    if (group.group->GetTotal() != 0) continue;
    // The whole kind is compared, not one bit: a kind of 3 would be merged.
    if (group.kind == kSystemAreas) group.group->BuildPlain();
    else group.group->BuildMerged();
  }
}

void CCompileExCommunicationFactory::ResetIterator() {
  m_pNextGroup = m_groups.GetHead();
  m_pCurrentGroup = nullptr;
}

BOOL CCompileExCommunicationFactory::NextBlock(WORD& port, WORD& station, MOULD_COMM_LIST*& block, DWORD& kind) {
  for (;;) {
    if (m_pCurrentGroup) {
      if (MOULD_COMM_LIST* next = m_pCurrentGroup->group->NextBlock()) {
        port = m_pCurrentGroup->port;
        station = m_pCurrentGroup->station;
        kind = m_pCurrentGroup->kind;
        block = next;
        return TRUE;
      }
    }
    if (!m_pNextGroup) return FALSE;
    m_pCurrentGroup = m_pNextGroup->pItem;
    m_pNextGroup = m_pNextGroup->pNext;
    // The group's own iterator may stand anywhere after an earlier walk, so it is rewound before
    // its first block is asked for.
    m_pCurrentGroup->group->ResetBlockIterator();
  }
}

WORD CCompileExCommunicationFactory::MapAddress(DWORD /*kind*/, WORD port, WORD station, WORD address, WORD count,
                                                BOOL isRegister) const {
  // The kind is not compared: a screen's control may be read by a package-wide block.
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
    const CompileCommMGNode& group = *node->pItem;
    if (group.port != port || group.station != station) continue;
    const WORD position = group.group->MapAddress(address, count, isRegister);
    if (position != CCompileExCommunicationMG::kNotFound) return position;
  }
  return CCompileExCommunicationMG::kNotFound;
}
