// One style of the style library: a named set of control looks (one per control type it
// serves, the first of a type counting) and at most one screen look, read from an XML file
// whose document element's first child is the style element.
//
// The favourite style is also written: its looks are rewritten through the XML elements they
// were read from and the document is saved to its file.
#pragma once

#include <memory>
#include <vector>

#include "editor/DynamicLoadFnCtrls.h"
#include "platform/io/XmlDocument.h"
#include "platform/win/String.h"

class CControlBase;
class CScreenBase;

class CSystemCtrlStyleSingle {
 public:
  using Look = CDynamicLoadFnCtrlsDetailControl;
  static constexpr UINT kDefaultNameText = 900;
  static constexpr UINT kBackColorText = 7253;
  static constexpr UINT kPictureDataText = 7461;

  CSystemCtrlStyleSingle() = default;
  CSystemCtrlStyleSingle(const CSystemCtrlStyleSingle&) = delete;
  CSystemCtrlStyleSingle& operator=(const CSystemCtrlStyleSingle&) = delete;
  ~CSystemCtrlStyleSingle();

  // A file that does not load leaves a style with an empty name and no looks.
  void LoadFromFile(LPCSTR path);
  // The same from a document already parsed (the favourite made from the program's
  // resource when its file cannot be read); the path is where it is saved.
  void LoadFromDocument(std::unique_ptr<CXmlDocument> document, LPCSTR path);

  const CString& GetName() const { return m_name; }
  const CString& GetPath() const { return m_path; }
  // 1 when a look of the control's type was applied.
  int ApplyToControl(CControlBase* control) const;
  // 1 when the style has a screen look (even an empty one).
  int ApplyToScreen(CScreenBase* screen) const;
  const Look* FindControlLook(int type) const;
  int HasControlLook(int type) const { return FindControlLook(type) != nullptr; }
  int FitsTypes(const std::vector<WORD>& types) const;
  // 1 when the screen look has at least one assignment.
  int HasScreenLook() const;
  int GetControlLookCount() const { return static_cast<int>(m_controlLooks.size()); }
  const Look* GetScreenLook() const { return m_pScreenLook.get(); }

  // The favourite's writers: the look goes into the document; TRUE when the file was written
  // (the look is kept for this run either way). FALSE without a style element.
  BOOL SaveControlLook(CControlBase* control);
  BOOL SaveScreenLook(CScreenBase* screen);
  // 1 when the style element has a first attribute that took the name and the file was
  // written; 2 when it took the name but the file could not be written; 0 otherwise.
  int Rename(LPCSTR name);
  BOOL Save();

 private:
  void ReadDocument();
  CXmlNode StyleElement() const;
  // Empties the element, or appends a new one of that name to the style element.
  CXmlNode ElementToRewrite(CXmlNode existing, LPCSTR name);
  void AppendText(CXmlNode element, LPCSTR name, LPCSTR text);
  void AppendBytes(CXmlNode element, LPCSTR name, const BYTE* bytes, UINT size);

  std::unique_ptr<CXmlDocument> m_pDocument;
  CString m_path;
  CString m_name;
  std::unique_ptr<Look> m_pScreenLook;
  std::vector<std::unique_ptr<Look>> m_controlLooks;
};
