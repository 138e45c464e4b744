// A growing UTF-16 buffer for converting ANSI texts, reused across conversions by the drawing
// surface and the UTF-16 string table, which read the buffer directly.
#pragma once

#include "platform/win/WinTypes.h"

class clsA2W {
 public:
  clsA2W();
  clsA2W(LPCSTR text, int capacity);
  clsA2W(const clsA2W&) = delete;
  clsA2W& operator=(const clsA2W&) = delete;
  virtual ~clsA2W();

  // Converts with the ANSI code page, accented letters as base letter plus combining mark;
  // returns the buffer. A failed conversion leaves an empty text.
  LPCWSTR Convert(LPCSTR text);
  int GetLength() const { return m_nLength; }
  int GetCapacity() const { return m_nCapacity; }
  LPCWSTR GetBuffer() const { return m_pBuffer; }
  operator LPCWSTR() const { return m_pBuffer; }  // NOLINT: read directly as a text

 private:
  void Reallocate(int capacity);

  WCHAR* m_pBuffer = nullptr;
  int m_nCapacity = 0;
  int m_nLength = 0;
};
