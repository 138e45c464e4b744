// Request and reply of 100-byte frames through a local mosquitto broker: the relay link
// (publish, worker, broker, the panel's echo, the link's callback) beside two bare libmosquitto
// clients doing the same exchange on the same broker in the same run. The ratio of the two
// times is what the link's worker costs.
#include <benchmark/benchmark.h>
#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/MQTTDataTransLink.h"
#include "fixtures/relay/MosquittoBroker.h"

namespace {

// Each round trip publishes one frame, then blocks until a reply counter reaches the next total,
// so at most one frame is in flight while the exchange succeeds. Replies are counted on a thread
// other than the one being timed, and the counter's mutex and condition variable carry the wake-up
// across. The counters and the broker outlive a single run, so each run starts from the count it
// finds. The echoing client has to be subscribed before the first frame is sent.
constexpr int kPayload = 100;
constexpr int kWaitMs = 5000;

// Counts replies; the bench waits for each one.
struct tagReplies {
  std::mutex mutex;
  std::condition_variable arrived;
  long count = 0;

  void Add() {
    std::lock_guard lock(mutex);
    ++count;
    arrived.notify_all();
  }
  long Count() {
    std::lock_guard lock(mutex);
    return count;
  }
  // Waits on a running total, not on an event, so a reply that arrives before the wait begins
  // still satisfies it. With count at 7 and wanted 8, an Add between the publish and this call
  // makes the predicate true at once. Returns false only if the total is still short after
  // kWaitMs.
  bool WaitFor(long wanted) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return count >= wanted; });
  }
};

// Global because the link's callback has no context argument through which a counter could be
// passed.
tagReplies g_linkReplies;
tagReplies g_bareReplies;

void OnLinkReply(const char*, const BYTE*, int) { g_linkReplies.Add(); }

// A bare client with its own network thread: subscribes `in`, and either echoes what comes
// to `out` or counts it.
class CBareClient {
 public:
  CBareClient(int port, const std::string& id, const std::string& in, const std::string& out, tagReplies* replies)
      : m_in(in), m_out(out), m_replies(replies) {
    m_client = mosquitto_new(id.c_str(), true, this);
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_connect_v5_callback_set(m_client, [](mosquitto* client, void* self, int, int, const mosquitto_property*) {
      // Subscribing from the connect callback ties it to the broker's acceptance, and repeats it
      // if the network thread has to reconnect, since a clean session keeps no subscriptions.
      mosquitto_subscribe_v5(client, nullptr, static_cast<CBareClient*>(self)->m_in.c_str(), 0, 0, nullptr);
    });
    mosquitto_subscribe_v5_callback_set(m_client, [](mosquitto*, void* self, int, int, const int*,
                                                     const mosquitto_property*) {
      auto* client = static_cast<CBareClient*>(self);
      std::lock_guard lock(client->m_mutex);
      client->m_ready = true;
      client->m_changed.notify_all();
    });
    mosquitto_message_v5_callback_set(m_client, [](mosquitto* client, void* self, const mosquitto_message* message,
                                                   const mosquitto_property*) {
      auto* bare = static_cast<CBareClient*>(self);
      if (bare->m_replies != nullptr) {
        bare->m_replies->Add();
      } else {
        // Echoes on the client's own network thread while the message's payload is still valid;
        // libmosquitto frees it after the callback returns.
        mosquitto_publish_v5(client, nullptr, bare->m_out.c_str(), message->payloadlen, message->payload, 0, false,
                             nullptr);
      }
    });
    mosquitto_connect_bind_v5(m_client, "127.0.0.1", port, 60, nullptr, nullptr);
    mosquitto_loop_start(m_client);
    std::unique_lock lock(m_mutex);
    // Holds the constructor until the subscription is acknowledged: a QoS 0 frame published
    // earlier would not be delivered to this client.
    m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_ready; });
  }
  ~CBareClient() {
    // The order matters: disconnecting ends the session, stopping the loop joins the thread whose
    // callbacks use this object, and only then can the handle be freed.
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, true);
    mosquitto_destroy(m_client);
  }
  void Send(const std::string& topic, const std::vector<BYTE>& payload) {
    mosquitto_publish_v5(m_client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 0, false,
                         nullptr);
  }

 private:
  mosquitto* m_client = nullptr;
  std::string m_in;
  std::string m_out;
  tagReplies* m_replies;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_ready = false;
};

relay_test::CMosquittoBroker& Broker() {
  // Built on first use and shared, so both benchmarks talk to the same broker instance.
  static relay_test::CMosquittoBroker broker(relay_test::CMosquittoBroker::Users{{"BENCH_PC", "BENCH"}});
  return broker;
}

void BM_RelayLinkRoundTrip(benchmark::State& state) {
  mosquitto_lib_init();
  if (!Broker().Running()) {
    state.SkipWithError(Broker().Error().c_str());
    return;
  }
  CBareClient panel(Broker().AnonymousPort(), "BENCH_HMI", "/BENCH/p2d", "/BENCH/d2p", nullptr);
  CMQTTDataTransLink link("127.0.0.1", static_cast<WORD>(Broker().Port()));
  link.ConnectDevice("BENCH", FALSE);
  // Set before the first publish, so that its reply is counted.
  link.SetReceiveCallback(&OnLinkReply);
  const std::vector<BYTE> payload(kPayload, 0x5A);
  // The first exchange also waits for the connect and the subscription, made in the same pass.
  long wanted = g_linkReplies.Count();
  link.Publish(payload.data(), kPayload);
  if (!g_linkReplies.WaitFor(++wanted)) {
    state.SkipWithError("the link did not connect");
    return;
  }
  for (auto _ : state) {
    link.Publish(payload.data(), kPayload);
    if (!g_linkReplies.WaitFor(++wanted)) {
      state.SkipWithError("no reply through the link");
      break;
    }
  }
  link.Disconnect();
}
// Wall-clock time, because the round trip is mostly spent in other threads and the broker, which
// this thread's processor time would leave out.
BENCHMARK(BM_RelayLinkRoundTrip)->UseRealTime();

void BM_BareClientsRoundTrip(benchmark::State& state) {
  mosquitto_lib_init();
  if (!Broker().Running()) {
    state.SkipWithError(Broker().Error().c_str());
    return;
  }
  CBareClient panel(Broker().AnonymousPort(), "BARE_HMI", "/BARE/p2d", "/BARE/d2p", nullptr);
  CBareClient pc(Broker().AnonymousPort(), "BARE_PC", "/BARE/d2p", "", &g_bareReplies);
  const std::vector<BYTE> payload(kPayload, 0x5A);
  // The benchmark function may be run several times; if earlier runs left 500 replies, this one
  // waits for 501 first.
  long wanted = g_bareReplies.Count();
  for (auto _ : state) {
    pc.Send("/BARE/p2d", payload);
    if (!g_bareReplies.WaitFor(++wanted)) {
      state.SkipWithError("no reply between the bare clients");
      break;
    }
  }
}
BENCHMARK(BM_BareClientsRoundTrip)->UseRealTime();

}  // namespace
