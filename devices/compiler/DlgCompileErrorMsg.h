// The table of compile errors shown before a compile: one row per problem with its place,
// its message and one suggested action. Choosing an action stores the entry in the project as
// its pending error location and ends the dialog with IDOK; Close ends it with IDCANCEL.
#pragma once

#include <memory>

#include "platform/ui/DialogEx.h"

class CCompileError;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCompileErrorMsg : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  static constexpr UINT kListId = 2111;
  static constexpr int kActionColumn = 4;

  CDlgCompileErrorMsg(CProject* project, CCompileError* errors, CWnd* parent = nullptr);
  ~CDlgCompileErrorMsg() override;

  BOOL OnInitDialog() override;
  COM_GUI_EX::CGUIEXCtrlList& GetList() { return *m_pList; }
  int GetHighlightedRow() const { return m_nHighlighted; }
  CCompileError* GetErrors() const { return m_pErrors; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnListClick(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  int BandHeight() const;
  void FitColumnsToTexts();

  CProject* m_pProject;
  CCompileError* m_pErrors;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pList;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pClose;
  int m_nHighlighted = -1;
};
