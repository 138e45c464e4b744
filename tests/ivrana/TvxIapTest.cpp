/*
 * Runs the tvx program as a separate process, mostly against a fake loader on a pseudo-terminal,
 * and judges it by exit code and printed text. A test starts CFakeLoaderProcess and passes its
 * terminal path with --serial; the device keeps its flash between runs, so later steps depend on
 * earlier writes. The exit code is 0 for success, 1 for an operation that failed and 2 for a
 * refused command line. HexText and Pattern make the files for the flash tests, which read the
 * flash back and compare it with what was sent.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ivrana/DownloadRecorder.h"
#include "support/FakeLoaderProcess.h"
#include "support/ToolRun.h"

extern char** environ;

namespace {

using tool_test::CFakeLoaderProcess;
using tool_test::ToolRun;

// RunProgram takes its strings as shell text: tests below pass redirections, an environment
// setting and ulimit through it. A path with a space in it would therefore be split into two
// arguments.
ToolRun RunTvx(const std::string& arguments) { return tool_test::RunProgram(TAVOLEX_TVX, arguments); }

// The request is slave 0xDB (219), function 3, start 0x000A (10), count 0x000B (11) and a CRC. The
// reply's third byte 0x16 is 22, two bytes for each of the 11 registers. Register 10 shows the
// version and register 18 the type that the fake loader was started with.
TEST(TvxIapRtu, ReadsTheChipInformationOfTheFakeLoader) {
  CFakeLoaderProcess device("--pty --type 0x48 --version 0x0205");
  // rfind with position 0 matches at the start of the string alone, so this is a starts-with test;
  // the test stops here when the fake loader gave no terminal.
  ASSERT_EQ(device.Path().rfind("/dev/pts/", 0), 0u) << device.Path();
  const ToolRun run = RunTvx("iap-rtu --serial " + device.Path() + " read 219 10 11");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("sent:  DB 03 00 0A 00 0B 37 35\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("reply: DB 03 16 02 05 "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("register 10: 0x0205 (517)\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("register 18: 0x0048 (72)\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("completion code 0\n"), std::string::npos) << run.output;
}

// The steps share one fake loader, so the read sees what the write left there. The mask option is
// taken after the operation as well as before it.
TEST(TvxIapRtu, WritesAndReadsFlashThroughTheMaskAndReportsFailures) {
  CFakeLoaderProcess device("--pty");
  ASSERT_FALSE(device.Path().empty());
  const std::string line = "iap-rtu --serial " + device.Path() + " ";
  const ToolRun write = RunTvx(line + "flash-write 0x40 34127856 --mask 0x5AC3,0x1D27");
  EXPECT_EQ(write.exitCode, 0) << write.output;
  const ToolRun read = RunTvx(line + "--mask 0x5AC3,0x1D27 flash-read 0x40 2");
  EXPECT_EQ(read.exitCode, 0) << read.output;
  // The bytes of a word are given low byte first: 34 12 becomes 0x1234 in word 0x40 (64), and 78
  // 56 becomes 0x5678 in word 65.
  EXPECT_NE(read.output.find("word 64: 0x1234 (4660)\nword 65: 0x5678 (22136)\n"), std::string::npos) << read.output;
  // Without the mask the loader's plain-data CRC differs from the master's.
  const ToolRun unmasked = RunTvx(line + "flash-write 0x40 34127856");
  EXPECT_EQ(unmasked.exitCode, 1) << unmasked.output;
  // The completion code tells the kinds of failure apart: 3 for this CRC mismatch, 2 for the
  // silent slave below, while the exit code is 1 for both.
  EXPECT_NE(unmasked.output.find("completion code 3\n"), std::string::npos) << unmasked.output;
  // The application is not running: slave 255 does not answer.
  const ToolRun silent = RunTvx(line + "write 255 8946 1");
  EXPECT_EQ(silent.exitCode, 1) << silent.output;
  EXPECT_NE(silent.output.find("reply: (none)\ncompletion code 2\n"), std::string::npos) << silent.output;
  EXPECT_EQ(RunTvx(line + "flash-read 0 127").exitCode, 1);  // the master refuses it
}

// Poll and raw reach the loader by other commands than read does, so the same eight request bytes
// must show up for both.
TEST(TvxIapRtu, PollsRegistersAndExchangesRawBytes) {
  CFakeLoaderProcess device("--pty --type 0x48 --version 0x0205");
  ASSERT_FALSE(device.Path().empty());
  const std::string line = "iap-rtu --serial " + device.Path() + " ";
  const ToolRun holding = RunTvx(line + "poll holding 219 10 11");
  EXPECT_EQ(holding.exitCode, 0) << holding.output;
  EXPECT_NE(holding.output.find("sent:  DB 03 00 0A 00 0B 37 35\n"), std::string::npos) << holding.output;
  EXPECT_NE(holding.output.find("register 10: 0x0205 (517)\n"), std::string::npos) << holding.output;
  const ToolRun inputs = RunTvx(line + "poll inputs 219 18 1");
  EXPECT_EQ(inputs.exitCode, 0) << inputs.output;
  // Inputs use function 4 in place of 3, and register 18 goes out as 0x0012. The two CRC bytes are
  // left out of the comparison.
  EXPECT_NE(inputs.output.find("sent:  DB 04 00 12 00 01"), std::string::npos) << inputs.output;
  EXPECT_NE(inputs.output.find("register 18: 0x0048 (72)\ncompletion code 0\n"), std::string::npos) << inputs.output;
  // The same request as raw bytes, and its 27-byte reply read raw.
  const ToolRun raw = RunTvx(line + "raw DB03000A000B3735 27");
  EXPECT_EQ(raw.exitCode, 0) << raw.output;
  EXPECT_NE(raw.output.find("sent:  DB 03 00 0A 00 0B 37 35\nreply: DB 03 16 02 05 "), std::string::npos) << raw.output;
  // The request is good, but its reply has 3 + 22 + 2 = 27 bytes, so waiting for 30 ends as a
  // failure with code 3.
  const ToolRun shortRaw = RunTvx(line + "raw DB03000A000B3735 30");
  EXPECT_EQ(shortRaw.exitCode, 1) << shortRaw.output;
  EXPECT_NE(shortRaw.output.find("completion code 3\n"), std::string::npos) << shortRaw.output;
  // Slave 7 gives no answer. For a poll this is completion code 5, while the write to a silent
  // slave in the test above gives 2.
  const ToolRun silent = RunTvx(line + "poll holding 7 0 1");
  EXPECT_EQ(silent.exitCode, 1) << silent.output;
  EXPECT_NE(silent.output.find("completion code 5\n"), std::string::npos) << silent.output;
}

TEST(TvxIapRtu, WrongCommandLines) {
  // The faults include a missing link or operation, both links at once, too few arguments, a slave
  // number (300) that does not fit in a byte, an odd number of hex digits (123), a mask with one
  // value, text that is not hex, and counts out of range (198 and 2001).
  for (const char* wrong : {"iap-rtu read 219 10 1", "iap-rtu --serial /dev/null --usb read 219 10 1",
                            "iap-rtu --serial /dev/null", "iap-rtu --serial /dev/null read 219 10",
                            "iap-rtu --serial /dev/null read 300 10 1", "iap-rtu --serial /dev/null flash-write 0 123",
                            "iap-rtu --serial /dev/null --mask 1 flash-read 0 1", "iap-rtu --usb erase 0",
                            "iap-rtu --usb poll 219 10 1", "iap-rtu --usb poll holding 219 10 198", "iap-rtu --usb raw",
                            "iap-rtu --usb raw XY", "iap-rtu --usb raw 0102 2001"})
    EXPECT_EQ(RunTvx(wrong).exitCode, 2) << wrong;
  // This command line is well formed, so the missing port counts as a failed operation and gives
  // 1, with the code of the open in the text.
  const ToolRun missing = RunTvx("iap-rtu --serial /dev/no-such-port read 219 10 1");
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("open code 2\n"), std::string::npos) << missing.output;
}

TEST(TvxFirmwareRecord, PrintsARecordAndWhetherItsCrcHolds) {
  // mkdtemp writes the name it chose over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/fw-record-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  // The recorder saves under kFileName in the current folder, so the process moves into the
  // temporary one until Save has run. The current folder belongs to the whole process and is set
  // back before the tool starts; the path passed to the tool is absolute and does not depend on
  // it.
  std::filesystem::current_path(folder);
  ivrana::CDownloadRecorder recorder;
  recorder.SetEnabled(true);
  recorder.BeginRecord(38400, 8, 2, 0);
  recorder.SetHeader(0x5AC3, 0x1D27, 0x0312, 0x48);
  const BYTE sent[] = {0xDB, 0x59, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01, 0x02, 0xAA, 0xBB, 0x11, 0x22};
  const BYTE reply[] = {0xDB, 0x59, 0x00, 0x40, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78};
  // The first argument gives the direction: 1 is printed as sent, 0 as received.
  recorder.AppendFrame(1, sent, sizeof sent);
  recorder.AppendFrame(0, reply, sizeof reply);
  recorder.Save();
  std::filesystem::current_path(previous);
  const std::string file = (folder / ivrana::CDownloadRecorder::kFileName).string();

  const ToolRun run = RunTvx("fw-record " + file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The stop bits value 0 passed to BeginRecord is printed as 1, since 0 is the Windows code for
  // one stop bit; the parity value 2 is printed unchanged. The frame bytes make up 13 + 10 = 23 of
  // the 62 bytes.
  for (const char* line : {"magic 0xA5A56969\n", "length 62, file 62 bytes\n", "device type 0x48, loader version 0x0312\n",
                           "line 38400 baud, 8 data bits, parity 2, stop bits 1\n", "transform 0x5AC3 0x1D27\n",
                           "sent 13 bytes: DB 59 00 40 00 00 00 01 02 AA BB 11 22\n",
                           "received 10 bytes: DB 59 00 40 00 00 12 34 56 78\n", "2 frames\n"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
  EXPECT_NE(run.output.find(": holds\n"), std::string::npos) << run.output;

  // One bit changed in a frame: the CRC no longer holds.
  {
    // Opening for both input and output keeps the existing contents, so one byte is replaced in
    // place and the length stays 62. The end of the block closes the stream, which flushes the
    // change before the tool reads the file.
    std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
    damaged.seekp(35);
    damaged.put('\x7F');
  }
  const ToolRun broken = RunTvx("fw-record " + file);
  EXPECT_EQ(broken.exitCode, 1) << broken.output;
  EXPECT_NE(broken.output.find("does not hold"), std::string::npos) << broken.output;
  EXPECT_EQ(RunTvx("fw-record").exitCode, 2);
  EXPECT_EQ(RunTvx("fw-record " + (folder / "missing.bin").string()).exitCode, 1);
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(TvxHexToBin, WritesTheImageAndPrintsBaseAndLength) {
  char pattern[] = "/tmp/hex2bin-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  {
    std::ofstream hex(folder / "image.hex");
    // The type 04 record sets the upper address half to 0x0800 and the data record begins at
    // 0x1000, which gives the base 0x08001000. The data record's bytes sum to 0x98, and 0x100 -
    // 0x98 is its checksum 0x68.
    hex << ":020000040800F2\n:10100000000102030405060708090A0B0C0D0E0F68\n:00000001FF\n";
    std::ofstream broken(folder / "broken.hex");
    // The same text with the checksum 69 in place of 68, so nothing but the checksum can be the
    // reason for the refusal.
    broken << ":020000040800F2\n:10100000000102030405060708090A0B0C0D0E0F69\n:00000001FF\n";
  }
  const ToolRun run = RunTvx("hex2bin " + (folder / "image.hex").string() + " " + (folder / "image.bin").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "base 0x08001000\nlength 16\n");
  std::ifstream image(folder / "image.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
  // The length is given because the data begin with a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(bytes, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16));

  const ToolRun broken = RunTvx("hex2bin " + (folder / "broken.hex").string() + " " + (folder / "broken.bin").string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.output.find("line 2: bad checksum"), std::string::npos) << broken.output;
  // A refused file must leave no output behind that could be taken for a finished image.
  EXPECT_FALSE(std::filesystem::exists(folder / "broken.bin"));
  // A record cut short, at a line end, the next record or the end of the file, is said so; a
  // start segment address record is named.
  struct {
    // In the first case 0x10 promises 16 data bytes and 4 follow. In the second the next colon
    // stands where the checksum belongs. The type 03 record has a correct checksum, E9, so it is
    // refused for its type alone.
    const char* text;
    const char* says;
  } const wrong[] = {
      {":020000040800F2\n:1010000000010203\n:00000001FF\n", "line 2: record cut short"},
      {":020000040800F2\n:10100000000102030405060708090A0B0C0D0E0F:00000001FF\n", "line 2: record cut short"},
      {":020000040800F2\n:1010000000010203", "line 2: record cut short"},
      {":020000040800F2\n:0", "line 2: record cut short"},
      {":0400000300001000E9\n:00000001FF\n", "line 1: record type 03 (start segment address) is not taken"},
  };
  for (const auto& file : wrong) {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the tool opens it. Opening it also empties the file, so one name serves for each case.
    std::ofstream(folder / "wrong.hex", std::ios::binary) << file.text;
    const ToolRun run = RunTvx("hex2bin " + (folder / "wrong.hex").string() + " " + (folder / "wrong.bin").string());
    EXPECT_EQ(run.exitCode, 1) << file.text;
    EXPECT_NE(run.output.find(file.says), std::string::npos) << file.text << run.output;
  }
  // Far apart is no fault of the file; farther than any flash is said as such.
  std::ofstream(folder / "far.hex") << ":020000040800F2\n:10100000000102030405060708090A0B0C0D0E0F68\n"
                                       ":020000040820D2\n:10100000000102030405060708090A0B0C0D0E0F68\n:00000001FF\n";
  const ToolRun far = RunTvx("hex2bin " + (folder / "far.hex").string() + " " + (folder / "far.bin").string());
  EXPECT_EQ(far.exitCode, 1);
  EXPECT_NE(far.output.find("far.hex is larger than the device's flash: line 4: the data span 2097168 bytes"),
            std::string::npos)
      << far.output;
  // What cannot be read says why: a folder, a missing file, a file far too large (sparse).
  std::ofstream(folder / "huge.hex").close();
  // Setting the length writes no data, so a file of 2^30 bytes costs next to no time here.
  std::filesystem::resize_file(folder / "huge.hex", 1ull << 30);
  struct {
    std::string in;
    const char* says;
  } const unreadable[] = {
      {folder.string(), "cannot read it: it is a folder"},
      {(folder / "missing.hex").string(), "cannot read it: No such file or directory"},
      {(folder / "huge.hex").string(), "it is too large: the file has 1073741824 bytes; a HEX file here has at most"},
  };
  for (const auto& item : unreadable) {
    const ToolRun run = RunTvx("hex2bin " + item.in + " " + (folder / "out.bin").string());
    EXPECT_EQ(run.exitCode, 1) << item.in;
    EXPECT_NE(run.output.find(item.says), std::string::npos) << item.in << run.output;
  }
  // The output path is missing, which is a wrong command line and not a failed conversion.
  EXPECT_EQ(RunTvx("hex2bin " + (folder / "image.hex").string()).exitCode, 2);
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(TvxIap, DownloadsAPanelImageAndReadsItBack) {
  CFakeLoaderProcess device("--pty");
  ASSERT_EQ(device.Path().rfind("/dev/pts/", 0), 0u) << device.Path();
  char pattern[] = "/tmp/tvx-iap-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  std::string image(2000, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
  const unsigned char kinds[8] = {0x6D, 0xBF, 0xFE, 0xE7, 0x43, 0x0F, 0x08, 0xEF};
  // Eight bytes are replaced by eight, so the image stays 2000 bytes long and the pattern around
  // them is unchanged.
  image.replace(512, 8, reinterpret_cast<const char*>(kinds), 8);
  std::ofstream(folder / "panel.bin", std::ios::binary) << image;
  const std::string line = "iap --serial " + device.Path() + " ";

  const ToolRun run = RunTvx(line + "download " + (folder / "panel.bin").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The number in brackets is part of the message: the success line is expected here with 0 and
  // again below with 20001.
  for (const char* text : {"[0] Initiate data write...\n", "[0] Firmware data conversion...\n", "[20000] IAP write startup...\n",
                           "[20001] IAP calibration is correct...\n", "[0] IAP firmware burned successfully in "})
    EXPECT_NE(run.output.find(text), std::string::npos) << text << run.output;
  EXPECT_NE(run.output.find("sound #130 not played"), std::string::npos) << run.output;
  const std::size_t closing = run.output.find("[20001] IAP firmware burned successfully in ");
  ASSERT_NE(closing, std::string::npos) << run.output;
  // The search starts at the closing message, so the version text has to come after it; a match
  // earlier in the output does not count.
  EXPECT_NE(run.output.find("seconds!V786\n", closing), std::string::npos) << run.output;

  // This is a new run of the program, so the bytes come from the device and not from the memory of
  // the run that wrote them.
  const ToolRun read = RunTvx(line + "read 0 16 " + (folder / "out.bin").string());
  EXPECT_EQ(read.exitCode, 0) << read.output;
  std::ifstream out(folder / "out.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, image.substr(0, 16));
  // A read-out that cannot be written says why; past a size limit the old file stays whole.
  const ToolRun full = RunTvx(line + "read 0 16 /dev/full");
  // /dev/full can be opened but refuses data with a no-space error, so this covers a failure that
  // comes after the open.
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_NE(full.output.find("tvx iap: cannot write /dev/full: No space left on device"), std::string::npos) << full.output;
  // ulimit -f 1 allows files of one block, less than the 2000 bytes asked for. XFSZ is ignored,
  // and exec passes that on to the program, so the limit shows up as a failed write with a
  // message; otherwise the signal would end the program.
  const ToolRun limited = tool_test::RunProgram("ulimit -f 1; trap '' XFSZ; exec " + std::string(TAVOLEX_TVX),
                                                line + "read 0 2000 " + (folder / "out.bin").string());
  EXPECT_EQ(limited.exitCode, 1) << limited.output;
  EXPECT_NE(limited.output.find("File too large"), std::string::npos) << limited.output;
  std::ifstream kept(folder / "out.bin", std::ios::binary);
  // The 16 bytes of the first read are still there; a write straight into the old file would have
  // cut or changed it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), image.substr(0, 16));

  const ToolRun enter = RunTvx(line + "enter");
  EXPECT_EQ(enter.exitCode, 0) << enter.output;
  EXPECT_NE(enter.output.find("[20001] Download mode, version: V786 |"), std::string::npos) << enter.output;
  std::filesystem::remove_all(folder);
}

// Intel HEX text of `bytes` from the full address `base`: its upper half in a type 04 record,
// 16 data bytes a record, the end record; `damage` breaks the given line on purpose.
// The bytes as 16-byte data records from `base`; the record numbered `moved` (if any) goes to
// the end of the file, as some tools write a block they placed last.
std::string HexText(DWORD base, const std::string& bytes, int moved = -1) {
  // Makes one record: length, address high and low byte, type, data, and a checksum that brings
  // the sum of the bytes to zero modulo 256. For the upper half 0x0800 the bytes 02 00 00 04 08 00
  // sum to 0x0E, so the checksum is F2.
  const auto record = [](BYTE type, DWORD address, const std::string& data) {
    std::string raw = {static_cast<char>(data.size()), static_cast<char>((address >> 8) & 0xFF),
                       static_cast<char>(address & 0xFF), static_cast<char>(type)};
    raw += data;
    unsigned sum = 0;
    for (char c : raw) sum += static_cast<unsigned char>(c);
    // When the low byte of the sum is 0 the difference is 0x100, which becomes 0 in a char, the
    // right checksum for that case.
    raw += static_cast<char>(0x100 - (sum & 0xFF));
    std::string text = ":";
    char hex[3];
    for (char c : raw) {
      // Where char is signed, a byte such as 0x9A without the cast would be widened to FFFFFF9A,
      // and the three-character buffer would keep just its first two digits, FF.
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
      text += hex;
    }
    return text + "\n";
  };
  // This single type 04 record serves for the whole text, and data records carry 16-bit addresses,
  // so the low half of base plus the length must not pass 0x10000. The highest use here, 0x9000 +
  // 5000, ends at 0xA388.
  std::string text = record(4, 0, {static_cast<char>(base >> 24), static_cast<char>((base >> 16) & 0xFF)});
  std::string last;
  // The last record may be short: 5000 bytes make 312 full records and one of 8 bytes. With moved
  // at -1 no index matches and the records stay in order.
  for (std::size_t at = 0; at < bytes.size(); at += 16)
    (static_cast<int>(at / 16) == moved ? last : text) += record(0, (base & 0xFFFF) + static_cast<DWORD>(at), bytes.substr(at, 16));
  return text + last + record(1, 0, "");
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The term i * 31 alone would repeat after 256 bytes; i / 251 makes bytes that are 256 apart
// differ, so a block shifted by that much is noticed. The seed makes the images differ from each
// other.
std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 31 + seed + i / 251);
  return bytes;
}

TEST(TvxIap, HexImagesGoWhereTheirBaseSaysAndReadBackEqual) {
  CFakeLoaderProcess device("--pty");
  ASSERT_EQ(device.Path().rfind("/dev/pts/", 0), 0u) << device.Path();
  char pattern[] = "/tmp/tvx-iap-hex-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string line = "iap --serial " + device.Path() + " ";
  struct {
    DWORD base;
    // The offset counts from 0x08001000, the flash's start: 0x08005000 - 0x08001000 = 0x4000 =
    // 16384. The images are 5000 bytes long and begin 16384 apart, so they do not overlap.
    DWORD offset;
    int seed;
    // Index 128 is the record 128 * 16 = 2048 bytes into the third image. It stands after the
    // other data records in the file and must still land at 0x08009800.
    int moved;
  } const images[] = {{0x08001000, 0, 1, -1}, {0x08005000, 16384, 2, -1}, {0x08009000, 32768, 3, 128}};
  for (const auto& image : images) {
    const std::string bytes = Pattern(5000, image.seed);
    const std::filesystem::path hex = folder / ("image" + std::to_string(image.offset) + ".hex");
    std::ofstream(hex, std::ios::binary) << HexText(image.base, bytes, image.moved);
    const ToolRun load = RunTvx(line + "load-hex " + hex.string());
    ASSERT_EQ(load.exitCode, 0) << load.output;
    char placed[80];
    std::snprintf(placed, sizeof placed, "base 0x%08X offset %u length 5000\n", static_cast<unsigned>(image.base),
                  static_cast<unsigned>(image.offset));
    EXPECT_NE(load.output.find(placed), std::string::npos) << load.output;
  }
  // The images stand side by side, each byte for byte where it was written, the one whose
  // record came last in its file too.
  for (const auto& image : images) {
    const std::filesystem::path out = folder / ("out" + std::to_string(image.offset) + ".bin");
    // The reads begin after the three loads are done, so a load that erased part of a neighbour
    // would be caught.
    const ToolRun read = RunTvx(line + "read " + std::to_string(image.offset) + " 5000 " + out.string());
    ASSERT_EQ(read.exitCode, 0) << read.output;
    // Comparing inside EXPECT_TRUE prints the offset on failure instead of 5000 bytes of binary
    // data.
    EXPECT_TRUE(FileBytes(out) == Pattern(5000, image.seed)) << image.offset;
  }

  // Files the converter refuses, or whose base has no place in flash: nothing is written.
  const std::string good = HexText(0x08001000, Pattern(64, 9));
  std::string badChecksum = good;
  // One past the second newline is the start of the third line.
  const std::size_t third = badChecksum.find('\n', badChecksum.find('\n') + 1) + 1;
  // The character before the newline is the last digit of the checksum; here B8 becomes B9.
  badChecksum[badChecksum.find('\n', third) - 1] ^= 1;
  std::string typeThree = good;
  typeThree.insert(typeThree.find('\n') + 1, ":0400000300001000E9\n");
  struct {
    const char* name;
    std::string text;
    const char* says;
  } const refused[] = {
      {"checksum", badChecksum, "line 3: bad checksum"},
      {"no-end", good.substr(0, good.rfind(':')), "no end record"},
      {"type-03", typeThree, "line 2: record type 03 (start segment address) is not taken"},
      {"below-flash", HexText(0x4000, Pattern(64, 9)), "below the device's flash"},
      {"in-first-page", HexText(0x08001800, Pattern(64, 9)),
       "begins 2048 bytes into the flash: a file must begin at the flash's start or more than 4096 bytes into it "
       "(offset 0, or an even offset of 4098 or more)"},
      {"at-4096", HexText(0x08002000, Pattern(64, 9)), "begins 4096 bytes into the flash: a file must begin"},
      {"odd-offset", HexText(0x08002001, Pattern(201, 9)),
       "begins 4097 bytes into the flash, an odd offset: the loader writes whole words from even offsets"},
      {"larger-than-flash", good.substr(0, good.rfind(':')) + HexText(0x08201000, Pattern(16, 9)),
       "HEX file too large: line 7: the data span 2097168 bytes from 0x08001000 to 0x0820100F, larger than the "
       "device's flash (1048576 bytes)"},
  };
  for (const auto& file : refused) {
    const std::filesystem::path hex = folder / (std::string(file.name) + ".hex");
    std::ofstream(hex, std::ios::binary) << file.text;
    const ToolRun load = RunTvx(line + "load-hex " + hex.string());
    EXPECT_EQ(load.exitCode, 1) << file.name << load.output;
    EXPECT_NE(load.output.find(file.says), std::string::npos) << file.name << load.output;
    // This message marks the start of a write, so its absence shows that the file was refused
    // before the flash could change.
    EXPECT_EQ(load.output.find("Initiate data write"), std::string::npos) << file.name << load.output;
  }
  // Past the converter's size, refused by it before the file is read, as hex2bin refuses it.
  std::ofstream(folder / "huge.hex").close();
  // 300 MiB is past the converter's limit of 268435456 bytes, which is 256 MiB.
  std::filesystem::resize_file(folder / "huge.hex", 300ull << 20);
  const ToolRun huge = RunTvx(line + "load-hex " + (folder / "huge.hex").string());
  EXPECT_EQ(huge.exitCode, 1) << huge.output;
  EXPECT_NE(huge.output.find("HEX file too large: the file has 314572800 bytes; a HEX file here has at most 268435456"),
            std::string::npos)
      << huge.output;
  const ToolRun read = RunTvx(line + "read 0 5000 " + (folder / "after.bin").string());
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // The first image is still whole, so none of the refused files changed these 5000 bytes.
  EXPECT_TRUE(FileBytes(folder / "after.bin") == Pattern(5000, 1));
  std::filesystem::remove_all(folder);
}

// Every road to the flash writes the image it was given and nothing past it, or says why not.
TEST(TvxIap, WritesOnlyTheImageOrSaysWhyNot) {
  // This device has 64 KiB of flash, so an image can be within the tool's own limit and still be
  // too long for the device.
  CFakeLoaderProcess device("--pty --flash 65536");
  ASSERT_EQ(device.Path().rfind("/dev/pts/", 0), 0u) << device.Path();
  char pattern[] = "/tmp/tvx-iap-exact-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string line = "iap --serial " + device.Path() + " ";
  // An odd-length image over a longer one: the byte after it keeps the longer one's.
  const std::string longer = Pattern(400, 9);
  const std::string odd = Pattern(201, 4);
  std::ofstream(folder / "longer.hex", std::ios::binary) << HexText(0x08003000, longer);
  std::ofstream(folder / "odd.hex", std::ios::binary) << HexText(0x08003000, odd);
  // The order matters: the longer image goes in first, so that the odd one has something to leave
  // in place behind it.
  for (const char* name : {"longer.hex", "odd.hex"}) {
    const ToolRun load = RunTvx(line + "load-hex " + (folder / name).string());
    ASSERT_EQ(load.exitCode, 0) << name << load.output;
  }
  const ToolRun read = RunTvx(line + "read 8192 202 " + (folder / "read.bin").string());
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // Base 0x08003000 is offset 8192. Byte 200 of the odd image shares a 16-bit word with byte 201,
  // so the word written there has to carry the value that the longer image left in byte 201.
  EXPECT_TRUE(FileBytes(folder / "read.bin") == odd + longer.substr(201, 1));
  // A file shorter than the least firmware image: its own bytes, and the flash after it as it was.
  const std::string two = Pattern(2, 6);
  std::ofstream(folder / "two.hex", std::ios::binary) << HexText(0x08003000, two);
  const ToolRun loadTwo = RunTvx(line + "load-hex " + (folder / "two.hex").string());
  ASSERT_EQ(loadTwo.exitCode, 0) << loadTwo.output;
  EXPECT_NE(loadTwo.output.find("base 0x08003000 offset 8192 length 2\n"), std::string::npos) << loadTwo.output;
  const ToolRun readTwo = RunTvx(line + "read 8192 202 " + (folder / "read.bin").string());
  ASSERT_EQ(readTwo.exitCode, 0) << readTwo.output;
  // Three layers remain: the two new bytes, then the odd image from byte 2 to byte 200, then byte
  // 201 of the longer image.
  EXPECT_TRUE(FileBytes(folder / "read.bin") == two + odd.substr(2) + longer.substr(201, 1));

  // Past the largest flash: refused before the port is opened, as hex2bin refuses such a file.
  std::ofstream(folder / "r1048577.bin", std::ios::binary) << Pattern(1048577, 1);
  const ToolRun large = RunTvx(line + "download " + (folder / "r1048577.bin").string());
  EXPECT_EQ(large.exitCode, 1) << large.output;
  // 1048577 is one byte more than the 1048576 bytes that the messages above give as the flash
  // size.
  EXPECT_NE(large.output.find("tvx iap: the download operation was not started: Image too large: 1048577 bytes"),
            std::string::npos)
      << large.output;
  EXPECT_EQ(large.output.find("IAP write startup"), std::string::npos) << large.output;
  // Within that, past this device's 64 KiB: the device refuses, and the tool says so.
  std::ofstream(folder / "r70000.bin", std::ios::binary) << Pattern(70000, 1);
  const ToolRun refused = RunTvx(line + "download " + (folder / "r70000.bin").string());
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  // The device answers with a Modbus exception, and the tool must give its number and meaning, not
  // just that the download failed.
  EXPECT_NE(refused.output.find("tvx iap: download failed: Data download refused by the device (Modbus exception 02: "
                                "illegal data address)...\n"),
            std::string::npos)
      << refused.output;
  std::filesystem::remove_all(folder);
}

TEST(TvxFirmwareUpdate, AToolThatCannotRunIsNamedWithItsReason) {
  const ToolRun run = RunTvx("fwupdate --tool /nonexistent/ivrana");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("firmware update: failed: cannot run the firmware tool /nonexistent/ivrana: No such file or "
                            "directory\n"),
            std::string::npos)
      << run.output;
  // /tmp exists, so the reason has to differ from the missing file above: the path is found but is
  // no program.
  const ToolRun folder = RunTvx("fwupdate --tool /tmp");
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.output.find("/tmp: not a program file\n"), std::string::npos) << folder.output;
}

TEST(TvxIap, RefusesWrongCommandLinesAndReportsFailures) {
  // /dev/null is a path that exists, so no line is refused for a missing port; each is wrong in
  // its form, and the exit code must be 2 and not 1.
  for (const char* wrong : {"iap enter", "iap --serial /dev/null --usb enter", "iap --serial /dev/null",
                            "iap --serial /dev/null download", "iap --serial /dev/null read 0 16",
                            "iap --serial /dev/null read x 16 out.bin", "iap --serial /dev/null erase"})
    EXPECT_EQ(RunTvx(wrong).exitCode, 2) << wrong;
  EXPECT_EQ(RunTvx("iap --serial /dev/null download /no/such/image.bin").exitCode, 1);
  // Asked for, the usage goes to standard output and is no failure.
  const std::string usage = "usage: tvx iap --serial DEV | --usb [--baud B] enter";
  // Error output is thrown away here, so a usage text that is found must have come from standard
  // output.
  const ToolRun help = RunTvx("iap --help 2>/dev/null");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind(usage, 0), 0u) << help.output;
  const ToolRun loaderHelp = tool_test::RunProgram(TAVOLEX_FAKELOADER, "--help 2>/dev/null");
  EXPECT_EQ(loaderHelp.exitCode, 0);
  EXPECT_EQ(loaderHelp.output.rfind("usage: fakeloader --pty | --hid-socket PATH", 0), 0u) << loaderHelp.output;
  // What is wrong is said as it is: a folder for an image, no panel for the USB link.
  for (const char* operation : {"load-hex", "download"}) {
    const ToolRun folder = RunTvx(std::string("iap --serial /dev/null ") + operation + " /tmp");
    EXPECT_EQ(folder.exitCode, 1) << operation;
    // Comparing the whole output also checks that nothing else is printed, neither progress nor a
    // second message.
    EXPECT_EQ(folder.output, "tvx iap: cannot read /tmp: it is a folder\n") << operation;
  }
  // The assignment before the program name holds for this run alone and points the HID link at a
  // socket that does not exist, so --usb finds no panel.
  const ToolRun noPanel =
      tool_test::RunProgram("TAVOLEX_HID_SOCKET=/nonexistent/panel.sock " + std::string(TAVOLEX_TVX), "iap --usb enter");
  EXPECT_EQ(noPanel.exitCode, 1);
  EXPECT_EQ(noPanel.output, "tvx iap: --usb: no USB panel is attached\n");
  // Every failure says in one line what failed and why.
  char pattern[] = "/tmp/tvx-iap-fail-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  // A stream that is opened and closed with nothing written leaves a file of length zero.
  std::ofstream(folder / "empty.bin");
  const ToolRun empty = RunTvx("iap --serial /dev/null download " + (folder / "empty.bin").string());
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.output.find("empty.bin is empty: there is no image to write\n"), std::string::npos) << empty.output;
  std::filesystem::remove_all(folder);
  // A read says what is wrong with its arguments, and finds out before it reads the device
  // that its output cannot be written.
  const ToolRun tooLong = RunTvx("iap --serial /dev/null read 0 99999999 out.bin");
  EXPECT_EQ(tooLong.exitCode, 2);
  // A length above 16777216 (16 MiB) is a fault of the command line, hence exit code 2, and the
  // message names the argument and its range.
  EXPECT_NE(tooLong.output.find("tvx iap: read: LEN 99999999 is not a number from 0 to 16777216"), std::string::npos)
      << tooLong.output;
  // The port and the output folder are both missing. That the output is the one reported shows
  // that it is checked before the port is opened.
  const ToolRun unwritable = RunTvx("iap --serial /dev/no-such-port read 0 4096 /nonexistent/x.bin");
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(unwritable.output, "tvx iap: cannot write /nonexistent/x.bin: No such file or directory\n");
  const ToolRun missing = RunTvx("iap --serial /dev/no-such-port launch");
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  // The notice about retries carries the number 0, and the final error carries 20001; both must be
  // printed before the tool ends with 1.
  EXPECT_NE(missing.output.find("[0] Port open failed, retrying [10] times...\n"), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("[20001] Serial port open error...\n"), std::string::npos) << missing.output;
}

}  // namespace
