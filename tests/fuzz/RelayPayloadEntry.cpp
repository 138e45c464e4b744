// Reply payloads of the cloud relay as the MQTT link delivers them to the open driver. An
// even first byte makes the payload answer the last frame (its sequence is put in front).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "cloud/MQTTDataTransMG.h"
#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/KLNETDriver.h"

extern const FuzzToken kRelayPayloadTokens[] = {"\x00\x00"sv, "\xFF\xFF"sv, "\xF8\x03"sv, "\x00\x00\x00\x00"sv, {}};

namespace {

// Publishes nowhere; hands payloads to the driver's callback.
class CFuzzLink : public CMQTTDataTransMG {
 public:
  void SetReceiveCallback(ReceiveCallback callback) override { m_callback = callback; }
  void Publish(const BYTE*, int) override {}
  void ConnectDevice(const char*, BOOL) override {}
  int WaitForReply() override { return 0; }
  void TestConnection(const char*, HWND) override {}
  void ListenBroadcast(const char*, HWND) override {}
  void GetLastMessage(CString&, SYSTEMTIME&) override {}
  void Disconnect() override {}
  void Deliver(const BYTE* payload, int length) {
    if (m_callback != nullptr) m_callback("/fuzz/d2p", payload, length);
  }

 private:
  ReceiveCallback m_callback = nullptr;
};

}  // namespace

void FuzzDeliverRelayPayload(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  CFuzzLink link;
  CMQTTDataTransMG::Install(&link);
  {
    KLNETDriver driver;
    driver.Open();
    const BYTE request[8] = {0xF8, 0x03, 0, 0, 0, 1, 0, 0};
    driver.Write(request, 8, 0);
    std::vector<BYTE> payload(data + 1, data + size);
    if (data[0] % 2 == 0 && payload.size() >= 2) {
      payload[0] = static_cast<BYTE>(driver.GetSequence() >> 8);
      payload[1] = static_cast<BYTE>(driver.GetSequence() & 0xFF);
    }
    link.Deliver(payload.data(), static_cast<int>(payload.size()));
    BYTE reply[KLNETDriver::kReplyBufferSize + 8];
    const int length = driver.Read(reply, sizeof reply, 0);
    if (length < 0 || length > KLNETDriver::kReplyBufferSize || (length > 0 && !ModbusCheckCrc(reply, length))) {
      std::fprintf(stderr, "relay: a reply of %d bytes, or without its CRC\n", length);
      std::abort();
    }
  }
  CMQTTDataTransMG::Install(nullptr);
}
