// The cloud relay driver (transport type 2, "KL Net"). It owns no connection: frames go to
// the MQTT link, which publishes them on the session's topic, and replies come back through
// the link's receive callback. Every frame carries a 16-bit sequence number; only a reply
// with the number of the last frame sent is taken.
#pragma once

#include <condition_variable>
#include <vector>

#include "comm/drivers/DriveInterface.h"

class KLNETDriver : public DriveInterface {
 public:
  static constexpr int kMaxRtuFrame = 256;
  static constexpr int kMaxCommandBlock = 65594;
  static constexpr int kReplyBufferSize = 320;

  KLNETDriver();
  ~KLNETDriver() override;
  KLNETDriver(const KLNETDriver&) = delete;
  KLNETDriver& operator=(const KLNETDriver&) = delete;

  // Becomes the driver that receives; fails (0) while no MQTT link is installed.
  int Open() override;
  void Close() override;
  int Write(const BYTE* data, int length, int timeoutMs) override;
  int WriteCommand(const BYTE* data, int length, BYTE header1, BYTE header2, int reserved) override;
  // Waits at least 1000 ms.
  int WaitForData(DWORD timeoutMs) override;
  int Read(BYTE* buffer, int size, int timeoutMs) override;
  void Purge() override {}
  int GetLastError() override { return 0; }
  int GetType() override { return kDriveKLNet; }
  int IsBootMode() override { return 0; }
  void SetAddress(DWORD, WORD) override {}
  void GetAddress(DWORD&, WORD&) override {}

  // The link's receive callback: hands a reply payload (sequence, 4 bytes, RTU frame
  // without CRC) to the open driver.
  static void ReceiveCallback(const char* topic, const BYTE* payload, int length);
  WORD GetSequence() const;

 private:
  // Called under the reply lock.
  void OnReceive(WORD sequence, const BYTE* data, int length);
  // Numbers and publishes the frame in m_frame; clears the reply first.
  int PublishFrame(int frameLength, int result);

  WORD m_sequence = 0;
  std::vector<BYTE> m_frame;
  BYTE m_reply[kReplyBufferSize] = {};
  int m_replyLength = 0;
  bool m_replySignalled = false;
  bool m_open = false;
  std::condition_variable m_replyArrived;
};
