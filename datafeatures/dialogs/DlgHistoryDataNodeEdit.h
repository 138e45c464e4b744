// One item of the data saving table, new or existing: its name, PLC address, data type,
// display format, USB export and the header-attached data exported with it. OK writes the
// item in place and stores or removes its header-attached entry; Cancel changes nothing.
#pragma once

#include <memory>

#include "datafeatures/HistoryTitleExtraMG.h"
#include "platform/ui/DialogEx.h"
#include "platform/win/String.h"
#include "platform/win/StringW.h"

class CHistoryDataNode;
class CDeviceBase;
class CComboBox;
class CEdit;
class CUnicodeEdit;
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

class CDlgHistoryDataNodeEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  // The name and the station share an id: the dialog reaches both through its members.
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
    kUsbExportId = 2267,
    kHeaderDataId = 2235,
    kHeaderSetId = 2291,
    kHeaderDeleteId = 2292,
  };
  enum { kBit = 0, kSignedWord = 1, kFloat = 5 };
  enum { kExportYes = 0, kExportNo = 1 };
  static constexpr int kNameCharacters = 12;
  // The stored name's length; the field keeps its terminator.
  static constexpr int kStoredNameLength = 25;
  // Compile error kinds: an item's address, and its header-attached data's address.
  static constexpr DWORD kAddressErrorKind = 120;
  static constexpr DWORD kHeaderErrorKind = 200;

  explicit CDlgHistoryDataNodeEdit(CHistoryDataNode* node, CWnd* parent = nullptr);
  ~CDlgHistoryDataNodeEdit() override;

  void SetTitle(LPCSTR text) { m_caption = text ? text : ""; }
  const CHistoryTitleExtraMG::HisTitleExtraNode& GetHeaderEntry() const { return m_entry; }

  // The name as stored: trimmed, its lines joined, in the string table's reference form when
  // it is not plain text, cut on a whole character to the stored length.
  static CString StoredName(const CStringW& typed);
  // The header-attached data as the list and the editor show it; empty without data.
  static CString HeaderDataText(const CHistoryTitleExtraMG::HisTitleExtraNode& entry, const CDeviceBase* device);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDataTypeChanged();
  void OnCoilTypeChanged();
  void OnIntegerPlacesChanged();
  void OnDecimalPlacesChanged();
  void OnHeaderSet();
  void OnHeaderDelete();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ShowNode();
  void ShowHeaderData();
  int DataType() const;
  void ApplyDataTypeRule();
  // True when a field took the focus for a compile error.
  bool FocusErrorLocation();
  bool RefusedField();
  void WriteNode();

  CHistoryDataNode* m_node;
  CString m_caption;
  CHistoryTitleExtraMG::HisTitleExtraNode m_entry;
  std::unique_ptr<data_dialog::CForm> m_form;
  std::unique_ptr<data_dialog::CPlcAddressRows> m_address;
  std::unique_ptr<data_dialog::CPlacesRows> m_places;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::unique_ptr<CUnicodeEdit> m_name;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CComboBox> m_dataType;
  std::unique_ptr<CComboBox> m_usbExport;
  std::unique_ptr<CEdit> m_headerData;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_headerSet;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_headerDelete;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
