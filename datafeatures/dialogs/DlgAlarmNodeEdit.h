// One alarm of the alarm table, new or existing: category, priority, PLC address, data type,
// trigger condition and value, print setting and event text. The alarm is written only by a
// successful OK.
#pragma once

#include <memory>

#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"
#include "platform/win/StringW.h"

class CAlarmDataNode;
class CComboBox;
class CUnicodeEdit;
class CDC;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
class CTriggerRows;
}  // namespace data_dialog

class CDlgAlarmNodeEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kCategoryId = 2261,
    kPriorityId = 2262,
    kPortId = 2263,
    kStationId = 2231,
    kDataTypeId = 2264,
    kCoilTypeId = 2265,
    kRegisterTypeId = 2266,
    kCoilAddressId = 2232,
    kRegisterAddressId = 2233,
    kConditionId = 2267,
    kOnOffId = 2268,
    kIntegerValueId = 2234,
    kFloatValueId = 2235,
    kPrintSettingId = 2269,
    kEventTextId = 2236,
  };
  enum { kBit = 0, kSignedWord = 1, kUnsignedWord = 2, kUnsignedDoubleWord = 4, kFloat = 5 };
  static constexpr int kEventCharacters = 72;
  // The compile error kind whose location is an alarm's address.
  static constexpr DWORD kAddressErrorKind = 110;

  explicit CDlgAlarmNodeEdit(CAlarmDataNode* alarm, CWnd* parent = nullptr);
  ~CDlgAlarmNodeEdit() override;

  void SetTitle(LPCSTR text) { m_caption = text ? text : ""; }

  // The event text as stored: trimmed, its lines joined, encoded with the inline marker for
  // characters the code page lacks, and cut on a whole character so that it fits the record.
  static CString StoredEventText(const CStringW& typed);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDataTypeChanged();
  void OnCoilTypeChanged();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void FillLists();
  void ShowAlarm();
  // True when the address edit took the focus for a compile error.
  bool FocusErrorLocation();
  bool RefusedField();
  void WriteAlarm();

  CAlarmDataNode* m_alarm;
  CString m_caption;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<data_dialog::CTriggerRows> m_trigger;
  std::unique_ptr<CComboBox> m_category;
  std::unique_ptr<CComboBox> m_priority;
  std::unique_ptr<CComboBox> m_printSetting;
  std::unique_ptr<CUnicodeEdit> m_eventText;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
