/*
 * Creates XML documents and reads attributes by name, clearing the caller's text first so that no
 * earlier value survives a failed lookup.
 */
#include "foundation/common/XmlHelpers.h"

#include "platform/io/XmlNamedNodeMap.h"

std::unique_ptr<CXmlDocument> CreateXmlDocument() {
  auto document = std::make_unique<CXmlDocument>();
  if (!document->IsValid()) return nullptr;
  return document;
}

HRESULT GetXmlAttribute(const CXmlNode& node, LPCSTR name, CString& text) {
  text.Empty();
  if (node.IsNull() || !name) return E_POINTER;
  const CXmlNamedNodeMap attributes = node.GetAttributes();
  // An element without attributes is not an error.
  if (attributes.GetLength() < 1) return S_OK;
  const CXmlNode attribute = attributes.GetNamedItem(name);
  if (attribute) text = attribute.GetText();
  return S_OK;
}
