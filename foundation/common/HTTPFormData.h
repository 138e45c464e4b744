// The body of a multipart/form-data request (RFC 7578), built from named text fields and file
// parts in the order they were added. The sender puts "Content-Type: multipart/form-data;
// boundary=" and GetBoundary() in its own header and sends GetBodySize() bytes of GetBody().
#pragma once

#include <memory>

#include "foundation/common/HTTPFormParam.h"
#include "foundation/common/PList.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COMMON_EX {

class CHTTPFormData {
 public:
  CHTTPFormData();
  ~CHTTPFormData();
  CHTTPFormData(const CHTTPFormData&) = delete;
  CHTTPFormData& operator=(const CHTTPFormData&) = delete;

  void AddField(LPCSTR name, LPCSTR value);
  void AddFile(LPCSTR name, LPCSTR fileName, const BYTE* data, int size);
  // Does nothing while there are no parts, so the previous body stays.
  void Build();
  // A new boundary, no parts, no body.
  void Clear();

  // "----TavolexBoundary" and 32 upper-case hexadecimal digits.
  const CString& GetBoundary() const { return m_strBoundary; }
  // Null before the first build; carries no terminating zero.
  const BYTE* GetBody() const { return m_pBody.get(); }
  int GetBodySize() const { return m_nBodySize; }

 private:
  void NewBoundary();
  void FreeBody();

  CPList<CHTTPFormParam> m_Parts;
  CString m_strBoundary;
  std::unique_ptr<BYTE[]> m_pBody;
  int m_nBodySize = 0;
};

}  // namespace COMMON_EX
