// What the alarm list and the data saving list share: a table whose rows are the items of one
// of the project's tables, numbered in column "No", the six editing buttons, the selected row
// in the style's highlight colour, the refill posted after every change, the RTC control
// register row with its picker, and the compile error that opens the editor on its item a
// moment after the list shows. Every change goes straight into the project; the modified flag
// tells the opener afterwards.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"

class CEdit;
class CDC;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
struct tagReportColumn;
}  // namespace COM_GUI_EX

class CDataListDialog : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kListId = 2111,
    kAddId = 2291,
    kInsertId = 2292,
    kDeleteId = 2293,
    kEditId = 2294,
    kCopyId = 2295,
    kCopyToEndId = 2296,
    kRtcEditId = 6032,
    kRtcSetId = 6022,
  };
  // Posted to itself after each change of the table: the rows are made again.
  static constexpr UINT UWM_REFILL_LIST = 0x950;
  static constexpr UINT_PTR kErrorTimer = 10000;
  static constexpr UINT kErrorDelay = 300;
  static constexpr int kRowHeight = 18;

  ~CDataListDialog() override;

  BOOL IsModified() const { return m_modified; }
  // Enter closes nothing: the lists have no OK, only Close.
  void OnOK() override {}
  // The row shown selected, -1 for none.
  int GetSelectedRow() const { return m_selectedRow; }

 protected:
  CDataListDialog(CProject* project, CWnd* parent);

  // The six buttons, 96 x 35 and 2 apart, from (left, top); places unscaled.
  void CreateCommandButtons(int left, int top);
  void CreateList(const CRect& place, const COM_GUI_EX::tagReportColumn* columns, int count);
  // "RTC Control Register", its read-only edit and "Set" in one row; places unscaled.
  void CreateRtcRow(int left, int top, int labelWidth, int editWidth);
  COM_GUI_EX::CGUIEXImageLbl* AddLabel(const CRect& unscaled, UINT textId);
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> MakeButton(const CRect& unscaled, UINT id, UINT textId);

  COM_GUI_EX::CGUIEXCtrlList& List() const { return *m_list; }
  // Rows go; the selection is remembered for RestoreSelection.
  int ClearRows();
  void RestoreSelection(int row);
  void SelectRow(int row);
  // The table position of the selected row's item (its "No" - 1); -1 without a selection.
  int SelectedPosition() const;
  // The change is kept and the rows are made again once the command has ended.
  void MarkChangedAndRefill();
  void MarkChanged() { m_modified = TRUE; }
  void MarkUnchanged() { m_modified = FALSE; }

  // The RTC control register as the project holds it; empty when unset.
  void ShowRtc();
  CString RtcText() const;
  // `messageText` in a box and the focus on the RTC edit when the register is missing.
  bool RefusedWithoutRtc(UINT messageText);
  void StartErrorTimer();

  virtual void Refill() = 0;
  virtual void RunAdd(int position, BOOL insert) = 0;
  virtual void RunDelete(int position) = 0;
  virtual void RunEdit(int position) = 0;
  virtual void RunCopy(int position, BOOL toEnd) = 0;
  // After every command, whatever it did.
  virtual void AfterCommand() {}
  // Whether a pending compile error of this kind names one of the list's items.
  virtual BOOL OpensErrorKind(DWORD kind) const = 0;

  void OnListCommand(UINT id);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnRefillList(WPARAM, LPARAM);
  void OnTimer(UINT_PTR id);
  void OnRtcSet();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  CProject* m_project;

 private:
  BOOL m_modified = FALSE;
  int m_selectedRow = -1;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_list;
  std::unique_ptr<CEdit> m_rtc;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>> m_buttons;
};
