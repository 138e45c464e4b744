// The state texts of the text lists and the drop-down list, each with its colour, and the
// control's error text: a table of states above a one-row table for the error text. The
// caller's lists change only on OK.
#pragma once

#include <memory>

#include "platform/win/Collections.h"
#include "platform/win/String.h"
#include "properties/TableDialogBase.h"

namespace COM_GUI_EX {
class CGUIEXCtrlList;
}

class CDlgTextList : public CTableDialogBase {
 public:
  static constexpr UINT kStateTableId = 2111;
  static constexpr UINT kErrorTableId = 2110;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kRemoveId = 2113;
  static constexpr UINT kInsertId = 2118;
  static constexpr UINT kResetId = 2114;
  static constexpr UINT kAllColorId = 2115;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 480;
  static constexpr int kTextColumn = 2;
  static constexpr int kColourColumn = 3;
  static constexpr COLORREF kStateColour = 0x7F0000;
  static constexpr COLORREF kErrorColour = 0x0000FF;
  static constexpr COLORREF kNoListStateColour = 0xFFFFFF;
  static constexpr UINT kDefaultErrorText = 609;
  static constexpr int kMaxStateBytes = 2047;
  static constexpr int kMaxErrorBytes = 259;

  // `colours` may be null: then no colour is read or written.
  CDlgTextList(CStringArray* texts, CDWordArray* colours, CWnd* parent);
  ~CDlgTextList() override;

  // The drop-down list's form: three default rows and added rows in colour 0.
  void SetPlainMode() { m_bPlain = true; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetStateTable() const { return m_pStates.get(); }
  COM_GUI_EX::CGUIEXCtrlList* GetErrorTable() const { return m_pError.get(); }
  // The state row that carries the marker, -1 for none.
  int GetCurrentStateRow() const;

  // Shown in the error row when the caller has no error text; the built-in one when empty.
  CString m_strDefaultError;

 protected:
  void OnAdd();
  void OnRemove();
  void OnInsert();
  void OnReset();
  void OnAllColor();
  void OnStateClick(NMHDR* header, LRESULT* result);
  void OnErrorClick(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  COLORREF AddedColour() const { return m_bPlain ? 0 : kStateColour; }
  static void AppendRow(COM_GUI_EX::CGUIEXCtrlList& table, LPCSTR text, COLORREF colour);
  void AddDefaultStates();
  void CreateTables();

  CStringArray* m_pTexts;
  CDWordArray* m_pColours;
  bool m_bPlain = false;
  tagRowMarker m_stateMarker;
  tagRowMarker m_errorMarker;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pStates;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pError;
};
