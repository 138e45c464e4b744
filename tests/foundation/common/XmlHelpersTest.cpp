/*
 * Checks reading attributes from XML nodes and building up a document. GetXmlAttribute reports
 * S_OK for an absent attribute as well as for an empty one, so its result tells only whether the
 * node and name were usable.
 */
#include <gtest/gtest.h>

#include "foundation/common/XmlHelpers.h"
#include "platform/io/XmlNodeList.h"

TEST(XmlHelpers, AttributePresentAbsentOrEmpty) {
  const std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  ASSERT_NE(document, nullptr);
  // The name is given as GB2312 bytes, as the declaration says, and is expected back as the same
  // bytes.
  ASSERT_TRUE(document->LoadXml(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>"
      "<tavolex_ctrls_style><style name=\"\xD1\xF9\xCA\xBD\" type=\"\"><screen/>text</style></tavolex_ctrls_style>"));
  const CXmlNode style = document->GetDocumentElement().GetFirstChild();

  struct Case {
    CXmlNode node;
    LPCSTR name;
    LPCSTR expected;
  };
  const Case cases[] = {
      {style, "name", "\xD1\xF9\xCA\xBD"},
      {style, "type", ""},                   // present and empty
      {style, "missing", ""},
      {style, "NAME", ""},                   // case-sensitive
      {style.GetFirstChild(), "name", ""},   // an element without attributes
      {style.GetChildNodes().GetItem(1), "name", ""},  // a text node
  };
  for (const Case& c : cases) {
    // Old content shows whether the call clears the text when there is no attribute to copy.
    CString text = "left over";
    EXPECT_EQ(GetXmlAttribute(c.node, c.name, text), S_OK) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }

  CString text = "left over";
  // A null node is an error, yet the text is still emptied.
  EXPECT_EQ(GetXmlAttribute(CXmlNode(), "name", text), E_POINTER);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(GetXmlAttribute(style, nullptr, text), E_POINTER);
}

TEST(XmlHelpers, NewDocumentTakesElementsOnceLoaded) {
  const std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->GetDocumentElement().IsNull());
  // A new document has no root element, so one must be loaded before anything can be appended to
  // it.
  ASSERT_TRUE(document->LoadXml("<tavolex_inside_ctrls/>"));
  const CXmlNode group = document->GetDocumentElement().AppendChild(document->CreateElement("items"));
  ASSERT_TRUE(group.SetAttribute("name", "System Component"));
  CString name;
  EXPECT_EQ(GetXmlAttribute(group, "name", name), S_OK);
  EXPECT_EQ(name, "System Component");
}
