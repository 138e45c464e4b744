/*
 * Collects form parts and joins them into one contiguous request body. Build measures the parts
 * first, then writes them in list order, each behind the delimiter, and closes with the delimiter
 * plus "--". Parts added later appear only after another Build. Clear changes the boundary, so the
 * request header must use the one its body was built with.
 */
#include "foundation/common/HTTPFormData.h"

#include <climits>
#include <cstring>
#include <memory>

#include "foundation/common/SystemHelpers.h"

namespace COMMON_EX {
namespace {

class CBodyWriter {
 public:
  explicit CBodyWriter(BYTE* body) : m_next(body) {}
  void Append(const void* bytes, int size) {
    // An empty part has a null data pointer, which must not reach memcpy.
    if (size <= 0) return;
    std::memcpy(m_next, bytes, static_cast<std::size_t>(size));
    m_next += size;
  }
  void Append(const CString& text) { Append(text.GetString(), text.GetLength()); }

 private:
  BYTE* m_next;
};

}  // namespace

CHTTPFormData::CHTTPFormData() { NewBoundary(); }

CHTTPFormData::~CHTTPFormData() { m_Parts.DeleteAll(); }

void CHTTPFormData::AddField(LPCSTR name, LPCSTR value) {
  auto part = std::make_unique<CHTTPFormParam>();
  part->SetField(name, value);
  m_Parts.AdoptTail(part);
}

void CHTTPFormData::AddFile(LPCSTR name, LPCSTR fileName, const BYTE* data, int size) {
  auto part = std::make_unique<CHTTPFormParam>();
  part->SetFile(name, fileName, data, size);
  m_Parts.AdoptTail(part);
}

void CHTTPFormData::Build() {
  if (m_Parts.GetCount() == 0) return;
  const CString delimiter = "--" + m_strBoundary;

  // Must match the writes below byte for byte, as CBodyWriter checks no bounds. The delimiter has
  // 53 characters, so the closing line takes 57; a field "a" with value "1" adds 53 + 46 + 1 + 2 =
  // 102, 159 in all.
  long long size = delimiter.GetLength() + 4;
  for (auto* node = m_Parts.GetHead(); node; node = node->pNext) {
    size += delimiter.GetLength() + node->pItem->GetHeader().GetLength() + node->pItem->GetSize() + 2;
  }
  FreeBody();
  // The size travels as an int; a body that does not fit is not built.
  if (size > INT_MAX) return;
  m_pBody = std::make_unique<BYTE[]>(static_cast<std::size_t>(size));
  m_nBodySize = static_cast<int>(size);

  CBodyWriter writer(m_pBody.get());
  for (auto* node = m_Parts.GetHead(); node; node = node->pNext) {
    const CHTTPFormParam& part = *node->pItem;
    writer.Append(delimiter);
    writer.Append(part.GetHeader());
    writer.Append(part.GetData(), part.GetSize());
    writer.Append("\r\n", 2);
  }
  writer.Append(delimiter);
  writer.Append("--\r\n", 4);
}

void CHTTPFormData::Clear() {
  NewBoundary();
  m_Parts.DeleteAll();
  FreeBody();
}

void CHTTPFormData::NewBoundary() {
  char guid[37] = {};
  FormatGuid(guid);
  CString digits = guid;
  digits.Remove('-');
  m_strBoundary = "----TavolexBoundary" + digits;
}

void CHTTPFormData::FreeBody() {
  m_pBody.reset();
  m_nBodySize = 0;
}

}  // namespace COMMON_EX
