// The children of a node, in document order. The list is live: it reads the node's children
// whenever asked, so it follows appends and removals.
#pragma once

#include "platform/io/XmlNode.h"

class CXmlNodeList {
 public:
  explicit CXmlNodeList(CXmlNode parent) : m_parent(parent) {}

  int GetLength() const;
  // A null node outside 0 .. length - 1.
  CXmlNode GetItem(int index) const;

 private:
  CXmlNode m_parent;
};
