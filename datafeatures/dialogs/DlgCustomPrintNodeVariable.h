// "Data Edit": one data variable's PLC address, data type and format, edited in place in the
// head of a print line record. The record is written only by a successful OK.
#pragma once

#include <memory>

#include "datafeatures/CustomPrintNode.h"
#include "platform/ui/DialogEx.h"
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
class CPlcAddressRows;
class CPlacesRows;
}  // namespace data_dialog

class CDlgCustomPrintNodeVariable : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  enum : UINT {
    kPortId = 2261,
    kStationId = 2232,
    kDataTypeId = 2262,
    kCoilTypeId = 2263,
    kRegisterTypeId = 2264,
    kCoilAddressId = 2233,
    kRegisterAddressId = 2234,
    kIntegerPlacesId = 2265,
    kDecimalPlacesId = 2266,
    kStringLengthId = 2235,
  };
  enum { kBit = 0, kFloat = 5, kString = 6 };
  static constexpr int kLongestString = 120;

  // A null record shows the defaults and OK writes nothing.
  explicit CDlgCustomPrintNodeVariable(CCustomPrintNode::tagPrintLine* record, CWnd* parent = nullptr);
  ~CDlgCustomPrintNodeVariable() override;

  void SetTitle(LPCSTR text) { m_caption = text ? text : ""; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDataTypeChanged();
  void OnCoilTypeChanged();
  void OnIntegerPlacesChanged();
  void OnDecimalPlacesChanged();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowRecord();
  int DataType() const;
  void ApplyDataTypeRule();
  // The failing field refused; false when every field is valid.
  bool RefusedField();

  CCustomPrintNode::tagPrintLine* m_record;
  CString m_caption;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<data_dialog::CPlcAddressRows> m_address;
  std::unique_ptr<data_dialog::CPlacesRows> m_places;
  COM_GUI_EX::CGUIEXImageLbl* m_lengthLabel = nullptr;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CComboBox> m_dataType;
  std::unique_ptr<CEdit> m_stringLength;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
