#include "tools/modbusslave/ModbusSlave.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// How long one wait for a request may last before the stop flag is looked at again.
constexpr uint32_t kIndicationWaitUs = 100000;
constexpr int kAcceptWaitMs = 100;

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
  modbus_set_indication_timeout(m_context, 0, kIndicationWaitUs);
  m_stop.store(0);
  m_thread = std::thread([this, listener] { ServeTcp(listener); });
  return true;
}

bool CModbusSlave::StartRtu(const std::string& device, int baud, int station) {
  if (IsRunning() || m_mapping == nullptr) return false;
  m_context = modbus_new_rtu(device.c_str(), baud, 'E', 8, 1);
  if (m_context == nullptr) return false;
  m_tcp = false;
  m_station = station;
  modbus_set_slave(m_context, station);
  if (modbus_connect(m_context) != 0) {
    modbus_free(m_context);
    m_context = nullptr;
    return false;
  }
  modbus_set_indication_timeout(m_context, 0, kIndicationWaitUs);
  m_stop.store(0);
  m_thread = std::thread([this] { ServeRtu(); });
  return true;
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

bool CModbusSlave::ServeOne() {
  uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
  const int length = modbus_receive(m_context, request);
  if (length == 0) return true;  // addressed to another station
  if (length < 0) return errno == ETIMEDOUT;
  if (!IsForThisUnit(request, length)) return true;
  std::lock_guard<std::mutex> hold(m_lock);
  m_requests.fetch_add(1);
  return modbus_reply(m_context, request, length, m_mapping) >= 0 || errno != EPIPE;
}

bool CModbusSlave::IsForThisUnit(const uint8_t* request, int length) const {
  constexpr int kUnitOffset = 6;  // after the MBAP header's transaction, protocol and length
  if (!m_tcp || !m_ownStationOnly || length <= kUnitOffset + 1) return true;
  const int unit = request[kUnitOffset];
  const int function = request[kUnitOffset + 1];
  const bool write = function == 5 || function == 6 || function == 15 || function == 16;
  return unit == m_station || (unit == 0 && write);
}

void CModbusSlave::ServeTcp(int listener) {
  while (m_stop.load() == 0) {
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, kAcceptWaitMs) <= 0) continue;
    int socket = listener;
    if (modbus_tcp_accept(m_context, &socket) < 0) continue;
    while (m_stop.load() == 0 && ServeOne()) {
    }
    modbus_close(m_context);  // the client's connection
  }
  ::close(listener);
}

void CModbusSlave::ServeRtu() {
  while (m_stop.load() == 0) {
    if (!ServeOne()) modbus_flush(m_context);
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
