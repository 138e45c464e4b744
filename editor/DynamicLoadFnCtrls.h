// The built-in component library: named sets of ready-made controls, read once from the
// program's XML resources (one library for landscape screens, one for portrait screens, in the
// UI language) and inserted into a screen from the Components menu.
//
// One control description (`CDynamicLoadFnCtrlsDetailControl`) is also what a favourite style
// keeps of one control look: a control type and its attribute assignments by display name.
//
// Document layout: the document element holds groups, a group components, a component control
// descriptions (XML attribute `type`, decimal) and a description its assignments (`name`, and
// `type` "6" for a byte array written as hexadecimal digits). Position alone gives the level;
// element names are not checked.
#pragma once

#include <memory>
#include <vector>

#include "platform/io/XmlDocument.h"
#include "platform/io/XmlNode.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CControlBase;
class CMenu;
class CScreenBase;

// The element children of a node in document order (text and comments between them skipped);
// a null node after the last.
CXmlNode FirstChildElement(CXmlNode parent);
CXmlNode NextSiblingElement(CXmlNode node);

class CDynamicLoadFnCtrlsDetailControl {
 public:
  static constexpr BYTE kByteArrayKind = 6;

  explicit CDynamicLoadFnCtrlsDetailControl(int type, CXmlNode node = CXmlNode());

  // Appends one assignment; kind 6 decodes the text as hexadecimal pairs from the start (an
  // odd last digit is a byte of its own, a character that is not a hexadecimal digit counts
  // as 0); any other kind keeps the text.
  void AddAttribute(LPCSTR name, LPCSTR value, BYTE kind);
  // Reads every child element of `element` as one assignment (its `name`, its `type` as the
  // kind, its trimmed text as the value).
  void ReadAssignments(CXmlNode element);

  // A control of the type made by the screen (selected, with the type's defaults and without
  // the new-control style), then every assignment; with `placement` it is moved by the
  // screen's insertion steps. Null for a type the factory does not know.
  CControlBase* CreateOnScreen(CScreenBase* screen, int placement) const;
  // Every assignment set by name: byte arrays from the bytes, others from the text.
  void ApplyToControl(CControlBase* control) const;
  // The lists of the control's Display attributes whose items only their grid filler knows
  // (font size, font name, text align): loaded into the attributes, so that each reads and
  // takes its text form.
  static void LoadListItems(CControlBase* control);
  // Every assignment handed to the screen's style setter.
  void ApplyToScreen(CScreenBase* screen) const;

  int GetType() const { return m_nType; }
  int GetAttributeCount() const { return static_cast<int>(m_assignments.size()); }
  CXmlNode GetNode() const { return m_node; }
  void SetNode(CXmlNode node) { m_node = node; }
  LPCSTR GetAttributeName(int index) const { return m_assignments[index].name.GetString(); }
  const BYTE* GetAttributeValue(int index) const { return m_assignments[index].value.data(); }
  UINT GetAttributeLength(int index) const { return m_assignments[index].length; }
  BYTE GetAttributeKind(int index) const { return m_assignments[index].kind; }

 private:
  struct Assignment {
    CString name;
    // A text with its terminating zero, or the decoded bytes.
    std::vector<BYTE> value;
    UINT length = 0;
    BYTE kind = 0;
  };

  int m_nType;
  CXmlNode m_node;
  std::vector<Assignment> m_assignments;
};

class CDynamicLoadFnCtrlsDetailItem {
 public:
  using Controls = std::vector<std::unique_ptr<CDynamicLoadFnCtrlsDetailControl>>;

  CDynamicLoadFnCtrlsDetailItem(CXmlNode node, WORD id) : m_node(node), m_nId(id) {}

  // Every description made on the screen in order; a single-control component is placed by
  // the insertion steps. 1 when the component has at least one description.
  int CreateControls(CScreenBase* screen) const;

  CXmlNode GetNode() const { return m_node; }
  WORD GetId() const { return m_nId; }
  const Controls& GetControls() const { return m_controls; }
  void AddControl(std::unique_ptr<CDynamicLoadFnCtrlsDetailControl> control) { m_controls.push_back(std::move(control)); }

 private:
  CXmlNode m_node;
  WORD m_nId;
  Controls m_controls;
};

class CDynamicLoadFnCtrls {
 public:
  using Items = std::vector<std::unique_ptr<CDynamicLoadFnCtrlsDetailItem>>;
  static constexpr WORD kFirstCommand = 2500;
  static constexpr WORD kLastCommand = 2599;
  static constexpr UINT kLandscapeResource = 275;
  static constexpr UINT kPortraitResource = 280;
  static constexpr UINT kFormatErrorText = 5003;

  static CDynamicLoadFnCtrls& GetInstance();

  CDynamicLoadFnCtrls() = default;
  CDynamicLoadFnCtrls(const CDynamicLoadFnCtrls&) = delete;
  CDynamicLoadFnCtrls& operator=(const CDynamicLoadFnCtrls&) = delete;
  ~CDynamicLoadFnCtrls();

  // Reads both resources of the UI language and fills `menu` (may be null) with one popup
  // per group of the landscape library.
  void Load(CMenu* menu);
  // The same from document texts (either may be null: that library stays empty). A
  // landscape text that is not well-formed is reported with text 5003.
  void LoadDocuments(const char* landscape, int landscapeSize, const char* portrait, int portraitSize,
                     CMenu* menu);

  // 1 when the library for the screen's shape has a component with that command and it made
  // at least one control; the screen's selection is then the new controls.
  int InsertItem(UINT id, CScreenBase* screen) const;
  // Whether either library has a component with that command.
  bool HasItem(UINT id) const;

  const Items& GetLandscapeItems() const { return m_landscape; }
  const Items& GetPortraitItems() const { return m_portrait; }
  int IsLandscapeLoaded() const { return m_bLandscapeLoaded; }
  int IsPortraitLoaded() const { return m_bPortraitLoaded; }

 private:
  void ReadList(const CXmlDocument& document, Items& items);
  void BuildMenus(const CXmlDocument& document, CMenu* menu);

  std::unique_ptr<CXmlDocument> m_pLandscape;
  std::unique_ptr<CXmlDocument> m_pPortrait;
  int m_bLandscapeLoaded = 0;
  int m_bPortraitLoaded = 0;
  Items m_landscape;
  Items m_portrait;
  int m_nCounter = 0;
};
