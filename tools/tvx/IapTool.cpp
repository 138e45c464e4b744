#include "tools/tvx/IapTool.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ivrana/IapSession.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/KlHidDrive.h"
#include "ivrana/Modbus.h"
#include "ivrana/SerialComm.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Message.h"
#include "platform/ui/ProgressControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "tools/tvx/IapLine.h"
#include "tools/tvx/OutputFile.h"

namespace {

// The master's wait for a reply to begin, and the session's for a whole request: a pty whose
// far end is a busy process may be slower than a device.
constexpr DWORD kIapToolReplyTimeoutMs = 300;
constexpr DWORD kRequestWaitMs = 3000;

struct IapToolIapCommand {
  IapLine line;
  std::vector<std::string> words;  // the operation and its arguments
};

constexpr char kIapToolUsage[] =
    "usage: tvx iap --serial DEV | --usb [--baud B] enter | switch | download FILE | launch | meter-test | "
    "read OFFSET LEN OUT | load-hex FILE\n";

int IapToolUsage() {
  std::fputs(kIapToolUsage, stderr);
  return 2;
}

bool AskedForHelp(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return true;
  return false;
}

// Why the image file cannot be read as one; empty when it is a file.
std::string ImageFileFault(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "it is a folder";
  return "";
}

constexpr unsigned long kLargestRead = 0x1000000ul;

// Why the read's offset or length is refused; empty when both are good.
std::string ReadArgumentsFault(const std::string& offset, const std::string& length) {
  unsigned long number = 0;
  if (!ParseIapNumber(offset, 0xFFFFFFFFul, number)) return "OFFSET " + offset + " is not a number from 0 to 0xFFFFFFFF";
  if (!ParseIapNumber(length, kLargestRead, number))
    return "LEN " + length + " is not a number from 0 to " + std::to_string(kLargestRead) + " (the most one read takes)";
  return "";
}

bool IapToolParseCommandLine(int argc, char** argv, IapToolIapCommand& command) {
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (!TakeIapLineOption(argc, argv, i, command.line)) return false;
    } else if (!argument.empty() && argument[0] != '-') {
      command.words.push_back(argument);
    } else {
      return false;
    }
  }
  if (!IapLineChosen(command.line) || command.words.empty()) return false;
  const std::string& name = command.words[0];
  const size_t count = command.words.size();
  if (name == "enter" || name == "switch" || name == "launch" || name == "meter-test") return count == 1;
  if (name == "download" || name == "load-hex") return count == 2;
  return name == "read" && count == 4;
}

bool ReadFile(const std::string& path, std::vector<BYTE>& bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  BYTE chunk[65536];
  size_t got = 0;
  bool read = true;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file)) read = false;
  std::fclose(file);
  return read;
}

// Whether the read's output can be written, found out before the device is read: a file that
// did not exist is made and removed again, one that did is left as it was.
bool OutputWritable(const std::string& path, std::string& reason) {
  struct stat status {};
  const bool existed = ::stat(path.c_str(), &status) == 0;
  if (existed && S_ISDIR(status.st_mode)) {
    reason = "it is a folder";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  std::fclose(file);
  if (!existed) std::remove(path.c_str());
  return true;
}

// The controls the session reports into, never shown.
struct HiddenDialog {
  HiddenDialog() {
    platform::ui::EnsureSystemClasses();
    dialog = CreateWindowExA(0, "#32770", "Ivrana", WS_POPUP, 0, 0, 480, 200, nullptr, nullptr, nullptr, nullptr);
    status = Child("Static", 1015);
    progress = Child(PROGRESS_CLASSA, 1010);
    log = Child(RICHEDIT_CLASSA, 1011, ES_MULTILINE | ES_READONLY);
    address = Child("Edit", 1009);
  }
  ~HiddenDialog() { DestroyWindow(dialog); }
  HiddenDialog(const HiddenDialog&) = delete;
  HiddenDialog& operator=(const HiddenDialog&) = delete;

  HWND Child(const char* className, int id, DWORD style = 0) const {
    return CreateWindowExA(0, className, "", WS_CHILD | style, 0, 0, 100, 20, dialog,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  std::string AddressText() const {
    char text[32] = {};
    GetWindowTextA(address, text, sizeof text);
    return text;
  }

  HWND dialog = nullptr;
  HWND status = nullptr;
  HWND progress = nullptr;
  HWND log = nullptr;
  HWND address = nullptr;
};

void WaitUntilIdle(ivrana::CIapSession& session) {
  while (!session.IsIdle()) {
    platform::ui::PumpMessages();
    Sleep(5);
  }
  session.DeliverReports();
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// A loaded file is written at its base address less the flash's origin, and a file download
// starts at offset 0 or at an even offset above 4096 (the loader takes 1 to 4096 for 0, and
// addresses whole words): a file that begins 1 to 4096 bytes into the flash, or at an odd
// offset, would land elsewhere than it says, so it is refused before anything is sent.
bool PlaceableHex(const ivrana::CIapSession& session, const std::string& path) {
  const DWORD base = session.BaseAddress();
  const DWORD origin = session.FlashOrigin();
  if (base < origin) {
    std::fprintf(stderr, "tvx iap: %s begins at 0x%08X, below the device's flash at 0x%08X\n", path.c_str(),
                 static_cast<unsigned>(base), static_cast<unsigned>(origin));
    return false;
  }
  const DWORD offset = base - origin;
  if (offset != 0 && offset <= ivrana::CIapSession::kRawFileBase) {
    const unsigned above = static_cast<unsigned>(ivrana::CIapSession::kRawFileBase);
    std::fprintf(stderr,
                 "tvx iap: %s begins %u bytes into the flash: a file must begin at the flash's start or more than "
                 "%u bytes into it (offset 0, or an even offset of %u or more)\n",
                 path.c_str(), static_cast<unsigned>(offset), above, above + 2);
    return false;
  }
  if (offset % 2 != 0) {
    std::fprintf(stderr,
                 "tvx iap: %s begins %u bytes into the flash, an odd offset: the loader writes whole words from even "
                 "offsets\n",
                 path.c_str(), static_cast<unsigned>(offset));
    return false;
  }
  return true;
}

}  // namespace

int RunIap(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) {
    std::fputs(kIapToolUsage, stdout);
    return 0;
  }
  IapToolIapCommand command;
  if (!IapToolParseCommandLine(argc, argv, command)) return IapToolUsage();
  const std::string& operation = command.words[0];
  if (operation == "download" || operation == "load-hex") {
    const std::string fault = ImageFileFault(command.words[1]);
    if (!fault.empty()) {
      std::fprintf(stderr, "tvx iap: cannot read %s: %s\n", command.words[1].c_str(), fault.c_str());
      return 1;
    }
  }
  if (operation == "read") {
    const std::string fault = ReadArgumentsFault(command.words[1], command.words[2]);
    if (!fault.empty()) {
      std::fprintf(stderr, "tvx iap: read: %s\n", fault.c_str());
      return IapToolUsage();
    }
    std::string reason;
    if (!OutputWritable(command.words[3], reason)) {
      std::fprintf(stderr, "tvx iap: cannot write %s: %s\n", command.words[3].c_str(), reason.c_str());
      return 1;
    }
  }
  std::vector<BYTE> file;
  if ((operation == "download") && !ReadFile(command.words[1], file)) {
    std::fprintf(stderr, "tvx iap: cannot read %s\n", command.words[1].c_str());
    return 1;
  }
  if (operation == "download" && file.empty()) {
    std::fprintf(stderr, "tvx iap: %s is empty: there is no image to write\n", command.words[1].c_str());
    return 1;
  }
  if (command.line.baud != 0) ivrana::CIapSharedValues::Instance().iapBaudRate = command.line.baud;

  // The USB link takes the first attached panel: without one, the port step could only say
  // that a port did not open.
  if (command.line.usb) {
    CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
    panels.Refresh();
    if (panels.GetCount() == 0) {
      std::fprintf(stderr, "tvx iap: --usb: no USB panel is attached\n");
      return 1;
    }
  }

  HiddenDialog dialog;
  ivrana::CSerialComm line;
  ivrana::CKl_Hid_Drive usb;
  ivrana::CIapSession session(dialog.dialog, dialog.progress, dialog.status, dialog.log, dialog.address);
  session.Master().SetTimeout(kIapToolReplyTimeoutMs);
  session.SetReplyWait(kRequestWaitMs);
  std::string lastText;
  session.SetStatusListener([&lastText](const std::string& text, int code) {
    std::printf("[%d] %s\n", code, text.c_str());
    std::fflush(stdout);
    lastText = text;
  });
  if (command.line.usb)
    session.SelectTransport(&usb, 1);
  else
    session.SelectTransport(&line, 0);
  const std::string port = IapPortText(command.line);

  const char* success = "";
  bool started = false;
  if (operation == "enter" || operation == "switch") {
    started = operation == "enter" ? session.EnterDownloadMode(port.c_str()) : session.SwitchToHmiProgram(port.c_str());
    success = "Download mode, version: V";
  } else if (operation == "launch") {
    started = session.LaunchApplication(port.c_str());
    success = "Application switching command sent...";
  } else if (operation == "meter-test") {
    started = session.StartMeterChangeTest(port.c_str());
    success = "Detecting communication validity...";
  } else if (operation == "download") {
    started = session.DownloadFirmware(port.c_str(), file.data(), static_cast<DWORD>(file.size()));
    success = "IAP firmware burned successfully in ";
  } else if (operation == "read") {
    const DWORD offset = static_cast<DWORD>(std::strtoul(command.words[1].c_str(), nullptr, 0));
    const DWORD length = static_cast<DWORD>(std::strtoul(command.words[2].c_str(), nullptr, 0));
    started = session.StartReadOut(port.c_str(), length, offset);
    success = "IAP data read successfully in ";
  } else {
    DWORD length = 0;
    if (!session.LoadFirmwareFile(command.words[1].c_str(), length)) {
      session.DeliverReports();
      std::fprintf(stderr, "tvx iap: %s: %s\n", command.words[1].c_str(), lastText.c_str());
      return 1;
    }
    if (!PlaceableHex(session, command.words[1])) return 1;
    // The image goes where the address control says, as the dialog's file mode sends it.
    const DWORD offset = static_cast<DWORD>(std::strtoul(dialog.AddressText().c_str(), nullptr, 10));
    // The file's own length, as hex2bin gives it: at an offset nothing past it is written.
    std::printf("base 0x%08X offset %u length %u\n", static_cast<unsigned>(session.BaseAddress()),
                static_cast<unsigned>(offset), static_cast<unsigned>(session.LoadedLength()));
    started = session.StartFileDownload(port.c_str(), length, offset);
    success = "IAP firmware burned successfully in ";
  }
  if (!started) {
    session.DeliverReports();
    std::fprintf(stderr, "tvx iap: the %s operation was not started%s%s\n", operation.c_str(),
                 lastText.empty() ? "" : ": ", lastText.c_str());
    return 1;
  }
  WaitUntilIdle(session);
  if (!StartsWith(lastText, success)) {
    std::fprintf(stderr, "tvx iap: %s failed: %s\n", operation.c_str(), lastText.c_str());
    return 1;
  }
  std::string failure;
  if (operation == "read" && !WriteOutputFile(command.words[3], session.Buffer(), session.ImageLength(), failure)) {
    std::fprintf(stderr, "tvx iap: cannot write %s: %s\n", command.words[3].c_str(), failure.c_str());
    return 1;
  }
  return 0;
}
