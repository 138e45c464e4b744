// The printer the custom print events print on: its COM port, serial line and type, kept in
// the custom print table's settings bytes.
#pragma once

#include <memory>

#include "datafeatures/dialogs/PrinterLineRows.h"
#include "platform/ui/DialogEx.h"

class CCustomPrintMG;
class CDC;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
}  // namespace data_dialog

class CDlgCustomPrintPrinterSet : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;

  // Without a table the dialog shows the defaults and OK writes nothing.
  explicit CDlgCustomPrintPrinterSet(CCustomPrintMG* table, CWnd* parent = nullptr);
  ~CDlgCustomPrintPrinterSet() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CCustomPrintMG* m_table;
  std::unique_ptr<data_dialog::CForm> m_form;
  data_dialog::CPrinterLineRows m_line;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
