// One recipe variable edited in a form: name, port and station, data type, coil or register
// address, integer and decimal places, default value. The variable changes only on OK.
#pragma once

#include <memory>

#include "datafeatures/dialogs/DigitPlaceLists.h"
#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CDC;
class CFormulaDataNode;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace data_dialog {
class CForm;
class CPlcAddressRows;
}  // namespace data_dialog

class CDlgFormulaDataNodeEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  // The name and the station boxes share an id.
  enum : UINT {
    kNameId = 2232,
    kPortId = 2261,
    kStationId = 2232,
    kDataTypeId = 2262,
    kCoilTypeId = 2263,
    kRegisterTypeId = 2264,
    kCoilAddressId = 2233,
    kRegisterAddressId = 2234,
    kIntegerPlacesId = 2265,
    kDecimalPlacesId = 2266,
    kDefaultId = 2235,
  };
  enum { kBit = 0, kSignedWord = 1 };
  static constexpr int kNameCharacters = 23;

  explicit CDlgFormulaDataNodeEdit(CFormulaDataNode* variable, CWnd* parent = nullptr);
  ~CDlgFormulaDataNodeEdit() override;

  void SetCaption(LPCSTR text) { m_caption = text ? text : ""; }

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
  void ShowDefaults();
  void ShowVariable();
  int DataType() const;
  // The failing field refused; false when every field is valid.
  bool RefusedField();
  void StoreFields();

  CFormulaDataNode* m_variable;
  CString m_caption;
  data_dialog::CDigitPlaceLists m_places;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<data_dialog::CPlcAddressRows> m_address;
  std::unique_ptr<CEdit> m_name;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CComboBox> m_dataType;
  std::unique_ptr<CComboBox> m_integerPlaces;
  std::unique_ptr<CComboBox> m_decimalPlaces;
  std::unique_ptr<CEdit> m_default;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
