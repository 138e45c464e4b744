/*
 * Keeps one MQTT session with a broker on a worker thread while other threads steer it through
 * flags. SetSession, Publish and Disconnect store what they need under m_lock, set bits in m_flags
 * and write to an eventfd; WorkerLoop takes the bits and makes the library calls. The client
 * belongs to the worker, except that a connect runs on a helper thread that inherits the client if
 * the worker gives up. Incoming messages pass from OnMessage to the topic's callback, which for
 * the link's own sessions sets the reply event or stores a broadcast and posts to a window. A
 * session has to be set before a publish, which uses that session's topic.
 */
#include "cloud/MQTTDataTransLink.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/ui/Message.h"
#include "platform/win/Event.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Wait.h"

namespace {

// The link whose worker runs on this thread: the receive callbacks of the link's own sessions
// are plain functions and find their link here.
thread_local CMQTTDataTransLink* t_deliveringLink = nullptr;

// The library's initialisation is process-wide and not thread-safe, so links constructed at the
// same time must share one call.
void InitialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

// Library errors other than a bad argument or lack of memory become kNetworkError, so callers see
// just the link's own codes.
int ConnectResultFromLibrary(int error) {
  switch (error) {
    case MOSQ_ERR_SUCCESS:
      return 0;
    case MOSQ_ERR_INVAL:
      return CMQTTDataTransLink::kBadArgument;
    case MOSQ_ERR_NOMEM:
      return CMQTTDataTransLink::kOutOfMemory;
    default:
      return CMQTTDataTransLink::kNetworkError;
  }
}

// The high byte comes first: 0x01, 0x02 gives 258. The caller must have checked that two bytes are
// there.
WORD ReadBigEndian16(const BYTE* bytes) { return static_cast<WORD>((bytes[0] << 8) | bytes[1]); }

void WriteBigEndian16(BYTE* out, WORD value) {
  out[0] = static_cast<BYTE>(value >> 8);
  out[1] = static_cast<BYTE>(value & 0xFF);
}

}  // namespace

CMQTTDataTransLink::CMQTTDataTransLink(const char* brokerHost, WORD brokerPort)
    : m_brokerHost(brokerHost != nullptr ? brokerHost : ""), m_brokerPort(brokerPort) {
  InitialiseLibrary();
  // Auto-reset and initially unset: a wait that succeeds consumes the signal, so one reply
  // satisfies one wait.
  m_replyEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CMQTTDataTransLink::~CMQTTDataTransLink() {
  // The worker polls m_wakeFd and sets m_replyEvent, so it must be joined before either is closed.
  Stop();
  if (m_wakeFd >= 0) close(m_wakeFd);
  if (m_replyEvent != nullptr) CloseHandle(m_replyEvent);
}

// The thread starts with the first request, not with the link. Once Stop has set m_workerEnded,
// later requests still set their flags but start no new thread.
void CMQTTDataTransLink::StartWorker() {
  std::lock_guard lock(m_workerMutex);
  if (m_worker.joinable() || m_workerEnded) return;
  m_worker = std::thread([this] { WorkerLoop(); });
}

// Final: the link cannot be restarted. m_stop is set before the wake so that a worker leaving its
// poll sees it. Call it from a thread other than the worker, which cannot join itself.
void CMQTTDataTransLink::Stop() {
  std::lock_guard lock(m_workerMutex);
  m_workerEnded = true;
  m_stop.store(1);
  Wake();
  if (m_worker.joinable()) m_worker.join();
}

void CMQTTDataTransLink::Wake() {
  if (m_wakeFd < 0) return;
  // An eventfd adds up what is written, so several wakes before the worker reads cost it one read.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CMQTTDataTransLink::RequestFlags(int bits) {
  // The bits go in before the wake; the other way round the worker could wake, find nothing and
  // sleep through another wait.
  m_flags.fetch_or(bits);
  StartWorker();
  Wake();
}

// Clears and tests in one atomic step, so a request made just after it sets the bit again and is
// kept for the next pass.
bool CMQTTDataTransLink::TakeFlag(int bit) { return (m_flags.fetch_and(~bit) & bit) != 0; }

// ---- requests of the UI thread ----

void CMQTTDataTransLink::SetSession(const char* panelKey, ReceiveCallback callback, BOOL broadcast) {
  // A key "ab" gives client and user "ab_PC", password "ab", publish topic "/ab/p2d" and
  // subscription "/ab/d2p", or "/ab/broadcast" for a broadcast session. A null key counts as
  // empty.
  const std::string key = panelKey != nullptr ? panelKey : "";
  {
    std::lock_guard lock(m_lock);
    m_clientId = key + "_PC";
    m_userName = m_clientId;
    m_password = key;
    m_publishTopic = "/" + key + "/p2d";
    m_topics.Clear();
    m_topics.Add(("/" + key + (broadcast ? "/broadcast" : "/d2p")).c_str(), callback);
  }
  // Both bits go in together because a new connection needs its subscription made again; the
  // worker connects before it subscribes within the same pass.
  RequestFlags(kConnectRequested | kSubscriptionRequested);
}

void CMQTTDataTransLink::SetReceiveCallback(ReceiveCallback callback) {
  std::lock_guard lock(m_lock);
  m_topics.SetCallback(callback);
}

void CMQTTDataTransLink::Publish(const BYTE* payload, int length) {
  // Null, empty and oversized payloads are dropped without a report to the caller.
  if (payload == nullptr || length <= 0 || length > kMaxPayload) return;
  {
    std::lock_guard lock(m_lock);
    // There is one pending slot: a second call before the worker has taken the first replaces it.
    // The topic is copied with the payload, so a later SetSession does not change where this frame
    // goes.
    m_pendingTopic = m_publishTopic;
    m_pendingPayload.assign(payload, payload + length);
  }
  RequestFlags(kPublicationPending);
}

void CMQTTDataTransLink::SendIdentifyRequest(HWND window) {
  BYTE request[kIdentifyLength];
  {
    std::lock_guard lock(m_lock);
    m_notifyWindow = window;
    platform::SRand(GetTickCount());
    const auto id = static_cast<WORD>(platform::Rand());
    // Stored before the request is published, because OnIdentifyReply compares each reply with
    // this id.
    m_transactionId.store(id);
    BuildIdentifyRequest(id, request);
  }
  // Outside the block above because Publish takes m_lock itself.
  Publish(request, kIdentifyLength);
}

void CMQTTDataTransLink::ConnectDevice(const char* panelKey, BOOL sendIdentification) {
  SetSession(panelKey, &CMQTTDataTransLink::MqttIdentifyReplyCallback, FALSE);
  if (!sendIdentification) return;
  // A late reply to an earlier request may have left the event set. The reset must precede the
  // send, or it could wipe out the reply to this one.
  ResetEvent(m_replyEvent);
  SendIdentifyRequest(nullptr);
}

int CMQTTDataTransLink::WaitForReply() {
  // Anything but a signalled event, a failed wait included, is returned as WAIT_TIMEOUT.
  return WaitForSingleObject(m_replyEvent, kReplyWaitMs) == WAIT_OBJECT_0 ? 0 : static_cast<int>(WAIT_TIMEOUT);
}

// Blocks the caller until the reply or for kReplyWaitMs, then posts the outcome. The session is
// ended in either case.
void CMQTTDataTransLink::TestConnection(const char* panelKey, HWND window) {
  SetSession(panelKey, &CMQTTDataTransLink::MqttIdentifyReplyCallback, FALSE);
  ResetEvent(m_replyEvent);
  SendIdentifyRequest(window);
  const DWORD waited = WaitForSingleObject(m_replyEvent, kReplyWaitMs);
  if (waited == WAIT_OBJECT_0) {
    PostMessage(window, UWM_MQTT_TEST_OK, 0, 0);
  } else if (waited == WAIT_TIMEOUT) {
    PostMessage(window, UWM_MQTT_TEST_TIMEOUT, 0, 0);
  }
  Disconnect();
}

void CMQTTDataTransLink::ListenBroadcast(const char* panelKey, HWND window) {
  SetSession(panelKey, &CMQTTDataTransLink::MqttReceiveToWindow, TRUE);
  // SetSession has released m_lock by now. A broadcast that arrives before the window is stored is
  // still kept for GetLastMessage.
  std::lock_guard lock(m_lock);
  m_notifyWindow = window;
}

void CMQTTDataTransLink::GetLastMessage(CString& text, SYSTEMTIME& arrival) {
  std::time_t when = 0;
  {
    std::lock_guard lock(m_lock);
    text = m_lastMessage.c_str();
    when = m_lastArrival;
  }
  // The arrival stays all zero when no broadcast has come yet. The conversion to local time works
  // on the copy, outside the lock.
  arrival = SYSTEMTIME{};
  std::tm local{};
  if (when == 0 || localtime_r(&when, &local) == nullptr) return;
  // The C library counts years from 1900 and months from 0: tm_year 125 and tm_mon 0 become 2025
  // and 1.
  arrival.wYear = static_cast<WORD>(local.tm_year + 1900);
  arrival.wMonth = static_cast<WORD>(local.tm_mon + 1);
  arrival.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  arrival.wDay = static_cast<WORD>(local.tm_mday);
  arrival.wHour = static_cast<WORD>(local.tm_hour);
  arrival.wMinute = static_cast<WORD>(local.tm_min);
  arrival.wSecond = static_cast<WORD>(local.tm_sec);
}

void CMQTTDataTransLink::Disconnect() {
  {
    std::lock_guard lock(m_lock);
    // Cleared at once, while the worker disconnects later: a broadcast arriving in between is
    // stored but no longer posted to the window.
    m_notifyWindow = nullptr;
  }
  RequestFlags(kDisconnectRequested);
}

// ---- payloads ----

void CMQTTDataTransLink::BuildIdentifyRequest(WORD transactionId, BYTE out[kIdentifyLength]) {
  // Fills bytes 0 to 11, with 16-bit values high byte first. Bytes 6 and 7 are the pair
  // IsIdentifyReply expects back, along with the transaction id.
  std::memset(out, 0, kIdentifyLength);
  WriteBigEndian16(out, transactionId);
  WriteBigEndian16(out + 2, 0);
  WriteBigEndian16(out + 4, 6);
  out[6] = 248;
  out[7] = 100;
  WriteBigEndian16(out + 8, 7);
  WriteBigEndian16(out + 10, 12);
}

bool CMQTTDataTransLink::IsIdentifyReply(const BYTE* payload, int length, WORD transactionId) {
  // At least 9 bytes are needed because byte 8 is read below.
  if (payload == nullptr || length <= 8) return false;
  if (ReadBigEndian16(payload) != transactionId) return false;
  if (payload[6] != 248 || payload[7] != 100) return false;
  // Byte 8 counts the bytes that follow it: a value of 4 needs a payload of at least 13 bytes.
  // Extra bytes are accepted.
  return length >= payload[8] + 9;
}

std::string CMQTTDataTransLink::BroadcastText(const BYTE* payload, int length) {
  if (payload == nullptr || length <= 0) return {};
  // The text ends at the first zero byte or after kBroadcastKept bytes, whichever comes first, so
  // the payload needs no terminator.
  const int kept = std::min(length, kBroadcastKept);
  const BYTE* end = std::find(payload, payload + kept, BYTE{0});
  return std::string(reinterpret_cast<const char*>(payload), static_cast<std::size_t>(end - payload));
}

void CMQTTDataTransLink::MqttIdentifyReplyCallback(const char*, const BYTE* payload, int length) {
  // The callback has no context argument, so the link comes from the thread's own variable; on a
  // thread that runs no worker the message is ignored.
  if (t_deliveringLink != nullptr) t_deliveringLink->OnIdentifyReply(payload, length);
}

void CMQTTDataTransLink::MqttReceiveToWindow(const char*, const BYTE* payload, int length) {
  if (t_deliveringLink != nullptr) t_deliveringLink->OnBroadcast(payload, length);
}

void CMQTTDataTransLink::OnIdentifyReply(const BYTE* payload, int length) {
  // A reply with another transaction id, such as a late one to an earlier request, leaves the
  // waiter waiting.
  if (IsIdentifyReply(payload, length, m_transactionId.load())) SetEvent(m_replyEvent);
}

void CMQTTDataTransLink::OnBroadcast(const BYTE* payload, int length) {
  // Text and time change under one lock, so GetLastMessage reads a matching pair. OnMessage must
  // have released m_lock before it calls here.
  std::lock_guard lock(m_lock);
  m_lastMessage = BroadcastText(payload, length);
  m_lastArrival = platform::Time();
  // A handle, not a window object: a dialog that closed meanwhile makes the post fail, no more.
  if (m_notifyWindow != nullptr) PostMessage(m_notifyWindow, UWM_MQTT_RECEIVED, 0, 0);
}

// ---- the worker ----

void CMQTTDataTransLink::WorkerLoop() {
  t_deliveringLink = this;
  while (m_stop.load() == 0) {
    // The flags carry no order of arrival: this sequence is fixed, so a disconnect and a connect
    // pending together disconnect first and then connect.
    if (TakeFlag(kDisconnectRequested)) {
      m_flags.fetch_and(~kConnected);
      RunDisconnect();
    }
    if (TakeFlag(kConnectRequested)) {
      const int result = RunConnect();
      m_lastConnectResult.store(result);
      if (result == 0) m_flags.fetch_or(kConnected);
    }
    // After a failed connect these two still take their bits, find no client and drop the request.
    if (TakeFlag(kSubscriptionRequested)) RunSubscription();
    if (TakeFlag(kPublicationPending)) RunPublication();
    if ((m_flags.load() & kConnected) != 0) {
      ServeConnection(kServeWaitMs);
    } else {
      WaitForWake(kServeWaitMs);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPassPauseMs));
  }
  // The worker closes the session itself on its way out, so no other thread has to touch m_client.
  m_flags.fetch_and(~kConnected);
  RunDisconnect();
  t_deliveringLink = nullptr;
}

void CMQTTDataTransLink::WaitForWake(int waitMs) {
  // poll skips a negative descriptor, so without an eventfd this is a plain sleep of waitMs.
  pollfd wake{m_wakeFd, POLLIN, 0};
  if (poll(&wake, 1, waitMs) > 0) {
    std::uint64_t count = 0;
    // Reading resets the counter to zero; otherwise each later poll would return at once.
    [[maybe_unused]] const ssize_t drained = read(m_wakeFd, &count, sizeof count);
  }
}

void CMQTTDataTransLink::ServeConnection(int waitMs) {
  // A negative socket means the library has already closed the connection.
  const int socket = mosquitto_socket(m_client);
  if (socket < 0) {
    DropSession();
    return;
  }
  // POLLOUT is asked for only when the library has output waiting. An idle socket is nearly always
  // writable, and poll would then return immediately on each pass.
  pollfd fds[2] = {{socket, static_cast<short>(POLLIN | (mosquitto_want_write(m_client) ? POLLOUT : 0)), 0},
                   {m_wakeFd, POLLIN, 0}};
  const int ready = poll(fds, 2, waitMs);
  int result = MOSQ_ERR_SUCCESS;
  // Errors and hang-ups go to the read as well, so that the library notices the loss and returns
  // the error that drops the session below.
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) result = mosquitto_loop_read(m_client, 1);
  if (result == MOSQ_ERR_SUCCESS && ready > 0 && (fds[0].revents & POLLOUT) != 0) {
    result = mosquitto_loop_write(m_client, 1);
  }
  // Keep-alive pings and the rest of the library's timed work.
  if (result == MOSQ_ERR_SUCCESS) result = mosquitto_loop_misc(m_client);
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = read(m_wakeFd, &count, sizeof count);
  }
  // A lost connection is not retried: the link goes idle until the next session.
  if (result != MOSQ_ERR_SUCCESS) DropSession();
}

// Worker only. It frees the client without a goodbye to the broker and clears the subscribed
// topics, which ended with the session.
void CMQTTDataTransLink::DropSession() {
  m_flags.fetch_and(~kConnected);
  if (m_client == nullptr) return;
  mosquitto_destroy(m_client);
  m_client = nullptr;
  std::lock_guard lock(m_lock);
  m_topics.ClearSubscribed();
}

// Returns 0, one of the link's codes, or the broker's own reason: a refusal with reason 135 comes
// back as 135. A failure leaves no client behind.
int CMQTTDataTransLink::RunConnect() {
  DropSession();
  std::string clientId;
  std::string userName;
  std::string password;
  {
    // Copied so that the lock is not held through the network calls below.
    std::lock_guard lock(m_lock);
    clientId = m_clientId;
    userName = m_userName;
    password = m_password;
  }
  // Passing this makes the link come back as self in OnConnack and OnMessage.
  m_client = mosquitto_new(clientId.c_str(), true, this);
  if (m_client == nullptr) return errno == ENOMEM ? kOutOfMemory : kBadArgument;
  mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_username_pw_set(m_client, userName.c_str(), password.c_str());
  mosquitto_connect_v5_callback_set(m_client, &CMQTTDataTransLink::OnConnack);
  mosquitto_message_v5_callback_set(m_client, &CMQTTDataTransLink::OnMessage);

  // -1 stands for no CONNACK yet, as reason codes are not negative. It must be reset before
  // connecting, or the last session's answer would count for this one.
  m_connack.store(-1);
  const int connected = OpenConnection();
  if (connected != 0) {
    DropSession();
    return connected;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnackWaitMs);
  // The loop runs in slices of at most 50 ms so that a stop or the deadline is noticed soon.
  while (m_connack.load() < 0 && m_stop.load() == 0 && std::chrono::steady_clock::now() < deadline) {
    // A broker that refuses closes the connection right after its CONNACK, which has been
    // read by then; the loop's error is not the result.
    if (mosquitto_loop(m_client, 50, 1) != MOSQ_ERR_SUCCESS && m_connack.load() < 0) {
      DropSession();
      return kNetworkError;
    }
  }
  const int reason = m_connack.load();
  if (reason != 0) DropSession();
  // Still negative means that the deadline passed or the link is stopping; both give kTimedOut.
  return reason < 0 ? kTimedOut : reason;
}

namespace {

// The library's connect (name lookup, TCP connect, CONNECT sent) blocks for as long as the
// system lets it: a host that drops connection requests keeps it for minutes. It runs on a
// thread of its own so that the worker can give up on it; a connect given up on keeps the
// client and destroys it when the library returns. No callback of the link runs inside it.
struct tagConnectAttempt {
  tagConnectAttempt(mosquitto* client, std::string host, int port)
      : client(client), host(std::move(host)), port(port), doneFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~tagConnectAttempt() {
    if (doneFd >= 0) close(doneFd);
  }
  // A copy would close the same doneFd twice.
  tagConnectAttempt(const tagConnectAttempt&) = delete;
  tagConnectAttempt& operator=(const tagConnectAttempt&) = delete;

  mosquitto* client;
  const std::string host;
  const int port;
  const int doneFd;
  // Guards done, abandoned and result, and with them the decision who destroys the client.
  std::mutex mutex;
  bool done = false;
  bool abandoned = false;
  int result = MOSQ_ERR_UNKNOWN;
};

void RunConnectAttempt(const std::shared_ptr<tagConnectAttempt>& attempt) {
  mosquitto_property* properties = nullptr;
  // Tells the broker the largest packet this client accepts.
  mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, CMQTTDataTransLink::kMaxPayload);
  const int result = mosquitto_connect_bind_v5(attempt->client, attempt->host.c_str(), attempt->port,
                                               CMQTTDataTransLink::kKeepAliveSeconds, nullptr, properties);
  mosquitto_property_free_all(&properties);
  // Whichever side takes the lock first decides: if done is set first, the worker keeps the
  // client; if abandoned is set first, this thread destroys it. So the client is freed once.
  std::lock_guard lock(attempt->mutex);
  attempt->result = result;
  attempt->done = true;
  if (attempt->abandoned) {
    mosquitto_destroy(attempt->client);
    attempt->client = nullptr;
    return;
  }
  const std::uint64_t one = 1;
  // The shared pointer keeps doneFd open here even if the worker has already returned.
  [[maybe_unused]] const ssize_t written = write(attempt->doneFd, &one, sizeof one);
}

}  // namespace

// The connect of the session's client, bounded: it ends within kConnectWaitMs, or at once
// when the link stops, whatever the broker's host does.
int CMQTTDataTransLink::OpenConnection() {
  // Shared by both threads, with its own copy of the host, because an abandoned attempt can
  // outlive the link.
  auto attempt = std::make_shared<tagConnectAttempt>(m_client, m_brokerHost, m_brokerPort);
  if (attempt->doneFd < 0) return kNetworkError;
  try {
    std::thread([attempt] { RunConnectAttempt(attempt); }).detach();
  } catch (const std::system_error&) {
    // No thread was started, so m_client is still the worker's and RunConnect drops it.
    return kOutOfMemory;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectWaitMs);
  for (;;) {
    {
      std::lock_guard lock(attempt->mutex);
      if (attempt->done) return ConnectResultFromLibrary(attempt->result);
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // The remaining time is cut to whole milliseconds, so 0.4 ms left counts as 0 and ends the
    // wait. Stop also writes to m_wakeFd, which cuts the poll short.
    if (m_stop.load() != 0 || left <= 0) break;
    pollfd fds[2] = {{attempt->doneFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // A request that wakes the worker meanwhile keeps its flag for the passes after this one.
    if (poll(fds, 2, static_cast<int>(left)) > 0 && (fds[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t drained = read(m_wakeFd, &count, sizeof count);
    }
  }
  std::lock_guard lock(attempt->mutex);
  // The attempt may have finished between the last check and this lock; its result is then used,
  // not thrown away.
  if (attempt->done) return ConnectResultFromLibrary(attempt->result);
  attempt->abandoned = true;
  m_client = nullptr;  // the attempt's now
  return kNetworkError;
}

void CMQTTDataTransLink::OnConnack(mosquitto*, void* self, int reasonCode, int, const mqtt5__property*) {
  // Runs on the worker inside the loop of RunConnect, which watches this value.
  static_cast<CMQTTDataTransLink*>(self)->m_connack.store(reasonCode);
}

void CMQTTDataTransLink::RunDisconnect() {
  if (m_client == nullptr) return;
  std::vector<std::string> subscribed;
  {
    std::lock_guard lock(m_lock);
    subscribed = m_topics.GetSubscribed();
    m_topics.ClearSubscribed();
  }
  if (!subscribed.empty()) {
    std::vector<char*> names;
    // The library wants an array of char pointers; these point into subscribed, which must stay
    // unchanged until the call returns.
    for (std::string& name : subscribed) names.push_back(name.data());
    mosquitto_unsubscribe_multiple(m_client, nullptr, static_cast<int>(names.size()), names.data(), nullptr);
  }
  mosquitto_disconnect(m_client);
  DropSession();
}

void CMQTTDataTransLink::RunSubscription() {
  std::vector<std::string> previous;
  std::vector<std::string> current;
  {
    std::lock_guard lock(m_lock);
    // Without a topic there is nothing to ask for, and the library would get an empty list.
    if (m_topics.GetCount() == 0) return;
    previous = m_topics.GetSubscribed();
    current = m_topics.TakeForSubscription();
  }
  if (m_client == nullptr) return;
  std::vector<char*> names;
  if (!previous.empty()) {
    for (std::string& name : previous) names.push_back(name.data());
    mosquitto_unsubscribe_multiple(m_client, nullptr, static_cast<int>(names.size()), names.data(), nullptr);
  }
  // The array is reused, so the old topics must go or they would be subscribed again.
  names.clear();
  for (std::string& name : current) names.push_back(name.data());
  mosquitto_subscribe_multiple(m_client, nullptr, static_cast<int>(names.size()), names.data(), 0, 0, nullptr);
}

void CMQTTDataTransLink::RunPublication() {
  {
    std::lock_guard lock(m_lock);
    // Empty when an earlier pass already sent the payload: a Publish landing between the taking of
    // the bit and this lock is sent now, and its own bit then finds nothing.
    if (m_pendingPayload.empty()) return;
    m_publicationTopic = m_pendingTopic;
    // The swap lets the sending run outside the lock. Afterwards the pending slot holds the
    // previous frame, which the clear removes so that it is not sent again.
    m_publication.swap(m_pendingPayload);
    m_pendingPayload.clear();
  }
  if (m_client == nullptr) return;
  mosquitto_property* properties = nullptr;
  mosquitto_property_add_int32(&properties, MQTT_PROP_MESSAGE_EXPIRY_INTERVAL, kMessageExpirySeconds);
  // A frame that fails three times is dropped; the caller's own time-out reports it.
  for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
    // Sent with QoS 0 and not retained: success means that the library took the frame, not that
    // the device got it.
    if (mosquitto_publish_v5(m_client, nullptr, m_publicationTopic.c_str(), static_cast<int>(m_publication.size()),
                             m_publication.data(), 0, false, properties) == MOSQ_ERR_SUCCESS) {
      break;
    }
  }
  mosquitto_property_free_all(&properties);
}

void CMQTTDataTransLink::OnMessage(mosquitto*, void* self, const mosquitto_message* message, const mqtt5__property*) {
  auto* link = static_cast<CMQTTDataTransLink*>(self);
  if (message == nullptr || message->topic == nullptr || message->payloadlen < 0) return;
  ReceiveCallback callback = nullptr;
  std::vector<BYTE> bytes;
  {
    std::lock_guard lock(link->m_lock);
    // The topic list finds the entry for the message; one that matches no topic is ignored.
    CMQTTTopic* topic = link->m_topics.Dispatch(message->topic, static_cast<const BYTE*>(message->payload),
                                                message->payloadlen);
    if (topic == nullptr) return;
    callback = topic->GetCallback();
    // A copy, because another thread's SetSession may clear the topics as soon as the lock is
    // released.
    bytes = topic->GetMessage();
  }
  // Outside the link's lock: a driver's callback takes its own lock, which its caller may
  // hold while it calls into the link.
  if (callback != nullptr) callback(message->topic, bytes.data(), static_cast<int>(bytes.size()));
}
