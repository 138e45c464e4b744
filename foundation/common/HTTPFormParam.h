// One part of a multipart/form-data body: a text field or a file, with the header lines that
// introduce it in the body.
#pragma once

#include <memory>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COMMON_EX {

class CHTTPFormParam {
 public:
  enum { kEmpty = 0, kField = 1, kFile = 2 };

  CHTTPFormParam() = default;
  CHTTPFormParam(const CHTTPFormParam&) = delete;
  CHTTPFormParam& operator=(const CHTTPFormParam&) = delete;

  // A null value leaves the part empty; the data is the value's bytes without its zero.
  void SetField(LPCSTR name, LPCSTR value);
  // Null data or a size below 1 leaves the part empty; the bytes are copied.
  void SetFile(LPCSTR name, LPCSTR fileName, const BYTE* data, int size);

  int GetKind() const { return m_nKind; }
  const CString& GetName() const { return m_strName; }
  const BYTE* GetData() const { return m_pData.get(); }
  int GetSize() const { return m_nSize; }
  // Empty for an empty part; otherwise "\r\n<header lines>\r\n\r\n".
  const CString& GetHeader() const { return m_strHeader; }

 private:
  void Empty();
  void Store(int kind, LPCSTR name, const BYTE* data, int size);

  int m_nKind = kEmpty;
  CString m_strName;
  std::unique_ptr<BYTE[]> m_pData;
  int m_nSize = 0;
  CString m_strHeader;
};

}  // namespace COMMON_EX
