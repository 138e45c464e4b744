// A node of a CXmlDocument: an element, an attribute, a text or CDATA section, a comment.
//
// A node is a light handle, copied freely; like a pointer, a const handle still edits its node.
// It stays valid while its document lives, until the document loads again or the node is
// removed from its parent (RemoveChild and SetText free what they take out). Names and texts
// come and go in the system's ANSI code page. Operations that do not fit the node's kind fail
// with a null node or FALSE (and ERROR_INVALID_PARAMETER).
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct _xmlNode;
class CXmlNodeList;
class CXmlNamedNodeMap;

enum class XmlNodeType { Null, Element, Attribute, Text, CData, Comment, ProcessingInstruction, Other };

class CXmlNode {
 public:
  CXmlNode() = default;
  explicit CXmlNode(_xmlNode* node) : m_node(node) {}

  bool IsNull() const { return m_node == nullptr; }
  explicit operator bool() const { return m_node != nullptr; }
  _xmlNode* Handle() const { return m_node; }
  friend bool operator==(const CXmlNode& left, const CXmlNode& right) { return left.m_node == right.m_node; }

  XmlNodeType GetNodeType() const;
  // The qualified name of an element or attribute; "#text", "#cdata-section", "#comment".
  CString GetNodeName() const;
  // The name without its namespace prefix.
  CString GetBaseName() const;

  // An element's text is all text below it without the white space around it; an attribute's
  // text is its value; other nodes give their content.
  CString GetText() const;
  // An element's children are replaced by one text node; an attribute takes the value.
  BOOL SetText(LPCSTR text) const;

  CXmlNode GetFirstChild() const;
  CXmlNode GetNextSibling() const;
  CXmlNodeList GetChildNodes() const;
  // Empty for nodes other than elements.
  CXmlNamedNodeMap GetAttributes() const;

  // Elements only: adds the attribute or replaces its value.
  BOOL SetAttribute(LPCSTR name, LPCSTR value) const;
  // Moves `child` (an element, text, CDATA section or comment of the same document) to the end
  // of this element's children; returns it, or a null node when it cannot go there.
  CXmlNode AppendChild(CXmlNode child) const;
  // Takes `child` out and frees it with everything below it.
  BOOL RemoveChild(CXmlNode child) const;

 private:
  _xmlNode* m_node = nullptr;
};
