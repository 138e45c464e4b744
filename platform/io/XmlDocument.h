// An XML document held as a tree of nodes, read from text or a file and saved to a file.
//
// Untrusted input is safe to load: nothing is fetched from the network, external entities and
// external DTDs are never loaded, and the parser's limits on nesting and entity expansion stay
// on. Text nodes holding only white space are not part of the tree.
//
// Encodings: the bytes are read in the encoding their declaration names (UTF-8 without one);
// "gb2312" is read and written as GBK, as the desktop platform treats it, so any character of
// the ANSI code page survives. Saving writes the encoding the document declared, keeping the
// declaration. Names and texts that the system hands in or reads out are in its ANSI code page.
//
// Failures return FALSE or a null node and set the last error; a failed load leaves an empty
// document and the reason in GetParseErrorReason.
#pragma once

#include <vector>

#include "platform/io/XmlNode.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct _xmlDoc;

class CXmlDocument {
 public:
  CXmlDocument();
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // False only when the document could not be allocated.
  bool IsValid() const { return m_document != nullptr; }

  // Parses the bytes of a whole document; a length of -1 reads up to the terminating zero.
  BOOL LoadXml(LPCSTR text, int length = -1);
  BOOL Load(LPCSTR path);
  BOOL Save(LPCSTR path);
  // Empty after a successful load; otherwise what went wrong, with the line and column.
  const CString& GetParseErrorReason() const { return m_parseErrorReason; }

  CXmlNode GetDocumentElement() const;
  // New nodes belong to the document but to no parent until appended somewhere.
  CXmlNode CreateElement(LPCSTR name);
  CXmlNode CreateCDATASection(LPCSTR data);

 private:
  friend class CXmlNode;
  void OnAttached(_xmlNode* node);

  BOOL Parse(const char* bytes, std::size_t size);
  void Adopt(_xmlDoc* document);
  void FreeTree();
  CXmlNode KeepUnattached(_xmlNode* node);
  BOOL FailLoad(LPCSTR reason, DWORD error);

  _xmlDoc* m_document = nullptr;
  // Created nodes not yet given a parent; everything else is freed with the tree.
  std::vector<_xmlNode*> m_unattached;
  CString m_parseErrorReason;
};
