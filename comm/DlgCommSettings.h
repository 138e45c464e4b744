// Edits one serial line's settings record: port, baud rate, data bits, parity, stop bits
// and, in full mode, the error time-out, the access delay and the hardware interface. The
// caller owns the record; it changes only when the user confirms.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CComboBox;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

class CDlgCommSettings : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  static constexpr UINT kPortId = 6101;
  static constexpr UINT kBaudId = 6102;
  static constexpr UINT kDataBitsId = 6103;
  static constexpr UINT kParityId = 6104;
  static constexpr UINT kStopBitsId = 6105;
  static constexpr UINT kTimeoutId = 6107;
  static constexpr UINT kDelayId = 6108;
  static constexpr UINT kInterfaceId = 6109;
  static constexpr int kMinTimeout = 100;
  static constexpr int kMinDelay = 3;

  CDlgCommSettings(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* record, CWnd* parent = nullptr);
  ~CDlgCommSettings() override;

  // Only baud rate, data bits, parity and stop bits; set before the dialog is shown.
  void SetCompact(BOOL compact) { m_compact = compact; }
  // The port list takes choices or only shows the record's port; also once shown.
  void EnablePortChoice(BOOL enable);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void AddRow(int& top, UINT labelText, CWnd* control);
  CComboBox* AddList(int& top, UINT labelText, UINT id);
  CEdit* AddEdit(int& top, UINT labelText, UINT id, int limit, int value);
  void FillLists();
  // The edit's number; false (with the message shown and the focus put there) below the minimum.
  bool ReadAtLeast(CEdit* edit, UINT labelText, int minimum, int& value);

  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* m_record;
  BOOL m_portChoice = TRUE;
  BOOL m_compact = FALSE;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CComboBox> m_baud;
  std::unique_ptr<CComboBox> m_dataBits;
  std::unique_ptr<CComboBox> m_parity;
  std::unique_ptr<CComboBox> m_stopBits;
  std::unique_ptr<CEdit> m_timeout;
  std::unique_ptr<CEdit> m_delay;
  std::unique_ptr<CComboBox> m_interface;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
