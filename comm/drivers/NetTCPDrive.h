// The Modbus/TCP driver (transport type 3). Callers see RTU frames: on the way out the CRC
// is dropped and an MBAP header put in front, on the way in the header is dropped and a CRC
// appended again.
#pragma once

#include <memory>

#include "comm/drivers/DriveInterface.h"
#include "comm/drivers/MbapReplyAssembler.h"

namespace platform::io {
class CTcpSocket;
}

class NetTCPDrive : public DriveInterface {
 public:
  static constexpr WORD kDefaultPort = 502;

  NetTCPDrive();
  ~NetTCPDrive() override;
  NetTCPDrive(const NetTCPDrive&) = delete;
  NetTCPDrive& operator=(const NetTCPDrive&) = delete;

  // Connects within one second; each Open makes a new connection.
  int Open() override;
  void Close() override;
  int Write(const BYTE* data, int length, int timeoutMs) override;
  int WriteCommand(const BYTE*, int, BYTE, BYTE, int) override { return 0; }
  int WaitForData(DWORD) override { return 1; }
  // One whole reply to the last request, waited for at least 3000 ms (or the shortest wait
  // set below).
  int Read(BYTE* buffer, int size, int timeoutMs) override;
  // The least a Read waits for a reply: a poller that bounds each exchange on its own gives
  // a shorter one. 0 keeps the 3000 ms.
  void SetShortestReadWait(int milliseconds) { m_shortestReadWaitMs = milliseconds; }
  void Purge() override {}
  int GetLastError() override { return m_lastError; }
  int GetType() override { return kDriveModbusTcp; }
  int IsBootMode() override { return 0; }
  void SetAddress(DWORD address, WORD port) override;
  void GetAddress(DWORD& address, WORD& port) override;
  // The connection's socket descriptor, -1 while closed.
  virtual int GetSocket();

 private:
  int Fail(int error);
  // The stream fell out of step (a header no frame has, or a reply that does not agree with
  // its request): what is still coming for the requests so far is read and thrown away.
  void DropWhatIsComing();

  std::unique_ptr<platform::io::CTcpSocket> m_socket;
  DWORD m_address = 0;
  WORD m_port = kDefaultPort;
  WORD m_transactionId = 0;
  WORD m_lastSentId = 0;
  int m_lastError = 0;
  int m_shortestReadWaitMs = 0;
  CMbapReplyAssembler m_replies;
};
