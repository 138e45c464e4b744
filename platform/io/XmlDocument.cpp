/*
 * Wraps a libxml2 tree that is loaded from text or a file, changed through node handles and saved
 * by replacing the file. Load reads the bytes and shares Parse with LoadXml; Parse strips blank
 * text and hands the new tree to Adopt, which frees the former one together with its nodes. The
 * object owns the tree and also the created nodes that are not yet in it, listed in m_unattached
 * until OnAttached takes them off. Failed loads go through FailLoad, which sets the reason text
 * and the last error.
 */
#include "platform/io/XmlDocument.h"

#include <fcntl.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/io/XmlText.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"

namespace {

// Network access off; entities are not substituted and no external DTD is loaded, so a
// document cannot pull in files or URLs. No XML_PARSE_HUGE: the parser's limits stay on.
constexpr int kParseOptions = XML_PARSE_NONET;

// Nothing the system loads needs an outside resource, so every request for one is refused
// (a second guard behind the parse options).
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void InitialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Files declared "gb2312" were written with the GBK code page; reading them strictly as
    // GB2312 would refuse the characters GBK adds.
    xmlAddEncodingAlias("GBK", "GB2312");
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

// Errors are kept in the parser context for the reason text, not printed.
void KeepErrorQuiet(void*, xmlErrorPtr) {}
// A null handler would bring back the library's own printing, hence an empty function.
void PrintNothing(void*, const char*, ...) {}

// The library reports encoding troubles outside any parser context, through a handler kept
// per thread; without this they would go to standard error.
void QuietenThisThread() { xmlSetGenericErrorFunc(nullptr, PrintNothing); }

CString ReasonFrom(const xmlError* error) {
  if (!error || !error->message) return "The document is not well-formed.";
  CString reason = platform::xml::ToAnsi(reinterpret_cast<const xmlChar*>(error->message));
  // The library ends its messages with a line break, which would otherwise stand between the text
  // and the position.
  reason.TrimRight();
  if (error->line > 0) reason.AppendFormat(" (line %d, column %d)", error->line, error->int2);
  return reason;
}

bool IsBlankText(const xmlNode* node) {
  // A CDATA section has another node type and stays even when blank; an element holding only
  // spaces ends up empty.
  if (node->type != XML_TEXT_NODE || !node->content) return false;
  return platform::xml::TrimXmlSpace(reinterpret_cast<const char*>(node->content)).empty();
}

// The node after this one and everything below it, in document order; null at the end.
xmlNode* NextSkippingChildren(xmlNode* node, const xmlNode* root) {
  // Climbs until the node or an ancestor has a next sibling: from the last child of an element it
  // goes up to that element and on to its sibling. Reaching the root ends the walk.
  while (node && node != root) {
    if (node->next) return node->next;
    node = node->parent;
  }
  return nullptr;
}

// Only elements are entered: the DTD and entity references hold declarations, not content.
xmlNode* NextInDocumentOrder(xmlNode* node, const xmlNode* root) {
  if (node->type == XML_ELEMENT_NODE && node->children) return node->children;
  return NextSkippingChildren(node, root);
}

void DropBlankText(xmlDoc* document) {
  // A document begins with the same fields as a node, so it can serve as the root of the walk.
  xmlNode* root = reinterpret_cast<xmlNode*>(document);
  for (xmlNode* node = root->children; node;) {
    if (!IsBlankText(node)) {
      node = NextInDocumentOrder(node, root);
      continue;
    }
    xmlNode* blank = node;
    // The successor is found before the node is freed, since the search reads its links.
    node = NextSkippingChildren(blank, root);
    xmlUnlinkNode(blank);
    xmlFreeNode(blank);
  }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  bool ok = ::fstat(file, &status) == 0;
  if (ok && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  char buffer[65536];
  for (ssize_t got = 0; ok && (got = ::read(file, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    else bytes.append(buffer, static_cast<std::size_t>(got));
  }
  // Closing may change errno, which should still tell why the read failed.
  const int saved = errno;
  ::close(file);
  errno = saved;
  return ok;
}

unsigned ModeForSave(const std::string& path) {
  struct stat status {};
  // A target with mode 0600 is saved with 0600 again; a new file gets 0644.
  if (::stat(path.c_str(), &status) == 0) return status.st_mode & 0777;
  return 0644;
}

}  // namespace

CXmlDocument::CXmlDocument() {
  InitialiseLibrary();
  Adopt(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

CXmlDocument::~CXmlDocument() { FreeTree(); }

BOOL CXmlDocument::LoadXml(LPCSTR text, int length) {
  if (!text) return FailLoad("No text to parse.", ERROR_INVALID_PARAMETER);
  const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return Parse(text, size);
}

BOOL CXmlDocument::Load(LPCSTR path) {
  if (!path) return FailLoad("No file name.", ERROR_INVALID_PARAMETER);
  const std::string nativePath = platform::NativePath(path);
  std::string bytes;
  if (!ReadWholeFile(nativePath, bytes)) {
    return FailLoad("The file could not be read.", platform::SetLastErrorForPath(nativePath));
  }
  return Parse(bytes.data(), bytes.size());
}

BOOL CXmlDocument::Save(LPCSTR path) {
  if (!path || !m_document) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const char* encoding = m_document->encoding ? reinterpret_cast<const char*>(m_document->encoding) : "UTF-8";
  xmlChar* text = nullptr;
  int size = 0;
  QuietenThisThread();
  // The final 1 asks for indentation, which the library can apply to loaded documents because
  // Parse has removed their old blank text.
  xmlDocDumpFormatMemoryEnc(m_document, &text, &size, encoding, 1);
  if (!text) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const std::string target = platform::NativePath(path);
  platform::CAtomicFile file(target);
  // The chain stops at the first failure, so the commit comes only after a complete write.
  const bool saved = file.Open(ModeForSave(target)) && file.Write(text, static_cast<std::size_t>(size)) &&
                     file.Commit(true);
  xmlFree(text);
  return saved ? TRUE : FALSE;
}

CXmlNode CXmlDocument::GetDocumentElement() const {
  return CXmlNode(m_document ? xmlDocGetRootElement(m_document) : nullptr);
}

CXmlNode CXmlDocument::CreateElement(LPCSTR name) {
  std::string utf8;
  // The library does not check names itself, and a bad one would make the saved document
  // unreadable.
  if (!m_document || !platform::xml::ToUtf8(name, utf8) || !platform::xml::IsXmlName(utf8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return CXmlNode();
  }
  return KeepUnattached(xmlNewDocNode(m_document, nullptr, reinterpret_cast<const xmlChar*>(utf8.c_str()), nullptr));
}

CXmlNode CXmlDocument::CreateCDATASection(LPCSTR data) {
  std::string utf8;
  if (!m_document || !platform::xml::ToUtf8(data, utf8) || utf8.size() > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return CXmlNode();
  }
  return KeepUnattached(
      xmlNewCDataBlock(m_document, reinterpret_cast<const xmlChar*>(utf8.c_str()), static_cast<int>(utf8.size())));
}

void CXmlDocument::OnAttached(_xmlNode* node) {
  // From here on the tree frees the node; an entry left in the list would make FreeTree free it a
  // second time.
  m_unattached.erase(std::remove(m_unattached.begin(), m_unattached.end(), node), m_unattached.end());
}

BOOL CXmlDocument::Parse(const char* bytes, std::size_t size) {
  if (size > INT_MAX) return FailLoad("The document is too large.", ERROR_INVALID_DATA);
  QuietenThisThread();
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) return FailLoad("Out of memory.", ERROR_NOT_ENOUGH_MEMORY);
  context->sax->serror = KeepErrorQuiet;
  xmlDoc* parsed = xmlCtxtReadMemory(context, bytes, static_cast<int>(size), nullptr, nullptr, kParseOptions);
  if (!parsed) {
    // The error record belongs to the context, so its text is copied before the context is freed.
    const CString reason = ReasonFrom(xmlCtxtGetLastError(context));
    xmlFreeParserCtxt(context);
    return FailLoad(reason, ERROR_INVALID_DATA);
  }
  xmlFreeParserCtxt(context);
  DropBlankText(parsed);
  Adopt(parsed);
  m_parseErrorReason.Empty();
  return TRUE;
}

void CXmlDocument::Adopt(_xmlDoc* document) {
  FreeTree();
  m_document = document;
  // Leads from a node, through its document, back to this object.
  if (m_document) m_document->_private = this;
}

void CXmlDocument::FreeTree() {
  // Loose nodes go before the document, because freeing a node looks into the document's string
  // dictionary.
  for (_xmlNode* node : m_unattached) xmlFreeNode(node);
  m_unattached.clear();
  if (m_document) xmlFreeDoc(m_document);
  m_document = nullptr;
}

CXmlNode CXmlDocument::KeepUnattached(_xmlNode* node) {
  if (!node) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return CXmlNode();
  }
  m_unattached.push_back(node);
  return CXmlNode(node);
}

BOOL CXmlDocument::FailLoad(LPCSTR reason, DWORD error) {
  // The former content is not kept after a failed load: an empty document takes its place, so
  // creating nodes still works.
  Adopt(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  m_parseErrorReason = reason;
  SetLastError(error);
  return FALSE;
}
