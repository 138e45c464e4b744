// How the simulation reaches its PLC: the connection type (serial line, USB, the KL Net cloud
// relay or Modbus/TCP), the station, the serial line, the relay's pass-through and panel keys,
// the TCP peer; in printer mode only the alarm printer's port and baud rate. Each value is
// edited in place through the pointer given; a null pointer is neither shown nor written.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CSettingDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  enum : UINT {
    kTypeId = 1,
    kStationId = 2,
    kPortId = 3,
    kBaudId = 4,
    kDataBitsId = 5,
    kParityId = 6,
    kStopBitsId = 7,
    kPassthroughId = 10,
    kKeyId = 11,
    kTestId = 12,
    kAddressId = 20,
    kTcpPortId = 21,
  };
  enum : int { kSerial = 0, kUsb = 1, kKLNet = 2, kTcp = 3 };
  // The station a link other than a serial line takes when none was given.
  static constexpr int kDefaultStation = 10;
  static constexpr int kFallbackPortCount = 30;

  CSettingDlg(int* type, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial, int* station, int singleStation,
              BYTE* address, WORD* port, CWnd* parent = nullptr);
  ~CSettingDlg() override;

  // The dialog's right edge at x and its top at y; none: centred on the screen.
  void SetAnchor(int x, int y) {
    m_anchorX = x;
    m_anchorY = y;
  }
  void SetPrinterMode(int on) { m_printerMode = on; }
  void SetPassthroughState(int builtIn, const CStringArray& keys);
  void GetPassthroughState(int& builtIn, CStringArray& keys) const;
  // The present serial ports as "COM%d"; COM1 to COM30 when there is none.
  static void EnumerateComPorts(CComboBox& list);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTypeChanged();
  void OnPassthroughTypeChanged();
  void OnTestConnection();
  LRESULT OnTestAnswered(WPARAM wParam, LPARAM lParam);
  LRESULT OnTestTimedOut(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Place();
  void CreateControls();
  void FillChoices();
  void PaintPage();
  CRect RowPlace(int row) const;
  // The trimmed key, or the message and the focus on the key when it is empty.
  bool TakeKey(CString& key);

  int* m_type;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* m_serial;
  int* m_station;
  int m_singleStation;
  BYTE* m_address;
  WORD* m_port;
  int m_anchorX = 0;
  int m_anchorY = 0;
  int m_printerMode = 0;
  int m_builtIn = 1;
  CStringArray m_keys;
  int m_page = kSerial;

  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_surface;
  std::unique_ptr<CComboBox> m_typeList;
  std::unique_ptr<CEdit> m_stationEdit;
  std::unique_ptr<CComboBox> m_serialLists[5];  // port, baud rate, data bits, parity, stop bits
  std::unique_ptr<CComboBox> m_passthroughList;
  std::unique_ptr<CComboBox> m_keyList;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_test;
  std::unique_ptr<CWnd> m_addressControl;
  std::unique_ptr<CEdit> m_tcpPortEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
