// The project's GIF library as a table of its entries with their preview frame, kind and
// description. Add, Edit and Delete change the library at once (OK and Cancel differ only in
// whether an entry is chosen); the changed flag tells the caller the project must be saved.
// Opened with a GUID to preselect, the dialog chooses the entry of an animation control.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"
#include "properties/TableDialogBase.h"

class CImageList;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
}

class CDlgGifManage : public CTableDialogBase {
 public:
  static constexpr UINT kTableId = 2111;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kDeleteId = 2113;
  static constexpr UINT kEditId = 2117;
  static constexpr int kWidth = 660;
  static constexpr int kHeight = 580;
  static constexpr int kClickableColumns = 5;
  static constexpr UINT kDeleteQuestion = 9156;

  explicit CDlgGifManage(CWnd* parent);
  ~CDlgGifManage() override;

  // Choice mode: the entry of `id` is the current row when the dialog opens.
  void SetCurrentGuid(const GUID* id);
  // After IDOK: true with the chosen entry's GUID.
  bool GetChosenGuid(GUID* id) const;
  bool IsChanged() const { return m_bChanged; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetTable() const { return m_pTable.get(); }
  int GetCurrentRow() const;

 protected:
  void OnAdd();
  // The size of a large file said, and the person asked whether to take it: true for OK.
  bool ConfirmLargeFile(const CString& path, DWORD length);
  // A file that gives no picture is refused by name.
  void RefuseUnreadable(const CString& path);
  void OnEdit();
  void OnDelete();
  void OnTableClick(NMHDR* header, LRESULT* result);
  void OnTableDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateEntryTable();
  void FillTable();
  void AppendEntryRow(int index);
  void ShowEntry(int row, int index);
  void MakeRowCurrent(int row);
  bool CurrentGuid(GUID* id) const;

  bool m_bChoosing = false;
  GUID m_preselected{};
  bool m_bChosen = false;
  GUID m_chosen{};
  bool m_bChanged = false;
  int m_nCurrent = -1;
  int m_nPrevious = -1;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pTable;
  std::unique_ptr<CImageList> m_pRowSizer;
};
