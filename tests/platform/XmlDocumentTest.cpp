/*
 * Loads markup from strings and files into a document, walks and changes the tree through node
 * handles, and saves it to be read again. Texts are expected in the ANSI code page, 936 here, so
 * characters outside ASCII are written as GBK bytes, whatever encoding the document has. A refusal
 * shows as a null node or a false result, and the tests then look at the last error or the parse
 * reason. The tests that write files do so in a temporary folder of their own. The last tests load
 * documents whose entities point outside them or grow without measure.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNamedNodeMap.h"
#include "platform/io/XmlNode.h"
#include "platform/io/XmlNodeList.h"
#include "platform/win/LastError.h"

namespace {

// "中文" and "样式" in GBK, and a character that GBK has and GB2312 has not.
const std::string kChinese = "\xD6\xD0\xCE\xC4";
const std::string kStyle = "\xD1\xF9\xCA\xBD";
// It stands in a document declared as gb2312, so it survives only if that declaration is read and
// written as the wider GBK.
const std::string kGbkOnly = "\x81\x40";

// The indentation is part of the test, since it puts blank text between the elements. The first
// attribute's text has white space at both ends and an entity, the second holds its text in a
// CDATA section, and the third has an attribute whose value is empty.
const char kLibrary[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tavolex_inside_ctrls>\n"
    "  <items name=\"Common Component\">\n"
    "    <item name=\"Login Word Button\">\n"
    "      <control type=\"13\">\n"
    "        <attribute name=\"Text\">  Login &amp; go \n</attribute>\n"
    "        <attribute name=\"List Value\" type=\"6\"><![CDATA[4C6F67]]></attribute>\n"
    "        <attribute name=\"Empty\" type=\"\"/>\n"
    "      </control>\n"
    "    </item>\n"
    "  </items>\n"
    "  <items name=\"Empty group\"/>\n"
    "</tavolex_inside_ctrls>\n";

// Text and CDATA nodes count as children too, from 0. An index outside the list gives a null node.
CXmlNode Child(const CXmlNode& node, int index) { return node.GetChildNodes().GetItem(index); }

// An empty value reads as "", so whether the attribute exists at all must be asked of the named
// item with IsNull.
CString Attribute(const CXmlNode& element, LPCSTR name) {
  return element.GetAttributes().GetNamedItem(name).GetText();
}

}  // namespace

TEST(XmlDocument, WalksElementsAttributesAndTextWithoutBlankNodes) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(kLibrary)) << document.GetParseErrorReason().GetString();
  EXPECT_TRUE(document.GetParseErrorReason().IsEmpty());

  const CXmlNode root = document.GetDocumentElement();
  EXPECT_EQ(root.GetNodeName(), "tavolex_inside_ctrls");
  ASSERT_EQ(root.GetChildNodes().GetLength(), 2);  // the white space between elements is gone
  EXPECT_TRUE(Child(root, 2).IsNull());
  EXPECT_TRUE(Child(root, -1).IsNull());
  EXPECT_EQ(Attribute(Child(root, 1), "name"), "Empty group");
  EXPECT_EQ(Child(root, 1).GetChildNodes().GetLength(), 0);

  // The path is root, first items, first item, its control. A blank text node kept at one of these
  // levels would shift the indices.
  const CXmlNode control = Child(Child(Child(root, 0), 0), 0);
  EXPECT_EQ(control.GetBaseName(), "control");
  EXPECT_EQ(Attribute(control, "type"), "13");
  ASSERT_EQ(control.GetChildNodes().GetLength(), 3);

  const CXmlNode text = Child(control, 0);
  EXPECT_EQ(text.GetText(), "Login & go");  // element text is trimmed, entities read as text
  const CXmlNamedNodeMap attributes = Child(control, 1).GetAttributes();
  ASSERT_EQ(attributes.GetLength(), 2);
  EXPECT_EQ(attributes.GetItem(0).GetNodeName(), "name");
  EXPECT_EQ(attributes.GetItem(1).GetText(), "6");
  EXPECT_TRUE(attributes.GetItem(2).IsNull());
  EXPECT_TRUE(attributes.GetNamedItem("Type").IsNull());  // names are case-sensitive

  const CXmlNode empty = Child(control, 2);
  // The attribute is there although its value is empty; the text alone would not show that.
  EXPECT_FALSE(empty.GetAttributes().GetNamedItem("type").IsNull());
  EXPECT_EQ(Attribute(empty, "type"), "");
  EXPECT_TRUE(empty.GetFirstChild().IsNull());
  EXPECT_EQ(text.GetFirstChild().GetAttributes().GetLength(), 0);  // a text node has none
}

TEST(XmlDocument, CdataSectionsAreNodesOfTheirOwn) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(kLibrary));
  // The last index, 1, is the "List Value" element, whose text is a CDATA section.
  const CXmlNode value = Child(Child(Child(Child(document.GetDocumentElement(), 0), 0), 0), 1);
  const CXmlNode section = value.GetFirstChild();
  EXPECT_EQ(section.GetNodeType(), XmlNodeType::CData);
  EXPECT_EQ(section.GetNodeName(), "#cdata-section");
  EXPECT_EQ(section.GetText(), "4C6F67");
  // The element's own text takes in the content of its CDATA section.
  EXPECT_EQ(value.GetText(), "4C6F67");
}

TEST(XmlDocument, Gb2312FileKeepsItsBytesAndDeclaration) {
  test::TempFolder folder;
  const std::string original = folder / "FavStyle.XML";
  const std::string copy = folder / "copy.xml";
  test::WriteText(original, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<tavolex_ctrls_style><style name=\"" +
                                kStyle + "\"><screen><attribute name=\"Back Color\">" + kChinese + kGbkOnly +
                                "</attribute></screen></style></tavolex_ctrls_style>\n");

  CXmlDocument document;
  ASSERT_TRUE(document.Load(original.c_str())) << document.GetParseErrorReason().GetString();
  const CXmlNode style = document.GetDocumentElement().GetFirstChild();
  EXPECT_EQ(Attribute(style, "name"), kStyle.c_str());  // texts arrive in the ANSI code page (936)
  EXPECT_EQ(style.GetFirstChild().GetFirstChild().GetText(), (kChinese + kGbkOnly).c_str());

  // A value is handed over in the ANSI code page, just as texts are read.
  ASSERT_TRUE(style.SetAttribute("name", (kChinese + " 2").c_str()));
  ASSERT_TRUE(document.Save(copy.c_str()));
  const std::string saved = test::ReadText(copy);
  // Searching backwards from position 0 can match only at the very start, so the declaration must
  // be the first thing in the file.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("name=\"" + kChinese + " 2\""), std::string::npos) << saved;
  EXPECT_NE(saved.find(kChinese + kGbkOnly + "</attribute>"), std::string::npos) << saved;

  CXmlDocument again;
  ASSERT_TRUE(again.Load(copy.c_str()));
  // This overwrites the handwritten file, so the comparison below is between the first save and
  // the second: loading and saving again must not change a byte.
  ASSERT_TRUE(again.Save(original.c_str()));
  EXPECT_EQ(test::ReadText(original), saved);
}

TEST(XmlDocument, Utf8TextArrivesInTheAnsiCodePage) {
  CXmlDocument document;
  // Without a declaration the document is UTF-8, as XML prescribes. The six bytes of the two
  // characters must come back as four GBK bytes.
  ASSERT_TRUE(document.LoadXml("<r a=\"\xE4\xB8\xAD\xE6\x96\x87\">\xE4\xB8\xAD\xE6\x96\x87</r>"));
  EXPECT_EQ(document.GetDocumentElement().GetText(), kChinese.c_str());
  EXPECT_EQ(Attribute(document.GetDocumentElement(), "a"), kChinese.c_str());
}

TEST(XmlDocument, CreateRemoveAndSaveRoundTrip) {
  test::TempFolder folder;
  const std::string path = folder / "style.xml";
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><tavolex_ctrls_style><style name=\"Fav\"/></tavolex_ctrls_style>"));
  CXmlNode style = document.GetDocumentElement().GetFirstChild();

  // AppendChild gives back a handle to the node in its new place, or a null one if it refuses.
  CXmlNode control = style.AppendChild(document.CreateElement("control"));
  ASSERT_FALSE(control.IsNull());
  ASSERT_TRUE(control.SetAttribute("type", "13"));
  for (int i = 0; i < 2; ++i) {
    CXmlNode attribute = control.AppendChild(document.CreateElement("attribute"));
    ASSERT_TRUE(attribute.SetAttribute("name", i == 0 ? "Text" : "Picture Data"));
    if (i == 0) {
      // The text is given raw. Saving has to escape the markup characters, or the file would not
      // load again with the same text.
      ASSERT_TRUE(attribute.SetText(("<a & b> " + kChinese).c_str()));
    } else {
      ASSERT_TRUE(attribute.SetAttribute("type", "6"));
      ASSERT_FALSE(attribute.AppendChild(document.CreateCDATASection("00FF10")).IsNull());
    }
  }
  // The attribute's node, reached through the map, writes into the tree itself, not into a copy:
  // "Fav" becomes "Renamed" in the saved file.
  ASSERT_TRUE(style.GetAttributes().GetItem(0).SetText("Renamed"));
  ASSERT_TRUE(document.Save(path.c_str()));

  CXmlDocument reloaded;
  ASSERT_TRUE(reloaded.Load(path.c_str())) << test::ReadText(path);
  // From here on the handles point into the reloaded document, no longer into the one built above.
  style = reloaded.GetDocumentElement().GetFirstChild();
  EXPECT_EQ(Attribute(style, "name"), "Renamed");
  control = style.GetFirstChild();
  EXPECT_EQ(Attribute(control, "type"), "13");
  ASSERT_EQ(control.GetChildNodes().GetLength(), 2);
  EXPECT_EQ(Child(control, 0).GetText(), ("<a & b> " + kChinese).c_str());
  EXPECT_EQ(Child(control, 1).GetFirstChild().GetNodeType(), XmlNodeType::CData);
  EXPECT_EQ(Child(control, 1).GetText(), "00FF10");
  // The tree has been checked already; this makes sure that the file holds a real section and not
  // escaped text.
  EXPECT_NE(test::ReadText(path).find("<![CDATA[00FF10]]>"), std::string::npos);

  // Removing every child, as the style library does before writing a look again.
  while (CXmlNode child = control.GetFirstChild()) ASSERT_TRUE(control.RemoveChild(child));
  ASSERT_TRUE(reloaded.Save(path.c_str()));
  CXmlDocument emptied;
  ASSERT_TRUE(emptied.Load(path.c_str()));
  // Emptying the control must leave the element itself and its attributes in place, so the type is
  // still 13 below.
  EXPECT_EQ(emptied.GetDocumentElement().GetFirstChild().GetFirstChild().GetChildNodes().GetLength(), 0);
  EXPECT_EQ(Attribute(emptied.GetDocumentElement().GetFirstChild().GetFirstChild(), "type"), "13");
}

TEST(XmlDocument, RefusesWhatWouldBreakTheTree) {
  CXmlDocument document;
  ASSERT_TRUE(document.LoadXml("<a><b/></a>"));
  const CXmlNode a = document.GetDocumentElement();
  const CXmlNode b = a.GetFirstChild();
  CXmlDocument other;
  // This node belongs to another document, so the first one must not take it into its tree.
  const CXmlNode stranger = other.CreateElement("c");

  EXPECT_TRUE(document.CreateElement("no spaces").IsNull());
  EXPECT_TRUE(document.CreateElement("").IsNull());
  EXPECT_TRUE(document.CreateElement(nullptr).IsNull());
  // An XML name may not begin with a digit.
  EXPECT_FALSE(b.SetAttribute("1st", "x"));
  EXPECT_TRUE(b.AppendChild(a).IsNull());         // a cycle
  EXPECT_TRUE(b.AppendChild(b).IsNull());
  EXPECT_TRUE(a.AppendChild(stranger).IsNull());  // another document's node
  // This is the code left by the refused append of the other document's node, the call just before
  // it.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(b.RemoveChild(a));                 // not its child
  // The element has no attributes, so even index 0 gives a null node.
  EXPECT_TRUE(a.GetAttributes().GetItem(0).IsNull());

  // A node created and never appended is freed with its document (LeakSanitizer watches).
  (void)document.CreateElement("loose").AppendChild(document.CreateCDATASection("x"));
  // The node is already the only child. It must leave its old place before it is linked again, or
  // the count would be 2.
  ASSERT_TRUE(a.AppendChild(b));  // moving to the end of the same parent keeps it
  EXPECT_EQ(a.GetChildNodes().GetLength(), 1);
}

TEST(XmlDocument, MalformedInputFailsWithAReason) {
  // The last case is not valid UTF-8: 0xD6 opens a sequence of two bytes, but 0xD0 is not a
  // continuation byte.
  const char* const cases[] = {
      "",
      "<a>",
      "<a></b>",
      "<a/><b/>",
      "no markup at all",
      "<a x=\"1\" x=\"2\"/>",
      "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><a/>",
      "<a>\xD6\xD0</a>",  // GBK bytes in a document that does not declare them
  };
  for (const char* text : cases) {
    CXmlDocument document;
    // Without a tree loaded first, the null document element at the end of the loop would prove
    // nothing.
    ASSERT_TRUE(document.LoadXml("<loaded/>"));
    // Cleared so that a code left by an earlier case cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(document.LoadXml(text)) << text;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << text;
    EXPECT_FALSE(document.GetParseErrorReason().IsEmpty()) << text;
    EXPECT_TRUE(document.GetDocumentElement().IsNull()) << text;  // the old tree is gone
  }

  CXmlDocument document;
  EXPECT_FALSE(document.LoadXml("<a>\n  <b>\n</a>"));
  // The end tag that does not match stands on the third line of the text.
  EXPECT_NE(document.GetParseErrorReason().Find("line 3"), -1) << document.GetParseErrorReason().GetString();
  EXPECT_TRUE(document.LoadXml("<a/>", 4));  // a length leaves out what follows
  // Three characters leave "<a/", a tag that is never closed.
  EXPECT_FALSE(document.LoadXml("<a/>", 3));
  EXPECT_FALSE(document.Load("/nonexistent/folder/file.xml"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(document.GetParseErrorReason().IsEmpty());
}

TEST(XmlDocument, ExternalEntitiesAndDtdsAreNeverLoaded) {
  test::TempFolder folder;
  const std::string secret = folder / "secret.txt";
  test::WriteText(secret, "TOP-SECRET");
  // Were this DTD read, the root would gain an attribute that the document itself does not
  // contain, which is how the loop below would notice it.
  test::WriteText(folder / "defaults.dtd", "<!ATTLIST r leaked CDATA \"TOP-SECRET\">");

  // In order: a general entity by URL and by plain path, a parameter entity, an external DTD, and
  // an entity on the network.
  const std::string documents[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\">]><r>[&x;]</r>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>",
      "<!DOCTYPE r SYSTEM \"file://" + (folder / "defaults.dtd") + "\"><r/>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>",
  };
  int loaded = 0;
  for (const std::string& text : documents) {
    CXmlDocument document;
    if (!document.LoadXml(text.c_str())) continue;  // refusing the document is fine too
    ++loaded;
    const CXmlNode root = document.GetDocumentElement();
    // Neither the text nor the attributes of a document that loads may carry what the outside
    // files hold.
    EXPECT_EQ(root.GetText().Find("TOP-SECRET"), -1) << text;
    EXPECT_TRUE(root.GetAttributes().GetNamedItem("leaked").IsNull()) << text;
  }
  EXPECT_GT(loaded, 0);  // the references are left unexpanded rather than every document refused
}

TEST(XmlDocument, EntityExpansionBombIsRefused) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol0 \"lollollollollollollollollollol\">";
  // Each level refers ten times to the one below, so lol10 stands for 10 to the power of 10 copies
  // of lol0, out of a document with only eleven short declarations.
  for (int i = 1; i <= 10; ++i) {
    bomb += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) bomb += "&lol" + std::to_string(i - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><lolz>&lol10;</lolz>";

  CXmlDocument document;
  // The load has to give up early: expanding the entity in full would exhaust the memory before it
  // could return.
  EXPECT_FALSE(document.LoadXml(bomb.c_str()));
  EXPECT_FALSE(document.GetParseErrorReason().IsEmpty());
}
