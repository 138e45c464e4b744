/*
 * Keeps an optional table of extra parts: SetPartCount makes it, SetPart fills it and GetPart
 * reads it back. Only the callers' pointers are stored, so their data must outlive the table's
 * use.
 */
#include "foundation/interfaces/ICompile.h"

namespace COM_INTERFACE_EX {

ICompile::~ICompile() { delete m_pParts; }

int ICompile::SetPartCount(UINT count) {
  // Earlier entries are dropped, even for an unchanged count.
  delete m_pParts;
  m_pParts = new tagPartTable;
  m_pParts->count = count < kMaxParts ? count : kMaxParts;
  return static_cast<int>(m_pParts->count);
}

void ICompile::SetPart(UINT index, BYTE* data, UINT size) {
  if (!m_pParts || index >= m_pParts->count) return;
  m_pParts->data[index] = data;
  m_pParts->size[index] = size;
}

int ICompile::GetPartCount() { return m_pParts ? static_cast<int>(m_pParts->count) : 0; }

void ICompile::GetPart(UINT index, BYTE*& data, UINT& size) {
  if (!m_pParts || index >= m_pParts->count) return;
  data = m_pParts->data[index];
  size = m_pParts->size[index];
}

}  // namespace COM_INTERFACE_EX
