// The second recipe page: how many recipe rows the chosen recipe has, and the value of each
// variable in each row, typed into a grid of one row per recipe number and one column per
// variable.
#pragma once

#include <memory>

#include "platform/ui/DialogEx.h"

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

class CDlgFormulaParam : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kCountId = 2231,
    kRecipeListId = 2261,
    kGridId = 2111,
    kPreviousId = 2547,
    kNextId = 2548,
  };
  enum Column { kMarkerColumn, kNumberColumn, kFirstValueColumn };
  static constexpr int kMostRecipes = 99;

  explicit CDlgFormulaParam(CFormulaDataMG* table, CWnd* parent = nullptr);
  ~CDlgFormulaParam() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // A value cell typed into: the number stored as that recipe row's value of that variable.
  virtual void OnCellChanged(int row, int column);

  BOOL IsModified() const { return m_modified; }
  int GetNavigation() const { return m_navigation; }

 protected:
  LRESULT OnListCellChanged(WPARAM row, LPARAM column);
  LRESULT OnRefreshLists(WPARAM, LPARAM);
  void OnRecipeChosen();
  void OnCountChanged();
  void OnPrevious();
  void OnNext();
  void OnGridClick(NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowCount();
  void BuildColumns();
  void BuildRows();
  void SelectRow(int row);
  void Refresh();

  CFormulaDataMG* m_table;
  CFormulaDataList* m_shown = nullptr;
  int m_selectedRow = -1;
  BOOL m_modified = FALSE;
  int m_navigation;
  // Set while the page itself writes the count box.
  bool m_showingCount = false;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_countLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_recipeLabel;
  std::unique_ptr<CEdit> m_count;
  std::unique_ptr<CComboBox> m_recipes;
  std::unique_ptr<CImageList> m_markers;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_grid;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_previous;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_next;
};
