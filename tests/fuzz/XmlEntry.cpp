// The XML document reads the component library, the style files in the style folder (which
// anyone can put there) and their copies.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"
#include "foundation/common/XmlHelpers.h"
#include "platform/io/XmlNamedNodeMap.h"
#include "platform/io/XmlNodeList.h"

extern const FuzzToken kXmlTokens[] = {
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>"sv, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"sv,
    "<a>"sv, "</a>"sv, "<b x=\"1\"/>"sv, "<![CDATA["sv, "]]>"sv, "<!--"sv, "-->"sv, "&amp;"sv, "&#x4E2D;"sv, "&e;"sv,
    "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]>"sv, "<!ENTITY e SYSTEM \"file:///etc/passwd\">"sv, "\xD6\xD0"sv, "\xE4\xB8\xAD"sv,
    {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "xml: %s\n", what);
  std::abort();
}

// Reads the tree the way the libraries do: names, attributes, element texts, child by
// position, down to the depth the reader goes.
void Visit(const CXmlNode& node, int depth) {
  CString text;
  (void)node.GetNodeName();
  (void)node.GetText();
  if (GetXmlAttribute(node, "name", text) != S_OK) Fail("a node's attribute could not be read");
  const CXmlNamedNodeMap attributes = node.GetAttributes();
  for (int i = 0; i < attributes.GetLength(); ++i) (void)attributes.GetItem(i).GetText();
  if (depth == 0) return;
  const CXmlNodeList children = node.GetChildNodes();
  for (int i = 0; i < children.GetLength(); ++i) Visit(children.GetItem(i), depth - 1);
}

// Rewrites the first element's children as the style library does when it saves a look.
void Rewrite(CXmlDocument& document, const CXmlNode& root) {
  while (CXmlNode child = root.GetFirstChild()) {
    if (!root.RemoveChild(child)) Fail("a child could not be removed");
  }
  const CXmlNode attribute = root.AppendChild(document.CreateElement("attribute"));
  if (!attribute || !attribute.SetAttribute("type", "6")) Fail("a new element could not be filled");
  if (!attribute.AppendChild(document.CreateCDATASection("00FF"))) Fail("a CDATA section could not be added");
  if (attribute.GetText() != "00FF") Fail("the CDATA section reads back differently");
}

}  // namespace

void FuzzParseXml(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  if (!document) Fail("no document");
  if (size > 0x7FFFFFFF) return;
  if (!document->LoadXml(reinterpret_cast<const char*>(data), static_cast<int>(size))) {
    if (document->GetParseErrorReason().IsEmpty()) Fail("a failed load gave no reason");
    if (document->GetDocumentElement()) Fail("a failed load left a tree");
    return;
  }
  const CXmlNode root = document->GetDocumentElement();
  if (!root) Fail("a loaded document has no document element");
  Visit(root, 4);
  Rewrite(*document, root);
}
