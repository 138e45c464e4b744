// The panel download on the wire.
// LineUse: 200 KiB to the fake panel over a pty paced at 115200 baud (the panel takes a
// request as received n × 10 / 115200 s after its first byte and paces its replies the same
// way); line_use = (bytes written + read) × 10 / (elapsed × 115200), goal 0.88 or more.
// TransactAgainstLibrary: reads of 10 registers (function 3) over loopback Modbus/TCP from
// one libmodbus slave thread, by CDeviceCommLogic::Transact and by modbus_read_registers in
// the same loop; ratio = Transact's reads per second / the library's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "comm/JVQCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/drivers/SerialComm.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "platform/io/SerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 115200;
constexpr int kPackageBytes = 200 * 1024;
// Port number only, not a device: SetPathOverride maps it to the pty's path, so the serial driver
// opens the pty under this number.
constexpr int kBenchPort = 9802;

// Takes ownership of the driver and passes it to the returned manager. Callers hand the logic only
// a raw pointer from get(), so the manager is declared before the logic and outlives it.
std::unique_ptr<CSystemCommDevMG> ChannelWith(int type, std::unique_ptr<DriveInterface> driver) {
  auto channels = std::make_unique<CSystemCommDevMG>();
  channels->InstallDriver(type, std::move(driver));
  channels->UseType(type);
  return channels;
}

void LineUse(benchmark::State& state) {
  // The fake panel talks on peer and the driver opens the other end by name. Keeping port open as
  // well holds that end up, so peer sees no hang-up before the driver opens it or after it closes.
  int peer = -1, port = -1;
  char name[256] = {};
  if (::openpty(&peer, &port, name, nullptr, nullptr) != 0) {
    state.SkipWithError("no pty");
    return;
  }
  std::vector<BYTE> package(kPackageBytes);
  // 29 is odd, so every run of 256 bytes holds each value once: 1, 30, 59 and so on, wrapping at i
  // = 9, where 262 becomes 6.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<BYTE>(i * 29 + 1);
  double use = 0;
  for (auto _ : state) {
    // Declared before the server that refers to it, so it is destroyed after it.
    fake_panel::CFakePanel panel;
    auto server = fake_panel::CFakePanelServer::ServeStream(panel, peer, kBaud);
    platform::io::CSerialPort::SetPathOverride(kBenchPort, name);
    auto line = std::make_unique<CSerialComm>();
    line->Configure(kBenchPort, kBaud, 8, 2, 0, 0);
    auto channels = ChannelWith(kDriveSerial, std::move(line));
    CJVQCommLogic logic(0, nullptr);
    logic.SetChannelManager(channels.get());
    logic.SetCommandData(package.data(), static_cast<DWORD>(package.size()));
    // Setup of the panel, driver and logic stays outside the measured time; only Process is
    // inside.
    const auto start = Clock::now();
    int report = 0;
    const int result = logic.Process(UWM_COMM_DOWNLOAD, 0, 0, report);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (result != kCommOk) state.SkipWithError("download failed");
    // Ten bit times are charged per byte. Both directions are summed against the capacity of one,
    // so traffic that overlaps in time raises the figure.
    use = static_cast<double>(server->BytesIn() + server->BytesOut()) * 10.0 / (elapsed * kBaud);
  }
  state.counters["line_use"] = use;
  ::close(peer);
  ::close(port);
}
// The payload alone needs 204800 × 10 / 115200 = 17.8 s at this rate, so one iteration is enough.
BENCHMARK(LineUse)->Iterations(1)->Unit(benchmark::kSecond);

// A libmodbus slave on loopback that serves one connection after another until stopped.
class CLibrarySlave {
 public:
  CLibrarySlave() {
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    m_context = modbus_new_tcp("127.0.0.1", 0);
    m_mapping = modbus_mapping_new(0, 0, 100, 0);
    // Register i holds 3i, so a read of ten from address 0 gives 0, 3, up to 27.
    for (int i = 0; i < 100; ++i) m_mapping->tab_registers[i] = static_cast<uint16_t>(i * 3);
    m_listener = modbus_tcp_listen(m_context, 2);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because Serve uses the context, mapping and listener at once.
    m_thread = std::thread([this] { Serve(); });
  }
  // The shutdown wakes a blocked accept, which then fails and ends Serve. The join must precede
  // the frees, since the thread uses both objects. A client still connected would keep the thread
  // in modbus_receive, so clients have to disconnect first.
  ~CLibrarySlave() {
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
    modbus_mapping_free(m_mapping);
    modbus_free(m_context);
  }
  CLibrarySlave(const CLibrarySlave&) = delete;
  CLibrarySlave& operator=(const CLibrarySlave&) = delete;
  int Port() const { return m_port; }

 private:
  void Serve() {
    while (!m_stop) {
      // The accept call takes a pointer, so it gets a copy and m_listener stays intact for the
      // next round and the destructor.
      int listener = m_listener;
      if (modbus_tcp_accept(m_context, &listener) < 0) return;
      uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
      for (;;) {
        const int received = modbus_receive(m_context, query);
        // A negative result, as when the client disconnects, ends this connection and leads back
        // to accept.
        if (received < 0) break;
        if (received > 0) modbus_reply(m_context, query, received, m_mapping);
      }
      ::close(modbus_get_socket(m_context));
    }
  }

  modbus_t* m_context = nullptr;
  modbus_mapping_t* m_mapping = nullptr;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

void TransactAgainstLibrary(benchmark::State& state) {
  constexpr int kReads = 200;
  // Declared first so that it is destroyed last, after the logic and its channel.
  CLibrarySlave slave;
  auto channels = ChannelWith(kDriveModbusTcp, std::make_unique<NetTCPDrive>());
  CJVQCommLogic logic(0, nullptr);
  logic.SetChannelManager(channels.get());
  // The address goes in network byte order, the port in host order.
  logic.SetTarget(htonl(INADDR_LOOPBACK), static_cast<WORD>(slave.Port()));
  int result = 0, next = -1;
  if (!CDeviceCommLogic::OpenStep(logic, result, next)) {
    state.SkipWithError("no connection");
    return;
  }
  // The slave serves one connection at a time: ours first, then the library's.
  double ours = 0, theirs = 0;
  // Ten registers of two bytes each.
  BYTE values[20];
  // Shared by both loops. A failed read still counts in the rates, so they compare like with like
  // only when this ends at 0.
  int failures = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i) {
      tagModbusRequest request{};
      request.station = 1;
      request.function = 3;
      request.readCount = 10;
      request.readDestination = values;
      ModbusBuildRequest(request);
      if (logic.Transact(request) != kCommOk || request.state != kModbusStateAccepted) ++failures;
    }
    ours += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Our connection has to end before the library's is served. The listen backlog could let
  // modbus_connect succeed earlier, but its reads would wait while Serve was still on our
  // connection.
  CDeviceCommLogic::CloseStep(logic, result, next);
  modbus_t* client = modbus_new_tcp("127.0.0.1", slave.Port());
  modbus_set_slave(client, 1);
  if (modbus_connect(client) != 0) {
    modbus_free(client);
    state.SkipWithError("library could not connect");
    return;
  }
  uint16_t registers[10];
  const auto start = Clock::now();
  // Repeats as many rounds as the timed loop ran, so both totals cover the same number of reads.
  for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
    for (int i = 0; i < kReads; ++i)
      if (modbus_read_registers(client, 0, 10, registers) != 10) ++failures;
  theirs = std::chrono::duration<double>(Clock::now() - start).count();
  modbus_close(client);
  modbus_free(client);
  const double reads = static_cast<double>(state.iterations()) * kReads;
  state.counters["transact_per_s"] = reads / ours;
  state.counters["library_per_s"] = reads / theirs;
  // The read count cancels out: with ours at 2 s and theirs at 1 s the ratio is 0.5, half the
  // library's rate.
  state.counters["ratio"] = theirs / ours;
  state.counters["failures"] = failures;
}
BENCHMARK(TransactAgainstLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
