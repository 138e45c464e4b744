/*
 * Walks the sibling chain from the first child on each call, so a loop over GetItem takes
 * quadratic time.
 */
#include "platform/io/XmlNodeList.h"

int CXmlNodeList::GetLength() const {
  int length = 0;
  for (CXmlNode child = m_parent.GetFirstChild(); child; child = child.GetNextSibling()) ++length;
  return length;
}

CXmlNode CXmlNodeList::GetItem(int index) const {
  if (index < 0) return CXmlNode();
  CXmlNode child = m_parent.GetFirstChild();
  for (; child && index > 0; --index) child = child.GetNextSibling();
  return child;
}
