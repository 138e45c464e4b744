#include "editor/DynamicLoadFnCtrls.h"

#include <cstdlib>
#include <cstring>

#include "foundation/common/Language.h"
#include "foundation/common/ResourceHelpers.h"
#include "foundation/common/XmlHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "project/AttrList.h"
#include "project/AttributeEnum.h"
#include "project/DisplayAttributes.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

namespace {

int HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return 0;
}

std::vector<BYTE> DecodeHex(const CString& text) {
  const int digits = text.GetLength();
  std::vector<BYTE> bytes;
  bytes.reserve(static_cast<std::size_t>(digits + 1) / 2);
  for (int i = 0; i < digits; i += 2) {
    if (i + 1 < digits) bytes.push_back(static_cast<BYTE>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
    else bytes.push_back(static_cast<BYTE>(HexDigit(text[i])));
  }
  return bytes;
}

int DecimalAttribute(const CXmlNode& element, LPCSTR name) {
  CString text;
  GetXmlAttribute(element, name, text);
  return std::atoi(text.GetString());
}

std::unique_ptr<CXmlDocument> ParseDocument(const char* text, int size) {
  if (!text || size <= 0) return nullptr;
  std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  if (!document) return nullptr;
  document->LoadXml(text, size);
  return document;
}

}  // namespace

CXmlNode FirstChildElement(CXmlNode parent) {
  CXmlNode node = parent ? parent.GetFirstChild() : CXmlNode();
  while (node && node.GetNodeType() != XmlNodeType::Element) node = node.GetNextSibling();
  return node;
}

CXmlNode NextSiblingElement(CXmlNode node) {
  node = node.GetNextSibling();
  while (node && node.GetNodeType() != XmlNodeType::Element) node = node.GetNextSibling();
  return node;
}

CDynamicLoadFnCtrlsDetailControl::CDynamicLoadFnCtrlsDetailControl(int type, CXmlNode node)
    : m_nType(type), m_node(node) {}

void CDynamicLoadFnCtrlsDetailControl::AddAttribute(LPCSTR name, LPCSTR value, BYTE kind) {
  Assignment assignment;
  assignment.name = name ? name : "";
  assignment.kind = kind;
  const CString text = value ? value : "";
  if (kind == kByteArrayKind) {
    assignment.value = DecodeHex(text);
    assignment.length = static_cast<UINT>(assignment.value.size());
  } else {
    assignment.value.assign(text.GetString(), text.GetString() + text.GetLength() + 1);
    assignment.length = static_cast<UINT>(text.GetLength());
  }
  m_assignments.push_back(std::move(assignment));
}

void CDynamicLoadFnCtrlsDetailControl::ReadAssignments(CXmlNode element) {
  for (CXmlNode child = FirstChildElement(element); child; child = NextSiblingElement(child)) {
    CString name;
    GetXmlAttribute(child, "name", name);
    const BYTE kind = static_cast<BYTE>(DecimalAttribute(child, "type"));
    AddAttribute(name.GetString(), child.GetText().Trim().GetString(), kind);
  }
}

CControlBase* CDynamicLoadFnCtrlsDetailControl::CreateOnScreen(CScreenBase* screen, int placement) const {
  if (!screen) return nullptr;
  CControlBase* control = screen->CreateControl(m_nType);
  if (!control) return nullptr;
  ApplyToControl(control);
  if (placement) {
    int x = 0;
    int y = 0;
    screen->GetPasteOrigin(control->GetX(), control->GetY(), x, y);
    control->SetX(x);
    control->SetY(y);
  }
  return control;
}

// A list attribute made with the control holds no items: its grid filler lists them when the
// grid shows it. Its text form needs them, so they are read from the filler through a hidden
// list of their own.
void CDynamicLoadFnCtrlsDetailControl::LoadListItems(CControlBase* control) {
  CAttrList* display = control ? control->GetDisplayAttributes() : nullptr;
  if (!display) return;
  CWnd holder;
  CComboBox scratch;
  for (CAttrList::Node* node = display->GetHeadNode(); node; node = node->pNext) {
    CAttributeBase* attribute = node->pItem;
    if (!attribute || attribute->GetType() != CAttributeBase::kTypeEnum || !attribute->GetFiller()) continue;
    auto* list = static_cast<CAttributeEnum*>(attribute);
    if (list->GetItemCount() > 0) continue;
    if (!scratch.GetSafeHwnd() &&
        (!holder.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr) ||
         !scratch.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), &holder, 1)))
      return;
    list->LoadItemsFromFiller(&scratch);
  }
  if (scratch.GetSafeHwnd()) scratch.DestroyWindow();
  if (holder.GetSafeHwnd()) holder.DestroyWindow();
}

void CDynamicLoadFnCtrlsDetailControl::ApplyToControl(CControlBase* control) const {
  if (!control) return;
  LoadListItems(control);
  for (const Assignment& assignment : m_assignments) {
    if (assignment.kind == kByteArrayKind) {
      control->SetAttributeBytes(assignment.name.GetString(), assignment.value.data(), assignment.length);
    } else {
      control->SetAttributeText(assignment.name.GetString(), reinterpret_cast<LPCSTR>(assignment.value.data()));
    }
  }
}

void CDynamicLoadFnCtrlsDetailControl::ApplyToScreen(CScreenBase* screen) const {
  if (!screen) return;
  for (const Assignment& assignment : m_assignments) {
    screen->ApplyStyleAttribute(assignment.name.GetString(), assignment.value.data(), assignment.length);
  }
}

int CDynamicLoadFnCtrlsDetailItem::CreateControls(CScreenBase* screen) const {
  const int placement = m_controls.size() < 2 ? 1 : 0;
  for (const auto& control : m_controls) control->CreateOnScreen(screen, placement);
  return m_controls.empty() ? 0 : 1;
}

CDynamicLoadFnCtrls& CDynamicLoadFnCtrls::GetInstance() {
  static CDynamicLoadFnCtrls library;
  return library;
}

CDynamicLoadFnCtrls::~CDynamicLoadFnCtrls() {
  // The descriptions hold elements of the documents: they go first.
  m_landscape.clear();
  m_portrait.clear();
}

void CDynamicLoadFnCtrls::Load(CMenu* menu) {
  const BOOL chinese = CLanguage::GetInstance().IsChinese();
  BYTE* landscape = nullptr;
  DWORD landscapeSize = 0;
  BYTE* portrait = nullptr;
  DWORD portraitSize = 0;
  if (!LoadResourceDataLang(nullptr, kLandscapeResource, "XML", landscape, landscapeSize, chinese)) landscape = nullptr;
  if (!LoadResourceDataLang(nullptr, kPortraitResource, "XML", portrait, portraitSize, chinese)) portrait = nullptr;
  const std::unique_ptr<BYTE[]> landscapeOwner(landscape);
  const std::unique_ptr<BYTE[]> portraitOwner(portrait);
  LoadDocuments(reinterpret_cast<const char*>(landscape), static_cast<int>(landscapeSize),
                reinterpret_cast<const char*>(portrait), static_cast<int>(portraitSize), menu);
}

void CDynamicLoadFnCtrls::LoadDocuments(const char* landscape, int landscapeSize, const char* portrait,
                                        int portraitSize, CMenu* menu) {
  m_landscape.clear();
  m_portrait.clear();
  m_bLandscapeLoaded = 0;
  m_bPortraitLoaded = 0;
  m_pPortrait = ParseDocument(portrait, portraitSize);
  if (m_pPortrait && m_pPortrait->GetParseErrorReason().IsEmpty()) {
    ReadList(*m_pPortrait, m_portrait);
    m_bPortraitLoaded = 1;
  }
  m_pLandscape = ParseDocument(landscape, landscapeSize);
  if (!m_pLandscape) return;
  if (!m_pLandscape->GetParseErrorReason().IsEmpty()) {
    CString message;
    message.Format(CLanguage::GetInstance().LoadText(kFormatErrorText), m_pLandscape->GetParseErrorReason().GetString());
    AfxMessageBox(message, MB_OK);
    return;
  }
  ReadList(*m_pLandscape, m_landscape);
  BuildMenus(*m_pLandscape, menu);
  m_bLandscapeLoaded = 1;
}

void CDynamicLoadFnCtrls::ReadList(const CXmlDocument& document, Items& items) {
  m_nCounter = 0;
  for (CXmlNode group = FirstChildElement(document.GetDocumentElement()); group; group = NextSiblingElement(group)) {
    for (CXmlNode component = FirstChildElement(group); component; component = NextSiblingElement(component)) {
      // The view takes commands 2500-2599 only: a component past them could never be inserted.
      if (kFirstCommand + m_nCounter > kLastCommand) return;
      auto item = std::make_unique<CDynamicLoadFnCtrlsDetailItem>(component, static_cast<WORD>(kFirstCommand + m_nCounter));
      for (CXmlNode element = FirstChildElement(component); element; element = NextSiblingElement(element)) {
        auto control = std::make_unique<CDynamicLoadFnCtrlsDetailControl>(DecimalAttribute(element, "type"), element);
        control->ReadAssignments(element);
        item->AddControl(std::move(control));
      }
      items.push_back(std::move(item));
      ++m_nCounter;
    }
  }
}

void CDynamicLoadFnCtrls::BuildMenus(const CXmlDocument& document, CMenu* menu) {
  if (!menu) return;
  auto item = m_landscape.begin();
  for (CXmlNode group = FirstChildElement(document.GetDocumentElement()); group; group = NextSiblingElement(group)) {
    if (!FirstChildElement(group)) continue;
    CMenu popup;
    if (!popup.CreatePopupMenu()) return;
    for (CXmlNode component = FirstChildElement(group); component && item != m_landscape.end(); component = NextSiblingElement(component)) {
      CString name;
      GetXmlAttribute(component, "name", name);
      popup.AppendMenu(MF_STRING, (*item)->GetId(), name.GetString());
      ++item;
    }
    CString caption;
    GetXmlAttribute(group, "name", caption);
    // The components menu owns the popup from here and destroys it with itself.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), caption.GetString());
  }
}

bool CDynamicLoadFnCtrls::HasItem(UINT id) const {
  for (const Items* items : {&m_landscape, &m_portrait})
    for (const auto& item : *items)
      if (item->GetId() == id) return true;
  return false;
}

int CDynamicLoadFnCtrls::InsertItem(UINT id, CScreenBase* screen) const {
  if (!screen) return 0;
  const Items& items = screen->GetWidth() < screen->GetHeight() ? m_portrait : m_landscape;
  for (const auto& item : items) {
    if (item->GetId() == id) return item->CreateControls(screen);
  }
  return 0;
}
