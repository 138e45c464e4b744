// The alarm printer: the set with key 1 of the project's automatic print table, written when
// the user confirms "Use" and removed when the user confirms "Not Use".
#pragma once

#include <memory>
#include <vector>

#include "datafeatures/dialogs/PrinterLineRows.h"
#include "platform/ui/DialogEx.h"

class CAutoPrintMG;
class CComboBox;
class CEdit;
class CDC;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
}  // namespace data_dialog

class CDlgAlarmPrinterSet : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kUseId = 2261,
    kPortId = data_dialog::CPrinterLineRows::kPortId,
    kBaudRateId = data_dialog::CPrinterLineRows::kBaudRateId,
    kDataBitsId = data_dialog::CPrinterLineRows::kDataBitsId,
    kParityId = data_dialog::CPrinterLineRows::kParityId,
    kStopBitsId = data_dialog::CPrinterLineRows::kStopBitsId,
    kPrinterTypeId = data_dialog::CPrinterLineRows::kPrinterTypeId,
    kFirstTypeId = 2231,
    kLastTypeId = 2232,
    kTitleId = 2233,
  };
  static constexpr int kTitleCharacters = 30;

  explicit CDlgAlarmPrinterSet(CWnd* parent = nullptr);
  ~CDlgAlarmPrinterSet() override;

  // The table the dialog edits; set before the dialog runs. Without one OK changes nothing.
  void SetAutoPrintMG(CAutoPrintMG* table) { m_table = table; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnUseChanged();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void FillLists();
  void ShowStoredSet();
  void WriteSet();

  CAutoPrintMG* m_table = nullptr;
  int m_use = 0;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<CComboBox> m_useList;
  data_dialog::CPrinterLineRows m_line;
  std::unique_ptr<CEdit> m_firstType;
  std::unique_ptr<CEdit> m_lastType;
  std::unique_ptr<CEdit> m_title;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
