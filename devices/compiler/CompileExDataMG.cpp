/*
 * Strings pieces of bytes together in a list while a running total gives each its offset, then
 * copies them out back to back. A failure to store a piece or its padding sets a flag instead of
 * throwing; WriteImage then yields 0 until RemoveAll clears the list, the total and the flag
 * together.
 */
#include "devices/compiler/CompileExDataMG.h"

#include <cstring>
#include <new>

#include "devices/compiler/CompileExNode.h"

CCompileExDataMG::~CCompileExDataMG() { RemoveAll(); }

CCompileExDataMG& CCompileExDataMG::GetInstance() {
  static CCompileExDataMG instance;
  return instance;
}

UINT CCompileExDataMG::AddNode(int type, int id, BYTE* data, UINT length, int owns) {
  const UINT offset = m_nTotalLength;
  auto* node = new (std::nothrow) CCompileExNode(type, id, offset, data, length, owns);
  bool linked = false;
  if (node) {
    try {
      linked = m_nodes.AddTail(node) != nullptr;
    } catch (const std::bad_alloc&) {
      linked = false;
    }
  }
  if (!linked) {
    // The piece is lost, so the image cannot be right: the whole compile fails. Its offset is
    // still handed out so that the offsets of later pieces stay what they would have been.
    if (node) delete node;
    else if (owns) delete[] data;
    m_bFailed = 1;
  }
  m_nTotalLength += length;
  return offset;
}

UINT CCompileExDataMG::PadTo(WORD alignment) {
  if (alignment == 0) return 0;
  const WORD remainder = static_cast<WORD>(m_nTotalLength % alignment);
  if (remainder == 0) return 0;
  // With 10 bytes so far and an alignment of 4 the remainder is 2, so 2 zero bytes bring the total
  // to 12.
  const WORD pad = static_cast<WORD>(alignment - remainder);
  BYTE* zeros = new (std::nothrow) BYTE[pad]();
  if (!zeros) {
    m_bFailed = 1;
    // The total grows even without the zeros, so later offsets keep the alignment they would have
    // had.
    m_nTotalLength += pad;
    return pad;
  }
  AddNode(CCompileExNode::kPaddingType, 0, zeros, pad, 1);
  return pad;
}

UINT CCompileExDataMG::WriteImage(BYTE* buffer, UINT size) {
  if (!buffer || m_bFailed) return 0;
  UINT written = 0;
  for (auto* slot = m_nodes.GetHead(); slot && written < size; slot = slot->pNext) {
    const CCompileExNode* node = slot->pItem;
    if (!node) continue;
    const UINT count = node->GetLength() < size - written ? node->GetLength() : size - written;
    if (count && node->GetData()) std::memcpy(buffer + written, node->GetData(), count);
    else if (count) std::memset(buffer + written, 0, count);
    written += count;
  }
  return written;
}

void CCompileExDataMG::RemoveAll() {
  (void)m_nodes.DeleteAll();
  m_nTotalLength = 0;
  m_bFailed = 0;
}
