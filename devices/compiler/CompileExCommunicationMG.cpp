/*
 * Turns coil and register references into read blocks and maps addresses to positions in the data
 * read. AddReference stores the ranges. BuildPlain then copies register ranges one to one, while
 * BuildMerged marks ranges in an address map, cuts the marked stretches into runs of up to 32
 * addresses and joins close runs into blocks. MapAddress searches those blocks and uses their
 * offsets, so the build and the setting of offsets come first.
 */
#include "devices/compiler/CompileExCommunicationMG.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int kAddressSpace = 65536;

// Which addresses the references of one pass use: one flag per address, marked in one walk
// over the references and cleared again while the runs are cut.
std::array<BYTE, kAddressSpace>& AddressUseMap() {
  // One map serves every instance, so two passes must not overlap, for instance on two threads.
  static std::array<BYTE, kAddressSpace> map;
  return map;
}

using Runs = CPList<MOULD_COMM_LIST>;
using RunNode = Runs::tagNode;

int EndOf(const MOULD_COMM_LIST& block) { return block.start + block.count; }  // one past the last

// Candidates stay sorted by start, one per start; new ones usually come last.
void InsertCandidate(Runs& runs, int start, int count) {
  RunNode* node = runs.GetTail();
  while (node && node->pItem->start > start) node = node->pPrev;
  // The count of a duplicate can be ignored, since CutRuns measures each run again from the map.
  if (node && node->pItem->start == start) return;
  auto candidate = std::make_unique<MOULD_COMM_LIST>();
  candidate->start = static_cast<WORD>(start);
  candidate->count = static_cast<BYTE>(count);
  RunNode* linked = node ? runs.InsertAfter(node, candidate.get()) : runs.AddHead(candidate.get());
  if (linked) (void)candidate.release();
}

void AppendCandidate(Runs& runs, int start) {
  auto candidate = std::make_unique<MOULD_COMM_LIST>();
  candidate->start = static_cast<WORD>(start);
  candidate->count = 1;
  (void)runs.AdoptTail(candidate);
}

// Extends each candidate over its marked stretch, down to the stretch's first address and up
// to 32 addresses; a longer stretch continues in a new candidate at the tail.
void CutRuns(Runs& runs, std::array<BYTE, kAddressSpace>& map) {
  // The first candidate to reach a marked address clears its flag. With 0 to 63 marked and
  // candidates 0 and 40, the first takes 0 to 31 and appends 32; candidate 40 walks back to 32 and
  // takes the rest, so the appended one ends with count 0 and is dropped below.
  for (RunNode* node = runs.GetHead(); node; node = node->pNext) {
    MOULD_COMM_LIST& run = *node->pItem;
    int start = run.start;
    while (start > 0 && map[start - 1]) --start;
    int count = 0;
    while (start + count < kAddressSpace && map[start + count]) {
      if (count == CCompileExCommunicationMG::kMaxBlockCount) {
        AppendCandidate(runs, start + count);
        break;
      }
      map[start + count] = 0;
      ++count;
    }
    run.start = static_cast<WORD>(start);
    run.count = static_cast<BYTE>(count);
  }
  for (RunNode* node = runs.GetHead(); node;) {
    RunNode* next = node->pNext;
    if (node->pItem->count == 0) {
      delete node->pItem;
      runs.RemoveAt(node);
    }
    node = next;
  }
}

struct Span {
  int first;
  int last;  // inclusive
  int Length() const { return last - first + 1; }
  // True up to 32 addresses: 0 to 31 fits, 0 to 32 does not.
  bool FitsOneBlock() const { return first + CCompileExCommunicationMG::kMaxBlockCount > last; }
};

// Both starts are compared because a continuation appended by CutRuns can lie below the run before
// it.
Span Union(const MOULD_COMM_LIST& a, const MOULD_COMM_LIST& b) {
  return {std::min<int>(a.start, b.start), std::max(EndOf(a), EndOf(b)) - 1};
}

void TakeSpan(MOULD_COMM_LIST& block, const Span& span) {
  block.start = static_cast<WORD>(span.first);
  block.count = static_cast<BYTE>(span.Length());
}

}  // namespace

CCompileExCommunicationMG::~CCompileExCommunicationMG() {
  m_coilReferences.DeleteAll();
  m_registerReferences.DeleteAll();
  m_blocks.DeleteAll();
}

void CCompileExCommunicationMG::AddReference(CControlBase* owner, WORD address, WORD count, BOOL isRegister) {
  auto reference = std::make_unique<CompileCommMGNode>();
  reference->owner = owner;
  if (isRegister) {
    reference->start = address;
    reference->count = count;
    (void)m_registerReferences.AdoptTail(reference);
    return;
  }
  // Coils are kept from the start of their 16-bit word: address 37 with count 3 becomes start 32
  // with count 8, still ending at 39.
  reference->start = static_cast<WORD>(address & ~0xF);
  reference->count = static_cast<WORD>(count + (address & 0xF));
  (void)m_coilReferences.AdoptTail(reference);
}

BOOL CCompileExCommunicationMG::IsCovered(WORD address, WORD count, BOOL isRegister) const {
  const References& references = isRegister ? m_registerReferences : m_coilReferences;
  // One reference must hold the whole range; 0 to 3 and 4 to 7 together do not cover 2 to 5.
  for (auto* node = references.GetHead(); node; node = node->pNext) {
    const CompileCommMGNode& reference = *node->pItem;
    if (reference.start <= address && address + count <= reference.start + reference.count) return TRUE;
  }
  return FALSE;
}

void CCompileExCommunicationMG::BuildMerged() {
  // Both kinds use the same address numbers, so each gets its own pass over the map and no block
  // mixes them.
  MergePass(m_coilReferences, kCoils);
  MergePass(m_registerReferences, kRegisters);
  SumTotal();
}

void CCompileExCommunicationMG::BuildPlain() {
  AddressUseMap().fill(0);
  for (auto* node = m_registerReferences.GetHead(); node; node = node->pNext) {
    const CompileCommMGNode& reference = *node->pItem;
    if (reference.start + reference.count >= kAddressSpace) continue;
    AddBlock(kRegisters, reference.start, reference.count & 0xFF);
  }
  SumTotal();
}

void CCompileExCommunicationMG::MergePass(const References& references, BYTE kind) {
  std::array<BYTE, kAddressSpace>& map = AddressUseMap();
  map.fill(0);
  Runs runs;
  for (auto* node = references.GetHead(); node; node = node->pNext) {
    const CompileCommMGNode& reference = *node->pItem;
    const int start = reference.start;
    const int end = start + reference.count;  // one past the last
    // Keeps the read of map[end] below inside the array.
    if (end >= kAddressSpace) continue;
    std::fill(map.begin() + start, map.begin() + end, BYTE{1});
    // A reference that touches marked addresses joins their stretch; only one standing free
    // (so far) seeds a run.
    if ((start == 0 || !map[start - 1]) && !map[end]) InsertCandidate(runs, start, reference.count & 0xFF);
  }
  if (!runs.GetHead()) return;
  CutRuns(runs, map);

  // Each run joins the open block or the next run, whichever gives the shorter span within 32
  // addresses; a tie goes to the block. With runs 0 to 4, 25 to 26 and 30 to 35, the second would
  // make 27 addresses with the block but 11 with the third, so it moves on. The resulting 25 to 35
  // no longer fits with 0 to 4 and opens a second block.
  MOULD_COMM_LIST* block = nullptr;
  for (RunNode* node = runs.GetHead(); node; node = node->pNext) {
    MOULD_COMM_LIST& run = *node->pItem;
    if (!block) {
      AddBlock(kind, run.start, run.count);
      block = m_blocks.GetTail()->pItem;
      continue;
    }
    const Span withBlock = Union(*block, run);
    const bool fitsBlock = withBlock.FitsOneBlock();
    MOULD_COMM_LIST* next = node->pNext ? node->pNext->pItem : nullptr;
    const Span withNext = next ? Union(run, *next) : Span{};
    const bool fitsNext = next && withNext.FitsOneBlock();
    if (fitsBlock && (!fitsNext || withBlock.Length() <= withNext.Length())) {
      TakeSpan(*block, withBlock);
    } else if (fitsNext) {
      TakeSpan(*next, withNext);  // the run travels on with the next one
    } else {
      AddBlock(kind, run.start, run.count);
      block = m_blocks.GetTail()->pItem;
    }
  }
  runs.DeleteAll();
}

void CCompileExCommunicationMG::AddBlock(BYTE kind, int start, int count) {
  auto block = std::make_unique<MOULD_COMM_LIST>();
  block->kind = kind;
  block->start = static_cast<WORD>(start);
  block->count = static_cast<BYTE>(count);
  (void)m_blocks.AdoptTail(block);
}

void CCompileExCommunicationMG::SumTotal() {
  // Counts coil and register blocks together; the factory's BuildAll takes a nonzero total as
  // built.
  WORD total = 0;
  for (auto* node = m_blocks.GetHead(); node; node = node->pNext) total = static_cast<WORD>(total + node->pItem->count);
  m_total = total;
}

WORD CCompileExCommunicationMG::MapAddress(WORD address, WORD count, BOOL isRegister) const {
  const BYTE kind = isRegister ? kRegisters : kCoils;
  const int end = address + count;
  for (auto* node = m_blocks.GetHead(); node; node = node->pNext) {
    const MOULD_COMM_LIST& block = *node->pItem;
    if (block.kind != kind || address < block.start || address >= EndOf(block)) continue;
    // The offset counts 16-bit words, while a coil position counts bits: coil 37 in a block from
    // 32 with offset 3 gives 5 + 48 = 53.
    const WORD position = static_cast<WORD>(address - block.start + (isRegister ? block.offset : 16 * block.offset));
    if (end <= EndOf(block)) return position;
    if (block.count != kMaxBlockCount) continue;
    if (!node->pNext) return kNotFound;
    // A value running past a full block is read whole only when the next block takes up
    // exactly where this one stops, so that its data follows in the buffer.
    const MOULD_COMM_LIST& next = *node->pNext->pItem;
    // With register blocks 100 to 131 and 132 to 139, address 131 with count 2 passes, and its
    // position is 31 plus the first block's offset.
    if (next.kind == kind && next.start == EndOf(block) && EndOf(next) >= end) return position;
  }
  return kNotFound;
}
