/*
 * Checks the file a download recorder leaves on disk: a 28-byte header, the framed requests and
 * replies, an end mark, an optional fill byte and a CRC. The first test drives a Modbus master
 * over a pseudo-terminal against a fake loader and reads what the shared recorder instance saved;
 * the others append frames directly to the fixture's own recorder. The order that yields a file is
 * SetEnabled, BeginRecord, AppendFrame, then Save. The fixture changes the working directory of
 * the whole process, since the recorder saves under a bare file name.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ivrana/DownloadRecorder.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/ModbusCrc.h"
#include "ivrana/SerialComm.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/Message.h"
#include "platform/win/Thread.h"
#include "support/FakeIapLoader.h"

namespace {

using ivrana::CDownloadRecorder;
using Bytes = std::vector<BYTE>;

// Both readers take the low byte first and check no bounds, so a test asserts the file's size
// before it reads fields.
WORD Word(const Bytes& bytes, std::size_t at) { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); }
DWORD Dword(const Bytes& bytes, std::size_t at) { return Word(bytes, at) | (static_cast<DWORD>(Word(bytes, at + 2)) << 16); }

// Every test works in a folder of its own, where the record is saved.
class DownloadRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/recorder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
  }
  void TearDown() override {
    // The old directory is restored first, so that the process does not stand in the folder being
    // removed.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
  }
  Bytes SavedFile() const {
    std::ifstream file(m_folder / CDownloadRecorder::kFileName, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // A whole file: its stored length, an end mark before the CRC (and the fill byte), the CRC.
  static void ExpectWellFormed(const Bytes& file) {
    // 32 is the 28-byte header, two bytes of end mark and two of CRC. A failed ASSERT returns from
    // this helper only; the calling test goes on.
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(Dword(file, 0), CDownloadRecorder::kMagic);
    EXPECT_EQ(Dword(file, 4), file.size());
    EXPECT_EQ(file.size() % 2, 0u);
    // The length passed includes the stored CRC at the end of the file.
    EXPECT_TRUE(ivrana::ModbusCheckCrc(file.data(), static_cast<int>(file.size())));
  }

  std::filesystem::path m_folder;
  std::filesystem::path m_previous;
  CDownloadRecorder m_recorder;
};

// Builds a frame with the address high byte first and 0x5A as filler. The length must be at least
// 6, because the first six bytes are written unconditionally.
Bytes Frame(BYTE function, WORD address, int length) {
  Bytes frame(static_cast<std::size_t>(length), 0x5A);
  frame[0] = 219;
  frame[1] = function;
  frame[2] = static_cast<BYTE>(address >> 8);
  frame[3] = static_cast<BYTE>(address & 0xFF);
  frame[4] = 0;
  frame[5] = 0;
  return frame;
}

TEST_F(DownloadRecorderTest, ADownloadOfTenChunksIsRecordedWithItsHeader) {
  ivrana_test::FakeChipInfo chip;
  ivrana_test::FakeIapLoader device(chip);
  ASSERT_TRUE(device.StartPty());
  // Port number 42 now leads to the fake device's terminal, which is what "COM42 " opens below.
  // The override is process-wide and is taken back after the download.
  platform::io::CSerialPort::SetPathOverride(42, device.PortPath());
  CDownloadRecorder& recorder = CDownloadRecorder::Instance();
  recorder.SetEnabled(true);
  {
    // Completions of masters of earlier tests on this thread are not this one's.
    MSG stale{};
    while (PeekMessage(&stale, nullptr, ivrana::UWM_MODBUS_DONE, ivrana::UWM_MODBUS_DONE, PM_REMOVE)) {
    }
    ivrana::CSerialComm line;
    ivrana::CModbus master(GetCurrentThreadId());
    master.SelectTransport(&line, 0);
    master.SetTimeout(1000);  // the stand-in device may be slow to run on a loaded machine
    master.SetLineParams("COM42 ", ivrana::kLoaderBaudRate, 8, EVENPARITY, ONESTOPBIT);
    master.SetWordMask(chip.transformXor, chip.transformAdd);
    UINT message = 0;
    int result = -1;
    ASSERT_TRUE(master.Open());
    // Open and each write finish asynchronously, so the test waits up to ten seconds for the
    // completion message before it goes on.
    ASSERT_TRUE(ivrana::WaitForModbusCompletion(10000, message, result));
    ASSERT_EQ(result, 0);
    recorder.BeginRecord(ivrana::kLoaderBaudRate, 8, EVENPARITY, ONESTOPBIT);
    recorder.SetHeader(chip.transformXor, chip.transformAdd, chip.version, static_cast<BYTE>(chip.typeWord & 0xFF));
    std::vector<WORD> chunk(100);
    for (int i = 0; i < 10; ++i) {
      for (std::size_t w = 0; w < chunk.size(); ++w) chunk[w] = static_cast<WORD>(i * 1000 + w);
      ASSERT_TRUE(master.IapWrite(ivrana::kLoaderSlave, static_cast<DWORD>(0x2000 + i * 100), 100, chunk.data()));
      ASSERT_TRUE(ivrana::WaitForModbusCompletion(10000, message, result));
      ASSERT_EQ(result, 0) << i;
    }
    recorder.Save();
  }
  // The instance is shared by the process, so its state is dropped before other tests run.
  recorder.Reset();
  platform::io::CSerialPort::SetPathOverride(42, "");

  const Bytes file = SavedFile();
  // 28 header bytes, ten pairs of a 214-byte request record and a 13-byte reply record, and 4
  // closing bytes: 28 + 10 * 227 + 4 = 2302.
  ASSERT_EQ(file.size(), 2302u);
  ExpectWellFormed(file);
  EXPECT_EQ(Word(file, 10), 65000);
  EXPECT_EQ(file[12], 3);
  EXPECT_EQ(file[13], chip.typeWord & 0xFF);
  EXPECT_EQ(Word(file, 14), chip.version);
  EXPECT_EQ(file[16], 3);
  EXPECT_EQ(file[17], EVENPARITY);
  // The byte reads 1 although the ONESTOPBIT constant passed in is 0.
  EXPECT_EQ(file[18], 1);
  EXPECT_EQ(file[19], 8);
  EXPECT_EQ(Dword(file, 20), ivrana::kLoaderBaudRate);
  EXPECT_EQ(Word(file, 24), chip.transformXor);
  EXPECT_EQ(Word(file, 26), chip.transformAdd);
  // Each record is two mark bytes, one length byte and the frame. A request frame of 211 bytes
  // (200 of data, 11 others) therefore takes 214, a reply of 10 takes 13, and the function code,
  // the frame's second byte, sits at offset 4.
  std::size_t at = 28;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(file[at], 0x69);
    EXPECT_EQ(file[at + 1], 0x96);
    EXPECT_EQ(file[at + 2], 211);
    EXPECT_EQ(file[at + 4], 0x59);
    at += 214;
    EXPECT_EQ(file[at], 0xAA);
    EXPECT_EQ(file[at + 1], 0x55);
    EXPECT_EQ(file[at + 2], 10);
    at += 13;
  }
  // The end mark follows the last record directly; with the two CRC bytes after it the file ends
  // at at + 4, so this even-sized record has no fill byte.
  EXPECT_EQ(file[at], 0x59);
  EXPECT_EQ(file[at + 1], 0xA6);
  EXPECT_EQ(at + 4, file.size());
}

TEST_F(DownloadRecorderTest, ARepeatedRequestReplacesItsEarlierAttempts) {
  m_recorder.SetEnabled(true);
  m_recorder.BeginRecord(38400, 8, 2, 0);
  const Bytes first = Frame(0x59, 0x100, 20);
  const Bytes firstReply = Frame(0x59, 0x100, 10);
  const Bytes second = Frame(0x59, 0x10A, 20);
  m_recorder.AppendFrame(1, first.data(), 20);
  m_recorder.AppendFrame(0, firstReply.data(), 10);
  m_recorder.AppendFrame(1, second.data(), 20);  // three attempts of the second chunk
  m_recorder.AppendFrame(1, second.data(), 20);
  m_recorder.AppendFrame(1, second.data(), 20);
  m_recorder.AppendFrame(0, firstReply.data(), 10);
  // Only one of the three attempts counts: a 20-byte frame takes 23 bytes and a 10-byte reply 13,
  // so 28 + 2 * 36 = 100.
  EXPECT_EQ(m_recorder.Length(), 28u + 2 * (23 + 13));

  // A new record does not take its first request for a repeat of the last one before it.
  m_recorder.BeginRecord(38400, 8, 2, 0);
  m_recorder.AppendFrame(1, second.data(), 20);
  EXPECT_EQ(m_recorder.Length(), 28u + 23);
}

TEST_F(DownloadRecorderTest, AnOddRecordGetsAZeroFillByte) {
  m_recorder.SetEnabled(true);
  // A longer record first leaves its bytes in the buffer.
  m_recorder.BeginRecord(38400, 8, 2, 0);
  const Bytes frame = Frame(0x59, 0, 211);
  for (int i = 0; i < 3; ++i) {
    Bytes next = frame;
    // A different address in each frame keeps the three from being taken for repeats of one
    // request. The record grows to 28 + 3 * 214 = 670 bytes, well past the offset where the fill
    // byte will go.
    next[3] = static_cast<BYTE>(i);
    m_recorder.AppendFrame(1, next.data(), 211);
  }
  m_recorder.BeginRecord(38400, 8, 2, 0);
  m_recorder.AppendFrame(1, frame.data(), 12);  // 28 + 15 + 2 = 45: odd
  m_recorder.Save();
  const Bytes file = SavedFile();
  // 45 bytes, one fill byte and two of CRC make 48. The end mark sits at 43, right behind the
  // header and the 15-byte record, and the fill byte at 45 must overwrite what the longer record
  // left there.
  ASSERT_EQ(file.size(), 48u);
  ExpectWellFormed(file);
  EXPECT_EQ(file[43], 0x59);
  EXPECT_EQ(file[44], 0xA6);
  EXPECT_EQ(file[45], 0);
}

TEST_F(DownloadRecorderTest, AnOffRecorderLeavesTheFileAlone) {
  {
    std::ofstream existing(m_folder / CDownloadRecorder::kFileName, std::ios::binary);
    existing << "earlier";
  }
  const Bytes frame = Frame(0x59, 0, 20);
  m_recorder.BeginRecord(38400, 8, 2, 0);
  m_recorder.AppendFrame(1, frame.data(), 20);
  m_recorder.Save();
  EXPECT_EQ(m_recorder.Length(), 0u);
  EXPECT_EQ(SavedFile(), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
  // On, but without a begun record, frames have nowhere to go.
  m_recorder.SetEnabled(true);
  // The BeginRecord above ran while the recorder was off and so started nothing; switching it on
  // later does not make up for that.
  m_recorder.AppendFrame(1, frame.data(), 20);
  m_recorder.Save();
  EXPECT_EQ(SavedFile().size(), 7u);
}

// A link planted at the record's name, pointing at a file of the user's: the record replaces
// the link and the file is left as it was; no temporary file stays behind.
TEST_F(DownloadRecorderTest, ALinkAtTheNameIsReplacedNotWrittenThrough) {
  const std::filesystem::path victim = m_folder / "victim.txt";
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, m_folder / CDownloadRecorder::kFileName);
  m_recorder.SetEnabled(true);
  m_recorder.BeginRecord(38400, 8, 2, 0);
  const Bytes frame = Frame(0x59, 0, 20);
  m_recorder.AppendFrame(1, frame.data(), 20);
  m_recorder.Save();

  std::ifstream kept(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(m_folder / CDownloadRecorder::kFileName));
  ExpectWellFormed(SavedFile());
  // The two entries are the victim and the record; a leftover temporary file would be a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(DownloadRecorderTest, TheRecordStaysWithinOneMebibyteAndWhole) {
  m_recorder.SetEnabled(true);
  m_recorder.BeginRecord(115200, 8, 2, 0);
  Bytes frame = Frame(0x59, 0, 211);
  // 6000 records of 214 bytes come to 1,284,000 bytes, more than a mebibyte, so the later frames
  // must be dropped. The changing address keeps requests from replacing one another.
  for (DWORD i = 0; i < 6000; ++i) {
    frame[2] = static_cast<BYTE>(i >> 8);
    frame[3] = static_cast<BYTE>(i & 0xFF);
    m_recorder.AppendFrame(i % 2 == 0 ? 1 : 0, frame.data(), 211);
  }
  // The 5 bytes kept free are for the end mark (2), a possible fill byte (1) and the CRC (2). The
  // next check shows that recording did not stop early: one more 214-byte record would not have
  // fitted.
  EXPECT_LE(m_recorder.Length() + 5, CDownloadRecorder::kBufferSize);
  EXPECT_GT(m_recorder.Length() + 5 + 214, CDownloadRecorder::kBufferSize);
  const Bytes longer(300, 1);
  const DWORD before = m_recorder.Length();
  m_recorder.AppendFrame(0, longer.data(), 300);  // longer than a record can say
  EXPECT_EQ(m_recorder.Length(), before);
  m_recorder.Save();
  const Bytes file = SavedFile();
  EXPECT_LE(file.size(), CDownloadRecorder::kBufferSize);
  ExpectWellFormed(file);
}

}  // namespace
