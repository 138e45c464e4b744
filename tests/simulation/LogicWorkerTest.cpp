// The simulated panel's logic on a manual clock: the page register, the logic time from the
// clock registers, alarm events and their bounded history, and a stopped worker.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "support/SimulatedProject.h"

namespace {

// Base of the faked PC clock, in seconds. The fixture adds the whole seconds of m_tick, so a tick
// of 1200 reads as 1700000001.
constexpr LONGLONG kPcTime = 1700000000;

// Runs the logic on the test's own thread, with time that moves only when a test changes m_tick.
// The member order matters: m_logic is given pointers to m_screens and m_master, so both must be
// built before it and destroyed after it.
class LogicWorker : public testing::Test {
 protected:
  void SetUp() override {
    m_screens.SetProject(&m_sample.Project());
    m_logic.SetClocks([this] { return m_tick; }, [this] { return kPcTime + static_cast<LONGLONG>(m_tick / 1000); });
    m_logic.SetProject(&m_sample.Project());
    m_run = m_memory.AddRegisterRange(1, 100, 20);
  }
  void Store(DWORD address, std::vector<WORD> values) {
    m_memory.Store(1, true, address, values.data(), static_cast<DWORD>(values.size()));
  }
  // One evaluation pass, 200 ms after the last.
  int Pass() {
    m_tick += 200;
    return m_logic.Tick();
  }
  // The threshold is stored as four bytes, lowest first: 0x40490FDB becomes DB 0F 49 40. A float
  // threshold is therefore passed as its bit pattern. m_alarms owns the node, and the returned
  // pointer stays valid when the vector grows because the nodes are held by unique_ptr.
  const CAlarmDataNode* AddAlarm(int dataType, int condition, DWORD threshold) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->Info().dataType = dataType;
    alarm->Info().condition = condition;
    for (int i = 0; i < 4; ++i) alarm->Info().triggerValue[i] = static_cast<BYTE>(threshold >> (8 * i));
    m_alarms.push_back(std::move(alarm));
    return m_alarms.back().get();
  }

  sim_test::CSimulatedProject m_sample;
  CHMICommManager m_master{false};
  CHMIExecuteDrawMG m_screens{&m_master};
  CHMIExecuteLogicProcess m_logic{&m_screens, &m_master, false};
  CHMICombinScrsNumberGroup m_memory;
  CNumberGroup::tagNumberNode* m_run = nullptr;
  ULONGLONG m_tick = 1000;
  std::vector<std::unique_ptr<CAlarmDataNode>> m_alarms;
};

TEST_F(LogicWorker, PageRegisterSwitchesOnlyWhenItChanges) {
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobPageRegister, &m_sample, 100, 100, &m_memory, m_run);
  Store(100, {3});
  EXPECT_EQ(Pass(), 0);
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(0)) << "the value at start is only remembered";
  Store(100, {3});
  Pass();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(0));
  Store(100, {2});
  Pass();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(1));
  // The screen is moved by hand while the register still holds 2. That way the next steps can show
  // that 0 leaves page 0 up and that the following 2 switches away from it.
  m_screens.GotoScreenIndex(0);
  Store(100, {0});
  Pass();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(0)) << "0 selects no page";
  Store(100, {2});
  Pass();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(1)) << "0 was remembered, so 2 is a change";
  // A pass is due only 200 ms after the last one.
  Store(100, {1});
  m_tick += 50;
  m_logic.Tick();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(1));
  // 250 ms have now gone by since the last evaluated pass, so the 1 is acted on. The early Tick
  // did not use up the change.
  Pass();
  EXPECT_EQ(m_screens.GetCurrentScreen(), m_sample.Page(0));
}

TEST_F(LogicWorker, LogicTimeFollowsAValidPanelClock) {
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobClock, &m_sample, 100, 105, &m_memory, m_run);
  struct Case {
    std::vector<WORD> clock;  // second, minute, hour, day, month, year
    bool panelTime;
  } cases[] = {
      {{5, 4, 3, 2, 1, 1990}, false},
      {{5, 4, 3, 30, 2, 1991}, true},  // normalised to 2 March
      {{5, 4, 3, 2, 13, 2020}, false},
      {{5, 4, 3, 32, 1, 2020}, false},
  };
  // The cases share one job, so the two after the valid date also show that a bad date returns the
  // logic to PC time instead of keeping the last panel time.
  for (const Case& c : cases) {
    Store(100, c.clock);
    Pass();
    if (!c.panelTime) {
      EXPECT_EQ(m_logic.GetLogicTime(), kPcTime + static_cast<LONGLONG>(m_tick / 1000)) << c.clock[5];
      continue;
    }
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so this is 2 March 1991. February had 28
    // days that year, which puts day 30 two days into March.
    date.tm_year = 91;
    date.tm_mon = 2;
    date.tm_mday = 2;
    date.tm_hour = 3;
    date.tm_min = 4;
    date.tm_sec = 5;
    date.tm_isdst = -1;
    EXPECT_EQ(m_logic.GetLogicTime(), static_cast<LONGLONG>(std::mktime(&date)));
  }
}

TEST_F(LogicWorker, AlarmsRecordTheirChanges) {
  const CAlarmDataNode* high = AddAlarm(2, 2, 100);       // unsigned word greater than 100
  const CAlarmDataNode* bit = AddAlarm(0, 5, 1);          // a bit equal to 1, whatever the code
  const CAlarmDataNode* real = AddAlarm(5, 4, 0x40490FDB);  // float less than 3.14159
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobAlarm, high, 100, 100, &m_memory, m_run);
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobAlarm, bit, 101, 101, &m_memory, m_run);
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobAlarm, real, 102, 103, &m_memory, m_run);
  // The float takes two registers, low word first: 0x0000 and 0x4049 form 0x40490000, just below
  // the threshold 0x40490FDB. The bit in register 101 is 0, so its alarm starts inactive.
  Store(100, {150, 0, 0x0000, 0x4049});  // 3.140625: true at start
  Pass();
  // This is a copy, so it has to be fetched again after each pass that may add events.
  auto events = m_logic.GetAlarmInfoNodes();
  ASSERT_EQ(events.size(), 2u) << "alarms true at start occur once, false ones not at all";
  EXPECT_EQ(events[0].alarm, high);
  EXPECT_EQ(events[0].state, 1);
  EXPECT_EQ(events[1].alarm, real);
  Pass();
  EXPECT_EQ(m_logic.GetAlarmInfoNodes().size(), 2u);

  // 100 is not greater than 100, so the first alarm ends, while the bit alarm begins. Registers
  // 102 and 103 keep their values, so the float alarm stays active and adds no event.
  Store(100, {100, 1});
  Pass();
  events = m_logic.GetAlarmInfoNodes();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].alarm, high);
  EXPECT_EQ(events[2].state, 0);
  EXPECT_EQ(events[3].alarm, bit);
  EXPECT_EQ(events[3].time, m_logic.GetLogicTime());
  int cursor = 0;
  tagAlarmEventRecord active;
  ASSERT_EQ(m_logic.GetNextActiveAlarm(cursor, active), 1);
  EXPECT_EQ(active.alarm, real);
  ASSERT_EQ(m_logic.GetNextActiveAlarm(cursor, active), 1);
  EXPECT_EQ(active.alarm, bit);
  EXPECT_EQ(cursor, 0) << "back to the first after the last";
  // The cursor counts active alarms, not events. Two are active, at 0 and 1, so 2 is past the end:
  // nothing is returned and the cursor stays put.
  cursor = 2;
  EXPECT_EQ(m_logic.GetNextActiveAlarm(cursor, active), 0);
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(m_logic.IsAlarmActive(tagAlarmEventRecord{0, 0, high}), 0);
}

TEST_F(LogicWorker, TheHistoryIsTrimmedAndTheSnapshotRebuilt) {
  const CAlarmDataNode* alarm = AddAlarm(1, 0, 0);
  // Each record carries its index as its time, so the times left after trimming tell which records
  // were dropped.
  for (int i = 0; i < 8000; ++i) m_logic.RecordAlarmEvent({i, i % 2, alarm});
  EXPECT_EQ(m_logic.GetAlarmInfoNodes().size(), 8000u);
  m_logic.RecordAlarmEvent({8000, 1, alarm});
  const std::vector<tagAlarmEventRecord>& events = m_logic.GetAlarmInfoNodes();
  // The 8001st record triggers the trim: the oldest 3000 go, and times 3000 to 8000 remain, which
  // is 5001 records.
  ASSERT_EQ(events.size(), 5001u);
  EXPECT_EQ(events.front().time, 3000);
  EXPECT_EQ(events.back().time, 8000);
}

TEST_F(LogicWorker, AStoppedWorkerDoesNotEvaluate) {
  m_logic.AddParameterJob(CHMIExecuteLogicProcess::kJobPageRegister, &m_sample, 100, 100, &m_memory, m_run);
  m_logic.Stop();
  // Pass still moves the clock by 200 ms, so the result comes from the stop and not from a pass
  // that was not yet due.
  EXPECT_EQ(Pass(), CHMIExecuteLogicProcess::kAborted);
  m_logic.RunRequests();
  EXPECT_EQ(m_logic.GetRequests(), 0) << "stop clears the run and stop requests";
}

TEST(LogicWorkerThread, RunsPassesUntilStopped) {
  sim_test::CSimulatedProject sample;
  CHMICommManager master(false);
  CHMIExecuteDrawMG screens(&master);
  screens.SetProject(&sample.Project());
  CHMICombinScrsNumberGroup memory;
  CNumberGroup::tagNumberNode* run = memory.AddRegisterRange(1, 100, 1);
  const WORD first = 1;
  memory.Store(1, true, 100, &first, 1);
  {
    // The inner block ends the worker's life before the screens and the memory it uses go away.
    CHMIExecuteLogicProcess logic(&screens, &master);
    logic.SetProject(&sample.Project());
    logic.AddParameterJob(CHMIExecuteLogicProcess::kJobPageRegister, &sample, 100, 100, &memory, run);
    logic.Start();
    // Both waits share this one deadline, so a worker that hangs fails the test instead of
    // blocking it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto waitFor = [&](auto done) {
      while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
      return done();
    };
    // The logic time stays 0 until a pass sets it. Without this wait, 3 could be stored before the
    // first pass, be remembered as the value at start and never switch the page.
    ASSERT_TRUE(waitFor([&] { return logic.GetLogicTime() != 0; })) << "the first pass ran";
    const WORD third = 3;
    memory.Store(1, true, 100, &third, 1);
    EXPECT_TRUE(waitFor([&] { return screens.GetCurrentScreen() == sample.Page(2); }));
    logic.Stop();
  }
  EXPECT_EQ(screens.GetCurrentScreen(), sample.Page(2));
}

}  // namespace
