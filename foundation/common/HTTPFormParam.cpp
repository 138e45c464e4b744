#include "foundation/common/HTTPFormParam.h"

#include <cstring>

namespace COMMON_EX {
namespace {

struct ContentTypeEntry {
  LPCSTR extension;
  LPCSTR contentType;
};

// Compared case-sensitively, first match wins: servers have always been sent exactly these.
constexpr ContentTypeEntry kContentTypes[] = {
    {".*", "application/octet-stream"},
    {".bmp", "application/x-bmp"},
    {".gif", "image/gif"},
    {".jfif", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".jpe", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".tiff", "image/tiff"},
    {".tif", "image/tiff"},
};

LPCSTR ContentTypeOf(const CString& fileName) {
  const int dot = fileName.ReverseFind('.');
  if (dot <= 0) return "";
  const CString extension = fileName.Mid(dot);
  for (const ContentTypeEntry& entry : kContentTypes) {
    if (extension == entry.extension) return entry.contentType;
  }
  return "";
}

// The text after the last backslash, else after the last slash; a separator in front of
// everything else stays, as the upload service has always received it.
CString LastPathComponent(const CString& fileName) {
  int separator = fileName.ReverseFind('\\');
  if (separator < 0) separator = fileName.ReverseFind('/');
  if (separator <= 0) return fileName;
  return fileName.Mid(separator + 1);
}

// A name inside quotes must not end the quotes or the header line early (RFC 7578, 4.2).
// Lead and trail bytes of double-byte characters never take these values.
CString EscapeQuoted(const CString& text) {
  CString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char character = text[i];
    if (character == '"') escaped += "%22";
    else if (character == '\r') escaped += "%0D";
    else if (character == '\n') escaped += "%0A";
    else escaped += character;
  }
  return escaped;
}

CString WrapHeader(const CString& lines) { return "\r\n" + lines + "\r\n\r\n"; }

}  // namespace

void CHTTPFormParam::SetField(LPCSTR name, LPCSTR value) {
  Empty();
  if (!value) return;
  Store(kField, name, reinterpret_cast<const BYTE*>(value), static_cast<int>(std::strlen(value)));
  CString lines;
  lines.Format("Content-Disposition: form-data; name=\"%s\"", EscapeQuoted(m_strName).GetString());
  m_strHeader = WrapHeader(lines);
}

void CHTTPFormParam::SetFile(LPCSTR name, LPCSTR fileName, const BYTE* data, int size) {
  Empty();
  if (!data || size <= 0) return;
  Store(kFile, name, data, size);
  const CString file = fileName ? fileName : "";
  CString lines;
  lines.Format("Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\nContent-Type: %s",
               EscapeQuoted(m_strName).GetString(), EscapeQuoted(LastPathComponent(file)).GetString(),
               ContentTypeOf(file));
  m_strHeader = WrapHeader(lines);
}

void CHTTPFormParam::Empty() {
  m_nKind = kEmpty;
  m_strName.Empty();
  m_pData.reset();
  m_nSize = 0;
  m_strHeader.Empty();
}

void CHTTPFormParam::Store(int kind, LPCSTR name, const BYTE* data, int size) {
  m_nKind = kind;
  m_strName = name ? name : "";
  m_pData = std::make_unique<BYTE[]>(static_cast<std::size_t>(size));
  if (size > 0) std::memcpy(m_pData.get(), data, static_cast<std::size_t>(size));
  m_nSize = size;
}

}  // namespace COMMON_EX
