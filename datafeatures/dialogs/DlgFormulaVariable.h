// The first recipe page: choose, name, add and delete recipes, and keep the chosen recipe's
// variables (new, insert, delete, edit, copy), each edited in the variable editor.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/DialogEx.h"

class CComboBox;
class CEdit;
class CDC;
class CFormulaDataMG;
class CFormulaDataList;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgFormulaVariable : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kNameId = 2231,
    kRecipeListId = 2261,
    kNewVariableId = 2291,
    kInsertVariableId = 2292,
    kDeleteVariableId = 2293,
    kEditVariableId = 2294,
    kCopyVariableId = 2295,
    kCopyToLastId = 2296,
    kNewFormulaId = 2297,
    kDeleteFormulaId = 2298,
    kLastCommandId = 2299,
    kVariableListId = 2111,
    kNextId = 2547,
  };
  enum Column { kNumberColumn, kNameColumn, kAddressColumn, kTypeColumn, kIntegerColumn, kDecimalColumn, kColorColumn,
                kDefaultColumn, kColorValueColumn };
  static constexpr int kNameCharacters = 20;

  explicit CDlgFormulaVariable(CFormulaDataMG* table, CWnd* parent = nullptr);
  ~CDlgFormulaVariable() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  BOOL IsModified() const { return m_modified; }
  int GetNavigation() const { return m_navigation; }
  CFormulaDataList* GetShownRecipe() const { return m_shown; }

 protected:
  void OnCommandButton(UINT id);
  void OnNameChanged();
  void OnRecipeChosen();
  void OnNext();
  LRESULT OnRefreshLists(WPARAM, LPARAM);
  LRESULT OnOpenFaultyVariable(WPARAM, LPARAM);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void Refresh();
  void FillRows();
  void SelectRow(int row);
  void PickColor(int row);
  // The selected row's variable position, or 0 without a selection.
  int Position() const;
  bool NeedsSelection() const;
  void NewVariable(BOOL insert);
  void DeleteVariable();
  void EditVariable();
  void NewFormula();
  void DeleteFormula();
  void Changed();
  // The variable the compile's Jump names, while the project still points at it.
  int FaultyVariableNumber() const;
  // The name check of every way out; true when the page may close.
  bool NamePasses();

  CFormulaDataMG* m_table;
  CFormulaDataList* m_shown = nullptr;
  int m_selectedRow = -1;
  BOOL m_modified = FALSE;
  int m_navigation;
  // Set while the page itself writes the name box, so that the write is not taken for typing.
  bool m_showingName = false;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_nameLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_recipeLabel;
  std::unique_ptr<CEdit> m_name;
  std::unique_ptr<CComboBox> m_recipes;
  std::array<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>, 8> m_buttons;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_list;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_next;
};
