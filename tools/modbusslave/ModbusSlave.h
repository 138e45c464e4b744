// A Modbus slave served by libmodbus on its own thread: over TCP on 127.0.0.1 (port 0 takes
// a free one) or RTU on a serial device. Its coils, discrete inputs, holding and input
// registers are one mapping from address 0; a request outside it gets the library's
// exception reply.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

class CModbusSlave {
 public:
  static constexpr int kDefaultSize = 65536;

  explicit CModbusSlave(int coils = kDefaultSize, int registers = kDefaultSize);
  CModbusSlave(const CModbusSlave&) = delete;
  CModbusSlave& operator=(const CModbusSlave&) = delete;
  ~CModbusSlave();

  // Listens on 127.0.0.1:port and serves one client at a time; false when it cannot listen.
  // Every unit id is answered unless OnlyOwnStation was asked for first.
  bool StartTcp(int port, int station);
  // Over TCP too, answers its own station only, and a broadcast (unit 0) write; the rest is
  // left unanswered, as a line with another station on it would leave it.
  void OnlyOwnStation() { m_ownStationOnly = true; }
  // Serves the device (a serial line, even parity, 8 data bits, one stop bit).
  bool StartRtu(const std::string& device, int baud, int station);
  // Ends the serving thread and waits for it; the mapping stays.
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }
  int GetPort() const { return m_port; }
  // Requests answered (exception replies included).
  int GetRequestCount() const { return m_requests.load(); }

  uint16_t GetRegister(int address) const;
  void SetRegister(int address, uint16_t value);
  bool GetCoil(int address) const;
  void SetCoil(int address, bool on);
  // Changes the mapping under the lock the replies take.
  void Update(const std::function<void(uint16_t* registers, int registerCount, uint8_t* coils, int coilCount)>& change);
  // The same on the input registers and discrete inputs.
  void UpdateInputs(
      const std::function<void(uint16_t* registers, int registerCount, uint8_t* inputs, int inputCount)>& change);

 private:
  void ServeTcp(int listener);
  void ServeRtu();
  // One request in, one reply out; false when the connection is gone.
  bool ServeOne();
  // Whether a TCP request's unit id is for this slave.
  bool IsForThisUnit(const uint8_t* request, int length) const;

  _modbus* m_context = nullptr;
  _modbus_mapping_t* m_mapping = nullptr;
  int m_coils;
  int m_registers;
  int m_port = 0;
  int m_station = 1;
  bool m_ownStationOnly = false;
  bool m_tcp = false;
  mutable std::mutex m_lock;
  std::thread m_thread;
  std::atomic<int> m_stop{0};
  std::atomic<int> m_requests{0};
};
