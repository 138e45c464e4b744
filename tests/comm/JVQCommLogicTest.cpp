/*
 * Runs the download, bin, relay and transfer commands of CJVQCommLogic against a simulated panel
 * and checks both the result code and what reached the panel. The fixture puts a fake driver in
 * front of the panel, the driver into a channel manager and the manager into the logic. Run hands
 * over the data and then calls Process on the test's own thread, so the panel's records can be
 * read as soon as it returns. Panel, logic and progress list live through a whole test, so
 * table-driven tests have to reset what they compare before the next case.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/JVQCommLogic.h"
#include "comm/support/DownloadHarness.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "project/DefaultAttributes.h"

namespace {

using fake_panel::Bytes;

// Byte i is (7 * i + 3) mod 256, so the data starts 3, 10, 17 and repeats after 256 bytes.
// Neighbouring 240-byte blocks therefore differ, and a block stored at the wrong address shows up
// in the comparison.
Bytes JVQCommLogicPackage(std::size_t size) {
  Bytes package(size);
  for (std::size_t i = 0; i < size; ++i) package[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  return package;
}

// The image holds the package and, past it, only the zeros that round up the last block.
void ExpectImageIs(const Bytes& image, const Bytes& package) {
  // The size check has to be fatal and come first, because std::equal reads package.size() bytes
  // from the image and would run past a shorter one. ASSERT leaves this helper but not the test
  // that called it.
  ASSERT_GE(image.size(), package.size());
  EXPECT_TRUE(std::equal(package.begin(), package.end(), image.begin()));
  for (std::size_t i = package.size(); i < image.size(); ++i) ASSERT_EQ(image[i], 0) << "byte " << i;
}

// The firmware option for one test, in a profile folder of its own.
class CFirmwareOption {
 public:
  explicit CFirmwareOption(int on) {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/tavolex-jvq-XXXXXX";
    m_folder = ::mkdtemp(pattern);
    // The old value is copied before setenv, since the pointer from getenv may no longer be valid
    // once the variable changes.
    const char* home = std::getenv("TAVOLEX_HOME");
    if (home != nullptr) m_home = home;
    ::setenv("TAVOLEX_HOME", m_folder.c_str(), 1);
    // Must be read before the next line overwrites the option; the destructor goes back to this
    // value.
    m_was = CDefaultAttributes::GetInstance().IsFirmwareAutoUpdate();
    CDefaultAttributes::GetInstance().SetFirmwareAutoUpdate(on);
  }
  // The option is put back while TAVOLEX_HOME still names the temporary folder, then the variable
  // is restored, and the folder is removed last, when the variable no longer leads to it.
  ~CFirmwareOption() {
    CDefaultAttributes::GetInstance().SetFirmwareAutoUpdate(m_was);
    if (m_home.empty()) {
      ::unsetenv("TAVOLEX_HOME");
    } else {
      ::setenv("TAVOLEX_HOME", m_home.c_str(), 1);
    }
    // With an error_code, remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

 private:
  std::string m_folder;
  // Empty means there is no value to restore, and the destructor then unsets the variable.
  std::string m_home;
  int m_was = 1;
};

// Runs its commands on the caller's thread.
class CDirectLogic : public CJVQCommLogic {
 public:
  explicit CDirectLogic(CWnd* window) : CJVQCommLogic(0, window) {}
};

// Members are destroyed in reverse order of declaration: the logic goes before the progress window
// and the channel manager it points to, and the panel outlives the driver built on it. Keep this
// order when adding members.
class JVQCommLogicTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kDriveSerial); }
  // Replaces driver, channel manager and logic for another drive type, while the panel stays.
  // SetUp has already made a serial set, so a test calling this again starts with a fresh logic
  // that has no device.
  void Use(int type) {
    auto driver = std::make_unique<fake_panel::CFakePanelDriver>(m_panel, type);
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good until the next
    // Use replaces the channel manager that owns the driver.
    m_driver = driver.get();
    m_channels = comm_test::ChannelWith(type, std::move(driver));
    m_logic = std::make_unique<CDirectLogic>(m_progress.Window());
    m_logic->SetChannelManager(m_channels.get());
  }
  // Runs a command on this thread, as the worker would.
  int Run(UINT command, const Bytes& data) {
    // Kept in a member so that the pointer given to SetCommandData stays valid after Run returns,
    // until the next Run.
    m_data = data;
    m_logic->SetCommandData(m_data.data(), static_cast<DWORD>(m_data.size()));
    int report = 0;
    return m_logic->Process(command, 0, 0, report);
  }
  std::unique_ptr<CDeviceBase> Device(int type) { return CDeviceCollection::GetInstance().CreateDevice(type); }

  fake_panel::CFakePanel m_panel;
  fake_panel::CFakePanelDriver* m_driver = nullptr;
  std::unique_ptr<CSystemCommDevMG> m_channels;
  comm_test::CProgressWindow m_progress;
  std::unique_ptr<CDirectLogic> m_logic;
  Bytes m_data;
};

TEST_F(JVQCommLogicTest, PackagesAreAnnouncedSentInBlocksAndFinished) {
  // A block carries 240 bytes and addresses count two-byte units, so they rise by 120. 1000 bytes
  // make four full blocks and one of 40. 1026 bytes leave 66 for the last block, filled up to 68,
  // hence the image of 1028. The size is announced in KiB rounded up, and an empty package still
  // counts as 1 although no block follows. Progress starts at 3 and rises by one per block.
  const struct {
    std::size_t size;
    WORD kib;
    std::vector<DWORD> addresses;
    std::vector<int> steps;
    std::size_t imageSize;
  } cases[] = {
      {1000, 1, {0, 120, 240, 360, 480}, {3, 4, 5, 6, 7}, 1000},
      {1026, 2, {0, 120, 240, 360, 480}, {3, 4, 5, 6, 7}, 1028},
      {0, 1, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    m_panel.Reset();
    // Steps pile up over runs; without this the second case would also see those of the first.
    m_progress.steps.clear();
    const Bytes package = JVQCommLogicPackage(c.size);
    EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, package), kCommOk);
    EXPECT_EQ(m_panel.Announced(), std::vector<WORD>{c.kib});
    EXPECT_EQ(m_panel.BlockAddresses(), c.addresses);
    EXPECT_EQ(m_progress.steps, c.steps);
    EXPECT_EQ(m_panel.Finishes(), 3);
    EXPECT_TRUE(m_logic->IsFinishConfirmed());
    const Bytes image = m_panel.Image();
    EXPECT_EQ(image.size(), c.imageSize);
    ExpectImageIs(image, package);
  }
}

TEST_F(JVQCommLogicTest, IdentificationFieldsArriveLowByteFirst) {
  // The two bytes of each key and of the board code differ, so a swapped order cannot pass: 0xBEEF
  // would arrive as 0xEFBE.
  m_panel.identity = {{0xBEEF, 0x0102}, 103, 0x0201, 230, 7};
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(10)), kCommOk);
  EXPECT_EQ(m_logic->GetKey(0), 0xBEEF);
  EXPECT_EQ(m_logic->GetKey(1), 0x0102);
  EXPECT_EQ(m_logic->GetHardwareClass(), 103);
  EXPECT_EQ(m_logic->GetBoardCode(), 0x0201);
  WORD major = 0, minor = 0;
  m_logic->GetFirmware(major, minor);
  EXPECT_EQ(major, 230);
  EXPECT_EQ(minor, 7);
}

// A well-formed reply the panel's parser refuses brings no keys: the stale ones would
// scramble every block wrongly.
TEST_F(JVQCommLogicTest, RefusedIdentificationIsNotTaken) {
  comm_test::CManualTime time(true);
  m_panel.faults.refuseIdentification = true;
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(500)), kCommRefused);
  EXPECT_EQ(m_logic->GetKey(0), 0);
  // Identification is tried fifty times, and after the last refusal neither an announce nor a
  // finish goes out.
  EXPECT_EQ(m_panel.Functions(), std::vector<BYTE>(50, 96));
}

TEST_F(JVQCommLogicTest, ModelAndFirmwareChecksEndBeforeAnyData) {
  const auto project2060 = Device(2060);
  const auto project2020 = Device(2020);
  ASSERT_TRUE(project2060 && project2020);
  // Both checks work on the identification reply. Class 102 with board 7 passes for project 2020
  // but not for 2060, which also needs board 201. Major version 200 is refused with the option on
  // and accepted with it off. Without a device even class 950 goes through.
  const struct {
    const char* name;
    CDeviceBase* device;
    WORD hardwareClass, board;
    BYTE major;
    int option;
    int result;
  } cases[] = {
      {"class 102 fits 2020 whatever its board", project2020.get(), 102, 7, 220, 1, kCommOk},
      {"2060 needs board 201", project2060.get(), 102, 7, 220, 1, kCommModelMismatch},
      {"2060 with board 201", project2060.get(), 102, 201, 220, 1, kCommOk},
      {"other class", project2020.get(), 101, 0, 220, 1, kCommModelMismatch},
      {"old firmware, option on", project2020.get(), 102, 0, 200, 1, kCommFirmwareTooOld},
      {"old firmware, option off", project2020.get(), 102, 0, 200, 0, kCommOk},
      {"no device: no model check", nullptr, 950, 0, 220, 1, kCommOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so the saved option is back before the next case sets its
    // own.
    CFirmwareOption option(c.option);
    m_panel.Reset();
    m_panel.identity.hardwareClass = c.hardwareClass;
    m_panel.identity.boardCode = c.board;
    m_panel.identity.firmwareMajor = c.major;
    m_logic->SetDevice(c.device);
    EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(300)), c.result);
    if (c.result != kCommOk) {
      EXPECT_TRUE(m_panel.Announced().empty());
      EXPECT_TRUE(m_panel.BlockAddresses().empty());
    }
  }
}

TEST_F(JVQCommLogicTest, UsbPanelInItsBootLoaderIsTooOld) {
  Use(kDriveUsbHid);
  m_driver->m_bootMode = true;
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(300)), kCommFirmwareTooOld);
  // The boot mode comes from the driver, so the command ends before even the identification
  // request is sent.
  EXPECT_TRUE(m_panel.Functions().empty());
}

TEST_F(JVQCommLogicTest, BlockIsSentSixTimesAtMost) {
  const struct {
    int refusals;
    int result;
    int sends;
  } cases[] = {{5, kCommOk, 6}, {6, kCommRefused, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusals);
    m_panel.Reset();
    m_panel.faults.refuseBlock = 1;
    m_panel.faults.refuseTimes = c.refusals;
    const Bytes package = JVQCommLogicPackage(1000);
    EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, package), c.result);
    const std::vector<BYTE> functions = m_panel.Functions();
    // Function 95 carries a block; 1000 bytes make five, and block 1 is the second. After 5
    // refusals it has been sent six times and the other four once, 5 + 6 - 1 = 10. After 6
    // refusals the download ends there, with one send of block 0 and six of block 1, 7 in total.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 95), c.result == kCommOk ? 5 + c.sends - 1 : 1 + c.sends);
    // The panel leaves its download state either way.
    EXPECT_EQ(m_panel.Finishes(), 3);
    if (c.result == kCommOk) {
      ExpectImageIs(m_panel.Image(), package);
    }
  }
}

TEST_F(JVQCommLogicTest, BinBlocksReportEveryAttempt) {
  // 300 bytes make two blocks. Block 0 is refused twice and so sent three times, block 1 once,
  // which gives four attempts and the steps 3 to 6; counting blocks would end at 4. The finish
  // goes out five times here, against three for a download.
  m_panel.faults.refuseBlock = 0;
  m_panel.faults.refuseTimes = 2;
  const Bytes image = JVQCommLogicPackage(300);
  EXPECT_EQ(Run(UWM_COMM_PLCBIN, image), kCommOk);
  EXPECT_EQ(m_progress.steps, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(m_panel.Finishes(), 5);
  const std::vector<BYTE> functions = m_panel.Functions();
  EXPECT_EQ(functions.front(), 96);
  EXPECT_EQ(functions[1], 99);
  ExpectImageIs(m_panel.Image(), image);
}

TEST_F(JVQCommLogicTest, BrokenRepliesAreRetried) {
  const struct {
    const char* name;
    fake_panel::tagFaults faults;
  } cases[] = {
      {"stray bytes", {.strayBytes = 3}},
      {"split replies", {.splitReplies = true}},
      {"dropped replies", {.dropReplies = 2}},
      {"corrupt replies", {.corruptReplies = 3}},
  };
  comm_test::CManualTime time(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_panel.Reset();
    // Assigning the whole structure also clears the fault of the case before.
    m_panel.faults = c.faults;
    const Bytes package = JVQCommLogicPackage(700);
    EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, package), kCommOk);
    // The result alone would not do: a repeated block that landed at a wrong address could still
    // end with kCommOk.
    ExpectImageIs(m_panel.Image(), package);
  }
}

TEST_F(JVQCommLogicTest, SilentPanelEndsWithTheLastTransactionsCode) {
  comm_test::CManualTime time(true);
  m_panel.faults.silent = true;
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(100)), kCommNothingArrived);
  // Identification gives up after fifty requests. The second half fails at the same stage, but
  // there the panel answers function 96 with an exception, and the code changes with it.
  EXPECT_EQ(m_panel.Requests(), 50);
  m_panel.Reset();
  m_panel.faults.exceptionFunction = 96;
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(100)), kCommNoReply);
}

// A size whose KiB count does not fit the register is refused before the announce instead
// of announcing a wrapped one.
TEST_F(JVQCommLogicTest, PackageBeyondTheSizeRegisterIsRefused) {
  WORD kib = 0;
  // 65535 * 1024 bytes are the largest size that fits. One byte more rounds up to 65536 KiB, which
  // a WORD would turn into 0.
  EXPECT_TRUE(CJVQCommLogic::SizeInKiB(65535u * 1024u, kib));
  EXPECT_EQ(kib, 65535);
  EXPECT_FALSE(CJVQCommLogic::SizeInKiB(65535u * 1024u + 1, kib));
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, Bytes(65535u * 1024u + 1)), kCommRefused);
  EXPECT_TRUE(m_panel.Announced().empty());
  EXPECT_TRUE(m_panel.BlockAddresses().empty());
  // The finish is sent even though nothing was announced.
  EXPECT_EQ(m_panel.Finishes(), 3);
}

// A panel whose flash cannot hold the package refuses the size announced and every block
// after it, so that the download fails at its first block with nothing written; a package of
// the flash's size is taken whole.
TEST_F(JVQCommLogicTest, APanelRefusesAPackageItsFlashCannotHold) {
  // 4096 bytes are exactly 4 KiB and fit. 4097 bytes round up to (4097 + 1023) / 1024 = 5 against
  // a flash of 4, and 8 MiB plus one byte to 8193 against 8192.
  const struct {
    DWORD flashKiB;
    std::size_t size;
    bool taken;
  } cases[] = {{4, 4096, true}, {4, 4097, false}, {8192, (8u << 20) + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    m_panel.Reset();
    m_panel.identity.flashKiB = c.flashKiB;
    const Bytes package = JVQCommLogicPackage(c.size);
    const int result = Run(UWM_COMM_DOWNLOAD, package);
    if (c.taken) {
      EXPECT_EQ(result, kCommOk);
      EXPECT_TRUE(m_panel.RefusedSizes().empty());
      ExpectImageIs(m_panel.Image(), package);
      continue;
    }
    EXPECT_NE(result, kCommOk);
    // The announce is sent five times before the download goes on to its first block.
    EXPECT_EQ(m_panel.RefusedSizes(), std::vector<WORD>(5, static_cast<WORD>((c.size + 1023) / 1024)));
    EXPECT_TRUE(m_panel.BlockAddresses().empty());
    EXPECT_TRUE(m_panel.Image().empty());
  }
}

TEST_F(JVQCommLogicTest, StopEndsBetweenTransactionsWithTheFinishSent) {
  // The callback captures nothing, so it gets the logic through context. It has to be set before
  // Run, because the stop is requested while the download is under way.
  m_progress.context = m_logic.get();
  m_progress.onReport = [](int step, void* logic) {
    if (step == 4) static_cast<CJVQCommLogic*>(logic)->RequestStop();
  };
  // 2400 bytes would make ten blocks. Step 4 belongs to the second one, so the download ends after
  // two.
  EXPECT_EQ(Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(2400)), kCommStopped);
  EXPECT_EQ(m_panel.BlockAddresses().size(), 2u);
  EXPECT_EQ(m_panel.Finishes(), 3);
}

TEST_F(JVQCommLogicTest, RemoteBatchesHoldTwoHundredFiftyOneRecords) {
  Use(kDriveKLNet);
  // A record has 261 bytes: a 251-byte frame slot, the six head bytes again and two CRCs of two
  // bytes. 251 records make 65511 bytes. The finish takes a record of its own, so 250 blocks fill
  // one batch exactly, while 251 blocks push the finish into a second batch of 261 bytes.
  const struct {
    int blocks;
    std::vector<std::size_t> batches;
  } cases[] = {{250, {65511}}, {251, {65511, 261}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocks);
    m_driver->m_batches.clear();
    m_progress.steps.clear();
    const Bytes package = JVQCommLogicPackage(static_cast<std::size_t>(c.blocks) * 240);
    EXPECT_EQ(Run(UWM_COMM_REMOTE_DOWNLOAD, package), kCommOk);
    ASSERT_EQ(m_driver->m_batches.size(), c.batches.size());
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
      EXPECT_EQ(m_driver->m_batches[i].bytes.size(), c.batches[i]);
      EXPECT_EQ(m_driver->m_batches[i].frameSlot, 251);
      EXPECT_EQ(m_driver->m_batches[i].trailer, 10);
    }
    // Every block record: the frame the panel would have got directly, its head again, the
    // block's CRC and the trailer's CRC; the panel takes each frame as it is.
    fake_panel::CFakePanel replay;
    // The block keys are part of the identity, so the replaying panel needs the one the logic was
    // given.
    replay.identity = m_panel.identity;
    // The first batch is enough for the loop below, since neither case has more than the 251
    // blocks it can hold.
    const Bytes& first = m_driver->m_batches[0].bytes;
    for (int record = 0; record < c.blocks; ++record) {
      const std::uint8_t* at = first.data() + static_cast<std::size_t>(record) * 261;
      ASSERT_FALSE(replay.Answer(at, 251).empty()) << record;
      EXPECT_TRUE(std::equal(at, at + 6, at + 251));
      EXPECT_TRUE(ModbusCheckCrc(at + 251, 10));
    }
    ExpectImageIs(replay.Image(), package);
    const Bytes& last = m_driver->m_batches.back().bytes;
    // The finish is the last record whichever batch it falls into. Its frame takes just 8 bytes of
    // the slot, CRC included.
    const std::uint8_t* finish = last.data() + last.size() - 261;
    EXPECT_EQ(finish[1], 97);
    EXPECT_TRUE(ModbusCheckCrc(finish, 8));
    // One step further than a direct download, where n blocks end at step 2 + n.
    EXPECT_EQ(m_progress.steps.back(), 3 + c.blocks);
  }
}

TEST_F(JVQCommLogicTest, RelayCommandOnUsbHasNoDriver) {
  Use(kDriveUsbHid);
  // The same command that works over kDriveKLNet ends with an error code here, without falling
  // back to a direct download.
  EXPECT_EQ(Run(UWM_COMM_REMOTE_DOWNLOAD, JVQCommLogicPackage(300)), kCommNoDriver);
}

TEST_F(JVQCommLogicTest, TransferRunsBehindTheCoilHandshake) {
  const Bytes data = JVQCommLogicPackage(500);
  EXPECT_EQ(Run(UWM_COMM_TRANSFER, data), kCommOk);
  const std::vector<BYTE> functions = m_panel.Functions();
  ASSERT_GE(functions.size(), 4u);
  // A coil is written (5) and read (1) before the identification (96). The 500 bytes then go out
  // as three blocks, 240 + 240 + 20, under function 93 instead of 95. As 500 is a multiple of
  // four, no fill is added and the image equals the data.
  EXPECT_EQ(functions[0], 5);
  EXPECT_EQ(functions[1], 1);
  EXPECT_EQ(functions[2], 96);
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 93), 3);
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 5), 6);
  EXPECT_EQ(m_panel.Image(), data);
}

TEST_F(JVQCommLogicTest, HardwareMapsToTheModelForTheMismatchText) {
  const struct {
    int project;
    WORD hardwareClass, board;
    int panel;
  } cases[] = {
      {2020, 101, 0, 2040}, {2020, 102, 0, 2020}, {2021, 102, 201, 2061}, {2020, 103, 0, 2030},
      {2100, 101, 0, 2100}, {2100, 102, 0, 2110}, {2100, 102, 201, 2140}, {2131, 103, 0, 2131},
      {2021, 900, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    const auto device = Device(c.project);
    ASSERT_TRUE(device);
    m_panel.Reset();
    m_panel.identity.hardwareClass = c.hardwareClass;
    m_panel.identity.boardCode = c.board;
    // Without a device there is no model check to end the run early. It also drops the pointer to
    // the device of the previous pass, which has been destroyed by now.
    m_logic->SetDevice(nullptr);
    Run(UWM_COMM_DOWNLOAD, JVQCommLogicPackage(10));
    m_logic->SetDevice(device.get());
    int project = 0, panel = 0;
    m_logic->MapHardwareToModel(project, panel);
    EXPECT_EQ(project, c.project);
    EXPECT_EQ(panel, c.panel);
  }
}

}  // namespace
