// A stand-in for the MQTT link: keeps what is published and hands payloads to the receive
// callback, as the link's worker does, on the thread the test chooses. Its answers to a
// connection test and its broadcast messages are scripted; the calls a window makes are kept.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "cloud/MQTTDataTransMG.h"
#include "platform/ui/Message.h"
#include "platform/win/SystemTime.h"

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
  void ConnectDevice(const char* panelKey, BOOL) override {
    m_panelKey = panelKey;
    connected.push_back(panelKey);
  }
  int WaitForReply() override { return 0; }
  // Answers as the panel was scripted to: UWM_MQTT_TEST_OK or UWM_MQTT_TEST_TIMEOUT.
  void TestConnection(const char* panelKey, HWND window) override {
    m_panelKey = panelKey;
    tested.push_back(panelKey);
    PostMessage(window, testAnswered ? UWM_MQTT_TEST_OK : UWM_MQTT_TEST_TIMEOUT, 0, 0);
  }
  void ListenBroadcast(const char* panelKey, HWND window) override {
    m_panelKey = panelKey;
    listened.push_back(panelKey);
    m_listener = window;
  }
  void GetLastMessage(CString& text, SYSTEMTIME& arrival) override {
    text = m_lastMessage.c_str();
    arrival = m_arrival;
  }
  void Disconnect() override {
    m_panelKey.clear();
    m_listener = nullptr;
    ++disconnects;
  }

  // A message of the broadcast topic, handed to the window that listens (if any).
  void Broadcast(const std::string& payload, const SYSTEMTIME& arrival) {
    m_lastMessage = payload;
    m_arrival = arrival;
    if (m_listener != nullptr) PostMessage(m_listener, UWM_MQTT_RECEIVED, 0, 0);
  }
  HWND Listener() const { return m_listener; }

  bool testAnswered = true;
  std::vector<std::string> connected;
  std::vector<std::string> tested;
  std::vector<std::string> listened;
  int disconnects = 0;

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
  std::string m_lastMessage;
  SYSTEMTIME m_arrival{};
  HWND m_listener = nullptr;
};

}  // namespace comm_test
