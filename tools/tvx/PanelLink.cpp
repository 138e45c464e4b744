#include "tools/tvx/PanelLink.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/drivers/SerialComm.h"
#include "ivrana/SystemDevUsbMG.h"
#include "platform/io/SerialPort.h"
#include "platform/win/LastError.h"

namespace {

// The port number a device path given on the command line is reached through.
constexpr int kCommandLinePort = 9999;
constexpr int kReplyWaitMs = 1000;
constexpr int kLongestReplyWaitMs = 600000;
// Silence after the last byte that ends a reply on a serial line.
constexpr DWORD kFrameGapMs = 50;

int RtuUsage() {
  std::fprintf(stderr,
               "usage: tvx rtu --tcp HOST:PORT | --serial DEVICE [--baud B] [--wait MS] HEX   (for example --tcp "
               "127.0.0.1:502 010300100002)\n");
  return 2;
}

void PrintBytes(const BYTE* bytes, int count) {
  for (int i = 0; i < count; ++i) std::printf("%s%02X", i == 0 ? "" : " ", bytes[i]);
  std::printf("\n");
}

// The length of an RTU reply as its first bytes tell it (CRC included): 0 while too few bytes
// have come to tell, -1 for a function whose replies this tool does not know.
int ExpectedReplyLength(const BYTE* reply, int received) {
  if (received < 2) return 0;
  const BYTE function = reply[1];
  if (function & 0x80) return 5;  // station, function, exception code, CRC
  switch (function) {
    case 1: case 2: case 3: case 4:
      return received < 3 ? 0 : 5 + reply[2];
    case 5: case 6: case 15: case 16:
      return 8;
    default:
      return -1;
  }
}

// A serial reply ends when it holds the length its first bytes announce; one of a function
// the tool does not know ends with a pause on the line.
int ReadSerialReply(DriveInterface& driver, BYTE* reply, int size, DWORD replyWaitMs) {
  int received = 0;
  DWORD wait = replyWaitMs;
  while (received < size && driver.WaitForData(wait) == 1) {
    const int got = driver.Read(reply + received, size - received, 0);
    if (got <= 0) break;
    received += got;
    const int expected = ExpectedReplyLength(reply, received);
    if (expected > 0 && received >= expected) break;
    // The rest of a known reply is awaited as long as the first byte was; an unknown one ends
    // with the line's silence.
    wait = expected < 0 ? kFrameGapMs : replyWaitMs;
  }
  return received;
}

}  // namespace

bool ParseHex(const std::string& text, std::vector<BYTE>& bytes) {
  std::string digits;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (c != ' ' && c != ':')
      return false;
  }
  if (digits.empty() || digits.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<BYTE>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
  return true;
}

bool ParseEndpoint(const std::string& text, DWORD& address, WORD& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  in_addr parsed{};
  if (inet_pton(AF_INET, text.substr(0, colon).c_str(), &parsed) != 1) return false;
  char* end = nullptr;
  const long number = std::strtol(text.c_str() + colon + 1, &end, 10);
  if (end == nullptr || *end != 0 || number < 1 || number > 65535) return false;
  address = parsed.s_addr;
  port = static_cast<WORD>(number);
  return true;
}

void AimSerialLine(CSerialComm& line, const std::string& device, int baud) {
  if (device.rfind("COM", 0) == 0 || device.rfind("com", 0) == 0) {
    line.SetPortName(device.c_str());
  } else {
    platform::io::CSerialPort::SetPathOverride(kCommandLinePort, device);
    line.Configure(kCommandLinePort, baud, 8, 2, 0, 0);
  }
  int port, unusedBaud, bits, parity, stop;
  line.GetParams(port, unusedBaud, bits, parity, stop);
  // Eight data bits, even parity, one stop bit: the panel's download line.
  line.Configure(port, baud, 8, 2, 0, 0);
}

int RunPorts(int, char**) {
  for (const platform::io::SerialPortName& port : platform::io::CSerialPort::ListPorts())
    std::printf("COM%d %s\n", port.number, port.path.c_str());
  CSystemDevUsbMG& panels = CSystemDevUsbMG::Instance();
  panels.Refresh();
  for (int i = 0; i < panels.GetCount(); ++i) {
    CString name(panels.GetPath(i));
    CSystemDevUsbMG::GetDisplayName(panels.GetPath(i), name);
    CKl_Hid_Drive driver;
    driver.SetDevicePath(panels.GetPath(i));
    const int open = driver.Open();
    std::printf("USB #%d %s %s\n", i + 1, name.GetString(),
                open == 0 ? "(not opened)" : driver.IsBootMode() ? "boot loader" : "application");
  }
  if (panels.GetCount() == 0) std::printf("no panel attached\n");
  return 0;
}

int RunRtu(int argc, char** argv) {
  std::string tcp, serial, hex;
  int baud = 9600;
  int replyWaitMs = kReplyWaitMs;
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--tcp") == 0 && hasValue) {
      tcp = argv[++i];
    } else if (std::strcmp(argv[i], "--serial") == 0 && hasValue) {
      serial = argv[++i];
    } else if (std::strcmp(argv[i], "--baud") == 0 && hasValue) {
      baud = std::atoi(argv[++i]);
      if (baud <= 0) return RtuUsage();
    } else if (std::strcmp(argv[i], "--wait") == 0 && hasValue) {
      replyWaitMs = std::atoi(argv[++i]);
      if (replyWaitMs <= 0 || replyWaitMs > kLongestReplyWaitMs) return RtuUsage();
    } else if (argv[i][0] != '-' && hex.empty()) {
      hex = argv[i];
    } else {
      return RtuUsage();
    }
  }
  std::vector<BYTE> frame;
  if (tcp.empty() == serial.empty() || !ParseHex(hex, frame) || frame.size() > 254) return RtuUsage();
  frame.resize(frame.size() + 2);
  ModbusAppendCrc(frame.data(), static_cast<int>(frame.size()));

  std::unique_ptr<DriveInterface> driver;
  if (!tcp.empty()) {
    DWORD address = 0;
    WORD port = 0;
    if (!ParseEndpoint(tcp, address, port)) return RtuUsage();
    driver = std::make_unique<NetTCPDrive>();
    driver->SetAddress(address, port);
  } else {
    auto line = std::make_unique<CSerialComm>();
    AimSerialLine(*line, serial, baud);
    driver = std::move(line);
  }
  if (driver->Open() != 1) {
    std::fprintf(stderr, "tvx rtu: open failed, error %d\n", driver->GetLastError());
    return 1;
  }
  const int length = static_cast<int>(frame.size());
  if (driver->Write(frame.data(), length, 0) != length) {
    std::fprintf(stderr, "tvx rtu: send failed, error %d\n", driver->GetLastError());
    return 1;
  }
  BYTE reply[300];
  const int received = tcp.empty() ? ReadSerialReply(*driver, reply, sizeof reply, static_cast<DWORD>(replyWaitMs))
                                   : driver->Read(reply, sizeof reply, replyWaitMs);
  if (received <= 0) {
    const int error = driver->GetLastError();
    std::fprintf(stderr, "tvx rtu: no reply, error %d\n", error != 0 ? error : static_cast<int>(ERROR_TIMEOUT));
    return 1;
  }
  PrintBytes(reply, received);
  if (!ModbusCheckCrc(reply, received)) {
    std::fprintf(stderr, "tvx rtu: the reply's CRC does not match\n");
    return 1;
  }
  return 0;
}
