// One group's read blocks: the register and coil references of one (kind, port, station) and
// the blocks built from them. A block is a run of at most 32 addresses that the panel polls
// in one request into its communication buffer; the merge reads small gaps along with the
// used addresses to save requests.
#pragma once

#include "foundation/common/PList.h"
#include "platform/win/WinTypes.h"

class CControlBase;

// One read block of the package's communication list, 12 bytes as the panel reads them.
struct MOULD_COMM_LIST {
  BYTE port;
  BYTE station;
  BYTE kind;   // 1 coils, 3 registers: the read function codes, rewritten by the backend
  BYTE count;  // addresses read, 1 to 32
  WORD start;
  WORD reserved1;
  WORD offset;  // where the block's data lies in the communication buffer, in 16-bit words
  WORD reserved2;
};
static_assert(sizeof(MOULD_COMM_LIST) == 12);

class CCompileExCommunicationMG {
 public:
  enum : BYTE { kCoils = 1, kRegisters = 3 };
  static constexpr int kMaxBlockCount = 32;
  static constexpr WORD kNotFound = 0xFFFF;

  struct CompileCommMGNode {
    CControlBase* owner;  // kept for the reader of the list; the merge does not use it
    WORD start;
    WORD count;
    WORD reserved;
  };

  CCompileExCommunicationMG() = default;
  CCompileExCommunicationMG(const CCompileExCommunicationMG&) = delete;
  CCompileExCommunicationMG& operator=(const CCompileExCommunicationMG&) = delete;
  ~CCompileExCommunicationMG();

  // Coils are kept as whole 16-coil words: the start moves down to its word, the count grows
  // by as much.
  void AddReference(CControlBase* owner, WORD address, WORD count, BOOL isRegister);
  BOOL IsCovered(WORD address, WORD count, BOOL isRegister) const;

  // Coil blocks first, then register blocks, merged across small gaps.
  void BuildMerged();
  // One register block per register reference, as given: for the system areas, which the
  // panel reads as they are laid out.
  void BuildPlain();

  // The buffer position of an address: in 16-bit words for registers, in bits for coils;
  // kNotFound when no block holds it.
  WORD MapAddress(WORD address, WORD count, BOOL isRegister) const;

  void ResetBlockIterator() { m_blocks.MoveFirst(); }
  MOULD_COMM_LIST* NextBlock() { return m_blocks.GetNext(); }

  // Sum of the block counts; 0 while the group is not built.
  WORD GetTotal() const { return m_total; }

 private:
  using References = CPList<CompileCommMGNode>;
  using Blocks = CPList<MOULD_COMM_LIST>;

  void MergePass(const References& references, BYTE kind);
  MOULD_COMM_LIST* AddBlock(BYTE kind, int start, int count);  // null when the list refuses it
  void SumTotal();

  References m_coilReferences;
  References m_registerReferences;
  Blocks m_blocks;
  WORD m_total = 0;
};
