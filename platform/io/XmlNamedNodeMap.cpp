/*
 * Reads an element's attributes straight from the libxml2 list at the time of the call; nothing is
 * cached, so an index holds only until the attributes change.
 */
#include "platform/io/XmlNamedNodeMap.h"

#include <libxml/tree.h>

namespace {

xmlNode* FirstAttribute(const CXmlNode& element) {
  const xmlNode* node = element.Handle();
  if (!node || node->type != XML_ELEMENT_NODE) return nullptr;
  // libxml2 lays out xmlAttr and xmlNode alike from the start through the ns field, so next, name
  // and ns can be read through this pointer.
  return reinterpret_cast<xmlNode*>(node->properties);
}

}  // namespace

int CXmlNamedNodeMap::GetLength() const {
  int length = 0;
  for (xmlNode* attribute = FirstAttribute(m_element); attribute; attribute = attribute->next) ++length;
  return length;
}

CXmlNode CXmlNamedNodeMap::GetItem(int index) const {
  if (index < 0) return CXmlNode();
  xmlNode* attribute = FirstAttribute(m_element);
  for (; attribute && index > 0; --index) attribute = attribute->next;
  return CXmlNode(attribute);
}

CXmlNode CXmlNamedNodeMap::GetNamedItem(LPCSTR name) const {
  if (!name) return CXmlNode();
  for (xmlNode* attribute = FirstAttribute(m_element); attribute; attribute = attribute->next) {
    CXmlNode item(attribute);
    if (item.GetNodeName() == name) return item;
  }
  return CXmlNode();
}
