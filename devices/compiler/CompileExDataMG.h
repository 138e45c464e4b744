// The download package while it is assembled: pieces appended in order, each told at once
// the offset it will stand at, so later pieces (and the system block, patched last) can point
// at earlier ones. The image is copied out once, in add order, by WriteImage.
//
// One process-wide instance holds the package; steps that build a section with offsets of
// its own (fonts, extension sections, frame differences) fill a private instance, write it
// out and add the result as one piece of the package.
#pragma once

#include "devices/compiler/CompileExNode.h"
#include "foundation/common/PList.h"
#include "platform/win/WinTypes.h"


class CCompileExDataMG {
 public:
  CCompileExDataMG() = default;
  CCompileExDataMG(const CCompileExDataMG&) = delete;
  CCompileExDataMG& operator=(const CCompileExDataMG&) = delete;
  virtual ~CCompileExDataMG();

  static CCompileExDataMG& GetInstance();

  // Appends a piece and returns its offset (the total length before the call). With owns the
  // list takes the new[] block and frees it with the node; without, the caller keeps it alive
  // until RemoveAll. A piece of length 0 takes no room.
  UINT AddNode(int type, int id, BYTE* data, UINT length, int owns);
  // Zero bytes up to the next multiple of the alignment; returns their count (0 when aligned).
  UINT PadTo(WORD alignment);
  // The pieces back to back into the buffer, cut at its end; returns the bytes written. A
  // list that could not hold a piece writes nothing, so the caller sees a failed compile.
  UINT WriteImage(BYTE* buffer, UINT size);
  UINT GetTotalLength() const { return m_nTotalLength; }
  int GetNodeCount() const { return m_nodes.GetCount(); }
  const CPList<CCompileExNode>& GetNodes() const { return m_nodes; }
  // 1 once a piece could not be stored (out of memory); cleared by RemoveAll.
  int HasFailed() const { return m_bFailed; }
  void RemoveAll();

 private:
  CPList<CCompileExNode> m_nodes;
  UINT m_nTotalLength = 0;
  int m_bFailed = 0;
};
