// The cloud commands of the developers' tool as a user runs them: the relay's connection test
// with and without the stand-in panel, and a login with the password on standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/relay/MosquittoBroker.h"
#include "support/CloudService.h"
#include "support/ToolChild.h"
#include "support/UnacceptingListener.h"
#include "tests/support/FileText.h"

namespace {

// Starts the tool as a child process against services on this machine and judges it by its exit
// code, its output and, for an upload, the files the service has kept. Exit code 0 stands for
// success, 1 for an operation that failed and 2 for a command line the tool turns down. A service
// is declared before the children that talk to it, so it is destroyed after them.
constexpr int kWaitMs = 20000;

TEST(TvxRelay, ConnectionTestSaysOkOnlyWhileThePanelRuns) {
  relay_test::CMosquittoBroker broker(relay_test::CMosquittoBroker::Users{{"P42_PC", "P42"}});
  ASSERT_TRUE(broker.Running()) << broker.Error();
  const std::string pcSide = "127.0.0.1:" + std::to_string(broker.Port());
  const std::string panelSide = "127.0.0.1:" + std::to_string(broker.AnonymousPort());
  {
    // The same command runs before and after the panel starts, so the panel is what turns TIMEOUT
    // into OK. The scope ends this first child before the panel exists.
    tool_test::CToolChild test({"mqtt-test", "--broker", pcSide, "P42"}, "");
    EXPECT_EQ(test.Finish(kWaitMs), 1);
    EXPECT_EQ(test.Output(), "TIMEOUT\n");
  }
  tool_test::CToolChild panel({"mqtt-panel", "--broker", panelSide, "P42"}, "");
  // Without this wait the second test could ask before the panel is listening and report TIMEOUT.
  ASSERT_TRUE(panel.WaitForText("ready: panel P42\n", kWaitMs)) << panel.Output();
  {
    tool_test::CToolChild test({"mqtt-test", "--broker", pcSide, "P42"}, "");
    EXPECT_EQ(test.Finish(kWaitMs), 0);
    EXPECT_EQ(test.Output(), "OK\n");
  }
  // The panel's own output shows that the OK came from its answer and not merely from reaching the
  // broker.
  EXPECT_TRUE(panel.WaitForText("answered identify request", kWaitMs)) << panel.Output();
  EXPECT_EQ(panel.Finish(kWaitMs, true), 0);

  // An address without a port is a usage error, kept apart from the 1 of a test that timed out.
  tool_test::CToolChild wrong({"mqtt-test", "--broker", "127.0.0.1", "P42"}, "");
  EXPECT_EQ(wrong.Finish(kWaitMs), 2);
}

// The broker's host drops connection requests: the test says TIMEOUT and the tool ends, long
// before the system would give up on the connect (about two minutes).
TEST(TvxRelay, ConnectionTestEndsWhenTheBrokerNeverAnswers) {
  // A closed port would refuse the connection at once and leave the tool's own time limit
  // untested.
  test::CUnacceptingListener broker;
  ASSERT_TRUE(broker.Error().empty()) << broker.Error();
  tool_test::CToolChild test({"mqtt-test", "--broker", broker.HostAndPort(), "P42"}, "");
  EXPECT_EQ(test.Finish(30000), 1) << "still running 30 s after it started, or killed";
  EXPECT_EQ(test.Output(), "TIMEOUT\n");
}

TEST(TvxCloudLogin, GreetsOrNamesTheErrorAndNeverShowsSecrets) {
  // Set before a child starts, so that a proxy configured in the environment is not used for the
  // local service.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  // The entries run from special to general: the last has no "body_contains", so it also fits
  // ana's request and must stay behind hers. The "&" ends the name, so "username=ana&" does not
  // fit a longer name that begins with ana.
  cloud_test::CCloudService service(R"([
    {"path": "/login", "body_contains": "username=ana&",
     "body": "{\"code\":200,\"data\":{\"fullName\":\"Ana Lind\",\"token\":\"tok-secret-9\"}}"},
    {"path": "/login", "body_contains": "username=nobody&", "body": "{\"code\":200,\"data\":{\"fullName\":\"No One\"}}"},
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
      {{"cloud-login", "--server", server, "--insecure", "nobody"}, 1, "error 12: The server's reply has no \"token\".\n"},
      {{"cloud-login", "--server", server, "--cafile", service.CertificateFile(), "--insecure", "ana"}, 2, ""},
  };
  for (const auto& item : cases) {
    // The password holds "&" and "=", which separate fields in a form body; sent unescaped it
    // would break into a second field, "word=1".
    tool_test::CToolChild login(item.arguments, "pass&word=1\n");
    EXPECT_EQ(login.Finish(kWaitMs), item.exitCode) << login.Output();
    if (!item.output.empty()) {
      EXPECT_EQ(login.Output(), item.output);
    }
    // Searching for the front part of each secret also catches one that is printed cut short, and
    // the check runs for failed logins too.
    EXPECT_EQ(login.Output().find("pass&word"), std::string::npos);
    EXPECT_EQ(login.Output().find("tok-secret"), std::string::npos);
  }
  // Without a CA for the self-signed certificate the peer is refused.
  tool_test::CToolChild refused({"cloud-login", "--server", server, "ana"}, "pw\n");
  EXPECT_EQ(refused.Finish(kWaitMs), 1);
  // Searching backwards from position 0 can match just the start of the text, so the wording after
  // the number is left open.
  EXPECT_EQ(refused.Output().rfind("error 12175: ", 0), 0U) << refused.Output();
}

}  // namespace

namespace {

using test_files::ReadAll;

// The sample project, with a control of every type, up to a service that keeps what it gets.
TEST(TvxCloudUpload, SampleProjectLandsWithBothDocumentsAndItsPictures) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  // mkdtemp writes the folder's final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/tavolex-cloudupload-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string out = folder;
  const std::string project = out + "/sample.RVLM";
  {
    tool_test::CToolChild make({"new", "--device", "2020", "--plc", "2001", "--sample", project}, "");
    ASSERT_EQ(make.Finish(kWaitMs), 0) << make.Output();
  }
  {
    cloud_test::CCloudService service("", out + "/service");
    ASSERT_GT(service.Port(), 0);
    const std::string server = "https://127.0.0.1:" + std::to_string(service.Port());
    tool_test::CToolChild upload(
        {"cloud-upload", project, "--server", server, "--cafile", service.CertificateFile(), "--user", "ana"},
        "pw-1\n");
    EXPECT_EQ(upload.Finish(120000), 0) << upload.Output();
    const std::string output = upload.Output();
    EXPECT_NE(output.find("step 1 of "), std::string::npos) << output;
    EXPECT_NE(output.find("[  100%  ]"), std::string::npos) << output;
    const std::string done = "HMI cloud data is uploaded successfully.\n";
    // With a shorter output the unsigned subtraction below would wrap round and substr would
    // throw, so the test stops here first.
    ASSERT_GE(output.size(), done.size());
    EXPECT_EQ(output.substr(output.size() - done.size()), done);

    const std::string document = ReadAll(out + "/service/project_file.json");
    // The documents are compared as text, so the order of their members is part of what is
    // checked.
    EXPECT_EQ(document.rfind("{\"setting\":{\"width\":", 0), 0u) << document.substr(0, 200);
    EXPECT_NE(document.find("\"allPg\":[{\"type\":1,\"idx\":0,"), std::string::npos);
    EXPECT_NE(document.find("https://cloudsvc.invalid/img/"), std::string::npos);
    const std::string comm = ReadAll(out + "/service/comm_file.json");
    EXPECT_EQ(comm.rfind("{\"devices\":[{\"gatewayId\":1,\"dtuSn\":\"\"},{\"gatewayId\":null,\"dtuSn\":\"\"}],\"comms\":[{", 0),
              0u)
        << comm.substr(0, 200);
    EXPECT_TRUE(std::filesystem::exists(out + "/service/images/1.jpg"));

    // A refused login names the error; nothing is uploaded.
    tool_test::CToolChild refused({"cloud-upload", project, "--server", server, "--insecure", "--user", "ana"}, "\n");
    EXPECT_EQ(refused.Finish(kWaitMs), 1);
    EXPECT_EQ(refused.Output(), "HMI Cloud Login Error, Error Code(401) [wrong user name or password]\n");
    // The missing --user is a usage error and gives 2, unlike the refused login above.
    tool_test::CToolChild usage({"cloud-upload", project, "--server", server}, "pw\n");
    EXPECT_EQ(usage.Finish(kWaitMs), 2);
  }
  // The error_code overload reports a failed removal without throwing.
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);
}

}  // namespace
