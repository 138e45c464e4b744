/*
 * Converts ANSI text to UTF-16 in one owned buffer that grows when a text needs more room and
 * never shrinks. Each conversion overwrites the last, and one that grows the buffer invalidates
 * pointers handed out earlier.
 */
#include "foundation/common/A2W.h"

#include <cstring>

#include "platform/win/CodePage.h"

clsA2W::clsA2W() { Reallocate(512); }

clsA2W::clsA2W(LPCSTR text, int capacity) {
  // At least one unit, because Convert writes a terminator before it looks at the text.
  Reallocate(capacity > 0 ? capacity : 1);
  Convert(text);
}

clsA2W::~clsA2W() { delete[] m_pBuffer; }

void clsA2W::Reallocate(int capacity) {
  delete[] m_pBuffer;
  m_pBuffer = new WCHAR[capacity]();
  m_nCapacity = capacity;
}

LPCWSTR clsA2W::Convert(LPCSTR text) {
  m_nLength = 0;
  m_pBuffer[0] = 0;
  if (!text || !*text) return m_pBuffer;
  const int length = static_cast<int>(std::strlen(text));
  // Sized from the converted text, not the bytes: decomposed accents take two units for
  // one byte.
  const int needed = MultiByteToWideChar(CP_ACP, MB_COMPOSITE, text, length, nullptr, 0);
  if (needed <= 0) return m_pBuffer;
  // One unit of the capacity is kept for the terminator.
  if (needed > m_nCapacity - 1) Reallocate(needed + 1);
  const int converted = MultiByteToWideChar(CP_ACP, MB_COMPOSITE, text, length, m_pBuffer, m_nCapacity - 1);
  m_nLength = converted > 0 ? converted : 0;
  m_pBuffer[m_nLength] = 0;
  return m_pBuffer;
}
