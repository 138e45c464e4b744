// A stand-in for the MQTT link: keeps what is published and hands payloads to the receive
// callback, as the link's worker does, on the thread the test chooses.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "cloud/MQTTDataTransMG.h"

namespace comm_test {

class CFixtureLink : public CMQTTDataTransMG {
 public:
  CFixtureLink() { Install(this); }
  ~CFixtureLink() override { Install(nullptr); }

  void SetReceiveCallback(ReceiveCallback callback) override {
    std::lock_guard lock(m_mutex);
    m_callback = callback;
  }
  void Publish(const BYTE* payload, int length) override {
    std::lock_guard lock(m_mutex);
    m_published.emplace_back(payload, payload + length);
  }
  void ConnectDevice(const char* panelKey, BOOL) override { m_panelKey = panelKey; }
  int WaitForReply() override { return 0; }
  void TestConnection(const char* panelKey, HWND) override { m_panelKey = panelKey; }
  void ListenBroadcast(const char* panelKey, HWND) override { m_panelKey = panelKey; }
  void GetLastMessage(CString& text, SYSTEMTIME&) override { text = ""; }
  void Disconnect() override { m_panelKey.clear(); }

  // Delivers a payload as a message of the subscribed topic.
  void Deliver(const std::vector<BYTE>& payload) {
    ReceiveCallback callback;
    {
      std::lock_guard lock(m_mutex);
      callback = m_callback;
    }
    if (callback != nullptr) callback("/panel/d2p", payload.data(), static_cast<int>(payload.size()));
  }
  std::vector<std::vector<BYTE>> Published() {
    std::lock_guard lock(m_mutex);
    return m_published;
  }

 private:
  std::mutex m_mutex;
  ReceiveCallback m_callback = nullptr;
  std::vector<std::vector<BYTE>> m_published;
  std::string m_panelKey;
};

}  // namespace comm_test
