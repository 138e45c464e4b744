// The cloud commands of the developers' tool as a user runs them: the relay's connection test
// with and without the stand-in panel, and a login with the password on standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/relay/MosquittoBroker.h"
#include "support/CloudService.h"
#include "support/ToolChild.h"

namespace {

constexpr int kWaitMs = 20000;

TEST(TvxRelay, ConnectionTestSaysOkOnlyWhileThePanelRuns) {
  relay_test::CMosquittoBroker broker(relay_test::CMosquittoBroker::Users{{"P42_PC", "P42"}});
  ASSERT_TRUE(broker.Running()) << broker.Error();
  const std::string pcSide = "127.0.0.1:" + std::to_string(broker.Port());
  const std::string panelSide = "127.0.0.1:" + std::to_string(broker.AnonymousPort());
  {
    cloud_test::CToolChild test({"mqtt-test", "--broker", pcSide, "P42"}, "");
    EXPECT_EQ(test.Finish(kWaitMs), 1);
    EXPECT_EQ(test.Output(), "TIMEOUT\n");
  }
  cloud_test::CToolChild panel({"mqtt-panel", "--broker", panelSide, "P42"}, "");
  ASSERT_TRUE(panel.WaitForText("ready: panel P42\n", kWaitMs)) << panel.Output();
  {
    cloud_test::CToolChild test({"mqtt-test", "--broker", pcSide, "P42"}, "");
    EXPECT_EQ(test.Finish(kWaitMs), 0);
    EXPECT_EQ(test.Output(), "OK\n");
  }
  EXPECT_TRUE(panel.WaitForText("answered identify request", kWaitMs)) << panel.Output();
  EXPECT_EQ(panel.Finish(kWaitMs, true), 0);

  cloud_test::CToolChild wrong({"mqtt-test", "--broker", "127.0.0.1", "P42"}, "");
  EXPECT_EQ(wrong.Finish(kWaitMs), 2);
}

TEST(TvxCloudLogin, GreetsOrNamesTheErrorAndNeverShowsSecrets) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  cloud_test::CCloudService service(R"([
    {"path": "/login", "body_contains": "username=ana&",
     "body": "{\"code\":200,\"data\":{\"fullName\":\"Ana Lind\",\"token\":\"tok-secret-9\"}}"},
    {"path": "/login", "body": "{\"code\":401,\"msg\":\"wrong password\"}"}
  ])");
  ASSERT_GT(service.Port(), 0);
  const std::string server = "https://127.0.0.1:" + std::to_string(service.Port());
  struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
  } cases[] = {
      {{"cloud-login", "--server", server, "--cafile", service.CertificateFile(), "ana"}, 0, "Hi: Ana Lind\n"},
      {{"cloud-login", "--server", server, "--insecure", "ana"}, 0, "Hi: Ana Lind\n"},
      {{"cloud-login", "--server", server, "--insecure", "bob"}, 1, "error 401: wrong password\n"},
      {{"cloud-login", "--server", server, "--cafile", service.CertificateFile(), "--insecure", "ana"}, 2, ""},
  };
  for (const auto& item : cases) {
    cloud_test::CToolChild login(item.arguments, "pass&word=1\n");
    EXPECT_EQ(login.Finish(kWaitMs), item.exitCode) << login.Output();
    if (!item.output.empty()) {
      EXPECT_EQ(login.Output(), item.output);
    }
    EXPECT_EQ(login.Output().find("pass&word"), std::string::npos);
    EXPECT_EQ(login.Output().find("tok-secret"), std::string::npos);
  }
  // Without a CA for the self-signed certificate the peer is refused.
  cloud_test::CToolChild refused({"cloud-login", "--server", server, "ana"}, "pw\n");
  EXPECT_EQ(refused.Finish(kWaitMs), 1);
  EXPECT_EQ(refused.Output().rfind("error 12175: ", 0), 0U) << refused.Output();
}

}  // namespace
