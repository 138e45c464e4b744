// One custom print event: its trigger, where the date and time print, the print order, and
// its five printout lines. The dialog edits a copy of the event and writes it back on OK.
#pragma once

#include <array>
#include <memory>

#include "datafeatures/CustomPrintNode.h"
#include "platform/ui/DialogEx.h"
#include "platform/win/Geometry.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CDC;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
class CTriggerRows;
}  // namespace data_dialog

class CDlgCustomPrintNodeEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kPortId = 2261,
    kStationId = 2231,
    kDataTypeId = 2262,
    kCoilTypeId = 2263,
    kRegisterTypeId = 2264,
    kCoilAddressId = 2232,
    kRegisterAddressId = 2233,
    kConditionId = 2265,
    kOnOffId = 2266,
    kIntegerValueId = 2234,
    kFloatValueId = 2235,
    kDateTimeId = 2267,
    kOrderId = 2268,
    // Line i's controls have the first id + i.
    kFirstPreambleId = 2331,
    kFirstVariableId = 2381,
    kFirstVariablePickId = 2431,
    kFirstPostfixId = 2481,
    kFirstLineFeedId = 2531,
    kFirstDeleteId = 2581,
  };
  static constexpr int kLines = CCustomPrintNode::kLineCount;
  static constexpr int kTextCharacters = 30;
  enum LineFlags : BYTE { kHasVariable = 1, kHasPreamble = 2, kHasPostfix = 4, kLineFeed = 8 };

  // Without an event the copy starts at zero and OK writes nothing.
  explicit CDlgCustomPrintNodeEdit(CCustomPrintNode::tagPrintEvent* event, CWnd* parent = nullptr);
  ~CDlgCustomPrintNodeEdit() override;

  void SetModeText(LPCSTR text) { m_mode = text ? text : ""; }
  const CCustomPrintNode::tagPrintEvent& GetWorkingCopy() const { return m_copy; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDataTypeChanged();
  void OnCoilTypeChanged();
  void OnPreambleChanged(UINT id);
  void OnPostfixChanged(UINT id);
  void OnPickVariable(UINT id);
  void OnLineFeedChanged(UINT id);
  void OnDeleteLine(UINT id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  struct tagLineRow {
    std::unique_ptr<CEdit> preamble;
    std::unique_ptr<CEdit> variable;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> pick;
    std::unique_ptr<CEdit> postfix;
    std::unique_ptr<CComboBox> lineFeed;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> remove;
  };

  void CreateControls();
  void CreateLineRow(int line);
  void ShowTrigger();
  void ShowLine(int line);
  // A preamble or postfix typed into line `line`: stored with `flag`, or cleared when empty.
  void StoreLineText(int line, CEdit& edit, char* field, BYTE flag);
  bool FocusErrorLocation();
  void WriteTrigger();

  CCustomPrintNode::tagPrintEvent* m_event;
  CCustomPrintNode::tagPrintEvent m_copy{};
  CString m_mode;
  // Set while the dialog writes a line's texts itself, so that the writes are not typing.
  bool m_showingLine = false;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<data_dialog::CTriggerRows> m_trigger;
  std::unique_ptr<CComboBox> m_dateTime;
  std::unique_ptr<CComboBox> m_order;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_contentTitle;
  std::array<tagLineRow, kLines> m_lines;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
  CRect m_grid;
  int m_rowHeight = 0;
  std::array<int, 5> m_columnWidths{};
};
