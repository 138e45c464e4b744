/*
 * Checks byte for byte how multipart/form-data bodies for HTTP uploads are assembled. Fields and
 * files are queued with AddField and AddFile, and Build joins them into one body, which GetBody
 * and GetBodySize expose until Clear drops it. The boundary is generated and changes with Clear,
 * so the expected texts are put together from the form's own boundary.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "foundation/common/HTTPFormData.h"

using COMMON_EX::CHTTPFormData;

namespace {

std::string Body(const CHTTPFormData& form) {
  if (!form.GetBody()) return {};
  // The size is passed on because a body may hold zero bytes from a file.
  return std::string(reinterpret_cast<const char*>(form.GetBody()), static_cast<std::size_t>(form.GetBodySize()));
}

std::string Delimiter(const CHTTPFormData& form) { return "--" + std::string(form.GetBoundary().GetString()); }

// The header block of the only part of a form built with one file.
std::string FilePartHeader(LPCSTR fileName) {
  CHTTPFormData form;
  const BYTE data[] = {1, 2, 3};
  form.AddFile("up", fileName, data, 3);
  form.Build();
  const std::string body = Body(form);
  const std::size_t start = Delimiter(form).size();
  // Cuts from the line break after the delimiter through the blank line that ends the headers; the
  // + 4 keeps that blank line.
  return body.substr(start, body.find("\r\n\r\n", start) + 4 - start);
}

}  // namespace

TEST(HTTPFormData, OneFieldGivesTheExactBody) {
  CHTTPFormData form;
  EXPECT_EQ(form.GetBody(), nullptr);
  form.AddField("a", "1");
  form.Build();

  const std::string d = Delimiter(form);
  const std::string expected = d + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + d + "--\r\n";
  EXPECT_EQ(Body(form), expected);
  const std::string header = "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n";
  // Counted by hand: the value 1 takes one byte, its line break two, and the closing two dashes
  // with a line break four.
  EXPECT_EQ(form.GetBodySize(), static_cast<int>(d.size() + header.size() + 1 + 2 + d.size() + 4));

  form.Build();  // again, without clearing: the same body
  EXPECT_EQ(Body(form), expected);
}

TEST(HTTPFormData, FieldsFilesAndEmptyPartsInOrder) {
  CHTTPFormData form;
  const BYTE bytes[] = {'P', 0, 'N', 'G'};
  form.AddField("user", "li");
  form.AddField("skipped", nullptr);      // stays in the list as an empty part
  form.AddFile("pic", "C:\\dir\\pic.png", bytes, 4);
  form.AddFile("none", "x.png", bytes, 0);  // empty as well
  form.Build();

  // A part without data leaves only its delimiter and a line break, so the parts around it keep
  // their order. The zero inside the picture bytes must survive, hence the explicit 4.
  const std::string d = Delimiter(form);
  const std::string expected = d + "\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nli\r\n" +  //
                               d + "\r\n" +                                                             //
                               d + "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"pic.png\"\r\n" +
                               "Content-Type: image/png\r\n\r\n" + std::string("P\0NG", 4) + "\r\n" +  //
                               d + "\r\n" +                                                             //
                               d + "--\r\n";
  EXPECT_EQ(Body(form), expected);
  EXPECT_EQ(form.GetBodySize(), static_cast<int>(expected.size()));
}

TEST(HTTPFormData, FileNameAndContentType) {
  struct Case {
    LPCSTR fileName;
    LPCSTR shownName;
    LPCSTR contentType;
  };
  // An extension the table lacks still gives a Content-Type line, with nothing after the colon.
  // The dot in dir.v2 belongs to the directory and gives file no extension.
  const Case cases[] = {
      {"C:\\dir\\pic.PNG", "pic.PNG", ""},  // the table is case-sensitive
      {"pic.png", "pic.png", "image/png"},
      {"readme", "readme", ""},
      {"/home/u/data.json", "data.json", "application/json"},
      {"a/b\\c.jpe", "c.jpe", "image/jpeg"},  // the backslash wins over the slash
      {"\\top.gif", "\\top.gif", "image/gif"},  // a separator in front of everything stays
      {".png", ".png", ""},                     // a dot in front of everything is no extension
      {"scan.tiff", "scan.tiff", "image/tiff"},
      {"any.*", "any.*", "application/octet-stream"},
      {"dir.v2\\file", "file", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = std::string("\r\nContent-Disposition: form-data; name=\"up\"; filename=\"") +
                                 c.shownName + "\"\r\nContent-Type: " + c.contentType + "\r\n\r\n";
    EXPECT_EQ(FilePartHeader(c.fileName), expected) << c.fileName;
  }
}

TEST(HTTPFormData, QuotesAndLineBreaksInNamesArePercentEncoded) {
  CHTTPFormData form;
  form.AddField("say \"hi\"\r\nX-Injected: 1", "v");
  const BYTE data[] = {7};
  form.AddFile("f", "evil\".png\r\nX-Injected: 2", data, 1);
  form.Build();

  const std::string body = Body(form);
  // A raw quote would end the name early and a raw line break would start a new header line; they
  // become %22 and %0D%0A, while blanks and colons stay.
  EXPECT_NE(body.find("name=\"say %22hi%22%0D%0AX-Injected: 1\"\r\n\r\nv\r\n"), std::string::npos) << body;
  EXPECT_NE(body.find("filename=\"evil%22.png%0D%0AX-Injected: 2\"\r\nContent-Type: \r\n\r\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("\nX-Injected"), std::string::npos);
}

TEST(HTTPFormData, ClearMakesANewBoundaryAndDropsEverything) {
  CHTTPFormData form;
  std::set<std::string> boundaries;
  for (int i = 0; i < 4; ++i) {
    const std::string boundary = form.GetBoundary().GetString();
    ASSERT_EQ(boundary.size(), 51u);
    EXPECT_EQ(boundary.substr(0, 19), "----TavolexBoundary");
    // 32 digits follow the 19 fixed characters. isxdigit also takes a to f, so islower rules those
    // out; the cast matters because a negative char is undefined for both functions.
    for (char c : boundary.substr(19)) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c));
    boundaries.insert(boundary);
    form.AddField("k", "v");
    form.Build();
    EXPECT_GT(form.GetBodySize(), 0);
    form.Clear();
    EXPECT_EQ(form.GetBody(), nullptr);
  }
  EXPECT_EQ(boundaries.size(), 4u);

  form.Build();  // no parts: nothing is built
  EXPECT_EQ(form.GetBodySize(), 0);
  EXPECT_EQ(form.GetBody(), nullptr);
}
