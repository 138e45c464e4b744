// The project's custom print events in a list with a preview of each printout: add, insert,
// delete, edit and copy events, and the printer they print on.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/DialogEx.h"

class CDC;
class CProject;
class CCustomPrintMG;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCustomPrintSettings : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kAddId = 2291,
    kInsertId = 2292,
    kDeleteId = 2293,
    kEditId = 2294,
    kCopyId = 2295,
    kCopyToLastId = 2296,
    kListId = 2111,
    kPrinterSetId = 16,
  };
  enum Column { kNumberColumn, kPreviewColumn, kDataTypeColumn, kTriggerColumn, kAddressColumn };
  static constexpr int kMostEvents = 20;
  static constexpr UINT kErrorTimer = 10000;
  static constexpr UINT kErrorTimerDelay = 300;

  explicit CDlgCustomPrintSettings(CProject* project, CWnd* parent = nullptr);
  // The header count follows the list and the error location is cleared however the dialog
  // ended.
  ~CDlgCustomPrintSettings() override;

  BOOL OnInitDialog() override;
  BOOL IsModified() const { return m_modified; }
  int GetSelectedRow() const { return m_selectedRow; }

 protected:
  void OnCommandButton(UINT id);
  void OnPrinterSet();
  void OnTimer(UINT_PTR id);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void Refresh();
  void SelectRow(int row);
  // The selected event's index, -1 without a selection.
  int SelectedEvent() const;
  bool NeedsSelection() const;
  bool RefusedAtTheLimit() const;
  // A new event edited with the mode text; kept at `index` (-1 at the end) on OK.
  void AddEvent(UINT modeText, int index);
  void EditEvent();
  void DeleteEvent();
  void Changed();

  CProject* m_project;
  CCustomPrintMG* m_table;
  int m_selectedRow = -1;
  BOOL m_modified = FALSE;
  std::array<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>, 6> m_buttons;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_list;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_printerSet;
};
