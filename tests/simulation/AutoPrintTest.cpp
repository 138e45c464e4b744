// The simulated panel's alarm tickets: the micro-printer's command bytes, and the printing
// worker on a pseudo-terminal standing in for the printer's serial line, fed by the logic
// worker's raised alarms.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "comm/support/PtyPair.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/AutoPrintMG.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "platform/io/SerialPort.h"
#include "platform/win/SystemTime.h"
#include "simulation/HMIAutoPrintMG.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/YokoPrinter.h"
#include "support/SimulatedProject.h"

namespace {

using TicketBytes = std::vector<unsigned char>;

// The bytes are copied out, so the result stays valid when the printer is cleared, written to
// again or destroyed.
TicketBytes PrinterBufferOf(const CPrintersBase& printer) {
  int length = 0;
  const BYTE* bytes = printer.GetBuffer(length);
  return TicketBytes(bytes, bytes + length);
}

TicketBytes JoinTicketBytes(std::initializer_list<TicketBytes> parts) {
  TicketBytes all;
  for (const TicketBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TicketBytes TicketTextBytes(const std::string& text) { return TicketBytes(text.begin(), text.end()); }

// Each ticket line: initialise, left, plain; the text; its line feeds.
TicketBytes TicketLine(const std::string& text, int feeds) {
  // Eight command bytes stand before the text, so an empty line with one feed is 9 bytes long. The
  // last test uses that to work out how much it has to read.
  return JoinTicketBytes({{0x1B, 0x40, 0x1B, 0x61, 0x00, 0x1B, 0x21, 0x00}, TicketTextBytes(text), TicketBytes(feeds, 0x0A)});
}

TEST(YokoPrinter, CommandsAreTheTicketPrintersBytes) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because none of the lambdas captures anything; each
    // works only on the printer it is handed.
    void (*append)(CYokoPrinter&);
    TicketBytes expected;
  };
  // Out-of-range arguments are clamped and not refused: alignment 5 becomes 2 and -1 becomes 0,
  // and an STDP value of 50 becomes 39, or 0x27. In the style byte bold is 0x08 and underline
  // 0x80, so both together give 0x88. Even an empty text sends its eight command bytes.
  const Case cases[] = {
      {"alignment 5 is right", [](CYokoPrinter& p) { p.AddText("A", 5, false, false); },
       {0x1B, 0x40, 0x1B, 0x61, 0x02, 0x1B, 0x21, 0x00, 'A'}},
      {"alignment -1 is left", [](CYokoPrinter& p) { p.AddText("", -1, true, false); },
       {0x1B, 0x40, 0x1B, 0x61, 0x00, 0x1B, 0x21, 0x08}},
      {"bold and underline", [](CYokoPrinter& p) { p.AddText("ab", 1, true, true); },
       {0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1B, 0x21, 0x88, 'a', 'b'}},
      {"STDP 50 is 39", [](CYokoPrinter& p) { p.AppendSTDP(50); }, {0x1B, '#', '#', 'S', 'T', 'D', 'P', 0x27}},
      {"STDP below 0 is 0", [](CYokoPrinter& p) { p.AppendSTDP(-4); }, {0x1B, '#', '#', 'S', 'T', 'D', 'P', 0x00}},
      {"STSP as given", [](CYokoPrinter& p) { p.AppendSTSP(7); }, {0x1B, '#', '#', 'S', 'T', 'S', 'P', 0x07}},
      {"line feeds", [](CYokoPrinter& p) { p.LineFeed(3); }, {0x0A, 0x0A, 0x0A}},
      {"cleared", [](CYokoPrinter& p) { p.LineFeed(2); p.Clear(); }, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a new printer, so no bytes of the one before can appear in its result.
    CYokoPrinter printer;
    c.append(printer);
    EXPECT_EQ(PrinterBufferOf(printer), c.expected) << c.what;
  }
}

// A line longer than the buffer is cut at its end; nothing is written past it.
TEST(YokoPrinter, AppendsPastTheBufferAreCut) {
  CYokoPrinter printer;
  const std::string longText(2000, 'x');
  printer.AddText(longText.c_str(), 0, false, false);
  printer.LineFeed(4);
  printer.AppendSTDP(1);
  // The text alone overfills the buffer, so the line feeds and the STDP command find no room. An
  // 'x' as the last byte shows that they were dropped and did not overwrite what was there.
  const TicketBytes buffer = PrinterBufferOf(printer);
  ASSERT_EQ(buffer.size(), static_cast<std::size_t>(CYokoPrinter::kBufferSize));
  EXPECT_EQ(buffer.back(), 'x');
  // Clearing must make the whole buffer usable again after an overflow, so that a single line feed
  // is then the only content.
  printer.Clear();
  printer.LineFeed(1);
  EXPECT_EQ(PrinterBufferOf(printer), TicketBytes{0x0A});
}

TEST(YokoPrinter, OnlyTypeOneHasAPrinter) {
  EXPECT_NE(CreatePrinter(1), nullptr);
  EXPECT_EQ(CreatePrinter(0), nullptr);
  EXPECT_EQ(CreatePrinter(2), nullptr);
}

// The same number goes into the path override and into the port name, so opening this COM port
// leads to the pseudo-terminal.
constexpr int kPrinterPort = 61;

// The printer's COM port is a pseudo-terminal; the project's alarm printer set covers the
// alarms `first`..`last`.
class AutoPrint : public testing::Test {
 protected:
  void SetUp() override {
    platform::io::CSerialPort::SetPathOverride(kPrinterPort, m_line.PortPath());
    m_serial.SetPortName(("COM" + std::to_string(kPrinterPort)).c_str());
    m_serial.SetBaudRate(9600);
  }
  // The override is set through a static function and would outlast this fixture, while the
  // terminal it names goes away with m_line. It is therefore replaced after each test.
  void TearDown() override { platform::io::CSerialPort::SetPathOverride(kPrinterPort, ""); }

  // The set is written into the project and not into the printing worker, so a test may change it
  // before or after Start. Both ends of the alarm range are included.
  void UseSet(BYTE first, BYTE last, DWORD printerType = 1) {
    CAutoPrintMG::tagAutoPrintNode set;
    set.key = CAutoPrintMG::kAlarmPrinterKey;
    set.printerType = printerType;
    set.firstAlarmType = first;
    set.lastAlarmType = last;
    // The 32 characters fill the title field to its last byte, so whoever reads it has to stop at
    // the field's size. A string copy would write its terminator behind the field.
    std::memcpy(set.title, "Boiler house, line 3 - alarms!!!", sizeof set.title);  // no terminator
    m_sample.Project().GetAutoPrintMG()->SetSet(CAutoPrintMG::kAlarmPrinterKey, set);
  }
  // There is a single alarm object per fixture, and each call overwrites it. Event records keep
  // its address, so the alarm must not be changed while an earlier event is still waiting to be
  // printed.
  CAlarmDataNode& Alarm(int number, const char* text) {
    m_alarm.Info().number = number;
    m_alarm.SetText(text);
    return m_alarm;
  }
  // 5 March 2024, 08:30:00 on this machine's clock.
  static LONGLONG AlarmTime() {
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. With tm_isdst at
    // -1, mktime works out daylight saving itself, and the ticket shows 08:30:00 in any time zone.
    tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 8;
    local.tm_min = 30;
    local.tm_isdst = -1;
    return static_cast<LONGLONG>(std::mktime(&local));
  }
  bool WaitConnected() {
    // The connection is made in the background after Start, so it has to be waited for. The limit
    // of 60 seconds turns a port that never opens into a failed test and not an endless one.
    const ULONGLONG start = GetTickCount64();
    while (!m_printing.IsConnected() && GetTickCount64() - start < 60000) Sleep(1);
    return m_printing.IsConnected();
  }

  // Members are destroyed in reverse order. m_printing comes last here, so it goes first, while
  // the line, the project and the alarm it works with still exist.
  comm_test::CPtyPair m_line;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri m_serial;
  sim_test::CSimulatedProject m_sample;
  CAlarmDataNode m_alarm;
  CHMIAutoPrintMG m_printing;
};

TEST_F(AutoPrint, ARaisedAlarmInTheSetsRangePrintsItsTicket) {
  UseSet(1, 7);
  m_printing.Start(m_serial, &m_sample.Project());
  ASSERT_TRUE(WaitConnected());
  // Alarm 7 sits exactly on the upper end of the set 1 to 7, which checks that the end belongs to
  // the range. The ticket is the title, the time, a rule of 32 dashes and the indented alarm text
  // with two feeds.
  const tagAlarmEventRecord event{AlarmTime(), 1, &Alarm(7, "Boiler pressure high")};
  m_printing.OnAlarm(&event);
  const TicketBytes expected = JoinTicketBytes({TicketLine("Boiler house, line 3 - alarms!!!", 1), TicketLine("2024/03/05 08:30:00", 1),
                                 TicketLine(std::string(32, '-'), 1), TicketLine("  Boiler pressure high", 2)});
  EXPECT_EQ(m_line.PeerRead(expected.size()), expected);
}

TEST_F(AutoPrint, AlarmsOutsideTheRangeOrClearedOrWithoutASetAreNotPrinted) {
  m_printing.Start(m_serial, &m_sample.Project());
  const tagAlarmEventRecord raised{AlarmTime(), 1, &Alarm(7, "Boiler pressure high")};
  m_printing.OnAlarm(&raised);
  EXPECT_FALSE(m_printing.IsPending()) << "the project has no alarm printer set";
  // The worker is already running. That the new range counts from the next alarm on shows that the
  // set is looked up for each alarm and not once at Start.
  UseSet(1, 5);
  m_printing.OnAlarm(&raised);
  EXPECT_FALSE(m_printing.IsPending()) << "alarm 7 lies outside 1..5";
  UseSet(1, 7);
  const tagAlarmEventRecord cleared{AlarmTime(), 0, &m_alarm};
  m_printing.OnAlarm(&cleared);
  m_printing.OnAlarm(nullptr);
  EXPECT_FALSE(m_printing.IsPending()) << "only raised alarms print";
  // The same event that was turned down twice is accepted now, so the refusals above came from the
  // set and its range and not from the event itself.
  m_printing.OnAlarm(&raised);
  EXPECT_TRUE(m_printing.IsPending());
}

// The logic worker hands its raised alarms to the printing worker as they occur.
TEST_F(AutoPrint, TheLogicWorkersRaisedAlarmIsPrinted) {
  UseSet(1, 9);
  m_printing.Start(m_serial, &m_sample.Project());
  ASSERT_TRUE(WaitConnected());
  CHMICommManager master(false);
  CHMIExecuteDrawMG screens(&master);
  CHMIExecuteLogicProcess logic(&screens, &master, false);
  CHMICombinScrsNumberGroup memory;
  ULONGLONG tick = 1000;
  // The logic worker gets its time from these functions. `tick` is captured by reference, so
  // adding to it moves the worker's clock without any waiting, while the alarm time stays fixed.
  logic.SetClocks([&] { return tick; }, [&] { return AlarmTime(); });
  logic.SetProject(&m_sample.Project());
  logic.SetPrinting(&m_printing);
  // This range holds address 100. The alarm job is bound to it, and the trigger value is stored
  // there later.
  CNumberGroup::tagNumberNode* run = memory.AddRegisterRange(1, 100, 1);
  CAlarmDataNode& alarm = Alarm(3, "Door open");
  alarm.Info().dataType = 0;  // a bit equal to 1
  alarm.Info().triggerValue[0] = 1;
  logic.AddParameterJob(CHMIExecuteLogicProcess::kJobAlarm, &alarm, 100, 100, &memory, run);
  const WORD on = 1;
  // The value has to be in place before Tick runs the jobs. The clock is moved on as well, since
  // it would otherwise still show the 1000 at which the job was added.
  memory.Store(1, true, 100, &on, 1);
  tick += 200;
  logic.Tick();
  ASSERT_TRUE(m_printing.IsPending());
  const TicketBytes last = TicketLine("  Door open", 2);
  // The first three lines take 9 bytes each plus 32 for the title, 19 for the time and 32 for the
  // dashes, 110 in all. The alarm line adds 8 + 11 + 2 = 21, so 131 bytes are read.
  const TicketBytes ticket = m_line.PeerRead(3 * TicketLine("", 1).size() + 32 + 32 + 19 + last.size());
  ASSERT_GE(ticket.size(), last.size());
  // Only the end of the ticket is compared, because it carries the text of the alarm that the
  // logic worker raised. The lines before it are checked in full by the first printing test.
  EXPECT_EQ(TicketBytes(ticket.end() - static_cast<std::ptrdiff_t>(last.size()), ticket.end()), last);
}

}  // namespace
