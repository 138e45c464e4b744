// The states of a picture list: per value a display text, its colours and an optional
// picture, and the error entry shown for a value without a state. The caller's "Set" bytes
// are read when the dialog opens and replaced on OK, with each chosen picture file read and
// stored as PNG then, not when it is chosen.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "properties/TableDialogBase.h"

namespace COM_GUI_EX {
class CGUIEXCtrlList;
}

class CDlgPicList : public CTableDialogBase {
 public:
  static constexpr UINT kStateTableId = 2111;
  static constexpr UINT kErrorTableId = 2110;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kRemoveId = 2113;
  static constexpr UINT kResetId = 2114;
  static constexpr UINT kAllColorId = 2115;
  static constexpr UINT kAllBackColorId = 2116;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 500;
  static constexpr int kTextColumn = 1;
  static constexpr int kChooseColumn = 2;
  static constexpr int kClearColumn = 3;
  static constexpr int kPathColumn = 4;
  static constexpr int kColorColumn = 5;
  static constexpr int kBackColorColumn = 6;
  static constexpr int kFolderImage = 2;
  static constexpr int kCrossImage = 3;
  static constexpr UINT kFolderPicture = 225;
  static constexpr UINT kCrossPicture = 224;
  static constexpr COLORREF kStateColor = 0x7F0000;
  static constexpr COLORREF kErrorColor = 0x00007F;
  static constexpr COLORREF kBackColor = 0xFFFFAA;
  static constexpr UINT kDefaultErrorText = 9001;
  static constexpr DWORD kHeaderNode = 100;
  static constexpr DWORD kEntryNode = 101;

  // `bytes` holds the current set and receives the new one; `count` the number of states.
  CDlgPicList(std::vector<BYTE>* bytes, int* count, CWnd* parent);
  ~CDlgPicList() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetStateTable() const { return m_pStates.get(); }
  COM_GUI_EX::CGUIEXCtrlList* GetErrorTable() const { return m_pError.get(); }
  int GetCurrentStateRow() const;

 protected:
  void OnAdd();
  void OnRemove();
  void OnReset();
  void OnAllColor();
  void OnAllBackColor();
  void OnStateClick(NMHDR* header, LRESULT* result);
  void OnErrorClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateTables();
  void LoadSet();
  void AddDefaultStates();
  void ColourAllStates(int column);
  void ClickCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column);
  static void AppendRow(COM_GUI_EX::CGUIEXCtrlList& table, LPCSTR text, LPCSTR path, COLORREF color,
                        COLORREF backColor);
  // The row as one stored entry, its picture read from its file now.
  static std::vector<BYTE> BuildEntry(COM_GUI_EX::CGUIEXCtrlList& table, int row);

  std::vector<BYTE>* m_pBytes;
  int* m_pCount;
  tagRowMarker m_stateMarker;
  tagRowMarker m_errorMarker;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pStates;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pError;
};
