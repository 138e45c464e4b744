// The simulation's Modbus master against a libmodbus slave on TCP and on a socat line, and
// against a scripted peer that answers with lying byte counts.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/support/LoopbackServer.h"
#include "comm/support/PtyPair.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/ResourceTestSupport.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteMG.h"
#include "simulation/support/SocatPair.h"
#include "tools/modbusslave/ModbusSlave.h"

namespace {

using Bytes = std::vector<BYTE>;
constexpr int kWaitMs = 10000;

// Stand-ins for two screens: the plan only compares their addresses.
const CScreenBase* const kScreenA = reinterpret_cast<const CScreenBase*>(0x1000);
const CScreenBase* const kScreenB = reinterpret_cast<const CScreenBase*>(0x2000);

std::vector<WPARAM> g_statuses;

LRESULT StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UWM_SIM_COMM_STATUS) g_statuses.push_back(wParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The simulation window's stand-in: records the status codes it is sent.
class CStatusWindow {
 public:
  CStatusWindow() {
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = StatusProc;
      windowClass.lpszClassName = "SimStatusRecorder";
      return RegisterClassA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    m_hwnd = CreateWindowExA(0, "SimStatusRecorder", "status", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    g_statuses.clear();
  }
  ~CStatusWindow() { DestroyWindow(m_hwnd); }
  HWND Handle() const { return m_hwnd; }
  void Pump() const {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  int Count(WPARAM code) const {
    Pump();
    int count = 0;
    for (WPARAM status : g_statuses) count += status == code ? 1 : 0;
    return count;
  }

 private:
  HWND m_hwnd = nullptr;
};

// Waits, pumping the status window's messages, until the condition holds or the bound passes.
bool WaitUntil(const std::function<bool()>& condition, const CStatusWindow* window = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (window != nullptr) window->Pump();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

bool MemoryHolds(CHMICommManager& master, BYTE station, bool registers, DWORD address, WORD expected) {
  WORD value = 0;
  return master.GetMemory()->ReadValue(station, false, registers, address, value) && value == expected;
}

TEST(HMICommManagerFrames, WritesGoOutAsTheirFunctionsFrames) {
  struct Case {
    const char* name;
    CHMICommManager::tagCommWriteNode node;
    Bytes frame;  // without the CRC
  } cases[] = {
      {"coil on", {0, 1, 5, 1, 1}, {0x01, 0x0F, 0x00, 0x05, 0x00, 0x01, 0x01, 0xFF}},
      {"coil off", {0, 1, 5, 1, 0}, {0x01, 0x0F, 0x00, 0x05, 0x00, 0x01, 0x01, 0x00}},
      {"one register", {1, 1, 0x1234, 1, 0xABCD}, {0x01, 0x06, 0x12, 0x34, 0xAB, 0xCD}},
      {"two registers, low word first", {1, 1, 100, 2, 0x12345},
       {0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0x23, 0x45, 0x00, 0x01}},
  };
  for (const Case& c : cases) {
    BYTE frame[CHMICommManager::kBufferSize] = {};
    const int length = CHMICommManager::BuildWriteFrame(c.node, 1, frame);
    ASSERT_EQ(length, static_cast<int>(c.frame.size()) + 2) << c.name;
    EXPECT_EQ(Bytes(frame, frame + c.frame.size()), c.frame) << c.name;
    EXPECT_TRUE(ModbusCheckCrc(frame, length)) << c.name;
  }
  BYTE frame[CHMICommManager::kBufferSize] = {};
  EXPECT_EQ(CHMICommManager::BuildWriteFrame({1, 1, 0, 3, 0}, 1, frame), 0) << "three registers have no frame";
}

TEST(HMICommManagerPlan, PollVisitsTheShownScreensRunsRegistersFirst) {
  CHMICommManager master(false);
  master.AddRegisterRead(kScreenA, 1, 10, 3);
  master.AddRegisterRead(kScreenA, 1, 18, 3);  // joins 10..20
  master.AddCoilRead(kScreenA, 1, 5, 1);
  master.AddRegisterRead(kScreenB, 2, 400, 2);
  master.AddRegisterRead(kScreenA, 3, 0, 200);  // longer than one request may ask
  using Block = CHMICommManager::tagReadBlock;
  auto same = [](const Block& a, const Block& b) {
    return a.function == b.function && a.station == b.station && a.first == b.first && a.count == b.count;
  };
  EXPECT_EQ(master.NextReadBlock().function, 0) << "no screen shown";
  master.SetCurrentScreen(kScreenA);
  const Block expected[] = {{3, 1, 10, 11}, {1, 1, 5, 1}, {3, 3, 0, 125}, {3, 3, 125, 75}, {3, 1, 10, 11}};
  for (const Block& block : expected) {
    Block next = master.NextReadBlock();
    // A cycle that ends on an entry of the other screen asks for nothing.
    if (next.function == 0) next = master.NextReadBlock();
    EXPECT_TRUE(same(next, block)) << block.first << " got " << next.first << "+" << next.count;
  }
  master.SetCurrentScreen(kScreenB);
  EXPECT_TRUE(same(master.NextReadBlock(), Block{3, 2, 400, 2})) << "a screen change starts over";
  master.SetCurrentScreen(nullptr);
  EXPECT_EQ(master.NextReadBlock().function, 0);
}

TEST(HMICommManagerPlan, LocalWritesFillTheScratchAndRefuseTooMany) {
  CHMICommManager master(false);
  master.AddLocalRegisterRead(kScreenA, 8013, 6);
  master.AddLocalCoilRead(kScreenA, 40, 2);
  master.WriteLocalRegister(0, 8013, 2, 0x00020001);
  master.WriteLocalCoils(0, 40, 2, 0x80);
  master.WriteLocalRegister(0, 8015, 513, 7);  // more than the scratch holds
  WORD value = 0;
  ASSERT_TRUE(master.GetMemory()->ReadValue(0, true, true, 8014, value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(master.GetMemory()->ReadValue(0, true, true, 8015, value) && value == 7);
  ASSERT_TRUE(master.GetMemory()->ReadValue(0, true, false, 41, value));
  EXPECT_EQ(value, 0xFF80) << "the byte is widened with its sign";
}

class MasterOverTcp : public testing::Test {
 protected:
  void SetUp() override {
    CHMIExecuteMG::GetInstance().SetSeveralStations(0);
    for (int i = 0; i < 40; ++i) m_slave.SetRegister(100 + i, static_cast<uint16_t>(1000 + i));
    m_slave.SetCoil(7, true);
    ASSERT_TRUE(m_slave.StartTcp(0, 1));
    m_address = htonl(INADDR_LOOPBACK);
    m_port = static_cast<WORD>(m_slave.GetPort());
  }
  void Configure(CHMICommManager& master) {
    master.SetNotifyWindow(m_window.Handle());
    master.Configure(CHMICommManager::kConnectModbusTcp, &m_serial, 248, m_address, m_port);
  }

  CModbusSlave m_slave{10000, 10000};  // 20000 lies outside: the slave answers it with an exception
  CStatusWindow m_window;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_serial;
  DWORD m_address = 0;
  WORD m_port = 0;
};

TEST_F(MasterOverTcp, RunsArePolledAndStoredUnderTheControlsStation) {
  CHMICommManager master;
  master.AddRegisterRead(kScreenA, 1, 100, 20);
  master.AddCoilRead(kScreenA, 1, 5, 4);
  master.AddRegisterRead(kScreenB, 1, 130, 2);
  master.SetCurrentScreen(kScreenA);
  Configure(master);
  // Station 248 goes on the wire (one station in the project); values belong to station 1.
  EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 119, 1019) && MemoryHolds(master, 1, false, 7, 1); },
                        &m_window));
  EXPECT_FALSE(MemoryHolds(master, 1, true, 130, 1030)) << "screen B is not shown";
  master.SetCurrentScreen(kScreenB);
  EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 131, 1031); }, &m_window));
  m_slave.SetRegister(131, 4242);
  EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 131, 4242); }, &m_window));
  EXPECT_GE(m_window.Count(CHMICommManager::kCommStatusGood), 3);
  EXPECT_EQ(m_window.Count(CHMICommManager::kCommStatusError), 0);
}

TEST_F(MasterOverTcp, WritesAreShownFirstAndReachTheSlave) {
  CHMICommManager master(false);
  master.AddRegisterRead(kScreenA, 1, 100, 2);
  master.AddCoilRead(kScreenA, 1, 20, 1);
  master.AddRegisterRead(kScreenA, 1, 20000, 2);  // beyond the slave's registers
  Configure(master);
  master.QueueRegisterWrite(1, 100, 2, 0x12345);
  master.QueueCoilWrite(1, 20, 1, 1);
  master.QueueRegisterWrite(1, 20000, 1, 77);
  EXPECT_FALSE(master.ProcessWriteQueue());
  EXPECT_TRUE(MemoryHolds(master, 1, true, 100, 0x2345));
  EXPECT_TRUE(MemoryHolds(master, 1, true, 101, 0x0001));
  EXPECT_EQ(m_slave.GetRegister(100), 0x2345);
  EXPECT_EQ(m_slave.GetRegister(101), 0x0001);
  EXPECT_FALSE(master.ProcessWriteQueue());
  EXPECT_TRUE(MemoryHolds(master, 1, false, 20, 1));
  EXPECT_TRUE(m_slave.GetCoil(20));
  // The slave refuses the address: what it last reported is shown again, and the write is
  // not repeated.
  EXPECT_TRUE(master.ProcessWriteQueue());
  EXPECT_FALSE(MemoryHolds(master, 1, true, 20000, 77));
  EXPECT_TRUE(MemoryHolds(master, 1, true, 20000, 0));
  EXPECT_EQ(m_window.Count(CHMICommManager::kCommStatusGood), 2);
}

// A write while no connection can be made is never sent: it is counted lost, shown as an
// error, and the value shown stays what the PLC last reported.
TEST_F(MasterOverTcp, AWriteWithNoConnectionIsLost) {
  CHMICommManager master(false);
  master.AddRegisterRead(kScreenA, 1, 100, 2);
  master.SetCurrentScreen(kScreenA);
  m_slave.Stop();  // nothing listens on the port
  Configure(master);
  master.Poll();
  ASSERT_FALSE(master.IsConnected());
  m_window.Pump();
  const int errors = m_window.Count(CHMICommManager::kCommStatusError);
  master.QueueRegisterWrite(1, 100, 1, 4321);
  EXPECT_TRUE(master.ProcessWriteQueue());
  EXPECT_EQ(master.GetDroppedWriteCount(), 1);
  EXPECT_EQ(master.GetFailedWriteCount(), 0) << "a write never sent was counted as sent";
  EXPECT_TRUE(MemoryHolds(master, 1, true, 100, 0)) << "the unsent value is shown";
  m_window.Pump();
  EXPECT_GT(m_window.Count(CHMICommManager::kCommStatusError), errors);
}

TEST_F(MasterOverTcp, EveryFourthFailureReportsOnceAndReconnects) {
  CHMICommManager master;
  master.AddRegisterRead(kScreenA, 1, 20000, 4);  // the slave answers with an exception
  master.SetCurrentScreen(kScreenA);
  Configure(master);
  EXPECT_TRUE(WaitUntil([&] { return m_window.Count(CHMICommManager::kCommStatusError) >= 2; }, &m_window));
  master.SetCurrentScreen(nullptr);
  // Each report asked for a new connection: the first connect and one per report.
  EXPECT_TRUE(WaitUntil([&] {
    return m_window.Count(CHMICommManager::kCommStatusConnect) >= m_window.Count(CHMICommManager::kCommStatusError) + 1;
  }, &m_window));
  EXPECT_GE(m_slave.GetRequestCount(), 4 * m_window.Count(CHMICommManager::kCommStatusError));
  EXPECT_EQ(m_window.Count(CHMICommManager::kCommStatusGood), 0);
}

TEST_F(MasterOverTcp, AStoppedSlaveIsReportedAndFoundAgain) {
  CHMICommManager master;
  master.AddRegisterRead(kScreenA, 1, 100, 4);
  master.SetCurrentScreen(kScreenA);
  Configure(master);
  ASSERT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 100, 1000); }, &m_window));
  m_slave.Stop();
  EXPECT_TRUE(WaitUntil([&] { return m_window.Count(CHMICommManager::kCommStatusError) >= 1; }, &m_window));
  m_slave.SetRegister(100, 555);
  ASSERT_TRUE(m_slave.StartTcp(m_port, 1));
  EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 100, 555); }, &m_window));
}

// One reply with a length field that promises more than comes: the next request is answered
// on the same connection, with no error shown and no reconnection.
TEST(MasterOverTcpPeer, ABrokenReplyDoesNotHoldUpTheNextOnes) {
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  std::atomic<int> stop{0}, value{1000}, answered{0};
  std::atomic<long long> brokenAtMs{0};
  comm_test::CLoopbackServer server([&](int connection) {
    while (stop.load() == 0) {
      const Bytes request = comm_test::CLoopbackServer::ReadBytes(connection, 12);
      if (request.size() < 12) return;
      if (++answered == 4) {
        // MBAP header saying 0x20 bytes follow, then four.
        comm_test::CLoopbackServer::Send(connection, {request[0], request[1], 0, 0, 0, 0x20, request[6], 3, 2, 0x11});
        brokenAtMs.store(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count());
        value.store(4242);
        continue;
      }
      const int now = value.load();
      comm_test::CLoopbackServer::Send(connection, {request[0], request[1], 0, 0, 0, 5, request[6], 3, 2,
                                                    static_cast<BYTE>(now >> 8), static_cast<BYTE>(now)});
    }
  });
  CStatusWindow window;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  {
    CHMICommManager master;
    master.AddRegisterRead(kScreenA, 1, 100, 1);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    const DWORD address = htonl(INADDR_LOOPBACK);
    const WORD port = server.Port();
    master.Configure(CHMICommManager::kConnectModbusTcp, &serial, 248, address, port);
    EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 100, 1000); }, &window));
    EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 100, 4242); }, &window));
    const long long goodAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch()).count();
    RecordProperty("msFromBrokenReplyToNextValue", static_cast<int>(goodAt - brokenAtMs.load()));
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusError), 0);
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusConnect), 1) << "one connection throughout";
    master.Stop();
  }
  stop.store(1);
  server.Join();
}

// A peer that now and then sends a reply's header at once and its body 1 s later, after the
// header of the next reply: the stream then holds one reply's header before another's body.
// Register a holds 1000 + a; three runs of the same shape, so a header joined to another
// reply's body would show one address's values at another.
TEST(MasterOverTcpPeer, InterleavedHalfRepliesShowNoWrongValue) {
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  std::atomic<int> stop{0}, interleaved{0};
  const auto header = [](const Bytes& request) {
    const int count = request[10] << 8 | request[11];
    return Bytes{request[0], request[1], 0, 0, 0, static_cast<BYTE>(3 + 2 * count), request[6]};
  };
  const auto body = [](const Bytes& request) {
    const int first = request[8] << 8 | request[9];
    const int count = request[10] << 8 | request[11];
    Bytes bytes = {3, static_cast<BYTE>(2 * count)};
    for (int i = 0; i < count; ++i) {
      const int value = 1000 + first + i;
      bytes.push_back(static_cast<BYTE>(value >> 8));
      bytes.push_back(static_cast<BYTE>(value));
    }
    return bytes;
  };
  comm_test::CLoopbackServer server([&](int connection) {
    for (int served = 1; stop.load() == 0; ++served) {
      const Bytes request = comm_test::CLoopbackServer::ReadBytes(connection, 12);
      if (request.size() < 12) return;
      comm_test::CLoopbackServer::Send(connection, header(request));
      if (served % 5 != 0) {
        comm_test::CLoopbackServer::Send(connection, body(request));
        continue;
      }
      const auto heldSince = std::chrono::steady_clock::now();
      const Bytes next = comm_test::CLoopbackServer::ReadBytes(connection, 12);
      if (next.size() < 12) return;
      comm_test::CLoopbackServer::Send(connection, header(next));
      std::this_thread::sleep_until(heldSince + std::chrono::seconds(1));
      comm_test::CLoopbackServer::Send(connection, body(request));
      comm_test::CLoopbackServer::Send(connection, body(next));
      ++interleaved;
      ++served;
    }
  });
  CStatusWindow window;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  const DWORD addresses[] = {0, 100, 200};
  std::atomic<int> wrongShown{-1};
  {
    CHMICommManager master;
    for (DWORD address : addresses) master.AddRegisterRead(kScreenA, 1, address, 4);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    std::atomic<int> watching{1};
    std::thread watcher([&] {
      while (watching.load() != 0) {
        for (DWORD first : addresses) {
          for (DWORD a = first; a < first + 4; ++a) {
            WORD value = 0;
            if (master.GetMemory()->ReadValue(1, false, true, a, value) && value != 0 && value != 1000 + a)
              wrongShown.store(static_cast<int>(a));
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const DWORD address = htonl(INADDR_LOOPBACK);
    const WORD port = server.Port();
    master.Configure(CHMICommManager::kConnectModbusTcp, &serial, 248, address, port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (interleaved.load() < 6 && std::chrono::steady_clock::now() < deadline) {
      window.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(interleaved.load(), 6) << "the peer interleaved fewer replies than the test needs";
    EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 203, 1203); }, &window));
    watching.store(0);
    watcher.join();
    master.Stop();
  }
  stop.store(1);
  server.Join();
  EXPECT_EQ(wrongShown.load(), -1) << "address " << wrongShown.load() << " showed another address's value";
}

// A peer that answers every request 2.5 s late: later than the read loop, so each exchange
// fails within it, and the station is reported at the fourth; no late reply is taken.
TEST(MasterOverTcpPeer, RepliesLaterThanTheReadLoopAreFailures) {
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  std::atomic<int> stop{0};
  comm_test::CLoopbackServer server([&](int connection) {
    while (stop.load() == 0) {
      const Bytes request = comm_test::CLoopbackServer::ReadBytes(connection, 12);
      if (request.size() < 12) return;
      for (int i = 0; i < 250 && stop.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      comm_test::CLoopbackServer::Send(connection, {request[0], request[1], 0, 0, 0, 5, request[6], 3, 2, 0x12, 0x34});
    }
  });
  CStatusWindow window;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  {
    CHMICommManager master(false);
    master.AddRegisterRead(kScreenA, 1, 100, 1);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    const DWORD address = htonl(INADDR_LOOPBACK);
    const WORD port = server.Port();
    master.Configure(CHMICommManager::kConnectModbusTcp, &serial, 248, address, port);
    ASSERT_LT(master.GetReadWindowMs(), 2500u);
    // One run: a request every other cycle.
    for (int cycle = 0; cycle < 2 * CHMICommManager::kFailuresBeforeReconnect; ++cycle) master.Poll();
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusError), 1);
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusGood), 0) << "a reply later than the read loop was taken";
    EXPECT_FALSE(MemoryHolds(master, 1, true, 100, 0x1234));
    master.Stop();
  }
  stop.store(1);
  server.Join();
}

TEST_F(MasterOverTcp, NothingIsReportedAfterStop) {
  CHMICommManager master;
  master.AddRegisterRead(kScreenA, 1, 100, 4);
  master.SetCurrentScreen(kScreenA);
  Configure(master);
  ASSERT_TRUE(WaitUntil([&] { return m_window.Count(CHMICommManager::kCommStatusGood) >= 1; }, &m_window));
  master.Stop();
  ASSERT_TRUE(WaitUntil([&] { return !master.IsConnected(); }));
  m_window.Pump();
  g_statuses.clear();
  const int served = m_slave.GetRequestCount();
  master.QueueRegisterWrite(1, 101, 1, 9);
  // Never sent: what the PLC last reported stays shown.
  EXPECT_TRUE(WaitUntil([&] { return master.GetQueuedWriteCount() == 0; }));
  EXPECT_TRUE(MemoryHolds(master, 1, true, 101, 1001));
  m_window.Pump();
  EXPECT_TRUE(g_statuses.empty());
  EXPECT_EQ(m_slave.GetRequestCount(), served) << "nothing reached the wire";
  EXPECT_NE(m_slave.GetRegister(101), 9);
}

// The PLC's process ends: the error names the connection, and the link comes back with it.
TEST_F(MasterOverTcp, AGonePeerIsNamedAsTheConnection) {
  CHMICommManager master;
  master.AddRegisterRead(kScreenA, 1, 100, 4);
  master.SetCurrentScreen(kScreenA);
  Configure(master);
  ASSERT_TRUE(WaitUntil([&] { return MemoryHolds(master, 1, true, 100, 1000); }, &m_window));
  m_slave.Stop();
  EXPECT_TRUE(WaitUntil([&] {
    return !g_statuses.empty() && g_statuses.back() == CHMICommManager::kCommStatusError &&
           CommStatusText(g_statuses.back(), master) == "Communication Error (no connection)";
  }, &m_window));
  ASSERT_TRUE(m_slave.StartTcp(m_port, 1));
  EXPECT_TRUE(WaitUntil([&] {
    return !g_statuses.empty() && CommStatusText(g_statuses.back(), master) == "Communication Successful";
  }, &m_window));
  master.Stop();
}

TEST(MasterOverSerial, RunsAndWritesGoThroughALibmodbusSlaveOnAPtyLine) {
  resource_test::CTemporaryFolder folder;
  sim_test::CSocatPair line(folder.Path().string());
  ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
  CModbusSlave slave;
  slave.SetRegister(300, 31);
  slave.SetCoil(12, true);
  ASSERT_TRUE(slave.StartRtu(line.EndA(), 9600, 1));
  constexpr int kPort = 41;
  platform::io::CSerialPort::SetPathOverride(kPort, line.EndB());
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  settings.SetPortName("COM41");
  settings.SetBaudRate(9600);
  settings.SetParity(2);  // even
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  CStatusWindow window;
  {
    CHMICommManager master;
    EXPECT_EQ(master.GetReadLoopCount(), 128) << "before configuring";
    master.AddRegisterRead(kScreenA, 5, 300, 4);
    master.AddCoilRead(kScreenA, 5, 10, 8);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    const DWORD address = 0;
    const WORD port = 0;
    master.Configure(CHMICommManager::kConnectSerial, &settings, 1, address, port);
    EXPECT_EQ(master.GetReadLoopCount(), 60);
    EXPECT_TRUE(WaitUntil([&] { return MemoryHolds(master, 5, true, 300, 31) && MemoryHolds(master, 5, false, 12, 1); },
                          &window));
    master.QueueCoilWrite(5, 13, 1, 1);
    master.QueueRegisterWrite(5, 302, 1, 0xBEEF);
    EXPECT_TRUE(WaitUntil([&] { return slave.GetCoil(13) && slave.GetRegister(302) == 0xBEEF; }, &window));
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusError), 0);
  }
  platform::io::CSerialPort::SetPathOverride(kPort, "");
}

// A PLC that answers in turn every request it was sent, for a while each one 2 s late, with
// register a holding 1000 + a (2000 + a once it is prompt again). Three runs of the same
// shape: a late reply taken for the request in flight would show one address's value at another.
TEST(MasterOverSerial, ALateReplyIsNeverTakenForAnotherAddress) {
  comm_test::CPtyPair pty;
  constexpr int kPort = 43;
  platform::io::CSerialPort::SetPathOverride(kPort, pty.PortPath());
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  settings.SetPortName("COM43");
  settings.SetBaudRate(9600);
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  CStatusWindow window;
  std::atomic<int> stop{0}, late{1}, lateAnswers{0}, offset{1000};
  std::thread peer([&] {
    Bytes pending;
    while (stop.load() == 0) {
      const Bytes got = pty.PeerRead(1, 20);
      pending.insert(pending.end(), got.begin(), got.end());
      if (pending.size() < 8) continue;
      const Bytes request(pending.begin(), pending.begin() + 8);
      pending.erase(pending.begin(), pending.begin() + 8);
      if (late.load() != 0) {
        for (int i = 0; i < 200 && stop.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++lateAnswers;
      }
      const int address = request[2] << 8 | request[3];
      const int value = offset.load() + address;
      Bytes reply = {request[0], 0x03, 0x02, static_cast<BYTE>(value >> 8), static_cast<BYTE>(value), 0, 0};
      ModbusAppendCrc(reply.data(), static_cast<int>(reply.size()));
      pty.PeerWrite(reply);
    }
  });
  const DWORD addresses[] = {0, 100, 200};
  std::atomic<int> wrongShown{0};
  {
    CHMICommManager master;
    for (DWORD address : addresses) master.AddRegisterRead(kScreenA, 1, address, 1);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    const DWORD address = 0;
    const WORD port = 0;
    auto holdsOwn = [&](DWORD a, int base) { return MemoryHolds(master, 1, true, a, static_cast<WORD>(base + a)); };
    std::atomic<int> watching{1};
    std::thread watcher([&] {
      while (watching.load() != 0) {
        for (DWORD a : addresses) {
          WORD value = 0;
          const bool shown = master.GetMemory()->ReadValue(1, false, true, a, value) && value != 0;
          if (shown && value != 1000 + a && value != 2000 + a) wrongShown.store(static_cast<int>(value));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    master.Configure(CHMICommManager::kConnectSerial, &settings, 1, address, port);
    EXPECT_TRUE(WaitUntil([&] { return lateAnswers.load() >= 3; }, &window));
    offset.store(2000);
    late.store(0);
    const auto prompt = std::chrono::steady_clock::now();
    auto anyNew = [&] { return holdsOwn(0, 2000) || holdsOwn(100, 2000) || holdsOwn(200, 2000); };
    EXPECT_TRUE(WaitUntil(anyNew, &window));
    const auto firstRight = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] { return holdsOwn(0, 2000) && holdsOwn(100, 2000) && holdsOwn(200, 2000); }, &window));
    watching.store(0);
    watcher.join();
    RecordProperty("msToFirstRightValue",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(firstRight - prompt).count()));
  }
  EXPECT_EQ(wrongShown.load(), 0) << "a value was shown at an address that did not hold it";
  stop.store(1);
  peer.join();
  platform::io::CSerialPort::SetPathOverride(kPort, "");
}

// A peer that answers every read with a reply whose byte count lies.
TEST(MasterOverSerial, RepliesWithAnotherByteCountAreFailures) {
  comm_test::CPtyPair pty;
  constexpr int kPort = 42;
  platform::io::CSerialPort::SetPathOverride(kPort, pty.PortPath());
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  settings.SetPortName("COM42");
  settings.SetBaudRate(115200);
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  CStatusWindow window;
  std::atomic<int> stop{0};
  std::thread peer([&] {
    while (stop.load() == 0) {
      const Bytes request = pty.PeerRead(8, 50);
      if (request.size() < 8) continue;
      // Two registers asked for; 128 words "sent", all with a valid CRC.
      Bytes reply = {request[0], 0x03, 0x80};
      reply.resize(3 + 128 * 2, 0x11);
      reply.resize(reply.size() + 2);
      ModbusAppendCrc(reply.data(), static_cast<int>(reply.size()));
      pty.PeerWrite(reply);
    }
  });
  {
    CHMICommManager master(false);
    auto* run = master.AddRegisterRead(kScreenA, 1, 50, 2);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    const DWORD address = 0;
    const WORD port = 0;
    master.Configure(CHMICommManager::kConnectSerial, &settings, 1, address, port);
    // Every other poll asks for nothing: the cycle after an entry's last run moves on.
    for (int i = 0; i < 8; ++i) master.Poll();
    EXPECT_TRUE(run->values.empty()) << "nothing of the reply was stored";
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusError), 1);
    EXPECT_EQ(window.Count(CHMICommManager::kCommStatusGood), 0);
  }
  stop.store(1);
  peer.join();
  platform::io::CSerialPort::SetPathOverride(kPort, "");
}

}  // namespace

namespace {

// Requests a station answered from now until it has answered `count` more (or a bound of
// 30 s passed), as reads per second.
double ReadsPerSecond(const CModbusSlave& slave, int station, int count, const CStatusWindow& window) {
  const int before = slave.GetRequestCount(station);
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::seconds(30);
  while (slave.GetRequestCount(station) < before + count && std::chrono::steady_clock::now() < deadline) {
    window.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int answered = slave.GetRequestCount(station) - before;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return answered / seconds;
}

}  // namespace

// Three PLCs on one line, each with its own registers (station s, address 100 s + i holding
// 1000 + 100 s + i). When one is switched off the others are still read, once for each of its
// time-outs at least, the silent one is reported within four of its failures, and no value
// lands at another address.
TEST(MasterOverSerial, ASilentStationDoesNotHoldUpTheOthers) {
  resource_test::CTemporaryFolder folder;
  sim_test::CSocatPair line(folder.Path().string());
  ASSERT_TRUE(line.Ready()) << "socat did not make the pair";
  CModbusSlave slave;
  for (int station = 1; station <= 3; ++station)
    for (int i = 0; i < 4; ++i) slave.SetRegister(100 * station + i, static_cast<uint16_t>(1000 + 100 * station + i));
  ASSERT_TRUE(slave.StartRtu(line.EndA(), 9600, 1));
  slave.SetStations({1, 2, 3});
  constexpr int kPort = 44;
  platform::io::CSerialPort::SetPathOverride(kPort, line.EndB());
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri settings;
  settings.SetPortName("COM44");
  settings.SetBaudRate(9600);
  settings.SetParity(2);
  CHMIExecuteMG::GetInstance().SetSeveralStations(1);
  CStatusWindow window;
  std::atomic<int> wrongShown{0};
  double allPresent = 0, oneSilent = 0;
  int silentAsked = 0, othersAnswered = 0;
  {
    CHMICommManager master;
    for (int station = 1; station <= 3; ++station) master.AddRegisterRead(kScreenA, station, 100 * station, 4);
    master.SetCurrentScreen(kScreenA);
    master.SetNotifyWindow(window.Handle());
    std::atomic<int> watching{1};
    std::thread watcher([&] {
      while (watching.load() != 0) {
        for (int station = 1; station <= 3; ++station) {
          for (int i = 0; i < 4; ++i) {
            const DWORD address = static_cast<DWORD>(100 * station + i);
            WORD value = 0;
            const bool shown = master.GetMemory()->ReadValue(static_cast<BYTE>(station), false, true, address, value);
            if (shown && value != 0 && value != 1000 + address) wrongShown.store(value);
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const DWORD address = 0;
    const WORD port = 0;
    master.Configure(CHMICommManager::kConnectSerial, &settings, 10, address, port);
    ASSERT_TRUE(WaitUntil([&] { return MemoryHolds(master, 3, true, 300, 1300); }, &window));
    allPresent = ReadsPerSecond(slave, 1, 100, window);
    slave.SetStations({1, 2});
    window.Pump();
    g_statuses.clear();
    const auto silentSince = std::chrono::steady_clock::now();
    const int asked3 = slave.GetAskedCount(3), answered1 = slave.GetRequestCount(1);
    oneSilent = ReadsPerSecond(slave, 1, 8, window);
    silentAsked = slave.GetAskedCount(3) - asked3;
    othersAnswered = slave.GetRequestCount(1) - answered1;
    // Four time-outs of its own.
    bool flagged = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flagged && std::chrono::steady_clock::now() < deadline) {
      flagged = window.Count(CHMICommManager::kCommStatusError) >= 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("station 3 reported within %.1f s of falling silent\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - silentSince).count());
    watching.store(0);
    watcher.join();
    EXPECT_TRUE(flagged) << "the silent station was never reported";
  }
  std::printf("station 1 reads per second: %.1f with all three present, %.1f with station 3 silent\n", allPresent,
              oneSilent);
  RecordProperty("readsPerSecondAllPresent", static_cast<int>(allPresent));
  RecordProperty("readsPerSecondOneSilent", static_cast<int>(oneSilent));
  EXPECT_GT(allPresent, 0.0) << "station 1 did not answer with all three present";
  // Each time-out of the silent station costs its own read loop: the others are read in
  // every round between two of them.
  EXPECT_GE(othersAnswered, silentAsked - 1) << "station 1 was passed over while station 3 was silent";
  EXPECT_GE(othersAnswered, 8);
  EXPECT_EQ(wrongShown.load(), 0) << "a value was shown at an address that did not hold it";
  CHMIExecuteMG::GetInstance().SetSeveralStations(0);
  platform::io::CSerialPort::SetPathOverride(kPort, "");
}

namespace {

// Three PLCs (stations 1, 2 and 3, station s holding 1000 + a at 100 s + a), reached over a
// socat line or over Modbus/TCP, whose stations fall silent and come back as a test says. The
// master has no worker: the test takes it through its cycles one by one, so what is checked
// is the exchanges made, whatever the machine's load.
enum class Transport { kRtu, kTcp };

class StationsGoingSilent : public testing::TestWithParam<Transport> {
 protected:
  static constexpr int kPort = 45;
  static constexpr int kStations = 3;
  // Cycles of one round over the page: each station's run, then a cycle that moves on.
  static constexpr int kRound = 2 * kStations;

  void SetUp() override {
    for (int station = 1; station <= kStations; ++station)
      for (int i = 0; i < 4; ++i) m_slave.SetRegister(100 * station + i, static_cast<uint16_t>(1000 + 100 * station + i));
    CHMIExecuteMG::GetInstance().SetSeveralStations(1);
    DWORD address = 0;
    WORD port = 0;
    int type = CHMICommManager::kConnectSerial;
    if (GetParam() == Transport::kRtu) {
      m_line = std::make_unique<sim_test::CSocatPair>(m_folder.Path().string());
      ASSERT_TRUE(m_line->Ready()) << "socat did not make the pair";
      ASSERT_TRUE(m_slave.StartRtu(m_line->EndA(), 9600, 1));
      platform::io::CSerialPort::SetPathOverride(kPort, m_line->EndB());
      m_settings.SetPortName("COM45");
      m_settings.SetBaudRate(9600);
      m_settings.SetParity(2);
    } else {
      m_slave.OnlyOwnStation();
      ASSERT_TRUE(m_slave.StartTcp(0, 1));
      address = htonl(INADDR_LOOPBACK);
      port = static_cast<WORD>(m_slave.GetPort());
      type = CHMICommManager::kConnectModbusTcp;
    }
    m_slave.SetStations({1, 2, 3});
    for (int station = 1; station <= kStations; ++station)
      m_master.AddRegisterRead(kScreenA, station, static_cast<DWORD>(100 * station), 4);
    m_master.SetCurrentScreen(kScreenA);
    m_master.SetNotifyWindow(m_window.Handle());
    m_master.Configure(type, &m_settings, 10, address, port);
    ASSERT_LE(Cycles([&] { return MemoryHolds(m_master, 3, true, 300, 1300); }, 20 * kRound), 20 * kRound)
        << "the stations were never read";
  }
  void TearDown() override {
    m_master.Stop();
    m_slave.Stop();
    CHMIExecuteMG::GetInstance().SetSeveralStations(0);
    platform::io::CSerialPort::SetPathOverride(kPort, "");
  }

  // One cycle of the worker: the front write, then one read.
  void Cycle() {
    m_master.ProcessWriteQueue();
    m_master.Poll();
    m_window.Pump();
  }
  // Cycles until the condition holds; how many it took, `most` + 1 when it never held.
  int Cycles(const std::function<bool()>& condition, int most) {
    for (int cycles = 1; cycles <= most; ++cycles) {
      Cycle();
      if (condition()) return cycles;
    }
    return most + 1;
  }
  bool Reported(WPARAM code) {
    m_window.Pump();
    return !g_statuses.empty() && g_statuses.back() == code;
  }
  std::string StatusText() { return CommStatusText(g_statuses.empty() ? 0 : g_statuses.back(), m_master); }

  resource_test::CTemporaryFolder m_folder;
  std::unique_ptr<sim_test::CSocatPair> m_line;
  CModbusSlave m_slave;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_settings;
  CStatusWindow m_window;
  CHMICommManager m_master{false};
};

// The silent station is reported at its fourth failed exchange, a round each, while the
// others are read on; its first answer again reports the line good.
TEST_P(StationsGoingSilent, ASilentStationIsReportedWhileSilentAndClearedByItsFirstAnswer) {
  m_slave.SetStations({1, 2});
  g_statuses.clear();
  const int answered1 = m_slave.GetRequestCount(1), answered2 = m_slave.GetRequestCount(2);
  const int asked3 = m_slave.GetAskedCount(3), failed = m_master.GetFailedExchangeCount();
  const int cycles = Cycles([&] { return Reported(CHMICommManager::kCommStatusError); }, 40 * kRound);
  ASSERT_LE(cycles, 5 * kRound) << "station 3 was not reported within four rounds of its silence";
  EXPECT_EQ(StatusText(), "Communication Error (station 3)");
  EXPECT_LE(m_slave.GetAskedCount(3) - asked3, 4);
  EXPECT_GE(m_master.GetFailedExchangeCount() - failed, 4) << "reported before its fourth failure";
  EXPECT_GE(m_slave.GetRequestCount(1) - answered1, 3) << "station 1 was not read on meanwhile";
  EXPECT_GE(m_slave.GetRequestCount(2) - answered2, 3) << "station 2 was not read on meanwhile";
  // Each round of its silence reads the others and reports the error again.
  g_statuses.clear();
  Cycles([] { return false; }, kRound);
  EXPECT_TRUE(Reported(CHMICommManager::kCommStatusError));
  EXPECT_EQ(m_window.Count(CHMICommManager::kCommStatusGood), 0) << "a silent station was shown as live";

  m_slave.SetStations({1, 2, 3});
  const int back = Cycles([&] { return Reported(CHMICommManager::kCommStatusGood); }, 40 * kRound);
  // Within the round that asks it; a round more for a reply that a loaded machine made late.
  EXPECT_LE(back, 3 * kRound) << "station 3 answered, but the line was not shown good after a round";
  EXPECT_EQ(StatusText(), "Communication Successful");
}

// Nothing answers: the error says so as soon as every station has failed once with none
// answering between, rather than naming those that happened to fail four times first; also
// when one station was already silent before the others fell silent.
TEST_P(StationsGoingSilent, TheWholeLineDownIsNamedAsSuch) {
  for (const bool oneSilentFirst : {false, true}) {
    SCOPED_TRACE(oneSilentFirst ? "station 3 silent first" : "all at once");
    if (oneSilentFirst) {
      m_slave.SetStations({1, 2});
      ASSERT_LE(Cycles([&] { return StatusText() == "Communication Error (station 3)"; }, 40 * kRound), 5 * kRound);
    }
    m_slave.SetStations({});
    g_statuses.clear();
    // What the window would show after each cycle that reported an error.
    std::vector<std::string> texts;
    std::size_t seen = 0;
    const int cycles = Cycles([&] {
      if (g_statuses.size() > seen && g_statuses.back() == CHMICommManager::kCommStatusError)
        texts.push_back(StatusText());
      seen = g_statuses.size();
      return !texts.empty() && texts.back() != "Communication Error (station 3)";
    }, 40 * kRound);
    // A round asks each station once.
    EXPECT_LE(cycles, kRound + 1) << "every station failed, yet the line was not named";
    EXPECT_TRUE(Reported(CHMICommManager::kCommStatusError));
    EXPECT_EQ(StatusText(), "Communication Error (no station answers)");
    for (const std::string& text : texts)
      EXPECT_TRUE(text == "Communication Error (no station answers)" ||
                  (oneSilentFirst && text == "Communication Error (station 3)"))
          << "the dead line was shown as " << text;
    EXPECT_EQ(m_master.GetLinkState().silentStations, (std::vector<int>{1, 2, 3}));
    m_slave.SetStations({1, 2, 3});
    EXPECT_LE(Cycles([&] { return Reported(CHMICommManager::kCommStatusGood); }, 40 * kRound), 3 * kRound);
  }
}

// A write to a station that is silent when its cycle comes is tried then and never again, and
// shown at once; one that waited past its time is dropped unsent. Neither reaches the PLC
// once it answers again.
TEST_P(StationsGoingSilent, AWriteActsInItsCycleOrNotAtAll) {
  m_slave.SetStations({1, 2});
  g_statuses.clear();
  const int asked3 = m_slave.GetAskedCount(3);
  m_master.QueueRegisterWrite(3, 301, 1, 0xBEEF);
  EXPECT_TRUE(m_master.ProcessWriteQueue()) << "the write stayed queued";
  EXPECT_TRUE(Reported(CHMICommManager::kCommStatusError)) << "the failed write was not shown";
  EXPECT_TRUE(WaitUntil([&] { return m_slave.GetAskedCount(3) > asked3; })) << "the write never went out";
  EXPECT_TRUE(MemoryHolds(m_master, 3, true, 301, 1301)) << "a write the PLC did not take is shown";

  // Its time passes while nothing is sent: it is dropped, unsent.
  m_master.QueueRegisterWrite(3, 302, 1, 0xCAFE);
  const ULONGLONG queued = GetTickCount64();
  while (GetTickCount64() - queued <= CHMICommManager::kWriteLifetimeMs) m_master.Poll();
  m_slave.SetStations({1, 2, 3});
  EXPECT_TRUE(m_master.ProcessWriteQueue());
  EXPECT_EQ(m_master.GetDroppedWriteCount(), 1);

  EXPECT_LE(Cycles([&] { return Reported(CHMICommManager::kCommStatusGood); }, 40 * kRound), 3 * kRound);
  EXPECT_EQ(m_master.GetQueuedWriteCount(), 0);
  EXPECT_NE(m_slave.GetRegister(301), 0xBEEF) << "the write reached the PLC after its cycle";
  EXPECT_NE(m_slave.GetRegister(302), 0xCAFE) << "the dropped write reached the PLC";
  // A write in time to an answering station still acts.
  m_master.QueueRegisterWrite(3, 303, 1, 0x1234);
  EXPECT_TRUE(m_master.ProcessWriteQueue());
  EXPECT_EQ(m_slave.GetRegister(303), 0x1234);
  EXPECT_TRUE(MemoryHolds(m_master, 3, true, 303, 0x1234));
}

INSTANTIATE_TEST_SUITE_P(Transports, StationsGoingSilent, testing::Values(Transport::kRtu, Transport::kTcp),
                         [](const testing::TestParamInfo<Transport>& info) {
                           return info.param == Transport::kRtu ? std::string("Rtu") : std::string("Tcp");
                         });

}  // namespace
