// A Modbus slave served by libmodbus on its own thread: over TCP on 127.0.0.1 (port 0 takes
// a free one) or RTU on a serial device. Its coils, discrete inputs, holding and input
// registers are one mapping from address 0; a request outside it gets the library's
// exception reply.
//
// Requests are framed here, not by the library: a TCP request by its MBAP length, an RTU
// request by the silence after it. So a request of a function the slave does not serve, or
// one with a count no slave takes, is answered at once with the exception a slave gives
// (01 and 03), and the stream stays in step.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  // Serves the device (a serial line; parity 'N', 'E' or 'O'). Stations 1 to 255.
  bool StartRtu(const std::string& device, int baud, int station, char parity = 'E', int dataBits = 8,
                int stopBits = 1);
  // The stations it answers as from now on, as several PLCs on one line would; a station
  // left out is silent. Replaces its own station.
  void SetStations(const std::vector<int>& stations);
  // Ends the serving thread and waits for it; the mapping stays.
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }
  int GetPort() const { return m_port; }
  // Requests answered (exception replies included).
  int GetRequestCount() const { return m_requests.load(); }
  // Requests answered per station over a serial line, 0 for a station never asked.
  int GetRequestCount(int station) const;
  // Requests that named the station, answered or left unanswered.
  int GetAskedCount(int station) const;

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
  // Reads one request of the connection; its length, 0 when none came in a while, -1 when
  // the connection is gone or out of step.
  int ReceiveTcp(uint8_t* request, int size);
  int ReceiveRtu(uint8_t* request, int size);
  // Answers one framed request; false when the connection is gone.
  bool Answer(const uint8_t* request, int length);
  // The exception reply to a request, framed as the request was; the count sent, -1 on failure.
  int ReplyException(const uint8_t* request, uint8_t code);
  // Whether a request's station or unit id is for this slave.
  bool IsForThisUnit(int unit, int function) const;

  _modbus* m_context = nullptr;
  _modbus_mapping_t* m_mapping = nullptr;
  int m_coils;
  int m_registers;
  int m_port = 0;
  int m_station = 1;
  int m_baud = 9600;
  bool m_ownStationOnly = false;
  bool m_tcp = false;
  std::vector<int> m_stations;  // under m_lock
  std::vector<int> m_answered = std::vector<int>(256, 0);  // under m_lock
  std::vector<int> m_asked = std::vector<int>(256, 0);     // under m_lock
  mutable std::mutex m_lock;
  std::thread m_thread;
  std::atomic<int> m_stop{0};
  std::atomic<int> m_requests{0};
};
