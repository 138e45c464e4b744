#include "editor/DynamicLoadFnCtrls.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/common/Language.h"
#include "foundation/common/ResourceHelpers.h"
#include "foundation/common/XmlHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "project/AttrList.h"
#include "project/AttributeEnum.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/ScreenBase.h"
#include "properties/AttrDspCreators.h"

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

namespace {

// The attributes the pane offers as a list of texts: a list, a yes/no, or a number chosen by
// its place in a list (a register or coil area, a data type, a button mode, a permission).
bool IsChosenFromAList(CAttributeBase& attribute) {
  const int type = attribute.GetType();
  return type == CAttributeBase::kTypeEnum || type == CAttributeBase::kTypeBool ||
         attribute.GetEditorCreator() == CAttrDspSelectCreator::GetInstance();
}

bool IsNumberText(LPCSTR text) {
  if (!text || !*text) return false;
  char* end = nullptr;
  std::strtol(text, &end, 10);
  return *end == '\0';
}

CString Trimmed(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  return trimmed;
}

// A hidden drop-down list that the attributes' fillers fill, as the pane's lists are filled
// with the control's own choices (the areas of its PLC among them).
class CChoiceList {
 public:
  ~CChoiceList() {
    if (m_list.GetSafeHwnd()) m_list.DestroyWindow();
    if (m_holder.GetSafeHwnd()) m_holder.DestroyWindow();
  }
  CComboBox* Get() {
    if (m_list.GetSafeHwnd()) return &m_list;
    if (!m_holder.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr) ||
        !m_list.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), &m_holder, 1))
      return nullptr;
    return &m_list;
  }

 private:
  CWnd m_holder;
  CComboBox m_list;
};

// Sets a list attribute to the choice its text names, as a pick in the pane's list does;
// false when the attribute lists no choice of that text.
bool SetChoiceByText(CAttributeBase& attribute, LPCSTR text, CChoiceList& choices) {
  CComboBox* list = choices.Get();
  if (!list) return false;
  list->ResetContent();
  attribute.FillEditor(list, 1);
  if (list->GetCount() == 0 && attribute.GetType() == CAttributeBase::kTypeEnum)
    static_cast<CAttributeEnum&>(attribute).FillCombo(list);
  const CString wanted = Trimmed(CString(text));
  int found = -1;
  int panelArea = -1;
  for (int index = 0; index < list->GetCount() && found < 0; ++index) {
    CString shown;
    list->GetLBText(index, shown);
    shown = Trimmed(shown);
    if (shown.CompareNoCase(wanted) == 0) found = index;
    if (panelArea < 0 && shown.GetLength() > 0 && shown[0] == '$') panelArea = index;
  }
  // An area the project's PLC does not have (the maker PLC's D or M on a Modbus PLC) is one
  // whose addresses would not be the PLC's: the control goes to the panel's own area, which
  // every PLC's project has, with the component's address.
  if (found < 0 && wanted.GetLength() > 0) found = panelArea;
  if (found < 0) return false;
  if (attribute.GetType() == CAttributeBase::kTypeBool) {
    attribute.SetBool(static_cast<SHORT>(found));
    return true;
  }
  VARIANT chosen;
  VariantInit(&chosen);
  chosen.vt = VT_I4;
  chosen.lVal = found;
  attribute.SetValue(chosen);
  return true;
}

// The control's attributes of that name, in the order the control searches its lists.
std::vector<CAttributeBase*> NamedAttributes(CControlBase& control, const CString& name) {
  std::vector<CAttributeBase*> found;
  CAttrList* lists[] = {control.GetLayoutAttributes(), control.GetDisplayAttributes(), control.GetCustomAttributes(),
                        control.GetDataAttributes(),   control.GetOtherAttributes(),   control.GetHideAttributes()};
  for (CAttrList* list : lists) {
    for (CAttrList::Node* node = list ? list->GetHeadNode() : nullptr; node; node = node->pNext) {
      LPCSTR own = node->pItem->GetName();
      if (own && name == own) found.push_back(node->pItem);
    }
  }
  return found;
}

}  // namespace

// A choice given by its text (an area "$W", a data type "Unsigned Word") is picked from the
// attribute's own list, as the pane does; a number or any other text is taken as written.
void CDynamicLoadFnCtrlsDetailControl::ApplyToControl(CControlBase* control) const {
  if (!control) return;
  LoadListItems(control);
  CChoiceList choices;
  for (const Assignment& assignment : m_assignments) {
    if (assignment.kind == kByteArrayKind) {
      control->SetAttributeBytes(assignment.name.GetString(), assignment.value.data(), assignment.length);
      continue;
    }
    const LPCSTR text = reinterpret_cast<LPCSTR>(assignment.value.data());
    bool chosen = false;
    if (!IsNumberText(text)) {
      for (CAttributeBase* attribute : NamedAttributes(*control, assignment.name))
        if (IsChosenFromAList(*attribute) && SetChoiceByText(*attribute, text, choices)) chosen = true;
    }
    if (chosen) control->MarkModified();
    else control->SetAttributeText(assignment.name.GetString(), text);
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
