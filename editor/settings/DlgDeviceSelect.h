// The project settings: the panel model of a project, the PLC model of its serial ports, the
// serial settings of three ports, the seven system control registers and the default port
// and station. OK replaces the project's device with a new one of the chosen model carrying
// all of it, and the screens, their controls and the data tables follow the new model.
// New, the project settings command, the switch to an attached panel's model and the PC
// simulation (silent, full-screen type) all run it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "devices/CommAddressRecord.h"
#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CDeviceBase;
class CPLCBase;
class CProject;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

class CDlgDeviceSelect : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6000;
  static constexpr UINT kDeviceListId = 6001;
  static constexpr UINT kPLCListId = 6002;
  static constexpr UINT kFirstPortSetId = 6003;
  static constexpr UINT kFirstPortTextId = 6010;
  static constexpr UINT kFirstRegisterSetId = 6020;
  static constexpr UINT kFirstRegisterTextId = 6030;
  static constexpr UINT kFirstRegisterDeleteId = 6040;
  // The default port list and the station edit share their ids with the second and third
  // port's "Set" buttons; the dialog reaches them through its members.
  static constexpr UINT kDefaultComId = 6004;
  static constexpr UINT kDefaultStationId = 6005;
  static constexpr int kShownPorts = 3;
  static constexpr int kSerialRecords = 5;
  static constexpr int kRegisterRows = 7;
  static constexpr int kSilentDeviceType = 3200;

  // The field to focus (also the wParam of the open-settings message).
  enum FocusItem : WORD {
    kFocusDevice = 0,
    kFocusPLC = 1,
    kFocusFirstPort = 10,
    kFocusFirstRegister = 20,
    kFocusDefaultCom = 30,
    kFocusDefaultStation = 31,
  };

  CDlgDeviceSelect(CProject* project, CWnd* parent = nullptr);
  ~CDlgDeviceSelect() override;

  void SetFocusItem(WORD item) { m_focusItem = item; }
  // The model to switch to; when the catalogue lists it the dialog accepts by itself.
  void SetPreselectedType(int type) { m_preselectedType = type; }
  // Hidden, accepted at once, with the full-screen device type whatever the list shows.
  void SetSilent() { m_silent = TRUE; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDeviceChanged();
  void OnPLCChanged();
  void OnPortSet(UINT id);
  void OnRegisterSet(UINT id);
  void OnRegisterDelete(UINT id);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  struct tagRegisterRow {
    std::unique_ptr<CEdit> text;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> set;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> remove;
  };

  void BuildRows();
  int AddLabel(int row, LPCSTR text);
  CRect FieldPlace(int row, int right) const;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> AddButton(int row, int column, UINT text, UINT id);
  void FillDeviceList();
  void FillPLCList();
  void LoadPortSettings();
  void LoadRegisters();
  void FocusItem();
  CString SelectedName(CComboBox& list) const;
  CDeviceBase* SelectedCatalogueDevice() const;
  void SetPortToPLCDefaults(int port);
  void ShowPort(int port);
  void ShowRegister(int row, CPLCBase* plc);
  // The replacement of the project's device (OK steps 2 to 12); false when no device resulted.
  bool ApplyToProject(const CString& deviceName, const CString& plcName);
  bool StationIsValid() const;
  void StoreRegisters();

  CProject* m_project;
  std::vector<std::unique_ptr<CDeviceBase>> m_catalogueDevices;
  std::array<std::unique_ptr<COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri>, kSerialRecords> m_serial;
  std::array<tagCommAddressRecord, kRegisterRows> m_registers;
  CPLCBase* m_plc = nullptr;  // the catalogue's object of the chosen PLC type, not owned
  WORD m_focusItem = kFocusDevice;
  int m_preselectedType = 0;
  CString m_preselectedName;
  BOOL m_autoAccept = FALSE;
  BOOL m_silent = FALSE;

  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<CComboBox> m_deviceList;
  std::unique_ptr<CComboBox> m_plcList;
  std::array<std::unique_ptr<CEdit>, kShownPorts> m_portTexts;
  std::array<std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>, kShownPorts> m_portSets;
  std::array<tagRegisterRow, kRegisterRows> m_rows;
  std::unique_ptr<CComboBox> m_defaultCom;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
