/*
 * Finds device paths for port numbers and drives one open terminal device through termios2. A path
 * from PathForPort or ListPorts goes to Open, which sets raw mode and has to succeed before
 * settings or data calls; without a descriptor those answer ERROR_INVALID_HANDLE. SetState and
 * GetState translate between a DCB and the kernel's flags, with m_lines carrying the fields that
 * have no flag. Results are Win32 codes, and byte counts come back separately. The path overrides
 * are shared by the whole process under one mutex.
 */
#include "platform/io/SerialPort.h"

// termios2 (for any rate) comes from the kernel's headers, which clash with <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <asm/termios.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#ifdef TAVOLEX_HAVE_LIBUDEV
#include <libudev.h>
#endif

#include "platform/win/LastError.h"
#include "platform/win/Profile.h"
#include "platform/win/StateFolders.h"

// Declared by hand because sys/ioctl.h defines structures that the kernel's terminal headers above
// define too.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace platform::io {

namespace {

std::mutex g_overrideMutex;
// Built on first use, whatever the order of static initialisation; callers hold g_overrideMutex.
std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> overrides;
  return overrides;
}

constexpr char kSerialPortsSection[] = "SerialPorts";

std::string MappedPath(int number) {
  char key[32];
  std::snprintf(key, sizeof key, "COM%d", number);
  char value[512] = {};
  GetPrivateProfileStringA(kSerialPortsSection, key, "", value, sizeof value, ProfileFilePath().c_str());
  return value;
}

// "COM12" → 12; 0 for anything else.
int PortNumberOfKey(const std::string& key) {
  if (key.size() < 4 || (key.compare(0, 3, "COM") != 0 && key.compare(0, 3, "com") != 0)) return 0;
  int number = 0;
  for (std::size_t i = 3; i < key.size(); ++i) {
    // The limit is checked before multiplying: the largest number let through is 100000, which
    // grows to at most 1000009, so a long key cannot overflow an int.
    if (key[i] < '0' || key[i] > '9' || number > 100000) return 0;
    number = number * 10 + (key[i] - '0');
  }
  return number;
}

tcflag_t ByteSizeFlag(BYTE size) {
  switch (size) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

BYTE ByteSizeOfFlags(tcflag_t flags) {
  // CSIZE covers a two-bit field and CS5 is the value 0, so the masked value is compared as a
  // whole.
  switch (flags & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
  }
}

// The termios constant of a rate, or BOTHER for a rate that has none.
tcflag_t RateFlag(DWORD rate) {
  static const struct {
    DWORD rate;
    tcflag_t flag;
  } kRates[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
                {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
                {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
                {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
                {576000, B576000}, {921600, B921600}, {1000000, B1000000}};
  for (const auto& entry : kRates)
    if (entry.rate == rate) return entry.flag;
  // BOTHER makes the kernel take the number in c_ospeed and c_ispeed; 250000, for example, goes
  // this way.
  return BOTHER;
}

// Has to run before anything that may change errno, so Open fetches the code before closing the
// descriptor.
DWORD LastErrno() { return Win32ErrorFromErrno(errno); }

std::string UdevModel(const std::string& ttyName) {
  std::string model;
#ifdef TAVOLEX_HAVE_LIBUDEV
  udev* context = udev_new();
  if (context == nullptr) return model;
  if (udev_device* device = udev_device_new_from_subsystem_sysname(context, "tty", ttyName.c_str())) {
    if (const char* value = udev_device_get_property_value(device, "ID_MODEL")) model = value;
    udev_device_unref(device);
  }
  udev_unref(context);
#else
  (void)ttyName;
#endif
  return model;
}

}  // namespace

std::string SerialPortDescription(const std::string& path) {
  std::error_code error;
  // Links are resolved first because sysfs lists a device by its kernel name: a link to
  // /dev/ttyUSB0 is looked up as ttyUSB0.
  const std::filesystem::path node = std::filesystem::canonical(path, error);
  if (error) return path;
  const std::filesystem::path sysfs = std::filesystem::path("/sys/class/tty") / node.filename();
  if (!std::filesystem::exists(sysfs, error)) return path;
  std::string model = UdevModel(node.filename().string());
  if (!model.empty()) return model;
  const std::filesystem::path driver = std::filesystem::read_symlink(sysfs / "device" / "driver", error);
  if (!error && !driver.filename().empty()) return driver.filename().string();
  return path;
}

CSerialPort::~CSerialPort() { Close(); }

std::string CSerialPort::PathForPort(int number) {
  {
    std::lock_guard lock(g_overrideMutex);
    const auto found = Overrides().find(number);
    if (found != Overrides().end()) return found->second;
  }
  std::string mapped = MappedPath(number);
  if (!mapped.empty()) return mapped;
  if (number < 1) return {};
  return "/dev/ttyS" + std::to_string(number - 1);
}

void CSerialPort::SetPathOverride(int number, const std::string& path) {
  std::lock_guard lock(g_overrideMutex);
  if (path.empty())
    Overrides().erase(number);
  else
    Overrides()[number] = path;
}

std::vector<SerialPortName> CSerialPort::ListPorts() {
  std::map<int, std::string> ports;
  std::vector<char> keys(16384);
  const DWORD length = GetPrivateProfileStringA(kSerialPortsSection, nullptr, "", keys.data(),
                                                static_cast<DWORD>(keys.size()), ProfileFilePath().c_str());
  // With a null key the profile call returns the key names in a row, each closed by a zero byte.
  // For COM3 and COM12 the index goes from 0 to 5 to 11, where the list ends.
  for (DWORD at = 0; at < length && keys[at] != 0;) {
    const std::string key(&keys[at]);
    at += static_cast<DWORD>(key.size()) + 1;
    const int number = PortNumberOfKey(key);
    if (number > 0) ports[number] = MappedPath(number);
  }
  {
    std::lock_guard lock(g_overrideMutex);
    for (const auto& [number, path] : Overrides()) ports[number] = path;
  }
  // A ttyS node exists for every possible UART; only those with a device behind them count.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ttyS", 0) != 0 || name.size() == 4) continue;
    if (!std::filesystem::exists(entry.path() / "device", error)) continue;
    // ttyS0 becomes port 1, the reverse of PathForPort.
    const int number = std::atoi(name.c_str() + 4) + 1;
    // A number that already has a mapping or an override keeps that path, in line with
    // PathForPort.
    if (ports.count(number) == 0 && MappedPath(number).empty()) ports[number] = "/dev/" + name;
  }
  std::vector<SerialPortName> list;
  for (const auto& [number, path] : ports) list.push_back({number, path, SerialPortDescription(path)});
  return list;
}

DWORD CSerialPort::Open(const std::string& path) {
  Close();
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  // O_NONBLOCK keeps the open from waiting for a carrier and later lets Write return when the
  // output buffer is full.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastErrno();
  // No sharing: a second opener (of any program that honours it) gets EBUSY.
  if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    const DWORD error = LastErrno();
    ::close(fd);
    return error;
  }
  termios2 lines{};
  if (::ioctl(fd, TCGETS2, &lines) != 0) {
    const DWORD error = LastErrno();
    ::close(fd);
    return error == ERROR_GEN_FAILURE ? ERROR_INVALID_HANDLE : error;
  }
  // Raw bytes both ways; reads return at once with what is buffered.
  lines.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  lines.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  lines.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  lines.c_cflag |= CREAD | CLOCAL;
  // A zero minimum and a zero timer let a read come back empty instead of waiting for a byte.
  lines.c_cc[VMIN] = 0;
  lines.c_cc[VTIME] = 0;
  if (::ioctl(fd, TCSETS2, &lines) != 0) {
    const DWORD error = LastErrno();
    ::close(fd);
    return error;
  }
  m_fd = fd;
  m_lines = DCB{};
  return ERROR_SUCCESS;
}

void CSerialPort::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

DWORD CSerialPort::GetState(DCB& dcb) const {
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  termios2 lines{};
  if (::ioctl(m_fd, TCGETS2, &lines) != 0) return LastErrno();
  // Starts from the record of the last successful SetState, or the defaults after Open, then
  // overwrites what the kernel can tell; DTR and RTS settings therefore come from memory.
  dcb = m_lines;
  dcb.BaudRate = lines.c_ospeed;
  dcb.ByteSize = ByteSizeOfFlags(lines.c_cflag);
  // PARENB says whether there is parity at all; CMSPAR then turns odd into mark and even into
  // space.
  if ((lines.c_cflag & PARENB) == 0)
    dcb.Parity = NOPARITY;
  else if (lines.c_cflag & CMSPAR)
    dcb.Parity = (lines.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  else
    dcb.Parity = (lines.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  dcb.StopBits = (lines.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fParity = (lines.c_iflag & INPCK) ? 1 : 0;
  dcb.fOutxCtsFlow = (lines.c_cflag & CRTSCTS) ? 1 : 0;
  dcb.fOutX = (lines.c_iflag & IXON) ? 1 : 0;
  dcb.fInX = (lines.c_iflag & IXOFF) ? 1 : 0;
  return ERROR_SUCCESS;
}

DWORD CSerialPort::SetState(const DCB& dcb) {
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  // All checks come before the device is touched, so a refused record changes nothing.
  if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
      dcb.StopBits == ONE5STOPBITS || dcb.StopBits > TWOSTOPBITS || dcb.fOutxDsrFlow ||
      dcb.fDtrControl == DTR_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE)
    return ERROR_INVALID_PARAMETER;
  termios2 lines{};
  if (::ioctl(m_fd, TCGETS2, &lines) != 0) return LastErrno();
  // The old fields are cleared first, since new bits would mix with them: CS7 set over CS8 would
  // still read as CS8.
  lines.c_cflag &= ~static_cast<tcflag_t>(CBAUD | CIBAUD | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  const tcflag_t rate = RateFlag(dcb.BaudRate);
  // The input rate has its own field, IBSHIFT bits higher; both directions get the same rate.
  lines.c_cflag |= rate | (rate << IBSHIFT) | ByteSizeFlag(dcb.ByteSize);
  lines.c_ospeed = dcb.BaudRate;
  lines.c_ispeed = dcb.BaudRate;
  switch (dcb.Parity) {
    case ODDPARITY: lines.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: lines.c_cflag |= PARENB; break;
    case MARKPARITY: lines.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: lines.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (dcb.StopBits == TWOSTOPBITS) lines.c_cflag |= CSTOPB;
  // Termios has one switch for both directions, so asking for either CTS or RTS flow control turns
  // on both.
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) lines.c_cflag |= CRTSCTS;
  lines.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF);
  if (dcb.fParity) lines.c_iflag |= INPCK;
  if (dcb.fOutX) lines.c_iflag |= IXON;
  if (dcb.fInX) lines.c_iflag |= IXOFF;
  if (::ioctl(m_fd, TCSETS2, &lines) != 0) return LastErrno();
  // A pseudo-terminal has no modem lines; a real port raises or drops DTR and RTS.
  int dtr = TIOCM_DTR;
  ::ioctl(m_fd, dcb.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
  // With handshaking the driver moves RTS itself, so it is not set by hand.
  if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) {
    int rts = TIOCM_RTS;
    ::ioctl(m_fd, dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
  }
  // Stored last, so GetState keeps the former record when the kernel refuses the new one.
  m_lines = dcb;
  return ERROR_SUCCESS;
}

DWORD CSerialPort::Read(BYTE* buffer, DWORD size, DWORD& count) {
  count = 0;
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  if (size == 0) return ERROR_SUCCESS;
  ssize_t got;
  do {
    got = ::read(m_fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  // Nothing to read yet is no failure: the result is success with a count of 0.
  if (got < 0) return errno == EAGAIN ? ERROR_SUCCESS : LastErrno();
  count = static_cast<DWORD>(got);
  return ERROR_SUCCESS;
}

DWORD CSerialPort::Write(const BYTE* data, DWORD length, DWORD timeoutMs, DWORD& count) {
  count = 0;
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Writes first and looks at the clock only when the port takes nothing, so even a time-out of 0
  // sends what fits. If 60 of 100 bytes go out, the next round starts at data + 60.
  while (count < length) {
    const ssize_t put = ::write(m_fd, data + count, length - count);
    if (put > 0) {
      count += static_cast<DWORD>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) return LastErrno();
    // Worked out anew from one deadline, so repeated waits do not add up; less than a millisecond
    // rounds to 0 and ends the call.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ERROR_TIMEOUT;
    pollfd entry{m_fd, POLLOUT, 0};
    ::poll(&entry, 1, static_cast<int>(left.count()));
  }
  return ERROR_SUCCESS;
}

DWORD CSerialPort::WaitForInput(DWORD timeoutMs) {
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  pollfd entry{m_fd, POLLIN | POLLPRI, 0};
  int ready;
  do {
    // A time-out of 0xFFFFFFFF becomes -1 in the cast, which poll takes as waiting without end.
    ready = ::poll(&entry, 1, static_cast<int>(timeoutMs));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return LastErrno();
  return ready == 0 ? ERROR_TIMEOUT : ERROR_SUCCESS;
}

DWORD CSerialPort::Purge() {
  if (m_fd < 0) return ERROR_INVALID_HANDLE;
  if (::ioctl(m_fd, TCFLSH, TCIOFLUSH) != 0) return LastErrno();
  return ERROR_SUCCESS;
}

}  // namespace platform::io
