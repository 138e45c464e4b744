// The data columns of a history list: per row a data-saving item of the project, the title
// the column shows and its colour. The caller's block changes only through BuildDetailData
// after OK. A colour chosen in a cell is remembered for the rest of the editor's run and
// starts the rows added later in any of these dialogs.
#pragma once

#include <memory>
#include <vector>

#include "controls/CurveRecords.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "properties/DataSavingItemLabels.h"
#include "properties/TableDialogBase.h"

class CControlHistoryList;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
}

class CDlgHistoryListParams : public CTableDialogBase {
 public:
  static constexpr UINT kTableId = 2111;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kRemoveId = 2113;
  static constexpr UINT kResetId = 2114;
  static constexpr UINT kAllColorId = 2115;
  static constexpr int kWidth = 650;
  static constexpr int kHeight = 330;
  static constexpr int kItemColumn = 1;
  static constexpr int kTitleColumn = 2;
  static constexpr int kColorColumn = 3;
  static constexpr int kKeyColumn = 4;
  static constexpr int kDefaultRows = 3;

  // `data` is the control's current block or null.
  CDlgHistoryListParams(CControlHistoryList* control, const tagHistoryListData* data, CWnd* parent);
  ~CDlgHistoryListParams() override;

  // After IDOK: the new block, or null when no row named an item. The dialog keeps it.
  const tagHistoryListData* BuildDetailData();

  // The colour every history list dialog of this run starts new rows with.
  static COLORREF GetRememberedColor();
  static void SetRememberedColor(COLORREF color);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetTable() const { return m_pTable.get(); }
  int GetCurrentRow() const;
  // "%s [%s]" of the item's name and address.
  const std::vector<CString>& GetItemLabels() const { return m_items.labels; }

 protected:
  void OnAdd();
  void OnRemove();
  void OnReset();
  void OnAllColor();
  void OnTableClick(NMHDR* header, LRESULT* result);
  LRESULT OnCellChanged(WPARAM row, LPARAM column);
  DECLARE_MESSAGE_MAP()

 private:
  struct tagColumn {
    DWORD id;
    CString title;
    COLORREF color;
  };

  void CreateColumnTable();
  void AppendRow(bool empty, DWORD id, LPCSTR title, COLORREF color);
  void AddDefaultRows();

  tagDataSavingItemLabels m_items;
  std::vector<tagColumn> m_columns;
  tagRowMarker m_marker;
  std::unique_ptr<tagHistoryListData> m_pBuilt;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pTable;
};
