// The link to the cloud relay over MQTT 5 (libmosquitto): one session at a time, for one
// remote panel id. Callers on the UI thread only queue requests; one worker thread, started
// by the first request, does every network step in a fixed order per pass: disconnect,
// connect, subscribe, publish, then it serves the connection for at most 200 ms or until a
// new request wakes it, and pauses 1 ms.
//
// Whoever installs the link (CMQTTDataTransMG::Install) removes it only after every thread
// that uses it has stopped, and destroys it after that: destruction stops and joins the worker.
#pragma once

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/MQTTDataTransMG.h"
#include "cloud/MQTTTopicCollection.h"

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;

class CMQTTDataTransLink : public CMQTTDataTransMG {
 public:
  // Request flag bits, handled in the order 0x02, 0x01, 0x10, 0x08.
  static constexpr int kConnectRequested = 0x01;
  static constexpr int kDisconnectRequested = 0x02;
  static constexpr int kConnected = 0x04;
  static constexpr int kPublicationPending = 0x08;
  static constexpr int kSubscriptionRequested = 0x10;

  static constexpr int kMaxPayload = 1048576;
  static constexpr int kKeepAliveSeconds = 120;
  static constexpr int kServeWaitMs = 200;
  static constexpr int kPassPauseMs = 1;
  // The TCP connect (with the host's name lookup) and then the broker's CONNACK each get this
  // long; a connect still pending then is left behind (see RunConnect).
  static constexpr int kConnectWaitMs = 5000;
  static constexpr int kConnackWaitMs = 5000;
  static constexpr DWORD kReplyWaitMs = 2000;
  static constexpr int kPublishAttempts = 3;
  static constexpr unsigned kMessageExpirySeconds = 2;
  static constexpr int kBroadcastKept = 4096;
  static constexpr int kIdentifyLength = 12;
  // Connect results of the library's own failures; the broker's refusals are its reason codes.
  static constexpr int kBadArgument = -1;
  static constexpr int kTimedOut = -7;
  static constexpr int kNetworkError = -8;
  static constexpr int kOutOfMemory = -9;

  CMQTTDataTransLink(const char* brokerHost, WORD brokerPort);
  ~CMQTTDataTransLink() override;
  CMQTTDataTransLink(const CMQTTDataTransLink&) = delete;
  CMQTTDataTransLink& operator=(const CMQTTDataTransLink&) = delete;

  void SetReceiveCallback(ReceiveCallback callback) override;
  // Copies the payload; one slot, so a second call before the worker's pass replaces the
  // first. Payloads over 1 MiB are refused.
  void Publish(const BYTE* payload, int length) override;
  void ConnectDevice(const char* panelKey, BOOL sendIdentification) override;
  int WaitForReply() override;
  void TestConnection(const char* panelKey, HWND window) override;
  void ListenBroadcast(const char* panelKey, HWND window) override;
  void GetLastMessage(CString& text, SYSTEMTIME& arrival) override;
  void Disconnect() override;

  // Identities and topics of a session for the panel; one topic, the broadcast or the device
  // topic, with the callback; requests connect and subscription.
  void SetSession(const char* panelKey, ReceiveCallback callback, BOOL broadcast);
  // Queues an identify request; its reply and the later messages go to the window (may be null).
  void SendIdentifyRequest(HWND window);
  // Disconnects and ends the worker; the link takes no further requests.
  void Stop();

  // The result of the last connect (0 connected, a library error or the broker's reason code);
  // 1 before any connect.
  int GetLastConnectResult() const { return m_lastConnectResult.load(); }
  bool IsConnected() const { return (m_flags.load() & kConnected) != 0; }

  // The identify request for a transaction id, and whether a payload answers it.
  static void BuildIdentifyRequest(WORD transactionId, BYTE out[kIdentifyLength]);
  static bool IsIdentifyReply(const BYTE* payload, int length, WORD transactionId);
  // The broadcast text kept from a payload: at most 4096 bytes, ending at a zero byte.
  static std::string BroadcastText(const BYTE* payload, int length);

  // Receive callbacks of the link's own sessions; they run on the worker and reach the link
  // that delivers.
  static void MqttIdentifyReplyCallback(const char* topic, const BYTE* payload, int length);
  static void MqttReceiveToWindow(const char* topic, const BYTE* payload, int length);

 private:
  void StartWorker();
  void Wake();
  void RequestFlags(int bits);
  bool TakeFlag(int bit);
  void WorkerLoop();
  int RunConnect();
  int OpenConnection();
  void RunDisconnect();
  void RunSubscription();
  void RunPublication();
  void ServeConnection(int waitMs);
  void WaitForWake(int waitMs);
  void DropSession();
  void OnIdentifyReply(const BYTE* payload, int length);
  void OnBroadcast(const BYTE* payload, int length);

  static void OnConnack(mosquitto* client, void* self, int reasonCode, int flags, const mqtt5__property* properties);
  static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message,
                        const mqtt5__property* properties);

  std::string m_brokerHost;
  int m_brokerPort;

  std::atomic<int> m_flags{0};
  std::atomic<int> m_stop{0};
  std::atomic<int> m_lastConnectResult{1};
  std::atomic<int> m_connack{-1};
  std::atomic<WORD> m_transactionId{0};
  HANDLE m_replyEvent = nullptr;
  int m_wakeFd = -1;

  std::mutex m_workerMutex;
  std::thread m_worker;
  bool m_workerEnded = false;

  // Guards everything below: the session's texts, the publication slot, the topics, the
  // notify window and the last broadcast.
  std::recursive_mutex m_lock;
  std::string m_clientId;
  std::string m_userName;
  std::string m_password;
  std::string m_publishTopic;
  std::string m_pendingTopic;
  std::vector<BYTE> m_pendingPayload;
  CMQTTTopicCollection m_topics;
  HWND m_notifyWindow = nullptr;
  std::string m_lastMessage;
  std::time_t m_lastArrival = 0;

  // The worker's own.
  mosquitto* m_client = nullptr;
  std::string m_publicationTopic;
  std::vector<BYTE> m_publication;
};
