#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ivrana/KlHidDrive.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/ModbusCrc.h"
#include "ivrana/SerialComm.h"
#include "platform/io/HidLoopback.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "support/FakeIapLoader.h"

namespace {

using ivrana::CModbus;
using Bytes = std::vector<BYTE>;

constexpr int kModbusPort = 41;
constexpr DWORD kCompletionWaitMs = 10000;
// The reply wait over the pty: the stand-in device is a thread of a loaded machine, which may
// not get to run within the 120 ms a device has.
constexpr DWORD kPtyTimeoutMs = 1000;

// Makes the calling thread a message thread and returns its id. The tests of one program share
// the thread: completions left by an earlier test's master are dropped.
DWORD OwnerThread() {
  MSG message{};
  while (PeekMessage(&message, nullptr, ivrana::UWM_MODBUS_DONE, ivrana::UWM_MODBUS_DONE, PM_REMOVE)) {
  }
  return GetCurrentThreadId();
}

// The completion code of the request just posted; -100 when none came.
int Completion(UINT expectedMessage) {
  UINT message = 0;
  int result = -1;
  do {
    if (!ivrana::WaitForModbusCompletion(kCompletionWaitMs, message, result)) return -100;
  } while (message == ivrana::UWM_MODBUS_QUIT);  // a master of an earlier test that ended
  EXPECT_EQ(message, expectedMessage);
  return result;
}

Bytes Request(const CModbus& master) {
  return Bytes(master.RequestFrame(), master.RequestFrame() + master.RequestLength());
}

// The master on a serial line to the stand-in device at the loader's line settings.
class ToolModbusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_device.StartPty());
    platform::io::CSerialPort::SetPathOverride(kModbusPort, m_device.PortPath());
    m_master.SelectTransport(&m_line, 0);
    m_master.SetTimeout(kPtyTimeoutMs);
    m_master.SetLineParams("COM41 [pty]", ivrana::kLoaderBaudRate, 8, EVENPARITY, ONESTOPBIT);
    ASSERT_TRUE(m_master.Open());
    ASSERT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
    ASSERT_TRUE(m_master.IsOpen());
  }
  void TearDown() override {
    m_device.Stop();
    platform::io::CSerialPort::SetPathOverride(kModbusPort, "");
  }

  ivrana_test::FakeChipInfo m_chip;
  ivrana_test::FakeIapLoader m_device{m_chip};
  ivrana::CSerialComm m_line;
  CModbus m_master{OwnerThread()};
};

TEST_F(ToolModbusTest, RequestFramesAreExactToTheByte) {
  m_master.SetWordMask(m_chip.transformXor, m_chip.transformAdd);
  const WORD registers[2] = {0x1234, 0xABCD};
  const WORD flash[2] = {0x1234, 0xFFFF};
  ASSERT_TRUE(m_master.ReadHoldingRegisters(219, 10, 11));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
  EXPECT_EQ(Request(m_master), (Bytes{0xDB, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x37, 0x35}));
  EXPECT_EQ(m_master.ExpectedLength(), 27);

  ASSERT_TRUE(m_master.WriteSingleRegister(219, ivrana::kCommandRegister, 0xA501));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_WRITE_REG), 0);
  EXPECT_EQ(Request(m_master), (Bytes{0xDB, 0x06, 0x22, 0xF2, 0xA5, 0x01, 0x8B, 0xEB}));
  ASSERT_TRUE(m_device.InApplication());

  // The application answers at its own rate: this request goes unanswered.
  ASSERT_TRUE(m_master.WriteHmiSwitchRegister(255, ivrana::kCommandRegister, ivrana::kRebootValue));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_WRITE_REG), 2);
  EXPECT_EQ(Request(m_master), (Bytes{0xFF, 0x61, 0x22, 0xF2, 0x5A, 0x0B, 0x79, 0x30}));

  ASSERT_TRUE(m_master.WriteMultipleRegisters(1, 0x20, 2, registers));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_WRITE_REGS), 2);
  EXPECT_EQ(Request(m_master), (Bytes{0x01, 0x10, 0x00, 0x20, 0x00, 0x02, 0x04, 0x12, 0x34, 0xAB, 0xCD, 0x0B, 0xA4}));

  ASSERT_TRUE(m_master.IapRead(219, 0x00123456, 4));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_READ), 3);
  EXPECT_EQ(Request(m_master), (Bytes{0xDB, 0x58, 0x34, 0x56, 0x00, 0x12, 0x00, 0x04, 0x38, 0x9F}));

  ASSERT_TRUE(m_master.IapWrite(219, 0x00123456, 2, flash));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 3);
  EXPECT_EQ(Request(m_master),
            (Bytes{0xDB, 0x59, 0x34, 0x56, 0x00, 0x12, 0x00, 0x02, 0x04, 0x98, 0x75, 0xE5, 0x47, 0xB7, 0xAC}));
  const BYTE plain[4] = {0x34, 0x12, 0xFF, 0xFF};
  EXPECT_EQ(m_master.PlainDataCrc(), ivrana::ModbusCrc16(plain, 4));
}

TEST_F(ToolModbusTest, ReadsTheChipInformationAndFlashThroughTheTransform) {
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister, ivrana::kChipInfoCount));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
  EXPECT_EQ(m_master.DataWords()[0], m_chip.version);
  EXPECT_EQ(m_master.DataWords()[4], m_chip.transformXor);
  EXPECT_EQ(m_master.DataWords()[5], m_chip.transformAdd);
  EXPECT_EQ(m_master.DataWords()[8], m_chip.typeWord);
  EXPECT_EQ(m_master.DataWords()[10], m_chip.board);

  m_master.SetWordMask(m_master.DataWords()[4], m_master.DataWords()[5]);
  std::vector<WORD> image(100);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<WORD>(0xE2D9 + i * 0x0101);
  ASSERT_TRUE(m_master.IapWrite(ivrana::kLoaderSlave, 0x800, 100, image.data()));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 0);
  EXPECT_EQ(m_device.FlashWord(0x800), image[0]);
  EXPECT_EQ(m_device.FlashWord(0x800 + 99), image[99]);

  ASSERT_TRUE(m_master.IapRead(ivrana::kLoaderSlave, 0x800 + 50, 50));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_IAP_READ), 0);
  EXPECT_TRUE(std::equal(image.begin() + 50, image.end(), m_master.DataWords()));
}

TEST_F(ToolModbusTest, OneRequestAtATimeAndCountsTheFramesCannotCarryAreRefused) {
  const std::vector<WORD> words(200, 0);
  EXPECT_FALSE(m_master.IapRead(ivrana::kLoaderSlave, 0, 127));
  EXPECT_FALSE(m_master.IapWrite(ivrana::kLoaderSlave, 0, 196, words.data()));
  EXPECT_FALSE(m_master.WriteMultipleRegisters(1, 0, 197, words.data()));
  EXPECT_EQ(m_master.IsReady(), 1);
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 1));
  EXPECT_FALSE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 1));  // one in flight
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
  EXPECT_EQ(m_master.IsReady(), 1);
}

TEST_F(ToolModbusTest, RepliesAreCheckedAgainstTheirRequest) {
  const WORD words[4] = {1, 2, 3, 4};
  // Stray bytes before the reply are dropped until the slave and function open it.
  m_device.StrayBeforeNextReply({0x00, 0xDB, 0x11, 0xFF, 0x03});
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 2));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
  EXPECT_EQ(m_master.DataWords()[0], m_chip.version);

  // A write reply whose own CRC holds but whose plain-data CRC differs.
  m_master.SetWordMask(m_chip.transformXor, m_chip.transformAdd);
  ASSERT_TRUE(m_master.IapWrite(ivrana::kLoaderSlave, 0x10, 4, words));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 0);
  m_device.CorruptNextPlainCrc();
  ASSERT_TRUE(m_master.IapWrite(ivrana::kLoaderSlave, 0x10, 4, words));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 3);

  // A write that is never answered: the reply area differs from the request.
  m_device.DropReplies(1);
  ASSERT_TRUE(m_master.WriteSingleRegister(ivrana::kLoaderSlave, 100, 7));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_WRITE_REG), 2);
  // An echo with a broken CRC is a CRC error.
  m_device.CorruptNextCrc();
  ASSERT_TRUE(m_master.WriteSingleRegister(ivrana::kLoaderSlave, 100, 7));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_WRITE_REG), 4);
  // A read that is never answered.
  m_device.DropReplies(1);
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 2));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 3);
}

TEST_F(ToolModbusTest, AnErasePauseIsAwaitedOnlyWithTheLongWait) {
  const WORD words[4] = {1, 2, 3, 4};
  m_master.SetWordMask(m_chip.transformXor, m_chip.transformAdd);
  m_device.SetEraseDelay(1500);
  m_master.SetLongWait(1);
  ASSERT_TRUE(m_master.IapWrite(ivrana::kLoaderSlave, ivrana_test::FakeIapLoader::kPageWords, 4, words));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 0);
  EXPECT_EQ(m_device.FlashWord(ivrana_test::FakeIapLoader::kPageWords + 3), 4);

  m_master.SetLongWait(0);
  ASSERT_TRUE(m_master.IapWrite(ivrana::kLoaderSlave, 0, 4, words));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 3);
}

TEST_F(ToolModbusTest, ALineOfTheWrongParityIsNotAnswered) {
  ASSERT_TRUE(m_master.Close());
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_CLOSE), 0);
  EXPECT_FALSE(m_master.IsOpen());
  EXPECT_FALSE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 1));  // closed
  m_master.SetLineParams("COM41 ", ivrana::kLoaderBaudRate, 8, NOPARITY, ONESTOPBIT);
  ASSERT_TRUE(m_master.Open());
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
  const int heard = m_device.RequestsHeard();
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, 10, 1));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 3);
  EXPECT_EQ(m_device.RequestsHeard(), heard);
}

TEST_F(ToolModbusTest, PollsFillThePolledRegistersOnlyAndRawBytesGoOutAndComeBackUnchanged) {
  ASSERT_TRUE(m_master.PollHoldingRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister, 11));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_POLL_HOLDING), 0);
  EXPECT_EQ(Request(m_master), (Bytes{0xDB, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x37, 0x35}));
  WORD polled[CModbus::kPolledRegisterCount + 1] = {};
  EXPECT_EQ(m_master.GetPolledRegisters(polled, CModbus::kPolledRegisterCount + 1), 11);
  EXPECT_EQ(polled[0], m_chip.version);
  EXPECT_EQ(polled[8], m_chip.typeWord);
  EXPECT_EQ(polled[10], m_chip.board);
  EXPECT_EQ(m_master.DataWords()[0], 0);  // the session's data words are not the poll's
  EXPECT_EQ(m_master.GetPolledRegisters(polled, 2), 2);

  ASSERT_TRUE(m_master.PollInputRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister + 10, 1));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_POLL_INPUTS), 0);
  EXPECT_EQ(m_device.Heard().back().function, 0x04);
  EXPECT_EQ(m_device.Heard().back().address, ivrana::kChipInfoRegister + 10u);
  ASSERT_EQ(m_master.GetPolledRegisters(polled, 4), 1);
  EXPECT_EQ(polled[0], m_chip.board);
  // A whole frame with a good check sum, from the station and for the function asked but with
  // another byte count, is not taken for the poll's reply: the registers keep what the last
  // poll gave.
  const std::vector<Bytes> strays = {{0xDB, 0x04, 0x04, 0x12, 0x34}, {0xDB, 0x04, 0x00, 0x12, 0x34}};
  for (Bytes stray : strays) {
    stray.resize(stray.size() + 2);
    ivrana::ModbusAppendCrc(stray.data(), static_cast<int>(stray.size()));
    m_device.StrayBeforeNextReply(stray);
    ASSERT_TRUE(m_master.PollInputRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister, 1));
    EXPECT_NE(Completion(ivrana::UWM_MODBUS_POLL_INPUTS), 0) << static_cast<int>(stray[2]);
    ASSERT_EQ(m_master.GetPolledRegisters(polled, 4), 1);
    EXPECT_EQ(polled[0], m_chip.board);
  }
  // A slave that never answers; a count whose reply the area cannot hold is refused.
  ASSERT_TRUE(m_master.PollHoldingRegisters(7, 0, 1));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_POLL_HOLDING), ivrana::kModbusNoData);
  EXPECT_FALSE(m_master.PollInputRegisters(ivrana::kLoaderSlave, 0, CModbus::kPollMaxRegisters + 1));
  EXPECT_EQ(m_master.IsReady(), 1);

  // A request sent as raw bytes is answered; its reply is read back raw, whole.
  const Bytes request = {0xDB, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x37, 0x35};
  ASSERT_TRUE(m_master.RawWrite(request.data(), static_cast<int>(request.size())));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_RAW_WRITE), 0);
  ASSERT_TRUE(m_master.RawRead(27));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_RAW_READ), 0);
  ASSERT_EQ(m_master.GetRawCount(), 27);
  EXPECT_EQ(Bytes(m_master.GetRawData(), m_master.GetRawData() + 3), (Bytes{0xDB, 0x03, 22}));
  EXPECT_TRUE(ivrana::ModbusCheckCrc(m_master.GetRawData(), 27));
  // Fewer bytes than asked for: 3, with what did come.
  ASSERT_TRUE(m_master.RawWrite(request.data(), static_cast<int>(request.size())));
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_RAW_WRITE), 0);
  ASSERT_TRUE(m_master.RawRead(40));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_RAW_READ), ivrana::kModbusShortReply);
  EXPECT_EQ(m_master.GetRawCount(), 27);

  const Bytes tooLong(CModbus::kRawAreaSize + 1, 0);
  EXPECT_FALSE(m_master.RawWrite(tooLong.data(), static_cast<int>(tooLong.size())));
  EXPECT_FALSE(m_master.RawWrite(request.data(), 0));
  EXPECT_FALSE(m_master.RawRead(CModbus::kRawAreaSize + 1));
  EXPECT_EQ(m_master.IsReady(), 1);
}

TEST_F(ToolModbusTest, ALineThatNeverFallsSilentEndsEachTransaction) {
  // With T at the device's 120 ms the bound is short; the noise never lets the silence run out.
  m_master.SetTimeout(120);
  m_device.SendNoise(true);
  // Slave 7 is not there: only noise comes back.
  ASSERT_TRUE(m_master.ReadHoldingRegisters(7, 10, 2));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), ivrana::kModbusShortReply);
  ASSERT_TRUE(m_master.WriteSingleRegister(7, 100, 7));
  EXPECT_NE(Completion(ivrana::UWM_MODBUS_WRITE_REG), 0);
  // Once the line is quiet again, the next request is taken and answered.
  m_device.SendNoise(false);
  m_master.SetTimeout(kPtyTimeoutMs);
  ASSERT_TRUE(m_master.ReadHoldingRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister, 2));
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
  EXPECT_EQ(m_master.DataWords()[0], m_chip.version);
}

TEST_F(ToolModbusTest, AMasterEndsDuringATransactionOnANoisyLine) {
  auto master = std::make_unique<CModbus>(OwnerThread());
  master->SelectTransport(&m_line, 0);
  // A bound of minutes: only the end of the master can cut this transaction short.
  master->SetTimeout(10000);
  m_master.Close();
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_CLOSE), 0);
  master->SetLineParams("COM41 ", ivrana::kLoaderBaudRate, 8, EVENPARITY, ONESTOPBIT);
  ASSERT_TRUE(master->Open());
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
  m_device.SendNoise(true);
  const int heard = m_device.RequestsHeard();
  ASSERT_TRUE(master->ReadHoldingRegisters(7, 10, 2));
  for (int wait = 0; wait < 10000 && m_device.RequestsHeard() == heard; ++wait) Sleep(1);
  ASSERT_GT(m_device.RequestsHeard(), heard);
  master.reset();
  // The cut transaction completes as a failure, then the quit.
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), ivrana::kModbusShortReply);
  UINT message = 0;
  int result = -1;
  ASSERT_TRUE(ivrana::WaitForModbusCompletion(kCompletionWaitMs, message, result));
  EXPECT_EQ(message, ivrana::UWM_MODBUS_QUIT);
}

// Records what the master hands to its transport; delivers scripted reads.
class CScriptedLink : public ivrana::DriveInterface {
 public:
  BOOL Open() override { return m_openResult; }
  HANDLE GetHandle() override { return this; }
  void Close() override {}
  int Write(const BYTE*, int length, DWORD) override { return length; }
  int Read(BYTE* buffer, int maximum, DWORD) override {
    if (m_reads.empty()) return 0;
    const Bytes next = m_reads.front();
    m_reads.erase(m_reads.begin());
    const int count = std::min(maximum, static_cast<int>(next.size()));
    std::memcpy(buffer, next.data(), static_cast<std::size_t>(count));
    return count;
  }
  void Purge() override {}
  DWORD LastError() override { return m_error; }
  void SetPortNumber(int number, DWORD, int, int, int, int) override { m_portNumber = number; }
  BOOL WaitForData(DWORD) override { return TRUE; }

  BOOL m_openResult = TRUE;
  DWORD m_error = 0;
  int m_portNumber = -1;
  std::vector<Bytes> m_reads;
};

TEST(ToolModbusRules, PortNumbersCharacterTimeAndOpening) {
  CModbus master(OwnerThread());
  const struct {
    const char* name;
    int number;  // -1: the transport is not told
  } cases[] = {{"COM3 ", 3}, {"COM12 ", 12}, {"COM3 [USB Serial ]", 3}, {"COM3", 3}, {"COM12", 1}, {"USB #1", -1}};
  for (const auto& entry : cases) {
    CScriptedLink link;
    master.SelectTransport(&link, 0);
    master.SetLineParams(entry.name, 38400, 8, EVENPARITY, ONESTOPBIT);
    EXPECT_EQ(link.m_portNumber, entry.number) << entry.name;
    master.SelectTransport(nullptr, 0);
  }
  EXPECT_EQ(master.CharacterTime(), 28u);
  master.SetLineParams("COM1 ", 9600, 8, NOPARITY, TWOSTOPBITS);
  EXPECT_EQ(master.CharacterTime(), 114u);

  // Without a transport the open completes with 0 and the port stays closed.
  master.SelectTransport(nullptr, 0);
  ASSERT_TRUE(master.Open());
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
  EXPECT_FALSE(master.IsOpen());
  // A failed open reports the transport's error; one without an error is still a failure.
  CScriptedLink refusing;
  refusing.m_openResult = FALSE;
  refusing.m_error = 5;
  master.SelectTransport(&refusing, 1);
  ASSERT_TRUE(master.Open());
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 5);
  refusing.m_error = 0;
  ASSERT_TRUE(master.Open());
  EXPECT_NE(Completion(ivrana::UWM_MODBUS_OPEN), 0);
  EXPECT_FALSE(master.IsOpen());
  master.SelectTransport(nullptr, 0);
}

TEST(ToolModbusRules, ABurstNeverWritesPastTheReplyArea) {
  CScriptedLink link;
  CModbus master(OwnerThread());
  master.SelectTransport(&link, 1);
  ASSERT_TRUE(master.Open());
  ASSERT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
  // The longest reply (126 words, 261 bytes) begins, then a burst of 260 bytes more.
  Bytes head = {0xDB, 0x58, 0x00, 0x00, 0x00, 0x00, 252};
  head.resize(200, 0x11);
  link.m_reads = {head, Bytes(260, 0x22)};
  ASSERT_TRUE(master.IapRead(0xDB, 0, 126));
  const Bytes request = Request(master);
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_READ), 3);
  EXPECT_EQ(master.ReplyCount(), CModbus::kReplyAreaSize);
  EXPECT_EQ(Request(master), request);
}

TEST(ToolModbusRules, NotificationsCanBeSwitchedOff) {
  CModbus master(OwnerThread());
  master.EnableNotify(FALSE);
  ASSERT_TRUE(master.Open());
  UINT message = 0;
  int result = 0;
  EXPECT_FALSE(ivrana::WaitForModbusCompletion(300, message, result));
  master.EnableNotify(TRUE);
  ASSERT_TRUE(master.Open());
  EXPECT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
}

std::vector<std::pair<WPARAM, LPARAM>> g_windowCompletions;

LRESULT CompletionRecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ivrana::UWM_MODBUS_DONE) g_windowCompletions.emplace_back(wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(ToolModbusRules, InWindowModeCompletionsGoToTheOwnerWindowWhileItIsOne) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CompletionRecorderProc;
  windowClass.lpszClassName = "ModbusCompletionRecorder";
  RegisterClassA(&windowClass);
  const HWND owner = CreateWindowExA(0, "ModbusCompletionRecorder", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  OwnerThread();
  g_windowCompletions.clear();
  {
    CModbus master(owner);
    ASSERT_TRUE(master.Open());
    for (int wait = 0; wait < 10000 && g_windowCompletions.empty(); ++wait) {
      MSG message{};
      while (PeekMessage(&message, owner, 0, 0, PM_REMOVE)) DispatchMessage(&message);
      Sleep(1);
    }
    ASSERT_EQ(g_windowCompletions.size(), 1u);
    // The completion names its request by message and by the number it was posted with.
    EXPECT_EQ(ivrana::CompletedMessage(g_windowCompletions[0].first), ivrana::UWM_MODBUS_OPEN);
    EXPECT_NE(master.LastRequestNumber(), 0);
    EXPECT_EQ(ivrana::CompletedRequest(g_windowCompletions[0].first), master.LastRequestNumber());
    EXPECT_EQ(g_windowCompletions[0].second, 0);
    // Not to the thread as well; and nothing once the window is gone.
    MSG thread{};
    EXPECT_FALSE(PeekMessage(&thread, nullptr, ivrana::UWM_MODBUS_DONE, ivrana::UWM_MODBUS_DONE, PM_REMOVE));
    DestroyWindow(owner);
  }
  MSG left{};
  EXPECT_FALSE(PeekMessage(&left, nullptr, ivrana::UWM_MODBUS_DONE, ivrana::UWM_MODBUS_DONE, PM_REMOVE));
}

TEST(ToolModbusRules, TheMasterWorksOverTheUsbLinkToo) {
  platform::io::CHidLoopbackBackend backend;
  platform::io::InstallHidBackend(&backend);
  auto panel = backend.AddDevice(ivrana::kPanelVendorId, ivrana::kPanelProductId, u"HMI", "0003:0483:70d8.0001");
  ivrana_test::FakeIapLoader device;
  device.AttachTo(*panel);
  {
    ivrana::CKl_Hid_Drive usb;
    CModbus master(OwnerThread());
    master.SelectTransport(&usb, 1);
    master.SetDevicePath(panel->Info().path.c_str());
    master.SetLineParams("USB #1", ivrana::kLoaderBaudRate, 8, EVENPARITY, ONESTOPBIT);
    ASSERT_TRUE(master.Open());
    ASSERT_EQ(Completion(ivrana::UWM_MODBUS_OPEN), 0);
    ASSERT_TRUE(master.ReadHoldingRegisters(ivrana::kLoaderSlave, ivrana::kChipInfoRegister, ivrana::kChipInfoCount));
    EXPECT_EQ(Completion(ivrana::UWM_MODBUS_READ_REGS), 0);
    EXPECT_EQ(master.DataWords()[8], ivrana_test::FakeChipInfo{}.typeWord);
    // A frame of three reports and its reply of three.
    std::vector<WORD> words(90, 0x4242);
    master.SetWordMask(ivrana_test::FakeChipInfo{}.transformXor, ivrana_test::FakeChipInfo{}.transformAdd);
    ASSERT_TRUE(master.IapWrite(ivrana::kLoaderSlave, 0x100, 90, words.data()));
    EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_WRITE), 0);
    ASSERT_TRUE(master.IapRead(ivrana::kLoaderSlave, 0x100, 90));
    EXPECT_EQ(Completion(ivrana::UWM_MODBUS_IAP_READ), 0);
    EXPECT_EQ(master.DataWords()[89], 0x4242);
  }
  panel->SetResponder(nullptr);
  platform::io::InstallHidBackend(nullptr);
}

}  // namespace
