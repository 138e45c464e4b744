// One piece of the download package: a block of bytes with the tag and key its compile step
// gave it, and the byte offset at which it stands in the finished image.
#pragma once

#include "platform/win/WinTypes.h"

class CCompileExNode {
 public:
  // The tag of the zero bytes that align the next piece.
  static constexpr int kPaddingType = 0xFFFF;

  CCompileExNode(int type, int id, UINT offset, BYTE* data, UINT length, int owns)
      : m_nType(type), m_nID(id), m_nOffset(offset), m_nLength(length), m_pData(data), m_bOwns(owns) {}
  CCompileExNode(const CCompileExNode&) = delete;
  CCompileExNode& operator=(const CCompileExNode&) = delete;
  // An owned block is a new[] block of bytes.
  virtual ~CCompileExNode();

  int GetType() const { return m_nType; }
  int GetID() const { return m_nID; }
  UINT GetOffset() const { return m_nOffset; }
  UINT GetLength() const { return m_nLength; }
  const BYTE* GetData() const { return m_pData; }
  int IsOwner() const { return m_bOwns; }

 private:
  int m_nType;
  int m_nID;
  UINT m_nOffset;
  UINT m_nLength;
  BYTE* m_pData;
  int m_bOwns;
};
