// Browses and edits the project's soft element notes area by area, and imports them from a
// PLC documentation file. The notes live in the project's annotation manager; the dialog
// only shows, edits and imports, and tells its opener whether a note was edited.
#pragma once

#include <memory>

#include "platform/ui/DialogEx.h"

class CComboBox;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgSoftElementAnnotation : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  static constexpr UINT kAreaComboId = 2261;
  static constexpr UINT kImportButtonId = 2291;
  static constexpr UINT kListId = 2111;
  static constexpr UINT UWM_REFRESH = 0x1400;
  static constexpr int kNameColumn = 0;
  static constexpr int kNoteColumn = 1;

  CDlgSoftElementAnnotation(CProject* project, CWnd* parent = nullptr);
  ~CDlgSoftElementAnnotation() override;

  BOOL OnInitDialog() override;
  BOOL IsModified() const { return m_bModified; }
  COM_GUI_EX::CGUIEXCtrlList& GetList() { return *m_pList; }
  // The area code of a position of the area list; 254 for any other position.
  static int AreaCodeOfPosition(int position);

 protected:
  LRESULT Refresh(WPARAM wParam, LPARAM lParam);
  void OnImport();
  void OnAreaChanged();
  LRESULT OnCellChanged(WPARAM row, LPARAM column);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void FillAreas();

  CProject* m_pProject;
  std::unique_ptr<CComboBox> m_pAreas;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pImport;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pClose;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pList;
  int m_nCurrentRow = -1;
  BOOL m_bModified = FALSE;
};
