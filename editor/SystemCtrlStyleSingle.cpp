/*
 * Reads one style from an XML document, applies its looks to controls and screens, and writes
 * changed looks back into that document. Loading fills the name and the looks from the style
 * element; applying picks a look by control type or takes the screen look. The looks refer to
 * elements of the document held beside them, so they are dropped before the document is replaced.
 * Saving a look rewrites its element, builds a new look from it and then writes the file.
 */
#include "editor/SystemCtrlStyleSingle.h"

#include <cstdlib>
#include <cstring>

#include "foundation/common/Language.h"
#include "foundation/common/XmlHelpers.h"
#include "platform/io/XmlNamedNodeMap.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

namespace {

constexpr char kScreenElement[] = "screen";
constexpr char kControlElement[] = "control";
constexpr char kAttributeElement[] = "attribute";

// Asks for the first child again after each removal, so it does not step on from a node that has
// already been detached.
void RemoveAllChildren(CXmlNode element) {
  while (CXmlNode child = element.GetFirstChild()) element.RemoveChild(child);
}

}  // namespace

CSystemCtrlStyleSingle::~CSystemCtrlStyleSingle() {
  // The looks hold elements of the document: they go first.
  m_controlLooks.clear();
  m_pScreenLook.reset();
}

void CSystemCtrlStyleSingle::LoadFromFile(LPCSTR path) {
  std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  // A document whose load failed gives way to a new empty one, so nothing half read can supply a
  // name or looks.
  if (document && !document->Load(path)) document = CreateXmlDocument();
  LoadFromDocument(std::move(document), path);
}

void CSystemCtrlStyleSingle::LoadFromDocument(std::unique_ptr<CXmlDocument> document, LPCSTR path) {
  // The old looks hold elements of the old document and must go before m_pDocument is replaced
  // below. The name is cleared too, since ReadDocument returns early when there is no style
  // element.
  m_controlLooks.clear();
  m_pScreenLook.reset();
  m_name.Empty();
  m_path = path ? path : "";
  m_pDocument = std::move(document);
  ReadDocument();
}

// Gives an empty node when there is no document; the callers test for that before they read or
// write.
CXmlNode CSystemCtrlStyleSingle::StyleElement() const {
  return m_pDocument ? FirstChildElement(m_pDocument->GetDocumentElement()) : CXmlNode();
}

void CSystemCtrlStyleSingle::ReadDocument() {
  const CXmlNode style = StyleElement();
  if (!style) return;
  GetXmlAttribute(style, "name", m_name);
  // The default name reads in the language of this run, whichever language wrote it.
  CLanguage& language = CLanguage::GetInstance();
  if (language.IsTextOf(m_name.GetString(), kDefaultNameText)) m_name = language.LoadText(kDefaultNameText);
  for (CXmlNode element = FirstChildElement(style); element; element = NextSiblingElement(element)) {
    if (element.GetNodeName() == kScreenElement) {
      // The screen look carries type 0. A later screen element replaces an earlier one, so the
      // last in the file counts.
      m_pScreenLook = std::make_unique<Look>(0, element);
      m_pScreenLook->ReadAssignments(element);
      continue;
    }
    CString type;
    GetXmlAttribute(element, "type", type);
    // Every element other than a screen element is taken as a control look. A type text that does
    // not start with a number becomes 0.
    auto look = std::make_unique<Look>(std::atoi(type.GetString()), element);
    look->ReadAssignments(element);
    m_controlLooks.push_back(std::move(look));
  }
}

const CSystemCtrlStyleSingle::Look* CSystemCtrlStyleSingle::FindControlLook(int type) const {
  for (const auto& look : m_controlLooks) {
    if (look->GetType() == type) return look.get();
  }
  return nullptr;
}

int CSystemCtrlStyleSingle::ApplyToControl(CControlBase* control) const {
  const Look* look = control ? FindControlLook(control->GetType()) : nullptr;
  if (!look) return 0;
  look->ApplyToControl(control);
  return 1;
}

int CSystemCtrlStyleSingle::ApplyToScreen(CScreenBase* screen) const {
  if (!m_pScreenLook || !screen) return 0;
  m_pScreenLook->ApplyToScreen(screen);
  return 1;
}

// One matching type is enough: with looks for types 3 and 5, a selection of 5 and 8 fits. An empty
// list gives 0.
int CSystemCtrlStyleSingle::FitsTypes(const std::vector<WORD>& types) const {
  for (WORD type : types) {
    if (HasControlLook(type)) return 1;
  }
  return 0;
}

// Stricter than ApplyToScreen, which also accepts a screen look without assignments.
int CSystemCtrlStyleSingle::HasScreenLook() const {
  return m_pScreenLook && m_pScreenLook->GetAttributeCount() > 0 ? 1 : 0;
}

// An existing element loses its children but keeps its attributes and its place in the document.
// The result is empty when a new element is needed and there is no style element to hold it.
CXmlNode CSystemCtrlStyleSingle::ElementToRewrite(CXmlNode existing, LPCSTR name) {
  if (existing) {
    RemoveAllChildren(existing);
    return existing;
  }
  const CXmlNode style = StyleElement();
  if (!style) return CXmlNode();
  return style.AppendChild(m_pDocument->CreateElement(name));
}

void CSystemCtrlStyleSingle::AppendText(CXmlNode element, LPCSTR name, LPCSTR text) {
  CXmlNode attribute = element.AppendChild(m_pDocument->CreateElement(kAttributeElement));
  attribute.SetAttribute("name", name);
  attribute.SetText(text);
}

// Stores the block as upper-case hex, two digits a byte, in a CDATA section: the bytes 10 and 255
// become "0AFF". A null block gives an empty section.
void CSystemCtrlStyleSingle::AppendBytes(CXmlNode element, LPCSTR name, const BYTE* bytes, UINT size) {
  CXmlNode attribute = element.AppendChild(m_pDocument->CreateElement(kAttributeElement));
  attribute.SetAttribute("name", name);
  attribute.SetAttribute("type", "6");
  CString hex;
  for (UINT i = 0; bytes && i < size; ++i) hex.AppendFormat("%02X", bytes[i]);
  attribute.AppendChild(m_pDocument->CreateCDATASection(hex.GetString()));
}

BOOL CSystemCtrlStyleSingle::SaveControlLook(CControlBase* control) {
  if (!control || !StyleElement()) return FALSE;
  const int type = control->GetType();
  auto old = m_controlLooks.begin();
  while (old != m_controlLooks.end() && (*old)->GetType() != type) ++old;
  // The old look is still needed here for its element, so it is erased only after the element has
  // been refilled.
  const CXmlNode element = ElementToRewrite(old != m_controlLooks.end() ? (*old)->GetNode() : CXmlNode(), kControlElement);
  if (!element) return FALSE;
  CString typeText;
  typeText.Format("%d", type);
  element.SetAttribute("type", typeText.GetString());

  CStringArray names;
  CStringArray texts;
  Look::LoadListItems(control);
  control->CollectAppearanceTexts(names, texts);
  for (int i = 0; i < names.GetSize(); ++i) AppendText(element, names[i].GetString(), texts[i].GetString());
  CStringArray byteNames;
  CArray<BYTE*, BYTE*> blocks;
  CDWordArray sizes;
  control->ListHiddenByteArrays(byteNames, blocks, sizes);
  for (int i = 0; i < byteNames.GetSize(); ++i) {
    AppendBytes(element, byteNames[i].GetString(), blocks[i], sizes[i]);
    // The blocks handed out by ListHiddenByteArrays belong to this method, which frees each one
    // once its hex text is stored.
    delete[] blocks[i];
  }

  if (old != m_controlLooks.end()) m_controlLooks.erase(old);
  auto look = std::make_unique<Look>(type, element);
  // Reading the assignments back from the element makes the look in memory match what Save writes.
  look->ReadAssignments(element);
  m_controlLooks.push_back(std::move(look));
  return Save();
}

BOOL CSystemCtrlStyleSingle::SaveScreenLook(CScreenBase* screen) {
  if (!screen || !StyleElement()) return FALSE;
  const CXmlNode element = ElementToRewrite(m_pScreenLook ? m_pScreenLook->GetNode() : CXmlNode(), kScreenElement);
  if (!element) return FALSE;
  COLORREF color = 0;
  BYTE* picture = nullptr;
  UINT size = 0;
  screen->GetBackground(color, picture, size);
  // Owns the picture from here on, so it is freed on return whether or not it is written.
  const std::unique_ptr<BYTE[]> pictureOwner(picture);
  CLanguage& language = CLanguage::GetInstance();
  CString colorText;
  // The colour is stored as a decimal COLORREF, with red in the lowest byte: pure red gives 255,
  // and a green of 1 alone gives 256.
  colorText.Format("%d", static_cast<int>(color));
  AppendText(element, language.LoadText(kBackColorText), colorText.GetString());
  if (picture && size > 0) AppendBytes(element, language.LoadText(kPictureDataText), picture, size);

  m_pScreenLook = std::make_unique<Look>(0, element);
  m_pScreenLook->ReadAssignments(element);
  return Save();
}

int CSystemCtrlStyleSingle::Rename(LPCSTR name) {
  const CXmlNode style = StyleElement();
  const CXmlNamedNodeMap attributes = style ? style.GetAttributes() : CXmlNamedNodeMap(CXmlNode());
  if (attributes.GetLength() < 1) return 0;
  // The name goes into the attribute at position 0, while ReadDocument looks it up as "name"; the
  // style element must therefore keep that attribute first.
  attributes.GetItem(0).SetText(name ? name : "");
  m_name = name ? name : "";
  return Save() ? 1 : 2;
}

// Fails without a document or a path, so a style that was not loaded writes nothing.
BOOL CSystemCtrlStyleSingle::Save() {
  return m_pDocument && !m_path.IsEmpty() && m_pDocument->Save(m_path.GetString());
}
