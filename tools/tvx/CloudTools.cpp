/*
 * Four commands that exercise the cloud link from a terminal: a simulated panel on an MQTT broker,
 * a connection test against such a panel, a login, and a project upload. Each takes defaults from
 * the profile, lets arguments override them, and returns an exit code of 0, 1 or 2. The test, the
 * login and the upload create an invisible window and read the outcome from its messages. The
 * panel instead runs the mosquitto loop itself and reacts in callbacks that share a tagPanelState.
 */
#include "tools/tvx/CloudTools.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "cloud/CommNode.h"
#include "cloud/MQTTDataTransLink.h"
#include "devices/compiler/CompileExImageMG.h"
#include "editor/TavolexApp.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/win/SystemTime.h"
#include "project/Project.h"
#include "tools/tvx/ProjectFileTool.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Every request has its own time-outs; this only bounds a wait that would otherwise hang.
constexpr int kLoginWaitMs = 60000;
// An upload sends a request per step and per picture: bounded only against a hang.
constexpr int kUploadWaitMs = 600000;
// The login and upload error texts serve as printf formats in PrintCloudError, so they must take
// an int and then a string. The three name texts further down are formats for a single string, the
// time stamp.
constexpr UINT kLoginErrorText = 11580;
constexpr UINT kUploadErrorText = 11581;
constexpr UINT kNetworkErrorText = 11585;
constexpr UINT kUploadedText = 11586;
constexpr UINT kElementNameText = 11560;
constexpr UINT kGatewayNameText = 11561;
constexpr UINT kPlanNameText = 11562;
constexpr int kIdentityBytes = 24;

std::atomic<bool> g_panelStop{false};

// Only sets a flag, because very little may be called from a signal handler. RunMqttPanel polls
// the flag between rounds of its loop.
void OnPanelSignal(int) { g_panelStop.store(true); }

// Splits at the last colon, so "broker:1883" gives "broker" and 1883. An empty host, an empty
// port, trailing characters such as "18x" and ports outside 1 to 65535 fail, and then host and
// port keep their old values.
bool ParseHostPort(const char* text, std::string& host, int& port) {
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr || colon == text) return false;
  char* end = nullptr;
  const long value = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || *end != '\0' || value <= 0 || value > 65535) return false;
  host.assign(text, colon);
  port = static_cast<int>(value);
  return true;
}

// --broker HOST:PORT PANELID; without --broker the profile's relay broker.
bool ParseRelayArguments(int argc, char** argv, std::string& host, int& port, std::string& panelKey) {
  // The profile's values go in first, so that --broker only has to overwrite them. A trailing
  // --broker without a value falls through to the last branch and is a usage error, as is a second
  // panel id.
  CString profileHost;
  WORD profilePort = 0;
  CDefaultAttributes::GetInstance().GetRelayBroker(profileHost, profilePort);
  host = profileHost.GetString();
  port = profilePort;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--broker") == 0 && i + 1 < argc) {
      if (!ParseHostPort(argv[++i], host, port)) return false;
    } else if (argv[i][0] != '-' && panelKey.empty()) {
      panelKey = argv[i];
    } else {
      return false;
    }
  }
  return !panelKey.empty();
}

// Shows at most `shown` bytes: 40 bytes with a limit of 32 give 32 pairs followed by " ...".
std::string Hex(const BYTE* bytes, int length, int shown) {
  std::string text;
  char pair[4];
  for (int i = 0; i < std::min(length, shown); ++i) {
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    if (i > 0) text += ' ';
    text += pair;
  }
  if (length > shown) text += " ...";
  return text;
}

// Handed to mosquitto as the callback context by address, so it must outlive the client. `refused`
// is how the connect callback ends the loop in RunMqttPanel.
struct tagPanelState {
  std::string key;
  std::atomic<bool> subscribed{false};
  std::atomic<bool> refused{false};
};

void OnPanelConnect(mosquitto* client, void* context, int reason, int, const mosquitto_property*) {
  auto* state = static_cast<tagPanelState*>(context);
  if (reason != 0) {
    std::fprintf(stderr, "tvx mqtt-panel: the broker refused the panel (reason %d)\n", reason);
    state->refused.store(true);
    return;
  }
  // Subscribing waits for the accepted connection, which is reported here. The panel listens on
  // "/KEY/p2d" and answers on "/KEY/d2p".
  mosquitto_subscribe_v5(client, nullptr, ("/" + state->key + "/p2d").c_str(), 0, 0, nullptr);
}

void OnPanelSubscribe(mosquitto*, void* context, int, int, const int*, const mosquitto_property*) {
  auto* state = static_cast<tagPanelState*>(context);
  // The exchange returns the former value, so the ready line is printed once even if a further
  // subscribe answer arrives. The flush matters when stdout is a pipe, where the line would
  // otherwise stay in the buffer.
  if (!state->subscribed.exchange(true)) std::printf("ready: panel %s\n", state->key.c_str());
  std::fflush(stdout);
}

// Answers identify requests as a panel does; prints every frame that arrives.
void OnPanelMessage(mosquitto* client, void* context, const mosquitto_message* message, const mosquitto_property*) {
  auto* state = static_cast<tagPanelState*>(context);
  const auto* bytes = static_cast<const BYTE*>(message->payload);
  const int length = message->payloadlen;
  std::printf("received %d bytes on %s: %s\n", length, message->topic, Hex(bytes, length, 32).c_str());
  // The length is compared first, so bytes 6 and 7 are examined only in a frame of exactly
  // kIdentifyLength bytes.
  if (length == CMQTTDataTransLink::kIdentifyLength && bytes[6] == 248 && bytes[7] == 100) {
    // Bytes 0 and 1 are copied from the request. Byte 5 counts what follows it: 248, 100, the
    // identity length and 24 identity bytes, so 3 + 24 = 27. The resize then appends the identity
    // as zeros, which makes 9 + 24 = 33 bytes in all.
    std::vector<BYTE> reply{bytes[0], bytes[1], 0, 0, 0, 3 + kIdentityBytes, 248, 100, kIdentityBytes};
    reply.resize(reply.size() + kIdentityBytes, 0);
    mosquitto_publish_v5(client, nullptr, ("/" + state->key + "/d2p").c_str(), static_cast<int>(reply.size()),
                         reply.data(), 0, false, nullptr);
    std::printf("answered identify request %02X%02X\n", bytes[0], bytes[1]);
  }
  std::fflush(stdout);
}

bool ParseServerUrl(const char* url, std::string& host, int& port, bool& secure) {
  std::string rest = url;
  if (rest.rfind("https://", 0) == 0) {
    secure = true;
    rest.erase(0, 8);
  } else if (rest.rfind("http://", 0) == 0) {
    secure = false;
    rest.erase(0, 7);
  } else {
    return false;
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty() || rest.find('/') != std::string::npos) return false;
  port = secure ? 443 : 80;
  if (rest.find(':') == std::string::npos) {
    host = rest;
    return true;
  }
  return ParseHostPort(rest.c_str(), host, port);
}

// The password without echo when it is typed at a terminal; one line from a pipe.
std::string ReadPassword() {
  // The settings are saved before the echo is turned off, and the same copy is put back after the
  // line is read. When stdin is not a terminal, or its settings can't be read, neither the prompt
  // nor the mode change happens.
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::fprintf(stderr, "Password: ");
  }
  std::string password;
  std::getline(std::cin, password);
  // A line piped with CR LF endings would otherwise carry the '\r' into the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed either, so the cursor is still on the prompt's line. Prompt and
    // newline go to stderr to keep stdout for the result.
    std::fprintf(stderr, "\n");
  }
  return password;
}

}  // namespace

int RunMqttPanel(int argc, char** argv) {
  std::string host;
  int port = 0;
  tagPanelState state;
  if (!ParseRelayArguments(argc, argv, host, port, state.key)) {
    std::fprintf(stderr, "usage: tvx mqtt-panel --broker HOST:PORT PANELID\n");
    return kExitUsage;
  }
  mosquitto_lib_init();
  // The client id is the panel key with "_HMI" added, `true` asks for a clean start, and &state
  // comes back as the context of each callback.
  mosquitto* client = mosquitto_new((state.key + "_HMI").c_str(), true, &state);
  if (client == nullptr) return kExitFailed;
  // Must be set before connecting, since the version is part of the connect request.
  mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_connect_v5_callback_set(client, &OnPanelConnect);
  mosquitto_subscribe_v5_callback_set(client, &OnPanelSubscribe);
  mosquitto_message_v5_callback_set(client, &OnPanelMessage);
  int result = mosquitto_connect_bind_v5(client, host.c_str(), port, 60, nullptr, nullptr);
  if (result != MOSQ_ERR_SUCCESS) {
    std::fprintf(stderr, "tvx mqtt-panel: cannot reach %s:%d: %s\n", host.c_str(), port, mosquitto_strerror(result));
    mosquitto_destroy(client);
    mosquitto_lib_cleanup();
    return kExitFailed;
  }
  signal(SIGTERM, OnPanelSignal);
  signal(SIGINT, OnPanelSignal);
  // Each round waits at most about 100 ms, so a signal or a refusal is noticed soon. The callbacks
  // run inside mosquitto_loop, on this thread.
  while (!g_panelStop.load() && !state.refused.load()) {
    result = mosquitto_loop(client, 100, 1);
    // An error that comes together with a stop request is not reported, as the signal itself can
    // interrupt the loop's wait.
    if (result != MOSQ_ERR_SUCCESS && !g_panelStop.load()) {
      std::fprintf(stderr, "tvx mqtt-panel: connection lost: %s\n", mosquitto_strerror(result));
      break;
    }
  }
  mosquitto_disconnect(client);
  mosquitto_destroy(client);
  mosquitto_lib_cleanup();
  // Being stopped by a signal is the normal end; a refusal or a lost connection counts as failure.
  return g_panelStop.load() ? kExitDone : kExitFailed;
}

int RunMqttTest(int argc, char** argv) {
  std::string host;
  int port = 0;
  std::string panelKey;
  if (!ParseRelayArguments(argc, argv, host, port, panelKey)) {
    std::fprintf(stderr, "usage: tvx mqtt-test --broker HOST:PORT PANELID\n");
    return kExitUsage;
  }
  // Never shown; it only gives the link a place to send its result.
  const HWND window =
      CreateWindowExA(0, "Static", "mqtt-test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG message{};
  bool answered = false;
  {
    CMQTTDataTransLink link(host.c_str(), static_cast<WORD>(port));
    CMQTTDataTransMG::Install(&link);
    link.TestConnection(panelKey.c_str(), window);
    // Looks once and does not wait, so the result has to be in the queue by the time
    // TestConnection returns. The filter runs from the TIMEOUT to the OK message and thus needs
    // that numeric order. An empty queue is reported as TIMEOUT too.
    answered = PeekMessage(&message, window, UWM_MQTT_TEST_TIMEOUT, UWM_MQTT_TEST_OK, PM_REMOVE) &&
               message.message == UWM_MQTT_TEST_OK;
    // Withdraws the pointer while the link still exists, because the link is destroyed at the
    // closing brace.
    CMQTTDataTransMG::Install(nullptr);
  }
  DestroyWindow(window);
  std::printf("%s\n", answered ? "OK" : "TIMEOUT");
  return answered ? kExitDone : kExitFailed;
}

int RunCloudLogin(int argc, char** argv) {
  int custom = 0;
  CString profileHost;
  WORD profilePort = 443;
  WORD profileSecure = 1;
  CDefaultAttributes::GetInstance().GetCloudDomain(custom, profileHost, profilePort, profileSecure);
  int verify = 1;
  CString caFile;
  CDefaultAttributes::GetInstance().GetCloudVerification(verify, caFile);
  std::string host = profileHost.GetString();
  int port = profilePort;
  bool secure = profileSecure != 0;
  bool serverGiven = false;
  bool caGiven = false;
  bool insecure = false;
  std::string user;
  bool usage = false;
  for (int i = 0; i < argc && !usage; ++i) {
    if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      usage = !ParseServerUrl(argv[++i], host, port, secure);
      serverGiven = true;
    } else if (std::strcmp(argv[i], "--cafile") == 0 && i + 1 < argc) {
      caFile = argv[++i];
      caGiven = true;
    } else if (std::strcmp(argv[i], "--insecure") == 0) {
      insecure = true;
    } else if (argv[i][0] != '-' && user.empty()) {
      user = argv[i];
    } else {
      usage = true;
    }
  }
  // Naming a CA file and switching verification off contradict each other, so the pair is refused
  // as a usage error.
  if (usage || user.empty() || (caGiven && insecure)) {
    std::fprintf(stderr, "usage: tvx cloud-login [--server URL] [--cafile FILE | --insecure] USER   (password on stdin)\n");
    return kExitUsage;
  }
  if (insecure) verify = 0;
  std::string password = ReadPassword();

  const HWND window =
      CreateWindowExA(0, "Static", "cloud-login", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Stays -1 when no login result arrives before the deadline, and is then printed as error -1.
  int result = -1;
  CString fullName;
  CString errorText;
  {
    CCloudAccessManage client;
    client.SetNotifyWindow(window);
    // The first argument is 1 when the server came from the command line or the profile has a
    // custom one.
    client.SetServer(serverGiven || custom ? 1 : 0, host.c_str(), port, secure ? 1 : 0);
    client.SetVerification(verify, caFile);
    client.RequestLogin(user.c_str(), password.c_str());
    // Overwrites the characters in place before the wait starts; nothing below reads the password
    // again.
    std::fill(password.begin(), password.end(), '\0');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLoginWaitMs);
    MSG message{};
    while (std::chrono::steady_clock::now() < deadline) {
      // Result messages of other kinds are taken off the queue and dropped, followed by the same
      // short sleep as an empty queue.
      if (PeekMessage(&message, window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, PM_REMOVE) &&
          message.wParam == CLOUD_LOGIN_DONE) {
        result = static_cast<int>(message.lParam);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both texts are copied out before the client goes at the end of this block. The window is
    // destroyed after that, so it exists for as long as the client may notify it.
    client.GetUserFullName(fullName);
    client.GetLastErrorText(errorText);
  }
  DestroyWindow(window);
  if (result == 0) {
    std::printf("Hi: %s\n", platform::AnsiToUtf8(fullName.GetString()).c_str());
    return kExitDone;
  }
  std::printf("error %d: %s\n", result, platform::AnsiToUtf8(errorText.GetString()).c_str());
  return kExitFailed;
}

namespace {

struct tagCloudArguments {
  std::string project;
  std::string host;
  int port = 443;
  bool secure = true;
  bool serverGiven = false;
  int verify = 1;
  CString caFile;
  std::string user;
};

// Unlike in the login, the plain argument is the project and the user needs --user. `out` may be
// half filled when the answer is false.
bool ParseUploadArguments(int argc, char** argv, tagCloudArguments& out) {
  int custom = 0;
  CString profileHost;
  WORD profilePort = 443;
  WORD profileSecure = 1;
  CDefaultAttributes::GetInstance().GetCloudDomain(custom, profileHost, profilePort, profileSecure);
  CDefaultAttributes::GetInstance().GetCloudVerification(out.verify, out.caFile);
  out.host = profileHost.GetString();
  out.port = profilePort;
  out.secure = profileSecure != 0;
  out.serverGiven = custom != 0;
  bool caGiven = false, insecure = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      if (!ParseServerUrl(argv[++i], out.host, out.port, out.secure)) return false;
      out.serverGiven = true;
    } else if (std::strcmp(argv[i], "--cafile") == 0 && i + 1 < argc) {
      out.caFile = argv[++i];
      caGiven = true;
    } else if (std::strcmp(argv[i], "--insecure") == 0) {
      insecure = true;
    } else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
      out.user = argv[++i];
    } else if (argv[i][0] != '-' && out.project.empty()) {
      out.project = argv[i];
    } else {
      return false;
    }
  }
  if (insecure) out.verify = 0;
  return !out.project.empty() && !out.user.empty() && !(caGiven && insecure);
}

// Waits for the client's result of `what`, printing each progress step on the way; -1 when
// none came.
int WaitForCloudResult(HWND window, WPARAM what, int waitMs) {
  // The deadline is fixed at the start, so progress messages do not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  MSG message{};
  while (std::chrono::steady_clock::now() < deadline) {
    if (!PeekMessage(&message, window, UWM_CLOUD_RESULT, UWM_CLOUD_RESULT, PM_REMOVE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (message.wParam == CLOUD_PROGRESS) {
      // The step is in the high 16 bits and the total in the low 16: 0x0003000C prints step 3 of
      // 12 and 25%. A total of 0 prints 0% instead of dividing by it.
      const auto progress = static_cast<DWORD>(message.lParam);
      const unsigned done = progress >> 16, total = progress & 0xFFFF;
      std::printf("step %u of %u [  %u%%  ]\n", done, total, total != 0 ? done * 100 / total : 0);
      std::fflush(stdout);
      continue;
    }
    if (message.wParam == what) return static_cast<int>(message.lParam);
  }
  return -1;
}

void PrintCloudError(UINT textId, int result, const CString& errorText) {
  CString text = errorText;
  // Without a text from the client, the general network message takes its place.
  if (text.IsEmpty()) text = CLanguage::GetInstance().LoadText(kNetworkErrorText);
  char line[1024];
  std::snprintf(line, sizeof line, CLanguage::GetInstance().LoadText(textId), result, text.GetString());
  std::printf("%s\n", platform::AnsiToUtf8(line).c_str());
}

// The names of the objects made on the service, from the time of the upload, as the upload
// dialog proposes them.
CString StampedName(UINT formatId) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[40];
  // Two digits for each part, from the year down to the second, so 9:05:02 ends the stamp with
  // 090502. Names made within the same second are equal for the same format.
  std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u", now.wYear % 100u, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  char name[64];
  std::snprintf(name, sizeof name, CLanguage::GetInstance().LoadText(formatId), stamp);
  return name;
}

}  // namespace

int RunCloudUpload(int argc, char** argv) {
  tagCloudArguments arguments;
  if (!ParseUploadArguments(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: tvx cloud-upload IN.RVLM --server URL [--cafile FILE | --insecure] --user NAME   (password on "
                 "stdin)\n");
    return kExitUsage;
  }
  CProject project;
  Bytes bytes;
  // The project is loaded before the password is asked for, so an unreadable file ends the command
  // without a prompt.
  if (!Load(arguments.project.c_str(), project, bytes)) return kExitFailed;
  std::string password = ReadPassword();

  // The pictures of the pages are made where a compile of this project would make them.
  CCompileExImageMG::GetInstance().SetProjectPath(arguments.project.c_str());
  CCommNodeList nodes;
  int screens = 0, webControls = 0;
  CollectCommNodes(&project, nodes, screens, webControls);
  CDefaultAttributes::CSerialAttri serial;
  CDefaultAttributes::GetInstance().GetCloudSerialParams(serial);

  const HWND window =
      CreateWindowExA(0, "Static", "cloud-upload", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  int result = -1;
  CString errorText;
  // Tells which phase failed: the login text holds until the login has succeeded, then the upload
  // text replaces it.
  UINT failureText = kLoginErrorText;
  {
    CCloudAccessManage client;
    client.SetNotifyWindow(window);
    client.SetServer(arguments.serverGiven ? 1 : 0, arguments.host.c_str(), arguments.port, arguments.secure ? 1 : 0);
    client.SetVerification(arguments.verify, arguments.caFile);
    client.RequestLogin(arguments.user.c_str(), password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    result = WaitForCloudResult(window, CLOUD_LOGIN_DONE, kLoginWaitMs);
    if (result == 0) {
      failureText = kUploadErrorText;
      const CString element = StampedName(kElementNameText), gateway = StampedName(kGatewayNameText),
                    plan = StampedName(kPlanNameText);
      // The project, the serial settings and the node list are passed by address, so they are
      // declared outside this block and outlive the client.
      client.RequestUpload(&project, &serial, &nodes, screens + webControls, element, gateway, plan);
      result = WaitForCloudResult(window, CLOUD_UPLOAD_DONE, kUploadWaitMs);
    }
    client.GetLastErrorText(errorText);
    client.Stop();
  }
  DestroyWindow(window);
  // `project` is a local, so the application must not keep pointing to it after this function
  // returns.
  theApp.SetCurrentProject(nullptr);
  CCompileExImageMG::GetInstance().SetProjectPath("");
  // Emptied only now that the client, which was given the list's address, is gone.
  nodes.DeleteAll();
  if (result == 0) {
    std::printf("%s\n", platform::AnsiToUtf8(CLanguage::GetInstance().LoadText(kUploadedText)).c_str());
    return kExitDone;
  }
  PrintCloudError(failureText, result, errorText);
  return kExitFailed;
}
