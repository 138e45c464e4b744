// The attributes of an element, in document order. Live, as the child list is.
#pragma once

#include "platform/io/XmlNode.h"

class CXmlNamedNodeMap {
 public:
  // A node other than an element has an empty map.
  explicit CXmlNamedNodeMap(CXmlNode element) : m_element(element) {}

  int GetLength() const;
  CXmlNode GetItem(int index) const;
  // The attribute with exactly this qualified name (case-sensitive), or a null node.
  CXmlNode GetNamedItem(LPCSTR name) const;

 private:
  CXmlNode m_element;
};
