// The cloud service's client against a local HTTPS service: logins and their replies, the
// transport's failures, certificate checks, what goes over the wire, connections and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "fixtures/relay/MosquittoBroker.h"
#include "platform/io/HttpsClient.h"
#include "platform/win/CodePage.h"
#include "support/CloudService.h"
#include "support/HostileHttpsPeer.h"
#include "support/PostedMessages.h"

namespace {

constexpr int kWaitMs = 20000;

const char kRules[] = R"([
  {"path": "/login", "body_contains": "username=ana&",
   "body": "{\"code\":200,\"msg\":\"ok\",\"data\":{\"fullName\":\"Ana Lind\",\"token\":\"tok-123\"}}"},
  {"path": "/login", "body_contains": "username=nobody&",
   "body": "{\"code\":200,\"data\":{\"fullName\":\"No Token\"}}"},
  {"path": "/login", "body_contains": "username=wordy&",
   "body": "{\"code\":200,\"msg\":\"token\",\"data\":{\"fullName\":\"Word Only\"}}"},
  {"path": "/login", "body_contains": "username=denied&",
   "body": "{\"code\":401,\"msg\":\"\u5bc6\u7801\u9519\u8bef\"}"},
  {"path": "/login", "body_contains": "username=broken&", "status": 500, "body": "{\"code\":500}"},
  {"path": "/login", "body_contains": "username=injector&",
   "body": "{\"code\":200,\"data\":{\"fullName\":\"In\",\"token\":\"t\\r\\nX-Admin: 1\"}}"},
  {"path": "/login", "body_contains": "username=tabby&",
   "body": "{\"code\":200,\"data\":{\"fullName\":\"Tab\",\"token\":\"t\\tx\"}}"},
  {"path": "/login", "body_contains": "username=huge&", "body_prefix": "{\"pad\":\"", "pad": 9000,
   "body": "\",\"code\":200,\"data\":{\"fullName\":\"Cut\",\"token\":\"t\"}}"},
  {"path": "/configurationImg", "body_contains": "filename=\"Image.jpg\"", "status": 500, "body": ""},
  {"path": "/configurationImg",
   "body": "{\"code\":200,\"data\":[\"https://img/1.jpg\",\"https://img/2.jpg\",\"https://img/3.jpg\"]}"},
  {"method": "GET", "path": "/big", "pad": 9000}
])";

class CloudClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback never goes through a proxy the environment may name.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    s_service = new cloud_test::CCloudService(kRules);
  }
  static void TearDownTestSuite() {
    delete s_service;
    s_service = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(s_service->Port(), 0);
    m_window = cloud_test::MakeReceiver();
    m_client = std::make_unique<CCloudAccessManage>();
    m_client->SetNotifyWindow(m_window);
    UseService(1, s_service->CertificateFile().c_str());
  }
  void TearDown() override {
    m_client.reset();
    DestroyWindow(m_window);
  }
  void UseService(int verify, const char* caFile) {
    m_client->SetServer(1, "127.0.0.1", s_service->Port(), 1);
    m_client->SetVerification(verify, caFile);
  }
  // A login through the client's worker, as the dialog asks for it; its posted result.
  int LoginAs(const char* user, const char* password = "secret") {
    m_client->RequestLogin(user, password);
    MSG message{};
    if (!cloud_test::WaitForPosted(m_window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, kWaitMs)) return -1;
    EXPECT_EQ(message.wParam, CLOUD_LOGIN_DONE);
    return static_cast<int>(message.lParam);
  }
  std::string FullName() {
    CString text;
    m_client->GetUserFullName(text);
    return text.GetString();
  }
  std::string LastError() {
    CString text;
    m_client->GetLastErrorText(text);
    return text.GetString();
  }

  static cloud_test::CCloudService* s_service;
  HWND m_window = nullptr;
  std::unique_ptr<CCloudAccessManage> m_client;
};
cloud_test::CCloudService* CloudClient::s_service = nullptr;

TEST_F(CloudClient, LoginReplies) {
  struct {
    const char* user;
    int result;
    std::string fullName;
    std::string error;
  } cases[] = {
      {"ana", 0, "Ana Lind", ""},
      // The token is missing: the request fails, says why, and the name is still taken.
      {"nobody", 12, "No Token", "The server's reply has no \"token\"."},
      {"wordy", 12, "Word Only", "The server's login reply has no token."},
      // The service's message, in the system code page (936 in the tests).
      {"denied", 401, "", platform::Utf8ToAnsi("\xE5\xAF\x86\xE7\xA0\x81\xE9\x94\x99\xE8\xAF\xAF")},
      // Code 12 has no words of its own: the status line tells what happened.
      {"broken", 12, "", "HTTP 500 Internal Server Error"},
      // A token that would break the Authorization line open is a bad reply.
      {"injector", 12, "In", "The server's login reply carries a token that is not valid."},
      {"tabby", 12, "Tab", "The server's login reply carries a token that is not valid."},
      // Cut at 8191 bytes, the reply lacks its code and cannot name anyone.
      {"huge", 12, "", "The server's reply was longer than 8191 bytes and was cut there."},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(LoginAs(item.user), item.result) << item.user;
    EXPECT_EQ(FullName(), item.fullName) << item.user;
    EXPECT_EQ(LastError(), item.error) << item.user;
    EXPECT_EQ(m_client->HasToken(), item.result == 0) << item.user;
  }
}

TEST_F(CloudClient, LoginFormIsEscapedAndHeadersAreExact) {
  LoginAs("a&b=c d", "p&w=%\xB0\xA1+");
  const auto requests = s_service->Requests();
  ASSERT_FALSE(requests.empty());
  const auto& login = requests.back();
  EXPECT_EQ(login.method, "POST");
  EXPECT_EQ(login.path, "/login");
  EXPECT_EQ(login.body, "username=a%26b%3Dc%20d&password=p%26w%3D%25%B0%A1%2B");
  const std::vector<std::string>& headers = login.headers;
  EXPECT_NE(std::find(headers.begin(), headers.end(), "Content-Type: application/x-www-form-urlencoded;charset=UTF-8"),
            headers.end());
  for (const std::string& header : headers) EXPECT_EQ(header.find("Authorization"), std::string::npos) << header;
}

TEST_F(CloudClient, TransportFailuresComeAsInternetErrors) {
  struct {
    const char* host;
    int port;
    int result;
  } cases[] = {
      {"127.0.0.1", relay_test::FreeLoopbackPort(), 12029},
      {"no-such-host.invalid", 443, 12007},
  };
  for (const auto& item : cases) {
    m_client->SetServer(1, item.host, item.port, 1);
    EXPECT_EQ(LoginAs("ana"), item.result) << item.host;
    EXPECT_FALSE(LastError().empty()) << item.host;
  }
}

TEST_F(CloudClient, CertificateChecks) {
  struct {
    const char* what;
    int verify;
    const char* caFile;
    int result;
  } cases[] = {
      {"self-signed, no CA", 1, "", 12175},
      {"its certificate as CA", 1, s_service->CertificateFile().c_str(), 0},
      {"check turned off", 0, "", 0},
  };
  for (const auto& item : cases) {
    UseService(item.verify, item.caFile);
    EXPECT_EQ(LoginAs("ana"), item.result) << item.what;
    if (item.result != 0) {
      EXPECT_FALSE(LastError().empty()) << item.what;
    }
  }
}

TEST_F(CloudClient, ConnectionIsKeptUntilTheServerIsSetAgain) {
  ASSERT_EQ(LoginAs("ana"), 0);
  ASSERT_EQ(LoginAs("ana"), 0);
  UseService(1, s_service->CertificateFile().c_str());
  ASSERT_EQ(LoginAs("ana"), 0);
  const auto requests = s_service->Requests();
  ASSERT_GE(requests.size(), 3U);
  const auto& first = requests[requests.size() - 3];
  const auto& second = requests[requests.size() - 2];
  const auto& third = requests.back();
  EXPECT_EQ(first.port, second.port);
  EXPECT_NE(second.port, third.port);
}

TEST_F(CloudClient, PicturesGoAsOneMultipartBodyAndComeBackInOrder) {
  ASSERT_EQ(LoginAs("ana"), 0);
  m_client->SetPictureTypeId(7);
  const std::vector<std::vector<BYTE>> pictures{{0xFF, 0xD8, 1, 0}, {0xFF, 0xD8, 2, 2, 2}, {0xFF, 0xD8, 3}};
  std::vector<CString> urls;
  ASSERT_EQ(m_client->UploadImages({pictures[0].data(), pictures[1].data(), pictures[2].data()}, {4, 5, 3}, urls), 0);
  ASSERT_EQ(urls.size(), 3U);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(urls[i], ("https://img/" + std::to_string(i + 1) + ".jpg").c_str());

  const auto upload = s_service->Requests().back();
  EXPECT_EQ(upload.path, "/configurationImg");
  std::string boundary;
  for (const std::string& header : upload.headers) {
    const std::string prefix = "Content-Type: multipart/form-data; boundary=";
    if (header.rfind(prefix, 0) == 0) boundary = header.substr(prefix.size());
  }
  ASSERT_FALSE(boundary.empty());
  EXPECT_NE(std::find(upload.headers.begin(), upload.headers.end(), "Authorization: Bearer tok-123"),
            upload.headers.end());
  // The same parts built here, under the boundary that was sent.
  COMMON_EX::CHTTPFormData expected;
  expected.AddFile("files", "Image_1.jpg", pictures[0].data(), 4);
  expected.AddFile("files", "Image_2.jpg", pictures[1].data(), 5);
  expected.AddFile("files", "Image_3.jpg", pictures[2].data(), 3);
  expected.AddField("imgTypeId", "7");
  expected.Build();
  std::string body(reinterpret_cast<const char*>(expected.GetBody()), static_cast<std::size_t>(expected.GetBodySize()));
  const std::string ownBoundary = expected.GetBoundary().GetString();
  for (std::size_t at = body.find(ownBoundary); at != std::string::npos; at = body.find(ownBoundary, at)) {
    body.replace(at, ownBoundary.size(), boundary);
    at += boundary.size();
  }
  EXPECT_EQ(upload.body, body);

  // One picture refused by the service without words of its own: the client's own text.
  CString url = "unchanged";
  EXPECT_EQ(m_client->UploadImage(pictures[0].data(), 4, url), 12);
  EXPECT_STREQ(url, "unchanged");
  EXPECT_EQ(LastError(), "Save a picture error.");
}

TEST_F(CloudClient, ProgressIsPostedAsDoneAndTotal) {
  m_client->SetProgress(3, 10);
  m_client->PostProgress();
  MSG message{};
  ASSERT_TRUE(cloud_test::WaitForPosted(m_window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, kWaitMs));
  EXPECT_EQ(message.wParam, CLOUD_PROGRESS);
  EXPECT_EQ(message.lParam, (3 << 16) | 10);
}

TEST_F(CloudClient, LongReplyIsCutAt8191Bytes) {
  platform::io::CHttpsClient client;
  client.SetServer("127.0.0.1", s_service->Port(), true);
  client.SetVerification(true, s_service->CertificateFile().c_str());
  ASSERT_EQ(client.Send("GET", "/big", "", nullptr, 0), 0U) << client.GetErrorText();
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(std::string(client.GetReply()), std::string(8191, 'x'));
}

// A request against a peer that never finishes its reply, run aside so a hang shows as a failure
// instead of a test run that never ends.
struct HostileOutcome {
  bool ended = false;
  DWORD result = 0;
  long status = 0;
  std::size_t replyLength = 0;
  std::string error;
};

HostileOutcome SendTo(const cloud_test::CHostileHttpsPeer& peer, const std::atomic<int>* cancel = nullptr,
                      const char* verb = "GET", const std::string& body = "", long sendLimitMs = 0,
                      long receiveLimitMs = 0) {
  auto client = std::make_shared<platform::io::CHttpsClient>();
  client->SetServer("127.0.0.1", peer.Port(), true);
  if (sendLimitMs > 0) client->SetLimits(sendLimitMs, receiveLimitMs);
  client->SetVerification(true, peer.CertificateFile().c_str());
  if (cancel != nullptr) client->SetCancelTest([cancel] { return cancel->load() != 0; });
  auto request = std::async(std::launch::async, [client, verb, body] {
    HostileOutcome outcome;
    outcome.result = client->Send(verb, "/login", "", reinterpret_cast<const BYTE*>(body.data()), body.size());
    outcome.status = client->GetStatus();
    outcome.replyLength = client->GetReplyLength();
    outcome.error = client->GetErrorText();
    outcome.ended = true;
    return outcome;
  });
  // Far beyond the request's own limits: only a request without an end runs into this.
  if (request.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the request did not end";
    std::_Exit(1);  // the worker still reads: nothing safe is left to do
  }
  return request.get();
}

TEST(CloudHostilePeer, EndlessReplyIsCutAtTheBufferAndTheRestIsNotRead) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kEndless);
  ASSERT_GT(peer.Port(), 0);
  const HostileOutcome outcome = SendTo(peer);
  EXPECT_EQ(outcome.result, 0U) << outcome.error;
  EXPECT_EQ(outcome.status, 200);
  EXPECT_EQ(outcome.replyLength, platform::io::CHttpsClient::kMaxReply);
  // The client dropped the connection rather than read on: the peer could not send much more
  // than the socket buffers take.
  for (int i = 0; i < 600 && !peer.ClientGone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(peer.ClientGone());
  EXPECT_LT(peer.BodyBytesSent(), 64LL << 20);
}

TEST(CloudHostilePeer, RepliesThatDoNotEndInTimeAreTimeOuts) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  using Mode = cloud_test::CHostileHttpsPeer::Mode;
  // Ten bytes a second would satisfy any rule on speed; only a limit on the whole reply ends it.
  for (const Mode mode : {Mode::kTrickle, Mode::kSilentAfterHeaders}) {
    cloud_test::CHostileHttpsPeer peer(mode);
    ASSERT_GT(peer.Port(), 0);
    // A POST as well: the body must count as sent before the reply's limit starts.
    const HostileOutcome outcome = SendTo(peer, nullptr, "POST", std::string(100000, 'b'));
    EXPECT_EQ(outcome.result, platform::io::ERROR_INTERNET_TIMEOUT) << static_cast<int>(mode);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(outcome.replyLength, 0U);
  }
}

// Sending is bounded by a stall, not by its length: a body the peer takes slowly but
// steadily goes whole long past the limit, and one it takes none of ends at the limit.
TEST(CloudHostilePeer, ALargeBodyTakenSlowlyGoesWholeAndOneNotTakenEnds) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  using Mode = cloud_test::CHostileHttpsPeer::Mode;
  const std::string body(16 << 20, 'p');
  {
    cloud_test::CHostileHttpsPeer peer(Mode::kStatus, "HTTP/1.1 200 OK", "{}");
    ASSERT_GT(peer.Port(), 0);
    peer.SetBodyReadPause(1000);  // 4 KB a millisecond: longer than the send limit in all
    const auto started = std::chrono::steady_clock::now();
    const HostileOutcome outcome = SendTo(peer, nullptr, "POST", body, 2000, 60000);
    EXPECT_EQ(outcome.result, 0U) << outcome.error;
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(peer.BodyBytesRead(), static_cast<long long>(body.size()));
    // Not a timing rule, only that the case shows what it is meant to: the send outlasted its limit.
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  }
  {
    cloud_test::CHostileHttpsPeer peer(Mode::kStatus, "HTTP/1.1 200 OK", "{}");
    ASSERT_GT(peer.Port(), 0);
    peer.SetBodyReadPause(-1);
    const HostileOutcome outcome = SendTo(peer, nullptr, "POST", body, 1000, 60000);
    EXPECT_EQ(outcome.result, platform::io::ERROR_INTERNET_TIMEOUT);
    EXPECT_EQ(outcome.error, "The server took none of the request for 1 seconds.");
  }
}

// With the shipped limits: a megabyte that a service reads at 100 KB/s spends seconds in the
// socket buffers after libcurl has handed its last byte over; the reply's limit starts only
// once the service has taken the body, so a service that answers at once is heard.
TEST(CloudHostilePeer, ASlowlyReadUploadGetsTheReplyThatFollowsIt) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  const std::string body(1 << 20, 'u');
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kStatus, "HTTP/1.1 200 OK", "{\"code\":200}");
  ASSERT_GT(peer.Port(), 0);
  peer.SetBodyReadPause(40000);  // 4 KB each 40 ms
  const HostileOutcome outcome = SendTo(peer, nullptr, "POST", body);
  EXPECT_EQ(outcome.result, 0U) << outcome.error << " after the service read " << peer.BodyBytesRead() << " bytes";
  EXPECT_EQ(outcome.status, 200);
  EXPECT_EQ(peer.BodyBytesRead(), static_cast<long long>(body.size()));
}

// A reply of exactly the buffer's size is whole; one byte more is cut.
TEST(CloudHostilePeer, AReplyThatJustFillsTheBufferIsWhole) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  constexpr std::size_t kMax = platform::io::CHttpsClient::kMaxReply;
  for (const std::size_t size : {kMax, kMax + 1}) {
    cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kStatus, "HTTP/1.1 200 OK",
                                       std::string(size, 'r'));
    ASSERT_GT(peer.Port(), 0);
    platform::io::CHttpsClient client;
    client.SetServer("127.0.0.1", peer.Port(), true);
    client.SetVerification(true, peer.CertificateFile().c_str());
    ASSERT_EQ(client.Send("GET", "/login", "", nullptr, 0), 0U) << client.GetErrorText();
    EXPECT_EQ(client.GetReplyLength(), kMax);
    EXPECT_EQ(client.ReplyWasCut(), size > kMax) << size;
  }
}

TEST(CloudHostilePeer, CancellingEndsTheRequestAndItsConnection) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kTrickle, "", "", 100);
  ASSERT_GT(peer.Port(), 0);
  std::atomic<int> cancel{0};
  std::thread canceller([&] {
    for (int i = 0; i < 600 && peer.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = 1;
  });
  const HostileOutcome outcome = SendTo(peer, &cancel);
  canceller.join();
  EXPECT_EQ(outcome.result, platform::io::ERROR_INTERNET_CONNECTION_ABORTED);
  EXPECT_EQ(outcome.error, "The request was cancelled.");
  for (int i = 0; i < 600 && !peer.ClientGone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(peer.ClientGone());
}

TEST(CloudHostilePeer, LoginAgainstAnEndlessOrTricklingReplyFailsAndTheNextOneIsSent) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  using Mode = cloud_test::CHostileHttpsPeer::Mode;
  struct {
    Mode mode;
    int result;
  } cases[] = {
      // Cut at the buffer, the reply has its code but no token.
      {Mode::kEndless, 12},
      {Mode::kTrickle, 12002},
  };
  for (const auto& item : cases) {
    cloud_test::CHostileHttpsPeer peer(item.mode);
    ASSERT_GT(peer.Port(), 0);
    HWND window = cloud_test::MakeReceiver();
    CCloudAccessManage client;
    client.SetNotifyWindow(window);
    client.SetServer(1, "127.0.0.1", peer.Port(), 1);
    client.SetVerification(1, peer.CertificateFile().c_str());
    for (int attempt = 1; attempt <= 2; ++attempt) {
      client.RequestLogin("ana", "secret");
      MSG message{};
      ASSERT_TRUE(cloud_test::WaitForPosted(window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, 60000));
      EXPECT_EQ(message.lParam, item.result);
      EXPECT_EQ(peer.Requests(), attempt);
    }
    CString error;
    client.GetLastErrorText(error);
    EXPECT_FALSE(error.IsEmpty());
    client.Stop();
    DestroyWindow(window);
  }
}

TEST(CloudHostilePeer, CancelledLoginEndsAtOnceAndTheNextLoginIsSent) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kEndless);
  ASSERT_GT(peer.Port(), 0);
  HWND window = cloud_test::MakeReceiver();
  CCloudAccessManage client;
  client.SetNotifyWindow(window);
  client.SetServer(1, "127.0.0.1", peer.Port(), 1);
  client.SetVerification(1, peer.CertificateFile().c_str());
  client.RequestLogin("ana", "secret");
  for (int i = 0; i < 600 && peer.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client.CancelRequests();
  MSG message{};
  ASSERT_TRUE(cloud_test::WaitForPosted(window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, 60000));
  EXPECT_NE(message.lParam, 0);
  client.RequestLogin("ana", "secret");
  ASSERT_TRUE(cloud_test::WaitForPosted(window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, 60000));
  EXPECT_EQ(peer.Requests(), 2);
  client.Stop();
  DestroyWindow(window);
}

// A login asked for while another is in flight and cancelled with it stays cancelled though
// an upload is asked for before the worker takes it: it sends nothing.
TEST(CloudHostilePeer, LoginCancelledWhileWaitingStaysCancelledWhenAnUploadFollows) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kTrickle);
  ASSERT_GT(peer.Port(), 0);
  HWND window = cloud_test::MakeReceiver();
  CCloudAccessManage client;
  client.SetNotifyWindow(window);
  client.SetServer(1, "127.0.0.1", peer.Port(), 1);
  client.SetVerification(1, peer.CertificateFile().c_str());
  client.RequestLogin("ana", "secret");
  for (int i = 0; i < 600 && peer.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(peer.Requests(), 1);
  client.RequestLogin("ana", "secret");  // waits behind the first
  client.CancelRequests();
  client.RequestUpload(nullptr, nullptr, nullptr, 0, "Element", "Gateway", "Plan");
  std::vector<std::pair<WPARAM, LPARAM>> results;
  for (MSG message{}; results.size() < 3 &&
                      cloud_test::WaitForPosted(window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, message, 60000);)
    if (message.wParam != CLOUD_PROGRESS) results.emplace_back(message.wParam, message.lParam);
  client.Stop();
  DestroyWindow(window);
  // The worker may take the upload before the waiting login: the order is not the point.
  std::sort(results.begin(), results.end());
  const std::vector<std::pair<WPARAM, LPARAM>> expected{{CLOUD_LOGIN_DONE, platform::io::ERROR_INTERNET_CONNECTION_ABORTED},
                                                        {CLOUD_LOGIN_DONE, platform::io::ERROR_INTERNET_CONNECTION_ABORTED},
                                                        {CLOUD_UPLOAD_DONE, platform::io::ERROR_INTERNET_TIMEOUT}};
  EXPECT_EQ(results, expected);
  EXPECT_EQ(peer.Requests(), 2);  // the first login's and the upload's
}

TEST(CloudHostilePeer, StatusOtherThan200IsNamedByItsStatusLine) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  struct {
    const char* statusLine;
    const char* text;
  } cases[] = {
      {"HTTP/1.1 503 Service Unavailable", "HTTP 503 Service Unavailable"},
      {"HTTP/1.1 404", "HTTP 404"},
  };
  for (const auto& item : cases) {
    cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kStatus, item.statusLine, "{}");
    ASSERT_GT(peer.Port(), 0);
    CCloudAccessManage client;
    client.SetServer(1, "127.0.0.1", peer.Port(), 1);
    client.SetVerification(1, peer.CertificateFile().c_str());
    EXPECT_EQ(client.Login(), 12);
    CString error;
    client.GetLastErrorText(error);
    EXPECT_STREQ(error, item.text);
    client.Stop();
  }
}

TEST(CloudHostilePeer, WithoutACaFileTheSystemTrustStoreDecides) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CHostileHttpsPeer peer(cloud_test::CHostileHttpsPeer::Mode::kStatus, "HTTP/1.1 200 OK", "{}");
  ASSERT_GT(peer.Port(), 0);
  // A private system bundle that holds the peer's authority, and no hashed folder beside it.
  const std::filesystem::path folder = std::filesystem::path(peer.CertificateFile()).parent_path();
  const std::filesystem::path noFolder = folder / "empty";
  std::filesystem::create_directory(noFolder);
  struct {
    const char* what;
    const char* bundle;
    DWORD result;
  } cases[] = {
      {"the system's own store", nullptr, platform::io::ERROR_INTERNET_SECURE_FAILURE},
      {"a bundle with the peer's CA", peer.CertificateFile().c_str(), 0},
  };
  for (const auto& item : cases) {
    if (item.bundle != nullptr) {
      setenv("SSL_CERT_FILE", item.bundle, 1);
      setenv("SSL_CERT_DIR", noFolder.c_str(), 1);
    }
    platform::io::CHttpsClient client;
    client.SetServer("127.0.0.1", peer.Port(), true);
    client.SetVerification(true, "");
    EXPECT_EQ(client.Send("GET", "/", "", nullptr, 0), item.result) << item.what << ": " << client.GetErrorText();
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
  }
}

TEST(CloudReply, EvaluationReadsCodeMessageAndData) {
  CCloudAccessManage client;
  struct {
    const char* reply;
    int requestResult;
    int result;
    bool data;
  } cases[] = {
      {R"({"code":200,"data":{"a":1}})", 0, 0, true},
      {R"({"code":"200","data":[1]})", 12, 12, true},
      {R"({"code":503,"msg":"busy"})", 0, 503, false},
      {R"({"status":200})", 12, 12, false},
      {"not json", 0, 0, false},
      {R"({"code":200,"data":{"fullName":"cut)", 12, 12, true},
  };
  for (const auto& item : cases) {
    JsonValue data;
    EXPECT_EQ(client.EvaluateReply(item.reply, std::strlen(item.reply), item.requestResult, data), item.result)
        << item.reply;
    EXPECT_EQ(!data.IsEmpty(), item.data) << item.reply;
  }
  CString error;
  client.GetLastErrorText(error);
  EXPECT_STREQ(error, "busy");
}

TEST(CloudText, ConversionsInPlace) {
  CString text = "\xB0\xA1";  // GBK
  AnsiToUtf8(text);
  EXPECT_STREQ(text, "\xE5\x95\x8A");
  Utf8ToAnsi(text);
  EXPECT_STREQ(text, "\xB0\xA1");
  CString out = "kept";
  WideToUtf8(u"", out);
  EXPECT_STREQ(out, "kept");
  WideToUtf8(u"\u554A", out);
  EXPECT_STREQ(out, "\xE5\x95\x8A");
}

}  // namespace
