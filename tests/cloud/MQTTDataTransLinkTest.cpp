// The relay link against a real mosquitto broker, with the panel's side as a bare client:
// connection tests, identify replies, what is published and how, broadcasts, topics of a
// session, and a whole download through the broker.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/MQTTDataTransLink.h"
#include "cloud/MQTTTopicCollection.h"
#include "comm/JVQCommLogic.h"
#include "comm/drivers/KLNETDriver.h"
#include "comm/support/DownloadHarness.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "fixtures/relay/MosquittoBroker.h"
#include "fixtures/relay/RelayPanelPeer.h"
#include "support/PostedMessages.h"

namespace {

using relay_test::Bytes;
using relay_test::CRelayPanelPeer;

// An upper bound, not a delay: the waits below end as soon as their condition holds. It also
// bounds how long a closed gate can hold the link's worker.
constexpr int kMQTTDataTransLinkWaitMs = 5000;

// What the link hands to a receive callback, in order.
struct tagDeliveries {
  // Guards the items and both flags, which the link's worker and the test thread share.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, Bytes>> items;
  // While closed, the callback holds the link's worker inside its delivery.
  bool gateClosed = false;
  // RecordDelivery sets this on every delivery, but it stays set for a noticeable time only while
  // the gate is closed.
  bool insideGate = false;
};
// Global because the receive callback is a plain function that gets no context argument. SetUp
// clears the items so that one test's deliveries don't count in the next.
tagDeliveries g_deliveries;

// Copies topic and payload into the list before waiting at the gate, so a held delivery can
// already be seen. The wait releases the mutex, which lets the test thread read the list and open
// the gate meanwhile.
void RecordDelivery(const char* topic, const BYTE* payload, int length) {
  std::unique_lock lock(g_deliveries.mutex);
  g_deliveries.items.emplace_back(topic, Bytes(payload, payload + length));
  g_deliveries.insideGate = true;
  g_deliveries.changed.notify_all();
  g_deliveries.changed.wait_for(lock, std::chrono::milliseconds(kMQTTDataTransLinkWaitMs), [] { return !g_deliveries.gateClosed; });
  g_deliveries.insideGate = false;
}

// Returns a copy taken under the lock. After a timeout it holds fewer than count entries, and it
// can hold more, so callers check the size themselves.
std::vector<std::pair<std::string, Bytes>> WaitForDeliveries(std::size_t count) {
  std::unique_lock lock(g_deliveries.mutex);
  g_deliveries.changed.wait_for(lock, std::chrono::milliseconds(kMQTTDataTransLinkWaitMs),
                                [&] { return g_deliveries.items.size() >= count; });
  return g_deliveries.items;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

class RelayLink : public ::testing::Test {
 protected:
  // One broker serves the whole suite. Each login is the panel key with _PC appended, and its
  // password is the key itself, as in TEST1_PC with TEST1. A test with a new key needs an entry
  // here.
  static void SetUpTestSuite() {
    relay_test::CMosquittoBroker::Users users;
    for (const char* key : {"TEST1", "QUIET", "PUB", "CAST", "TOPIC", "OLDKEY", "NEWKEY", "DOWN"}) {
      users.emplace_back(std::string(key) + "_PC", key);
    }
    // Breaks that pattern on purpose: a link that offers LOCKED as the password is refused.
    users.emplace_back("LOCKED_PC", "not-the-panel-id");
    s_broker = new relay_test::CMosquittoBroker(users);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    s_broker = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_broker->Running()) << s_broker->Error();
    m_link = std::make_unique<CMQTTDataTransLink>("127.0.0.1", static_cast<WORD>(s_broker->Port()));
    std::lock_guard lock(g_deliveries.mutex);
    g_deliveries.items.clear();
    // A test that stopped between closing and opening the gate would otherwise leave it closed for
    // the next one.
    g_deliveries.gateClosed = false;
  }
  void TearDown() override {
    // The link goes before the window, so the window handle it was given stays valid for as long
    // as the link exists.
    m_link.reset();
    if (m_window != nullptr) DestroyWindow(m_window);
  }

  std::unique_ptr<CRelayPanelPeer> Peer(const std::string& key) {
    auto peer = std::make_unique<CRelayPanelPeer>(s_broker->AnonymousPort(), key);
    EXPECT_TRUE(peer->Ready());
    return peer;
  }
  // Once the peer has what the link published after its subscription, the broker holds that
  // subscription: one connection's packets are taken in order.
  void Synchronise(CRelayPanelPeer& peer, const std::string& marker) {
    // Counted before publishing, so that earlier traffic can't satisfy the wait. The newest
    // message must then be the marker itself.
    const std::size_t before = peer.Messages().size();
    const Bytes bytes = Text(marker);
    m_link->Publish(bytes.data(), static_cast<int>(bytes.size()));
    const auto messages = peer.WaitForMessages(before + 1, kMQTTDataTransLinkWaitMs);
    ASSERT_GT(messages.size(), before);
    ASSERT_EQ(messages.back().payload, bytes);
  }
  HWND Window() {
    if (m_window == nullptr) m_window = cloud_test::MakeReceiver();
    return m_window;
  }

  static relay_test::CMosquittoBroker* s_broker;
  std::unique_ptr<CMQTTDataTransLink> m_link;
  HWND m_window = nullptr;
};
relay_test::CMosquittoBroker* RelayLink::s_broker = nullptr;

TEST_F(RelayLink, ConnectionTestAnsweredOnlyWithThePanel) {
  auto peer = Peer("TEST1");
  MSG message{};
  m_link->TestConnection("TEST1", Window());
  // The range takes in the timeout message too, so a wrong outcome ends the wait at once and shows
  // up in the comparison below.
  ASSERT_TRUE(cloud_test::WaitForPosted(Window(), UWM_MQTT_TEST_TIMEOUT, UWM_MQTT_RECEIVED, message, kMQTTDataTransLinkWaitMs));
  EXPECT_EQ(message.message, UWM_MQTT_TEST_OK);
  ASSERT_EQ(peer->Messages().size(), 1U);
  EXPECT_EQ(peer->Messages()[0].topic, "/TEST1/p2d");

  // No panel on this id: the request goes out and nobody answers.
  m_link->TestConnection("QUIET", Window());
  ASSERT_TRUE(cloud_test::WaitForPosted(Window(), UWM_MQTT_TEST_TIMEOUT, UWM_MQTT_RECEIVED, message, kMQTTDataTransLinkWaitMs));
  EXPECT_EQ(message.message, UWM_MQTT_TEST_TIMEOUT);
  // The login itself succeeded, so the timeout comes from the absent panel and not from a refused
  // connection.
  EXPECT_EQ(m_link->GetLastConnectResult(), 0);
}

TEST_F(RelayLink, WrongPasswordIsRefusedAndNeverAnswered) {
  auto peer = Peer("LOCKED");
  m_link->ConnectDevice("LOCKED", TRUE);
  // The same call returns 0 when the panel replies, as the identify test below shows.
  EXPECT_EQ(m_link->WaitForReply(), 258);
  // The connect result can arrive after the wait for a reply has ended, so it is polled until it
  // leaves 1.
  ASSERT_TRUE(cloud_test::WaitUntil([&] { return m_link->GetLastConnectResult() != 1; }, kMQTTDataTransLinkWaitMs));
  // The broker's reason code, not a library failure.
  EXPECT_GE(m_link->GetLastConnectResult(), 0x80);
  EXPECT_FALSE(m_link->IsConnected());
  EXPECT_TRUE(peer->Messages().empty());
}

TEST_F(RelayLink, IdentifyRequestFramesAndReplyWakesTheWaiter) {
  auto peer = Peer("TEST1");
  m_link->ConnectDevice("TEST1", TRUE);
  EXPECT_EQ(m_link->WaitForReply(), 0);
  const auto messages = peer->WaitForMessages(1, kMQTTDataTransLinkWaitMs);
  ASSERT_EQ(messages.size(), 1U);
  const Bytes& request = messages[0].payload;
  ASSERT_EQ(request.size(), 12U);
  // The transaction id is sent high byte first and keeps its top bit clear: bytes 0x12, 0x34 would
  // be 4660.
  EXPECT_LE((request[0] << 8) | request[1], 32767);
  // The pair 0, 6 counts the six bytes after it, which start with unit 248 and function 100. The
  // id is left out because it varies.
  EXPECT_EQ(Bytes(request.begin() + 2, request.end()), (Bytes{0, 0, 0, 6, 248, 100, 0, 7, 0, 12}));
}

TEST_F(RelayLink, OnlyTheLastOfTwoQueuedFramesLeavesUnchangedByLaterWrites) {
  auto peer = Peer("PUB");
  m_link->ConnectDevice("PUB", FALSE);
  m_link->SetReceiveCallback(&RecordDelivery);
  Synchronise(*peer, "ready");
  {
    std::lock_guard lock(g_deliveries.mutex);
    g_deliveries.gateClosed = true;
  }
  // Hold the worker inside a delivery so that both frames are queued before its next pass.
  ASSERT_TRUE(peer->PublishOn("/PUB/d2p", Text("hold")));
  {
    std::unique_lock lock(g_deliveries.mutex);
    // Once insideGate is seen, the worker is waiting in RecordDelivery and can't send, so neither
    // frame below can leave before the other is queued.
    ASSERT_TRUE(g_deliveries.changed.wait_for(lock, std::chrono::milliseconds(kMQTTDataTransLinkWaitMs),
                                              [] { return g_deliveries.insideGate; }));
  }
  BYTE first[4] = {1, 1, 1, 1};
  BYTE second[4] = {2, 2, 2, 2};
  m_link->Publish(first, 4);
  m_link->Publish(second, 4);
  // Both buffers are overwritten while the frame is still queued. A link that kept only the
  // pointer would send nines, whereas the check below expects 2, 2, 2, 2.
  std::memset(second, 9, sizeof second);
  std::memset(first, 9, sizeof first);
  {
    std::lock_guard lock(g_deliveries.mutex);
    g_deliveries.gateClosed = false;
  }
  // Wakes the held callback at once; otherwise it would sit out its full wait.
  g_deliveries.changed.notify_all();
  // One slot: the next frame may be queued only once this one has left.
  ASSERT_GE(peer->WaitForMessages(2, kMQTTDataTransLinkWaitMs).size(), 2U);
  Synchronise(*peer, "after");

  const auto messages = peer->Messages();
  // "ready", the second frame and "after". Had the first frame left as well, there would be four.
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_EQ(messages[1].payload, (Bytes{2, 2, 2, 2}));
  for (const auto& message : messages) {
    EXPECT_EQ(message.topic, "/PUB/p2d");
    // Two seconds as sent; the broker counts down whole seconds while it holds a message.
    EXPECT_GE(message.expiry, 1);
    EXPECT_LE(message.expiry, 2);
  }
}

TEST_F(RelayLink, OversizedPayloadIsRefusedAtPublish) {
  auto peer = Peer("PUB");
  m_link->ConnectDevice("PUB", FALSE);
  Synchronise(*peer, "ready");
  // One byte over the limit, the smallest size that must be refused.
  const Bytes huge(CMQTTDataTransLink::kMaxPayload + 1, 0x55);
  m_link->Publish(huge.data(), static_cast<int>(huge.size()));
  Synchronise(*peer, "after");
  // Only the two markers arrived. As "after" was published later and is already here, the large
  // payload isn't merely late.
  EXPECT_EQ(peer->Messages().size(), 2U);
}

TEST_F(RelayLink, BroadcastKeepsFirst4096BytesUpToAZeroByte) {
  auto peer = Peer("CAST");
  m_link->ListenBroadcast("CAST", Window());
  Synchronise(*peer, "ready");
  struct {
    Bytes payload;
    std::string kept;
  } cases[] = {
      {Bytes(5000, 'A'), std::string(4096, 'A')},
      {Bytes{'a', 'b', 'c', 0, 'd', 'e'}, "abc"},
      {Text("{\"Download\":\"42\"}"), "{\"Download\":\"42\"}"},
  };
  // The 5000 bytes are cut to 4096, the second payload ends at its zero byte after three
  // characters, and the third stays whole. Each pass waits for its own posted message before
  // reading, so the last message belongs to that case.
  for (const auto& item : cases) {
    ASSERT_TRUE(peer->PublishOn("/CAST/broadcast", item.payload));
    MSG message{};
    ASSERT_TRUE(cloud_test::WaitForPosted(Window(), UWM_MQTT_RECEIVED, UWM_MQTT_RECEIVED, message, kMQTTDataTransLinkWaitMs));
    CString text;
    SYSTEMTIME arrival{};
    m_link->GetLastMessage(text, arrival);
    // Built with the explicit length, so that surplus characters, even after a zero, would make
    // the comparison fail.
    EXPECT_EQ(std::string(text.GetString(), text.GetLength()), item.kept);
    EXPECT_GE(arrival.wYear, 2024);
  }
}

TEST_F(RelayLink, ForeignTopicNeverReachesTheCallback) {
  auto peer = Peer("TOPIC");
  m_link->ConnectDevice("TOPIC", FALSE);
  m_link->SetReceiveCallback(&RecordDelivery);
  Synchronise(*peer, "ready");
  ASSERT_TRUE(peer->PublishOn("/OTHER/d2p", Text("foreign")));
  ASSERT_TRUE(peer->PublishOn("/TOPIC/broadcast", Text("foreign")));
  ASSERT_TRUE(peer->PublishOn("/TOPIC/d2p", Text("mine")));
  // The panel's own message was published last by the same client, and the broker keeps that
  // order. A foreign one let through would therefore be the first item, ahead of "mine".
  const auto items = WaitForDeliveries(1);
  ASSERT_EQ(items.size(), 1U);
  EXPECT_EQ(items[0].first, "/TOPIC/d2p");
  EXPECT_EQ(items[0].second, Text("mine"));
}

// Moves one link from one panel to another. Each session is synchronised through its own peer, so
// the new subscription is known to be in place before the old topic is tried.
TEST_F(RelayLink, AfterDisconnectTheOldPanelsTopicIsSilent) {
  auto oldPeer = Peer("OLDKEY");
  auto newPeer = Peer("NEWKEY");
  m_link->ConnectDevice("OLDKEY", FALSE);
  m_link->SetReceiveCallback(&RecordDelivery);
  Synchronise(*oldPeer, "ready");
  m_link->Disconnect();
  m_link->ConnectDevice("NEWKEY", FALSE);
  m_link->SetReceiveCallback(&RecordDelivery);
  Synchronise(*newPeer, "ready");
  // One publisher: the broker keeps its order, so "old" would come first.
  ASSERT_TRUE(oldPeer->PublishOn("/OLDKEY/d2p", Text("old")));
  ASSERT_TRUE(oldPeer->PublishOn("/NEWKEY/d2p", Text("new")));
  const auto items = WaitForDeliveries(1);
  ASSERT_EQ(items.size(), 1U);
  EXPECT_EQ(items[0].first, "/NEWKEY/d2p");
  EXPECT_EQ(items[0].second, Text("new"));
}

TEST_F(RelayLink, RemoteDownloadThroughTheBroker) {
  fake_panel::CFakePanel panel;
  auto peer = Peer("DOWN");
  peer->BridgeTo(&panel);
  // The fixture still owns the link; only a raw pointer is installed, so it has to be taken out
  // again before TearDown destroys the link.
  CMQTTDataTransMG::Install(m_link.get());
  m_link->ConnectDevice("DOWN", TRUE);
  ASSERT_EQ(m_link->WaitForReply(), 0);

  // 810 bytes, so the data ends in a part of 90 after three runs of 240.
  Bytes package(3 * 240 + 90);
  // The values run 17, 48, 79 and so on, repeating only after 256 bytes. Bytes 240 apart differ by
  // 16, so a run stored one place off would not compare equal.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<std::uint8_t>((i * 31 + 17) & 0xFF);
  int result = -1;
  {
    // The inner scope destroys the logic first and then the channels it points to, both before the
    // link is disconnected.
    auto channels = comm_test::ChannelWith(kDriveKLNet, std::make_unique<KLNETDriver>());
    CJVQCommLogic logic(0, nullptr);
    logic.SetChannelManager(channels.get());
    logic.SetCommandData(package.data(), static_cast<DWORD>(package.size()));
    int report = 0;
    result = logic.Process(UWM_COMM_REMOTE_DOWNLOAD, 0, 0, report);
  }
  m_link->Disconnect();
  // Every user of the link has stopped before it is removed.
  CMQTTDataTransMG::Install(nullptr);
  EXPECT_EQ(result, kCommOk);
  const Bytes image = panel.Image();
  // Checked first because the comparison below reads package.size() bytes from the image, which
  // may be longer than the package.
  ASSERT_GE(image.size(), package.size());
  EXPECT_TRUE(std::equal(package.begin(), package.end(), image.begin()));
  EXPECT_EQ(panel.Finishes(), 1);
}

// The reply rules: transaction id, unit 248, function 100, and the byte count within the payload.
TEST(RelayIdentifyReply, AcceptanceRules) {
  const WORD id = 0x1234;
  // The id comes first, high byte leading. Byte 8 is the count: 2 here, matched by 0xAA and 0xBB.
  // A count of 3 over two bytes is refused, while surplus bytes are accepted.
  const Bytes good{0x12, 0x34, 9, 9, 9, 9, 248, 100, 2, 0xAA, 0xBB};
  struct {
    const char* what;
    Bytes payload;
    bool accepted;
  } cases[] = {
      {"whole reply", good, true},
      {"bytes 2 to 5 play no part", {0x12, 0x34, 0, 0, 0, 0, 248, 100, 2, 1, 2}, true},
      {"more bytes than counted", {0x12, 0x34, 0, 0, 0, 0, 248, 100, 0, 7}, true},
      {"other transaction", {0x12, 0x35, 0, 0, 0, 0, 248, 100, 2, 1, 2}, false},
      {"other unit", {0x12, 0x34, 0, 0, 0, 0, 247, 100, 2, 1, 2}, false},
      {"other function", {0x12, 0x34, 0, 0, 0, 0, 248, 3, 2, 1, 2}, false},
      {"count past the end", {0x12, 0x34, 0, 0, 0, 0, 248, 100, 3, 1, 2}, false},
      {"header only", {0x12, 0x34, 0, 0, 0, 0, 248, 100}, false},
      {"empty", {}, false},
  };
  for (const auto& item : cases) {
    // For the empty case data() may be null, so the length has to decide before a byte is read.
    EXPECT_EQ(CMQTTDataTransLink::IsIdentifyReply(item.payload.data(), static_cast<int>(item.payload.size()), id),
              item.accepted)
        << item.what;
  }
}

// A message goes to the first topic whose name matches byte for byte, nowhere else.
TEST(RelayTopics, DispatchMatchesWholeNamesOnly) {
  CMQTTTopicCollection topics;
  topics.Add("/K1/d2p", &RecordDelivery);
  const BYTE payload[3] = {1, 2, 3};
  // Near misses: a trailing slash, other case, a shortened name, another topic, an empty name and
  // a trailing newline.
  for (const char* foreign : {"/K1/d2p/", "/k1/d2p", "/K1/d2", "/K1/broadcast", "", "/K1/d2p\n"}) {
    EXPECT_EQ(topics.Dispatch(foreign, payload, 3), nullptr) << foreign;
  }
  CMQTTTopic* topic = topics.Dispatch("/K1/d2p", payload, 3);
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->GetMessage(), (Bytes{1, 2, 3}));
  // The subscribed set is what was taken at subscription, whatever is pending later.
  topics.TakeForSubscription();
  // Clear and the Add after it change only the pending topics, so the subscribed list still names
  // /K1/d2p.
  topics.Clear();
  topics.Add("/K2/d2p", nullptr);
  EXPECT_EQ(topics.GetSubscribed(), std::vector<std::string>{"/K1/d2p"});
  EXPECT_EQ(topics.SetCallback(&RecordDelivery), 1);
}

}  // namespace
