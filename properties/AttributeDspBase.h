// One row of the property grid: the attribute's name on the left and, in a derived class, an
// editor of its value on the right. A row is made by the attribute's editor creator, kept by
// its list window and rebound to other attributes of the same creator many times, so nothing
// in it may assume the attribute it was made for.
//
// A committed edit goes to the attribute, then to every target of a merged attribute of a
// multiple selection, then up to the list as UWM_ATTR_CHANGED; the first commit after each
// binding is announced by UWM_ATTR_BEGIN_EDIT so that the pane records one undo step.
#pragma once

#include <memory>

#include "foundation/gui/GUIEXWnd.h"
#include "platform/gdi/Font.h"
#include "platform/win/Geometry.h"
#include "platform/win/StringW.h"

class CAttrDspCreatorBase;
class CAttributeBase;
class CRichEditCtrl;

class CAttributeDspBase : public COM_GUI_EX::CGUIEXWnd {
 public:
  static constexpr UINT kNameLabelId = 1;
  static constexpr COLORREF kLineColourLight = 0xFFFFFF;
  static constexpr COLORREF kLineColourDark = 0xD3D5D5;
  static constexpr double kSplitRatio = 0.4;
  // A read-only value cell: grey, so that it does not pass for a cell that takes typing (the
  // name column and the dialog rows' cells are of the scheme's pale panel colour).
  static constexpr COLORREF kReadOnlyValueColour = 0xD4D4D4;

  CAttributeDspBase(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CAttributeDspBase() override;

  virtual void SetAttribute(CAttributeBase* attribute);
  // Binds the row to an attribute made anew for the same field (the merged attributes of a
  // multiple selection are rebuilt after every change): an edit in progress stays one undo
  // step.
  void RebindSameField(CAttributeBase* attribute);
  virtual CAttributeBase* GetAttribute() const { return m_pAttribute; }
  virtual int GetValueType() const { return m_nValueType; }
  // Makes or refreshes the row's child controls and shows the attribute's value.
  virtual void CreateEditor(int firstTime);
  // Shows an empty value for an attribute whose selected controls differ.
  virtual void ClearValue() {}
  // The bound attribute's value onto every attribute it stands for.
  virtual void PropagateValue();
  // 1 when the row must not be edited.
  virtual int IsLocked();
  // What the row does when its attribute is opened from the screen editor.
  virtual void Activate() {}

  void ClearIfMulti();
  void PropagateIfMulti();
  void NotifyChanged();

  // Remembers the creator and the kind of row it made for the bound attribute.
  void SetCreator(CAttrDspCreatorBase* creator);
  // Whether this row can be rebound to the attribute: the same creator and row kind.
  bool CanShow(CAttributeBase* attribute) const;
  CAttrDspCreatorBase* GetCreator() const { return m_pCreator; }
  int IsCreated() const { return m_bCreated; }
  int IsUndoBegun() const { return m_bUndoBegun; }
  int GetSplitX() const { return m_nSplitX; }
  CFont* GetRowFont() { return &m_font; }
  // What the value field shows a person: a list's chosen entry, an edit's text (a password
  // as its mask characters); empty without a value field. The narrow form goes through the
  // code page.
  CStringW GetShownValueW() const;
  CString GetShownValue() const;

 protected:
  void DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) override;
  LRESULT OnOpenAttrEditor(WPARAM wParam, LPARAM lParam);

  // Writes `text` into `edit` when it differs, with the row's change notifications off.
  void WriteQuietly(CWnd* edit, LPCSTR text);
  // A rich-edit child of the row with the row font, or null when it cannot be made.
  std::unique_ptr<CRichEditCtrl> MakeRichEdit(DWORD style, const CRect& rect, UINT id);
  // The value cell of the client area, from the split to `rightInset` before the right edge.
  CRect ValueRect(int top, int rightInset) const;
  // A numeric row's look: read-only and painted when the attribute is read-only or locked.
  void ApplyNumberLook(CRichEditCtrl& edit);
  // The value text of an edit on a later layout: a field the user has emptied stays empty
  // rather than showing 0 again.
  static bool KeepsEmptied(int firstTime, const CString& shown, LPCSTR newText);
  // A numeric row's value: written when it differs (the 0 rule above), the selection the
  // edit had before it moved given back (when both ends are valid), then the empty value
  // of a differing attribute.
  void ShowNumberText(CRichEditCtrl& edit, int firstTime, CString text, long start, long end);
  // The empty value of a differing attribute in a one-line edit.
  void ClearEditIfMixed(CWnd* edit);

  CAttributeBase* m_pAttribute = nullptr;
  std::unique_ptr<CRichEditCtrl> m_pNameLabel;
  int m_nValueType = 0;
  CAttrDspCreatorBase* m_pCreator = nullptr;
  int m_nRowKind = 0;
  int m_bCreated = 0;
  int m_bInConstruction = 0;
  COLORREF m_crNameCell = 0;
  COLORREF m_crLineLight = kLineColourLight;
  COLORREF m_crLineDark = kLineColourDark;
  int m_bValueCellPainted = 0;
  COLORREF m_crValueCell = 0;
  double m_dSplitRatio = kSplitRatio;
  int m_nSplitX = 0;
  CFont m_font;
  int m_bUndoBegun = 0;
  int m_bNotificationsEnabled = 1;

  DECLARE_MESSAGE_MAP()
};
