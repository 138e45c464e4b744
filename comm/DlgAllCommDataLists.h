// A read-only report of every PLC or panel address the open project uses: the addresses of
// the screen controls, the system control registers, the alarms, data saving, the recipes,
// custom printing and the data links, one row each. Clicking a row only highlights it.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"

class CControlBase;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

// One address as the rows show it: a coil for data type 0, else a register.
struct tagCommListAddress {
  int port = 0;
  int station = 0;
  int dataType = 0;
  int type = 0;
  int address = 0;
};

struct tagCommListRow {
  CString where;
  CString name;
  CString address;
  CString dataType;
};

class CDlgAllCommDataLists : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  static constexpr UINT kListId = 2111;

  CDlgAllCommDataLists(CProject* project, CWnd* parent = nullptr);
  ~CDlgAllCommDataLists() override;

  BOOL OnInitDialog() override;
  COM_GUI_EX::CGUIEXCtrlList& GetList() { return *m_pList; }
  int GetHighlightedRow() const { return m_nHighlighted; }

  // The rows in the order the list shows them.
  static void CollectRows(CProject& project, std::vector<tagCommListRow>& rows);
  // "COM1:1@D100": the port, the station and the type name of the port's PLC with the
  // address, coils of octal types in octal; no PLC on the port leaves the last part empty.
  static void FormatAddress(CProject& project, const tagCommListAddress& address, CString& text);
  // The data type text of a control's address (the string type has no text of its own
  // there) or of any other row.
  static void FormatDataType(int dataType, BOOL controlAddress, CString& text);
  // The addresses a control reads or writes, in row order.
  static void GetControlAddresses(CControlBase& control, std::vector<tagCommListAddress>& out);

 protected:
  void OnListClick(NMHDR* header, LRESULT* result);
  BOOL OnEraseBkgnd(CDC* dc);

  DECLARE_MESSAGE_MAP()

 private:
  CProject* m_pProject;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pList;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pClose;
  int m_nHighlighted = -1;
};
