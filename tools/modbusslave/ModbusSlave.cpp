#include "tools/modbusslave/ModbusSlave.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// How long one wait for a request may last before the stop flag is looked at again.
constexpr int kIndicationWaitMs = 100;
constexpr int kAcceptWaitMs = 100;
// Once a TCP request has begun, the rest of it follows at once; a request still short after
// this long has a length field that lies, and the stream is out of step.
constexpr int kRestOfRequestMs = 1000;
constexpr int kMbapSize = 7;  // transaction, protocol, length, unit id
constexpr int kRtuOverhead = 3;  // station, CRC
constexpr int kLongestRequest = 520;
constexpr int kCharacterBits = 11;

constexpr uint8_t kIllegalFunction = 1;
constexpr uint8_t kIllegalAddress = 2;
constexpr uint8_t kIllegalValue = 3;

int Word(const uint8_t* bytes) { return bytes[0] << 8 | bytes[1]; }

uint16_t Crc16(const uint8_t* data, int length) {
  uint16_t crc = 0xFFFF;
  for (int i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

bool HasGoodCrc(const uint8_t* frame, int length) {
  const uint16_t crc = Crc16(frame, length - 2);
  return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

// Waits for the descriptor to be readable; false when the time passed first.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, timeoutMs) > 0;
}

// Reads exactly `length` bytes, each piece within the time; false when they did not come.
bool ReadExactly(int fd, uint8_t* into, int length, int timeoutMs) {
  int got = 0;
  while (got < length) {
    if (!WaitReadable(fd, timeoutMs)) return false;
    const ssize_t n = ::read(fd, into + got, static_cast<std::size_t>(length - got));
    if (n <= 0) return false;
    got += static_cast<int>(n);
  }
  return true;
}

// The exception a slave gives a request of `pdu` (function first) of `length` bytes, 0 when
// it is served; the sizes are those a mapping of `bits` coils and `words` registers has.
uint8_t ExceptionFor(const uint8_t* pdu, int length, int bits, int words) {
  if (length < 1) return kIllegalValue;
  const int function = pdu[0];
  const auto countIn = [&](int lowest, int highest) { return length >= 5 && Word(pdu + 3) >= lowest && Word(pdu + 3) <= highest; };
  switch (function) {
    case 1:
    case 2:
      return countIn(1, 2000) ? 0 : kIllegalValue;
    case 3:
    case 4:
      return countIn(1, 125) ? 0 : kIllegalValue;
    // The three that echo the request must be exactly their size.
    case 5:
      if (length != 5) return kIllegalValue;
      return Word(pdu + 1) < bits ? 0 : kIllegalAddress;
    case 6:
      if (length != 5) return kIllegalValue;
      return Word(pdu + 1) < words ? 0 : kIllegalAddress;
    case 15:
      if (!countIn(1, 1968) || length < 6 || pdu[5] != (Word(pdu + 3) + 7) / 8) return kIllegalValue;
      return length >= 6 + pdu[5] ? 0 : kIllegalValue;
    case 16:
      if (!countIn(1, 123) || length < 6 || pdu[5] != 2 * Word(pdu + 3)) return kIllegalValue;
      return length >= 6 + pdu[5] ? 0 : kIllegalValue;
    case 17:
      return 0;
    case 22:
      if (length != 7) return kIllegalValue;
      return Word(pdu + 1) < words ? 0 : kIllegalAddress;
    case 23:
      if (!countIn(1, 125) || length < 10 || Word(pdu + 7) < 1 || Word(pdu + 7) > 121 || pdu[9] != 2 * Word(pdu + 7))
        return kIllegalValue;
      return length >= 10 + pdu[9] ? 0 : kIllegalValue;
    default:
      // Exception status (7), diagnostics (8), the event counters and file records among
      // them: not served here.
      return kIllegalFunction;
  }
}

}  // namespace

CModbusSlave::CModbusSlave(int coils, int registers)
    : m_mapping(modbus_mapping_new(coils, coils, registers, registers)), m_coils(coils), m_registers(registers) {}

CModbusSlave::~CModbusSlave() {
  Stop();
  if (m_mapping != nullptr) modbus_mapping_free(m_mapping);
}

bool CModbusSlave::StartTcp(int port, int station) {
  if (IsRunning() || m_mapping == nullptr) return false;
  m_context = modbus_new_tcp("127.0.0.1", port);
  if (m_context == nullptr) return false;
  m_tcp = true;
  m_station = station;
  SetStations({station});
  modbus_set_slave(m_context, station);
  const int listener = modbus_tcp_listen(m_context, 1);
  if (listener < 0) {
    modbus_free(m_context);
    m_context = nullptr;
    return false;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
  m_port = ntohs(bound.sin_port);
  m_stop.store(0);
  m_thread = std::thread([this, listener] { ServeTcp(listener); });
  return true;
}

bool CModbusSlave::StartRtu(const std::string& device, int baud, int station, char parity, int dataBits,
                            int stopBits) {
  if (IsRunning() || m_mapping == nullptr || baud <= 0) return false;
  m_context = modbus_new_rtu(device.c_str(), baud, parity, dataBits, stopBits);
  if (m_context == nullptr) return false;
  m_tcp = false;
  m_station = station;
  m_baud = baud;
  SetStations({station});
  // The library takes stations up to 247 only; the framing here answers any.
  modbus_set_slave(m_context, std::min(station, 247));
  if (modbus_connect(m_context) != 0) {
    modbus_free(m_context);
    m_context = nullptr;
    return false;
  }
  m_stop.store(0);
  m_thread = std::thread([this] { ServeRtu(); });
  return true;
}

void CModbusSlave::SetStations(const std::vector<int>& stations) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_stations = stations;
}

void CModbusSlave::Stop() {
  m_stop.store(1);
  if (m_thread.joinable()) m_thread.join();
  if (m_context != nullptr) {
    modbus_close(m_context);
    modbus_free(m_context);
    m_context = nullptr;
  }
}

int CModbusSlave::GetRequestCount(int station) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return station >= 0 && station < static_cast<int>(m_answered.size()) ? m_answered[station] : 0;
}

int CModbusSlave::GetAskedCount(int station) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return station >= 0 && station < static_cast<int>(m_asked.size()) ? m_asked[station] : 0;
}

int CModbusSlave::ReceiveTcp(uint8_t* request, int size) {
  const int fd = modbus_get_socket(m_context);
  if (!WaitReadable(fd, kIndicationWaitMs)) return 0;
  if (!ReadExactly(fd, request, kMbapSize, kRestOfRequestMs)) return -1;
  const int protocol = Word(request + 2);
  const int length = Word(request + 4);
  // The length counts the unit id and the function at least.
  if (protocol != 0 || length < 2 || kMbapSize - 1 + length > size) return -1;
  if (!ReadExactly(fd, request + kMbapSize, length - 1, kRestOfRequestMs)) return -1;
  return kMbapSize - 1 + length;
}

int CModbusSlave::ReceiveRtu(uint8_t* request, int size) {
  const int fd = modbus_get_socket(m_context);
  if (!WaitReadable(fd, kIndicationWaitMs)) return 0;
  // Three and a half characters of silence end a frame; never less than a few milliseconds,
  // which a loaded machine may put between two pieces of one frame.
  const int gapMs = std::max(5, (7 * kCharacterBits * 1000 / 2 + m_baud - 1) / m_baud);
  int length = 0;
  bool overrun = false;
  do {
    uint8_t chunk[256];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    const int room = std::min(static_cast<int>(n), size - length);
    std::copy(chunk, chunk + room, request + length);
    length += room;
    overrun = overrun || room < n;
  } while (WaitReadable(fd, gapMs));
  return overrun ? 0 : length;
}

bool CModbusSlave::IsForThisUnit(int unit, int function) const {
  const bool write = function == 5 || function == 6 || function == 15 || function == 16;
  if (m_tcp && !m_ownStationOnly) return true;
  if (m_tcp && unit == 0 && write) return true;
  return std::find(m_stations.begin(), m_stations.end(), unit) != m_stations.end();
}

bool CModbusSlave::Answer(const uint8_t* request, int length) {
  const int header = m_tcp ? kMbapSize : 1;
  const int pduLength = length - header - (m_tcp ? 0 : 2);
  const uint8_t* pdu = request + header;
  std::lock_guard<std::mutex> hold(m_lock);
  ++m_asked[request[header - 1]];
  if (!IsForThisUnit(request[header - 1], pdu[0])) return true;
  m_requests.fetch_add(1);
  ++m_answered[request[header - 1]];
  const uint8_t exception = ExceptionFor(pdu, pduLength, m_coils, m_registers);
  const int sent = exception != 0 ? ReplyException(request, exception)
                                  : modbus_reply(m_context, request, length, m_mapping);
  return sent >= 0 || (errno != EPIPE && errno != ECONNRESET);
}

// An exception's function is the request's with bit 7 set. The library adds 0x80 in a byte,
// which turns a function of 0x80 and above into another (0x81 would come back as 0x01, read
// as a coil reply), so the reply is framed here.
int CModbusSlave::ReplyException(const uint8_t* request, uint8_t code) {
  uint8_t reply[kMbapSize + 2];
  int length = 0;
  if (m_tcp) {
    std::copy(request, request + 4, reply);  // transaction and protocol, as asked
    reply[4] = 0;
    reply[5] = 3;  // unit, function, code
    reply[6] = request[6];
    reply[7] = static_cast<uint8_t>(request[kMbapSize] | 0x80);
    reply[8] = code;
    length = kMbapSize + 2;
  } else {
    reply[0] = request[0];
    reply[1] = static_cast<uint8_t>(request[1] | 0x80);
    reply[2] = code;
    const uint16_t crc = Crc16(reply, 3);
    reply[3] = static_cast<uint8_t>(crc & 0xFF);
    reply[4] = static_cast<uint8_t>(crc >> 8);
    length = 5;
  }
  const int fd = modbus_get_socket(m_context);
  for (int sent = 0; sent < length;) {
    const std::size_t rest = static_cast<std::size_t>(length - sent);
    // A client gone away is an error here, not a signal that ends the slave.
    const ssize_t n = m_tcp ? ::send(fd, reply + sent, rest, MSG_NOSIGNAL) : ::write(fd, reply + sent, rest);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    sent += static_cast<int>(n);
  }
  return length;
}

void CModbusSlave::ServeTcp(int listener) {
  while (m_stop.load() == 0) {
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, kAcceptWaitMs) <= 0) continue;
    int socket = listener;
    if (modbus_tcp_accept(m_context, &socket) < 0) continue;
    uint8_t request[kLongestRequest];
    while (m_stop.load() == 0) {
      const int length = ReceiveTcp(request, sizeof request);
      if (length < 0 || (length > 0 && !Answer(request, length))) break;
    }
    modbus_close(m_context);  // the client's connection
  }
  ::close(listener);
}

void CModbusSlave::ServeRtu() {
  uint8_t request[kLongestRequest];
  while (m_stop.load() == 0) {
    const int length = ReceiveRtu(request, sizeof request);
    // A frame too short for station, function and CRC, or one the line garbled, is not
    // answered; a broadcast (station 0) neither.
    if (length < kRtuOverhead + 1 || !HasGoodCrc(request, length) || request[0] == 0) continue;
    Answer(request, length);
  }
}

uint16_t CModbusSlave::GetRegister(int address) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return address >= 0 && address < m_registers ? m_mapping->tab_registers[address] : 0;
}

void CModbusSlave::SetRegister(int address, uint16_t value) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (address >= 0 && address < m_registers) m_mapping->tab_registers[address] = value;
}

bool CModbusSlave::GetCoil(int address) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return address >= 0 && address < m_coils && m_mapping->tab_bits[address] != 0;
}

void CModbusSlave::SetCoil(int address, bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (address >= 0 && address < m_coils) m_mapping->tab_bits[address] = on ? 1 : 0;
}

void CModbusSlave::Update(
    const std::function<void(uint16_t* registers, int registerCount, uint8_t* coils, int coilCount)>& change) {
  std::lock_guard<std::mutex> hold(m_lock);
  change(m_mapping->tab_registers, m_registers, m_mapping->tab_bits, m_coils);
}

void CModbusSlave::UpdateInputs(
    const std::function<void(uint16_t* registers, int registerCount, uint8_t* inputs, int inputCount)>& change) {
  std::lock_guard<std::mutex> hold(m_lock);
  change(m_mapping->tab_input_registers, m_registers, m_mapping->tab_input_bits, m_coils);
}
