// The third recipe page: which variables of the chosen recipe the screen block shows, in which
// column order, and which recipe numbers; from here the user asks for the block to be placed.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CDC;
class CImageList;
class CFormulaDataMG;
class CFormulaDataList;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgFormulaCtrls : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kStartId = 2231,
    kCountId = 2232,
    kRecipeListId = 2261,
    kAddId = 2291,
    kDeleteId = 2292,
    kMoveUpId = 2293,
    kMoveDownId = 2294,
    kLastCommandId = 2295,
    kGridId = 2111,
    kPreviousId = 2547,
    kAddControlsId = 2548,
  };
  enum Column { kMarkerColumn, kNumberColumn, kVariableColumn, kColorColumn };

  explicit CDlgFormulaCtrls(CFormulaDataMG* table, CWnd* parent = nullptr);
  ~CDlgFormulaCtrls() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // A row's variable chosen in its choice list.
  virtual void OnCellChanged(int row, int column);

  BOOL IsModified() const { return m_modified; }
  BOOL HasPassedCheck() const { return m_checkPassed; }
  int GetNavigation() const { return m_navigation; }

 protected:
  LRESULT OnListCellChanged(WPARAM row, LPARAM column);
  LRESULT OnRefreshLists(WPARAM, LPARAM);
  void OnCommandButton(UINT id);
  void OnRecipeChosen();
  void OnPrevious();
  void OnAddControls();
  void OnGridClick(NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowRange();
  void BuildChoices();
  void Refresh();
  void SelectRow(int row);
  int Position() const;
  bool NeedsSelection() const;
  void AddVariable();
  void DeleteRow();
  void SwapRows(int position, int other);
  void Changed();
  // The range check of every way out; true when the page may close.
  bool RangePasses();

  CFormulaDataMG* m_table;
  CFormulaDataList* m_shown = nullptr;
  int m_selectedRow = -1;
  int m_pendingRow = -1;
  BOOL m_modified = FALSE;
  BOOL m_checkPassed = FALSE;
  int m_navigation;
  std::vector<CString> m_choiceTexts;
  std::vector<unsigned long> m_choiceIds;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<CEdit> m_start;
  std::unique_ptr<CEdit> m_count;
  std::unique_ptr<CComboBox> m_recipes;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>> m_buttons;
  std::unique_ptr<CImageList> m_markers;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_grid;
};
