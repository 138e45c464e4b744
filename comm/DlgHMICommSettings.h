// The editor's download settings: the channel to the panel (USB, serial line, the cloud
// relay "KL Net" or a panel on the network by its address), the serial line, the relay's pass-through (the built-in plug-in or
// external software) and the remote panel key with the keys used before. OK hands all of it
// to the download channel manager, which keeps it in the profile.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CComboBox;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgHMICommSettings : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  static constexpr UINT kUsbId = 4096;
  static constexpr UINT kSerialId = 4097;
  static constexpr UINT kRelayId = 4098;
  static constexpr UINT kNetworkId = 4099;
  static constexpr UINT kBuiltInId = 4352;
  static constexpr UINT kExternalId = 4353;
  static constexpr UINT kPortId = 6101;
  static constexpr UINT kBaudId = 6102;
  static constexpr UINT kDataBitsId = 6103;
  static constexpr UINT kParityId = 6104;
  static constexpr UINT kStopBitsId = 6105;
  static constexpr UINT kKeyId = 6120;
  static constexpr UINT kTestId = 6121;
  static constexpr UINT kAddressId = 6122;
  static constexpr int kPortCount = 20;

  explicit CDlgHMICommSettings(CWnd* parent = nullptr);
  ~CDlgHMICommSettings() override;

  // 0 USB, 1 serial, 2 cloud relay, 3 network panel; 1 built-in plug-in, 0 external software.
  int GetChannel() const { return m_channel; }
  int GetPassThrough() const { return m_passThrough; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnChannel(UINT id);
  void OnPassThrough(UINT id);
  void OnTestConnection();
  LRESULT OnTestAnswered(WPARAM wParam, LPARAM lParam);
  LRESULT OnTestTimedOut(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PaintBackground();
  void CreateControls();
  void FillLists();
  // Redraws the choices and enables what the chosen channel and pass-through use.
  void ApplyChoices();
  CString KeyText() const;
  // The typed network address into m_net; false when a field is blank.
  bool ReadAddress();
  // An empty key: the message, and the focus into the key box.
  void AskForKey();

  int m_channel = 0;
  int m_passThrough = 1;
  BYTE m_serial[20] = {};
  // The network panel's address as the settings hold it, first octet first.
  BYTE m_net[4] = {127, 0, 0, 1};
  CStringArray m_history;
  CString m_key;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_background;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_channels[4];
  std::unique_ptr<CWnd> m_address;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_passThroughs[2];
  std::unique_ptr<CComboBox> m_lists[5];
  std::unique_ptr<CComboBox> m_keyBox;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_test;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
