// The PLC condition that controls data saving: in trigger mode the condition that takes a
// sample, in fixed-time mode with start/stop control the one that starts and stops saving. The
// condition lives in system parameters 49 to 57 of the open project's device.
#pragma once

#include <memory>

#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"

class CDC;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
class CTriggerRows;
}  // namespace data_dialog

class CDlgHistoryDataTriggerEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kPortId = 2263,
    kStationId = 2231,
    kDataTypeId = 2264,
    kCoilTypeId = 2265,
    kRegisterTypeId = 2266,
    kCoilAddressId = 2232,
    kRegisterAddressId = 2233,
    kComparisonId = 2267,
    kOnOffId = 2268,
    kIntegerValueId = 2234,
    kDecimalValueId = 2235,
  };
  enum : int {
    kPortParam = 49,
    kStationParam = 50,
    kDataTypeParam = 51,
    kTypeParam = 52,
    kAddressParam = 53,
    kComparisonParam = 54,
    kValueLowParam = 55,
    kValueHighParam = 56,
    kSetParam = 57,
  };
  enum { kBit = 0, kSignedWord = 1, kUnsignedWord = 2, kUnsignedDoubleWord = 4, kFloat = 5 };

  explicit CDlgHistoryDataTriggerEdit(CWnd* parent = nullptr);
  ~CDlgHistoryDataTriggerEdit() override;

  void SetTitle(LPCSTR text) { m_caption = text ? text : ""; }

  // The 32-bit comparison value stored for a data type and the value entered; the entered
  // value of a stored one. Integer texts are read as 64-bit numbers and cut to the type.
  static DWORD StoredValue(int dataType, LPCSTR entered);
  static CString ShownValue(int dataType, DWORD stored);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDataTypeChanged();
  void OnCoilTypeChanged();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowStoredCondition();

  CString m_caption;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<data_dialog::CTriggerRows> m_trigger;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
