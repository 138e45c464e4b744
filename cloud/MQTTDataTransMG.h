// The MQTT link to the cloud relay, as the download and simulation code use it. The link
// itself comes with the cloud subsystem; until one is installed there is none, and the
// drivers that need it fail to open.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CMQTTDataTransMG {
 public:
  // Called on the link's worker thread once a whole message has arrived.
  using ReceiveCallback = void (*)(const char* topic, const BYTE* payload, int length);

  // The installed link, or null.
  static CMQTTDataTransMG* GetInstance();
  // The caller keeps the link alive while it is installed; null removes it.
  static void Install(CMQTTDataTransMG* link);

  virtual ~CMQTTDataTransMG() = default;

  // The receive callback of every topic the link has subscribed.
  virtual void SetReceiveCallback(ReceiveCallback callback) = 0;
  // Queues a copy of the payload for the session's publish topic and returns at once.
  virtual void Publish(const BYTE* payload, int length) = 0;
  // Client id "%s_PC", publish topic "/%s/p2d", subscribed topic "/%s/d2p"; connects on the
  // link's worker. With the flag, also publishes an identification request.
  virtual void ConnectDevice(const char* panelKey, BOOL sendIdentification) = 0;
  // Waits up to 2000 ms for the answer to the identification request.
  virtual int WaitForReply() = 0;
  // Connects as ConnectDevice does, waits up to 2000 ms for the answer and posts
  // UWM_MQTT_TEST_OK or UWM_MQTT_TEST_TIMEOUT to the window; blocks the caller meanwhile.
  virtual void TestConnection(const char* panelKey, HWND window) = 0;
  // Subscribes "/%s/broadcast"; each payload is kept (at most 4096 bytes) with its time of
  // arrival and UWM_MQTT_RECEIVED is posted to the window.
  virtual void ListenBroadcast(const char* panelKey, HWND window) = 0;
  virtual void GetLastMessage(CString& text, SYSTEMTIME& arrival) = 0;
  // Disconnects on the worker and forgets the window; returns at once.
  virtual void Disconnect() = 0;
};

constexpr UINT UWM_MQTT_TEST_TIMEOUT = 0x5513;
constexpr UINT UWM_MQTT_TEST_OK = 0x5514;
constexpr UINT UWM_MQTT_RECEIVED = 0x5515;
