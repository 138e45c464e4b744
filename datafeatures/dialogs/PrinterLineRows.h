// The rows that say how a printer hangs on the panel: the COM port, the serial line (baud
// rate, data bits, parity, stop bits) and the printer type. The alarm printer and the custom
// print printer show the same rows with the same control ids.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CComboBox;

namespace data_dialog {

class CForm;

class CPrinterLineRows {
 public:
  enum : UINT {
    kPortId = 2262,
    kBaudRateId = 2263,
    kDataBitsId = 2264,
    kParityId = 2265,
    kStopBitsId = 2266,
    kPrinterTypeId = 2267,
  };
  static constexpr int kRowCount = 6;

  // Positions in the lists, except the baud rate and data bits, which are the numbers shown.
  struct tagLine {
    int port = 2;
    DWORD baudRate = 9600;
    DWORD dataBits = 8;
    int parity = 0;
    int stopBits = 0;
    int printerType = 0;
  };
  // How a stored baud rate or data bits number finds its entry: the entry that reads the same,
  // or the first entry whose text begins with the number's digits.
  enum class NumberMatch { kExact, kPrefix };

  CPrinterLineRows();
  ~CPrinterLineRows();
  CPrinterLineRows(const CPrinterLineRows&) = delete;
  CPrinterLineRows& operator=(const CPrinterLineRows&) = delete;

  // Labels and lists in rows `firstRow` to `firstRow` + 5, each list on its default.
  void Create(CForm& form, int firstRow);
  // A stored position outside its list, or a number no entry matches, leaves that list on its
  // default, so that OK never writes a position the list does not hold.
  void Show(const tagLine& line, NumberMatch match);
  tagLine Chosen() const;
  void Enable(BOOL enable);

 private:
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CComboBox> m_baudRate;
  std::unique_ptr<CComboBox> m_dataBits;
  std::unique_ptr<CComboBox> m_parity;
  std::unique_ptr<CComboBox> m_stopBits;
  std::unique_ptr<CComboBox> m_printerType;
};

}  // namespace data_dialog
