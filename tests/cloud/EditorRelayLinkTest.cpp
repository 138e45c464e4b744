// The editor's application installs the relay link to the broker its profile names when it
// starts, before any window could want it, and takes it away again when it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cloud/MQTTDataTransLink.h"
#include "editor/TavolexApp.h"
#include "fixtures/relay/MosquittoBroker.h"
#include "fixtures/relay/RelayPanelPeer.h"
#include "platform/TempFolder.h"
#include "platform/ui/Wnd.h"
#include "support/PostedMessages.h"

namespace {

constexpr int kEditorRelayLinkWaitMs = 5000;

TEST(EditorRelayLink, InstalledAtStartForTheProfilesBrokerAndGoneAtExit) {
  relay_test::CMosquittoBroker broker(relay_test::CMosquittoBroker::Users{{"EDT1_PC", "EDT1"}});
  ASSERT_TRUE(broker.Running()) << broker.Error();
  relay_test::CRelayPanelPeer panel(broker.AnonymousPort(), "EDT1");
  ASSERT_TRUE(panel.Ready());

  test::TempFolder home;
  test::ScopedEnvironment environment;
  environment.Set("TAVOLEX_HOME", home.Path());
  environment.Set("HOME", home.Path());
  environment.Set("TAVOLEX_NO_WINDOWS", "1");
  std::ofstream(home / "Tavolex.INI", std::ios::binary)
      << "[CLOUD_MQTT_SETTING]\r\nKEY_MQTT_HOST=127.0.0.1\r\nKEY_MQTT_PORT=" << broker.Port() << "\r\n";

  CTavolexApp& app = CTavolexApp::GetApp();
  ASSERT_EQ(CMQTTDataTransMG::GetInstance(), nullptr);
  ASSERT_TRUE(app.InitInstance());
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  ASSERT_NE(link, nullptr);

  // The panel answers through the broker of the profile, so the link went there.
  const HWND receiver = cloud_test::MakeReceiver();
  link->TestConnection("EDT1", receiver);
  MSG answer{};
  ASSERT_TRUE(cloud_test::WaitForPosted(receiver, UWM_MQTT_TEST_TIMEOUT, UWM_MQTT_TEST_OK, answer, kEditorRelayLinkWaitMs));
  EXPECT_EQ(answer.message, UWM_MQTT_TEST_OK);
  DestroyWindow(receiver);

  // The main window ends as on its close button; its quit message is the run loop's, taken
  // here so that nothing else in this process sees it.
  app.m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
  MSG left{};
  while (PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
  }
  app.ExitInstance();
  EXPECT_EQ(CMQTTDataTransMG::GetInstance(), nullptr);
}

}  // namespace
