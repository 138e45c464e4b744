/*
 * Drives the communication logic against a scripted driver, without a real device. A test queues
 * replies, builds a Modbus request and calls Transact, or fills the step table and calls Process;
 * the driver records what was written and hands out one reply per write. With the manual clock
 * installed, a wait without data moves the time forward instead of sleeping, so timeouts can be
 * checked to the millisecond. Open() must come before any exchange that should reach the driver.
 * The cyclic test at the end is different: it uses a real worker thread and real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <vector>

#include "comm/DeviceCommLogic.h"
#include "comm/ModbusRtuCodec.h"
#include "comm/support/DownloadHarness.h"
#include "comm/drivers/DriveInterface.h"
#include "platform/ui/Message.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes WithCrc(Bytes frame) {
  frame.resize(frame.size() + 2);
  // The length passed includes the two bytes just added, which is where the CRC goes: the
  // exception reply {248, 0xE0, 1} becomes five bytes long.
  ModbusAppendCrc(frame.data(), static_cast<int>(frame.size()));
  return frame;
}

// Answers each write with the next scripted reply (in one piece); silence lets a manual
// clock run out.
class CScriptedDriver : public DriveInterface {
 public:
  explicit CScriptedDriver(int type = kDriveSerial) : m_type(type) {}
  int Open() override { return m_failOpen ? 0 : 1; }
  void Close() override { ++closes; }
  int Write(const BYTE* data, int length, int) override {
    written.emplace_back(data, data + length);
    // The next reply replaces whatever was still unread. With no reply left in the queue nothing
    // new arrives, which is how a test plays a silent device.
    if (!replies.empty()) {
      m_pending = replies.front();
      replies.pop_front();
    }
    return length;
  }
  int WriteCommand(const BYTE* data, int length, BYTE, BYTE, int) override {
    commands.emplace_back(data, data + length);
    if (!replies.empty()) {
      m_pending = replies.front();
      replies.pop_front();
    }
    // Only the relay type reports the command as written. The attempt is recorded either way, so a
    // test can tell a command that was refused from one that was not tried.
    return m_type == kDriveKLNet ? length : 0;
  }
  int WaitForData(DWORD timeoutMs) override {
    if (!m_pending.empty()) return 1;
    // Moves the manual clock by the full timeout, so the caller's time budget runs out at once in
    // real time. On the real clock the call returns immediately.
    if (platform::IsManualClock()) platform::AdvanceManualClock(timeoutMs);
    return 0;
  }
  int Read(BYTE* buffer, int size, int) override {
    // Hands out at most the size asked for and keeps the rest for the next read, so a reply may be
    // picked up in parts.
    const int count = std::min(static_cast<int>(m_pending.size()), size);
    std::memcpy(buffer, m_pending.data(), static_cast<std::size_t>(count));
    m_pending.erase(m_pending.begin(), m_pending.begin() + count);
    return count;
  }
  // Drops the bytes that have already arrived. Replies still in the queue survive, since they
  // become pending only at a write, so purging before a request does not lose its answer.
  void Purge() override { m_pending.clear(); }
  int GetLastError() override { return 0; }
  int GetType() override { return m_type; }
  int IsBootMode() override { return 0; }
  void SetAddress(DWORD, WORD) override {}
  void GetAddress(DWORD&, WORD&) override {}

  std::deque<Bytes> replies;
  std::vector<Bytes> written;
  std::vector<Bytes> commands;
  int closes = 0;
  bool m_failOpen = false;

 private:
  int m_type;
  Bytes m_pending;
};

// Runs whatever steps a test puts into the command table.
class CTableLogic : public CDeviceCommLogic {
 public:
  CTableLogic() : CDeviceCommLogic(0, nullptr) {}
  // The worker is stopped while this class's table and overrides still exist; by the time the base
  // destructor runs they are gone.
  ~CTableLogic() override { StopWorker(); }
  void BuildCommandSteps() override {
    // The result of AddStep is ignored here, so a table that is too long is simply cut at the
    // limit.
    for (CommStep step : table) AddStep(step);
  }
  bool OnStepFailed(int& result, int& next) override {
    ++failures;
    return CDeviceCommLogic::OnStepFailed(result, next);
  }
  std::vector<CommStep> table;
  int failures = 0;
  int added = 0;
};

// Atomic because the cyclic test counts on the worker thread while the test thread reads.
std::atomic<int> g_stepsRun{0};

bool CountingStep(CDeviceCommLogic&, int& result, int&) {
  ++g_stepsRun;
  result = 0;
  return true;
}

bool FailingStep(CDeviceCommLogic&, int& result, int&) {
  // A value of the test's own, easy to recognise when Process returns it.
  result = 777;
  return false;
}

class DeviceCommLogicTest : public ::testing::Test {
 protected:
  // A logic whose channel's serial driver is the scripted one, opened.
  void Open(int type = kDriveSerial) {
    auto driver = std::make_unique<CScriptedDriver>(type);
    // Taken before the driver is moved into the channel manager, which owns it from then on. The
    // pointer is valid until the next Open() replaces that manager.
    m_driver = driver.get();
    m_channels = comm_test::ChannelWith(type, std::move(driver));
    m_logic.SetChannelManager(m_channels.get());
    int result = 0, next = -1;
    ASSERT_TRUE(CDeviceCommLogic::OpenStep(m_logic, result, next));
  }
  // Function 96 reading 8 registers of station 248: 8 bytes out, 21 expected back.
  static tagModbusRequest Identification(BYTE* destination) {
    tagModbusRequest request{};
    request.station = 248;
    request.function = 96;
    request.readAddress = 8900;
    request.readCount = 8;
    request.readDestination = destination;
    // Built last, because the frame is made from the fields set above.
    ModbusBuildRequest(request);
    return request;
  }
  static Bytes IdentificationReply() {
    // Station, function and a byte count of 16 for 8 registers, then the data 1 to 16 and the CRC:
    // 3 + 16 + 2 = 21 bytes.
    Bytes reply{248, 96, 16};
    for (int i = 0; i < 16; ++i) reply.push_back(static_cast<BYTE>(i + 1));
    return WithCrc(reply);
  }

  CTableLogic m_logic;
  CScriptedDriver* m_driver = nullptr;
  std::unique_ptr<CSystemCommDevMG> m_channels;
};

TEST(DeviceCommLogicBudget, GrowsWithTheFramesWithinItsLimits) {
  // The budget grows with both lengths: 261 bytes in all get 407 ms and 510 bytes get 796, while a
  // short exchange of 29 bytes stays at 200. The "enough" flag brings 407 down to 300, and the
  // relay flag raises 200 to 2000.
  const struct {
    int request, expected;
    bool enough, relay;
    DWORD budget;
  } cases[] = {
      {251, 10, false, false, 407}, {8, 21, false, false, 200}, {255, 255, false, false, 796},
      {251, 10, true, false, 300},  {8, 21, false, true, 2000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDeviceCommLogic::ReplyBudgetMs(c.request, c.expected, c.enough, c.relay), c.budget)
        << c.request << "/" << c.expected;
}

// A reply that stops short waits out its budget on the manual clock, and no longer.
TEST_F(DeviceCommLogicTest, ShortReplyWaitsItsBudgetOnTheClock) {
  comm_test::CManualTime time;
  Open();
  BYTE reply[16] = {};
  tagModbusRequest identify = Identification(reply);
  m_driver->replies.push_back({248, 96, 16, 1, 2});
  EXPECT_EQ(m_logic.Transact(identify), kCommNoReply);
  // 8 bytes out and 21 back have a budget of 200 ms, and the wait ends on the first millisecond
  // beyond it. The five bytes that did arrive are still counted.
  EXPECT_EQ(identify.elapsed, 201u);
  EXPECT_EQ(identify.receivedLength, 5);

  std::vector<BYTE> words(240, 0);
  tagModbusRequest block{};
  block.station = 248;
  block.function = 95;
  block.writeCount = 120;
  block.readCount = 1;
  block.writeData = words.data();
  block.readDestination = reply;
  ModbusBuildRequest(block);
  // 120 registers are 240 bytes of data, with 11 bytes around them. This is the long request of
  // the budget table, so the wait below ends at 407 + 1.
  ASSERT_EQ(block.requestLength, 251);
  m_driver->replies.push_back({248, 95, 0, 0});
  EXPECT_EQ(m_logic.Transact(block), kCommNoReply);
  EXPECT_EQ(block.elapsed, 408u);
}

TEST_F(DeviceCommLogicTest, RepliesOfEveryShape) {
  comm_test::CManualTime time;
  Open();
  const Bytes good = IdentificationReply();
  Bytes corrupt = good;
  // Flips bits in the last CRC byte and leaves the data as it was, so the checksum is the one
  // thing that can fail.
  corrupt.back() ^= 0x55;
  Bytes stray{0x11, 0x22, 0x33};
  stray.insert(stray.end(), good.begin(), good.end());
  Bytes longer = good;
  longer.insert(longer.end(), {1, 2, 3});
  Bytes otherStation = good;
  // The CRC is not renewed and no longer fits either. The expected result is still "no reply" and
  // not "bad CRC": a frame from another station does not count as an answer at all.
  otherStation[0] = 7;
  const struct {
    const char* name;
    Bytes reply;
    int result;
    BYTE state;
  } cases[] = {
      {"good", good, kCommOk, kModbusStateAccepted},
      {"three stray bytes first", stray, kCommOk, kModbusStateAccepted},
      {"more than expected", longer, kCommOk, kModbusStateAccepted},
      {"bad crc", corrupt, kCommBadCrc, kModbusStateBuilt},
      {"exception reply", WithCrc({248, 0xE0, 1}), kCommNoReply, kModbusStateBuilt},
      {"other station", otherStation, kCommNoReply, kModbusStateBuilt},
      {"byte count refused", WithCrc([&] {
         // Cuts off the CRC, changes the byte count from 16 to 14 and lets WithCrc add a new one.
         // The frame is then valid except for its count: Transact succeeds, but the state stops at
         // examined and does not reach accepted.
         Bytes refused(good.begin(), good.end() - 2);
         refused[2] = 14;
         return refused;
       }()),
       kCommOk, kModbusStateExamined},
      {"nothing", {}, kCommNothingArrived, kModbusStateBuilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BYTE destination[16] = {};
    tagModbusRequest request = Identification(destination);
    m_driver->replies.push_back(c.reply);
    EXPECT_EQ(m_logic.Transact(request), c.result);
    EXPECT_EQ(request.state, c.state);
    if (c.state == kModbusStateAccepted) {
      // The last of the 16 data bytes has the value 16. Finding it at index 15 shows that the data
      // was copied from the right place, also when stray bytes came first.
      EXPECT_EQ(destination[15], 16);
    }
    // The frame buffer is cleared for the next request.
    EXPECT_EQ(request.frame[0], 0);
  }
}

TEST_F(DeviceCommLogicTest, RequestsTheBuilderRefusedAndMissingDriversNeverGoOut) {
  tagModbusRequest refused{};
  refused.station = 248;
  refused.function = 3;
  refused.readCount = 0;
  ModbusBuildRequest(refused);
  // Before Open() the missing driver is reported, even for a request that the builder has refused.
  // With a driver, the refusal is the result.
  EXPECT_EQ(m_logic.Transact(refused), kCommNoDriver);
  Open();
  EXPECT_EQ(m_logic.Transact(refused), kCommRefused);
  EXPECT_TRUE(m_driver->written.empty());
}

TEST_F(DeviceCommLogicTest, OwnedBuffersAreReleased) {
  comm_test::CManualTime time;
  Open();
  BYTE unused[16];
  tagModbusRequest request = Identification(unused);
  // ownsBuffers hands these buffers over to Transact, so they must come from new. The stack array
  // served only to build the request and has to be replaced before the call.
  request.readDestination = new BYTE[16];
  request.successCounter = new BYTE(0);
  request.writeData = new BYTE[2];
  request.ownsBuffers = 1;
  m_driver->replies.push_back(IdentificationReply());
  EXPECT_EQ(m_logic.Transact(request), kCommOk);
  EXPECT_EQ(request.readDestination, nullptr);
  EXPECT_EQ(request.successCounter, nullptr);
  EXPECT_EQ(request.writeData, nullptr);
}

TEST_F(DeviceCommLogicTest, RelayCommandNeedsTheRelayAndItsOk) {
  Open(kDriveUsbHid);
  const BYTE block[4] = {1, 2, 3, 4};
  // A driver that is not the relay is turned down before anything is sent, so no command is
  // recorded.
  EXPECT_EQ(m_logic.SendKLNetCommand(block, 4, 251, 10), kCommNoDriver);
  EXPECT_TRUE(m_driver->commands.empty());

  comm_test::CManualTime time;
  Open(kDriveKLNet);
  m_driver->replies = {{'O', 'k'}};
  EXPECT_EQ(m_logic.SendKLNetCommand(block, 4, 251, 10), kCommOk);
  EXPECT_EQ(m_driver->commands.size(), 1u);
  // Three wrong answers use up three attempts: with the one command from before, four are
  // recorded. Wrong answers give "no reply", while silence below gives "nothing arrived".
  m_driver->replies = {{'n', 'o'}, {'n', 'o'}, {'n', 'o'}};
  EXPECT_EQ(m_logic.SendKLNetCommand(block, 4, 251, 10), kCommNoReply);
  EXPECT_EQ(m_driver->commands.size(), 4u);
  m_driver->replies.clear();
  EXPECT_EQ(m_logic.SendKLNetCommand(block, 4, 251, 10), kCommNothingArrived);
}

TEST_F(DeviceCommLogicTest, TableHoldsThirtyTwoSteps) {
  // One step more than the table holds: 32 run and the last is dropped without making Process
  // fail. A later AddStep returns 0 because the table is still full.
  m_logic.table.assign(33, &CountingStep);
  g_stepsRun = 0;
  int report = 0;
  EXPECT_EQ(m_logic.Process(UWM_COMM_COMMAND, 0, 0, report), kCommOk);
  EXPECT_EQ(report, 1);
  EXPECT_EQ(g_stepsRun, 32);
  EXPECT_EQ(m_logic.GetStepCount(), 32);
  EXPECT_EQ(m_logic.AddStep(&CountingStep), 0);
}

TEST_F(DeviceCommLogicTest, FailedStepKeepsItsCodeThroughTheCleanUp) {
  Open();
  m_logic.table = {&CDeviceCommLogic::OpenStep, &FailingStep, &CountingStep};
  g_stepsRun = 0;
  int report = 0;
  // The counting step after the failing one must not run, and the clean-up must not overwrite 777
  // with a result of its own.
  EXPECT_EQ(m_logic.Process(UWM_COMM_COMMAND, 0, 0, report), 777);
  EXPECT_EQ(g_stepsRun, 0);
  EXPECT_EQ(m_logic.failures, 1);
  EXPECT_EQ(m_driver->closes, 2);  // the close step ran: the channel closes it, then the logic

  // Without a driver the open fails with 110, and the close finds none (its 676 is not kept).
  m_driver->m_failOpen = true;
  EXPECT_EQ(m_logic.Process(UWM_COMM_COMMAND, 0, 0, report), kCommOpenFailed);
  // A message that is not one of the commands is left alone: the result is 0, and report, reset
  // within the call, stays 0.
  EXPECT_EQ(m_logic.Process(0x800, 0, 0, report = 0), 0);
  EXPECT_EQ(report, 0);
}

TEST_F(DeviceCommLogicTest, CloseWithoutDriver) {
  int result = 0, next = -1;
  EXPECT_FALSE(CDeviceCommLogic::CloseStep(m_logic, result, next));
  EXPECT_EQ(result, kCommCloseWithoutDriver);
}

// The repeating command reports every cycle until stopped; the cycle that sees the stop
// reports nothing.
TEST(DeviceCommLogicCyclic, RepeatsUntilStopped) {
  MSG message;
  // Looking at the queue once makes Windows create it for this thread. Results posted by the
  // worker before that would be lost.
  PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
  class CCyclicLogic : public CDeviceCommLogic {
   public:
    CCyclicLogic() : CDeviceCommLogic(GetCurrentThreadId(), nullptr) {}
    ~CCyclicLogic() override { StopWorker(); }
    void BuildCyclicSteps() override { AddStep(&CountingStep); }
  } logic;
  g_stepsRun = 0;
  ASSERT_TRUE(logic.StartCyclic(nullptr, 0));
  int reports = 0;
  // Ends after three reports or 3000 rounds, so a worker that does not report makes the test fail
  // instead of hang.
  for (int waited = 0; reports < 3 && waited < 3000; ++waited) {
    if (PeekMessage(&message, nullptr, UWM_THREAD_RESULT, UWM_THREAD_RESULT, PM_REMOVE)) {
      EXPECT_EQ(message.wParam, UWM_COMM_CYCLIC);
      ++reports;
    } else {
      Sleep(1);
    }
  }
  EXPECT_EQ(reports, 3);
  logic.StopCyclic();
  // Results already on their way are taken; then the worker falls silent.
  Sleep(50);
  while (PeekMessage(&message, nullptr, UWM_THREAD_RESULT, UWM_THREAD_RESULT, PM_REMOVE)) {}
  // The count is taken after the leftovers are drained. If it is the same 50 ms later and no
  // message has come, the worker has really stopped.
  const int runs = g_stepsRun;
  Sleep(50);
  EXPECT_FALSE(PeekMessage(&message, nullptr, UWM_THREAD_RESULT, UWM_THREAD_RESULT, PM_REMOVE));
  EXPECT_EQ(g_stepsRun, runs);
}

}  // namespace
