/*
 * Reads and edits nodes of a libxml2 tree through a bare pointer. Texts and names are converted
 * from the ANSI code page to UTF-8 on the way in and back on the way out. Edits check the node's
 * kind and the arguments first and change the tree afterwards, so a refused call leaves it as it
 * was. Appending works with the document that owns the tree, which keeps the created nodes that
 * have no parent yet.
 */
#include "platform/io/XmlNode.h"

#include <libxml/tree.h>

#include <string>

#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNamedNodeMap.h"
#include "platform/io/XmlNodeList.h"
#include "platform/io/XmlText.h"
#include "platform/win/LastError.h"

namespace {

BOOL Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

bool IsElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE; }

bool MayBeChild(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return true;
    default:
      return false;
  }
}

// Guards AppendChild against cycles: with a above b above c, appending a or b to c is refused, as
// the tree would then hold itself.
bool IsSelfOrAncestor(const xmlNode* candidate, const xmlNode* node) {
  for (; node; node = node->parent) {
    if (node == candidate) return true;
  }
  return false;
}

std::string ContentOf(const xmlNode* node) {
  // libxml2 returns an allocated copy, which is copied again and released here; a null result
  // reads as empty.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

void FreeChildren(xmlNode* node) {
  // Unlinking moves node->children on to the next child, which is what ends the loop.
  while (xmlNode* child = node->children) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
}

CXmlDocument* OwnerOf(const xmlNode* node) { return node->doc ? static_cast<CXmlDocument*>(node->doc->_private) : nullptr; }

}  // namespace

XmlNodeType CXmlNode::GetNodeType() const {
  if (!m_node) return XmlNodeType::Null;
  switch (m_node->type) {
    case XML_ELEMENT_NODE: return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
    case XML_TEXT_NODE: return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeType::CData;
    case XML_COMMENT_NODE: return XmlNodeType::Comment;
    case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
    default: return XmlNodeType::Other;
  }
}

CString CXmlNode::GetNodeName() const {
  switch (GetNodeType()) {
    case XmlNodeType::Null: return CString();
    case XmlNodeType::Text: return "#text";
    case XmlNodeType::CData: return "#cdata-section";
    case XmlNodeType::Comment: return "#comment";
    default: break;
  }
  CString name = platform::xml::ToAnsi(m_node->name);
  if (m_node->ns && m_node->ns->prefix) name = platform::xml::ToAnsi(m_node->ns->prefix) + ":" + name;
  return name;
}

CString CXmlNode::GetBaseName() const {
  switch (GetNodeType()) {
    case XmlNodeType::Element:
    case XmlNodeType::Attribute:
    case XmlNodeType::ProcessingInstruction:
      return platform::xml::ToAnsi(m_node->name);
    default:
      return CString();
  }
}

CString CXmlNode::GetText() const {
  if (!m_node) return CString();
  std::string text = ContentOf(m_node);
  if (IsElement(m_node)) text = platform::xml::TrimXmlSpace(text);
  return platform::xml::ToAnsi(reinterpret_cast<const xmlChar*>(text.c_str()));
}

BOOL CXmlNode::SetText(LPCSTR text) const {
  std::string utf8;
  if (!m_node || !platform::xml::ToUtf8(text, utf8)) return Refuse();
  const auto* value = reinterpret_cast<const xmlChar*>(utf8.c_str());
  switch (m_node->type) {
    case XML_ELEMENT_NODE:
      FreeChildren(m_node);
      // The value goes in as plain text, so "a&b" stays those three characters. An empty text
      // leaves the element childless.
      if (!utf8.empty()) xmlAddChild(m_node, xmlNewDocText(m_node->doc, value));
      return TRUE;
    case XML_ATTRIBUTE_NODE:
      // Through the owner element, which stores the value as plain text (no entity references).
      if (!m_node->parent) return Refuse();
      return xmlSetNsProp(m_node->parent, m_node->ns, m_node->name, value) ? TRUE : FALSE;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
      // xmlNodeAddContent appends, so the old content is cleared first.
      xmlNodeSetContent(m_node, nullptr);
      xmlNodeAddContent(m_node, value);
      return TRUE;
    default:
      return Refuse();
  }
}

CXmlNode CXmlNode::GetFirstChild() const {
  // The children pointer of an entity reference leads to the entity's declaration, so a walk
  // through it would leave the content tree.
  if (!m_node || m_node->type == XML_ENTITY_REF_NODE) return CXmlNode();
  return CXmlNode(m_node->children);
}

CXmlNode CXmlNode::GetNextSibling() const { return CXmlNode(m_node ? m_node->next : nullptr); }

CXmlNodeList CXmlNode::GetChildNodes() const { return CXmlNodeList(*this); }

CXmlNamedNodeMap CXmlNode::GetAttributes() const { return CXmlNamedNodeMap(*this); }

BOOL CXmlNode::SetAttribute(LPCSTR name, LPCSTR value) const {
  std::string utf8Name;
  std::string utf8Value;
  if (!IsElement(m_node) || !platform::xml::ToUtf8(name, utf8Name) || !platform::xml::IsXmlName(utf8Name) ||
      !platform::xml::ToUtf8(value, utf8Value)) {
    return Refuse();
  }
  return xmlSetProp(m_node, reinterpret_cast<const xmlChar*>(utf8Name.c_str()),
                    reinterpret_cast<const xmlChar*>(utf8Value.c_str()))
             ? TRUE
             : FALSE;
}

CXmlNode CXmlNode::AppendChild(CXmlNode child) const {
  xmlNode* node = child.m_node;
  if (!IsElement(m_node) || !node || node->doc != m_node->doc || !MayBeChild(node) ||
      IsSelfOrAncestor(node, m_node)) {
    Refuse();
    return CXmlNode();
  }
  // The document must learn that the node gets a parent, as it keeps a list of the created nodes
  // without one.
  if (CXmlDocument* owner = OwnerOf(node)) owner->OnAttached(node);
  // Unlinking clears the node's parent and sibling pointers and updates the old parent's, so
  // m_node->last is read only after it. Appending the current last child thus works too: the one
  // before it becomes last and the node is linked behind it.
  xmlUnlinkNode(node);
  // Adjacent texts are not merged, so the handle keeps pointing at the node it names.
  node->parent = m_node;
  if (m_node->last) {
    m_node->last->next = node;
    node->prev = m_node->last;
  } else {
    m_node->children = node;
  }
  m_node->last = node;
  return child;
}

BOOL CXmlNode::RemoveChild(CXmlNode child) const {
  xmlNode* node = child.m_node;
  // An attribute also has the element as its parent but hangs in the properties list, so it is
  // refused by type.
  if (!m_node || !node || node->parent != m_node || node->type == XML_ATTRIBUTE_NODE) return Refuse();
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  return TRUE;
}
