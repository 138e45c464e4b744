/*
 * Checks how the HID link cuts frames into 65-byte reports, matches replies to the last request,
 * picks a device and reports errors. The fixture installs an in-memory backend, and the panels
 * added to it record written reports, deliver queued input and can be removed while open. A link
 * is opened first, then written, and reads are judged against the sequence number of the last
 * written piece. Failed transfers return 0, with the reason left in LastError.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ivrana/KlHidDrive.h"
#include "platform/io/HidLoopback.h"
#include "platform/win/LastError.h"

namespace {

using ivrana::CKl_Hid_Drive;
using Report = platform::io::CHidLoopbackPanel::Report;

class ToolHidLinkTest : public ::testing::Test {
 protected:
  // The backend is installed as a pointer to a fixture member, so TearDown has to clear it before
  // that member is destroyed.
  void SetUp() override { platform::io::InstallHidBackend(&m_backend); }
  void TearDown() override { platform::io::InstallHidBackend(nullptr); }

  std::shared_ptr<platform::io::CHidLoopbackPanel> AddPanel(const char* instance) {
    return m_backend.AddDevice(ivrana::kPanelVendorId, ivrana::kPanelProductId, u"HMI", instance);
  }
  // An input report answering sequence number `sequence` with `count` valid bytes 1, 2, 3…
  static Report Input(BYTE sequence, BYTE count) {
    Report report(65, 0);
    report[1] = sequence;
    report[2] = count;
    // All 62 data bytes are filled whatever `count` says, so only the count byte and the caller's
    // maximum limit a read.
    for (int i = 0; i < 62; ++i) report[3 + i] = static_cast<BYTE>(i + 1);
    return report;
  }

  platform::io::CHidLoopbackBackend m_backend;
};

TEST_F(ToolHidLinkTest, FramesGoOutInNumberedPiecesOf62Bytes) {
  auto panel = AddPanel("0003:0483:70d8.0001");
  CKl_Hid_Drive link;
  ASSERT_TRUE(link.Open());
  // 263 = 4 * 62 + 15, so this frame needs five pieces, the last carrying 15 bytes.
  std::vector<BYTE> frame(263);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<BYTE>(i);

  EXPECT_EQ(link.Write(frame.data(), 10, 0), 10);
  std::vector<Report> written = panel->TakeWritten();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].size(), 65u);
  EXPECT_EQ(written[0][0], 0);
  EXPECT_EQ(written[0][1], 0x81);  // sequence 1, the last piece
  EXPECT_EQ(written[0][2], 0);
  EXPECT_EQ(written[0][3 + 9], 9);

  EXPECT_EQ(link.Write(frame.data(), 263, 0), 263);
  written = panel->TakeWritten();
  ASSERT_EQ(written.size(), 5u);
  // Byte 2 of an output report is the piece's offset within the frame; in an input report the same
  // byte is the count.
  const BYTE offsets[5] = {0, 62, 124, 186, 248};
  for (int i = 0; i < 5; ++i) {
    // Numbering runs on from the previous Write, which used 1, so these pieces are 2 to 6.
    EXPECT_EQ(written[i][1] & 0x7F, 2 + i) << i;
    EXPECT_EQ((written[i][1] & 0x80) != 0, i == 4) << i;
    EXPECT_EQ(written[i][2], offsets[i]) << i;
    EXPECT_EQ(written[i][3], frame[offsets[i]]) << i;
  }
  // Offset 248 + 14 = 262, the frame's last byte.
  EXPECT_EQ(written[4][3 + 14], frame[262]);
}

TEST_F(ToolHidLinkTest, OnlyTheReportOfTheLastPieceCountsAndItsCountIsBounded) {
  auto panel = AddPanel("0003:0483:70d8.0001");
  CKl_Hid_Drive link;
  ASSERT_TRUE(link.Open());
  const BYTE request[8] = {0xDB, 0x03, 0, 10, 0, 11, 0x37, 0x35};
  ASSERT_EQ(link.Write(request, 8, 0), 8);
  const BYTE sequence = static_cast<BYTE>(panel->TakeWritten()[0][1] & 0x7F);

  const struct {
    BYTE sequence;
    BYTE count;
    int maximum;
    int expected;
  } cases[] = {
      {static_cast<BYTE>(sequence - 1), 20, 62, 0},  // a stale report of an earlier frame
      {sequence, 20, 62, 20},
      {static_cast<BYTE>(sequence | 0x80), 5, 62, 5},  // bit 7 is not part of the number
      {sequence, 255, 62, 62},                         // the count byte beyond the report
      {sequence, 40, 16, 16},                          // beyond the caller's room
  };
  for (const auto& entry : cases) {
    panel->QueueInput(Input(entry.sequence, entry.count));
    // The buffer has no slack: a count accepted unchecked would run past its end.
    std::vector<BYTE> buffer(static_cast<std::size_t>(entry.maximum));
    EXPECT_EQ(link.Read(buffer.data(), entry.maximum, 0), entry.expected) << int(entry.count);
    if (entry.expected > 0) {
      EXPECT_EQ(buffer[entry.expected - 1], entry.expected);
    }
  }
  BYTE buffer[62];
  EXPECT_EQ(link.Read(buffer, 62, 0), 0);  // nothing queued
  EXPECT_EQ(link.LastError(), ivrana::kErrorTimedOut);
}

TEST_F(ToolHidLinkTest, OpensTheChosenPanelElseTheFirstOneAttached) {
  // Same product but another vendor: it is attached first, yet the fallback must pass over it.
  m_backend.AddDevice(0x046D, ivrana::kPanelProductId, u"Other", "0003:046d:70d8.0001");
  auto first = AddPanel("0003:0483:70d8.0002");
  auto second = AddPanel("0003:0483:70d8.0003");
  CKl_Hid_Drive link;
  link.SetDevicePath(second->Info().path.c_str());
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(second->OpenHandles(), 1);
  EXPECT_TRUE(link.Open());  // already open
  EXPECT_EQ(second->OpenHandles(), 1);
  link.Close();
  EXPECT_EQ(link.GetHandle(), INVALID_HANDLE_VALUE);

  second->Remove();
  // The chosen path is still set but its panel is gone, so Open falls back to the first match.
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(first->OpenHandles(), 1);
  link.Close();

  first->Remove();
  EXPECT_FALSE(link.Open());
  EXPECT_EQ(link.LastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(ToolHidLinkTest, ARefusedOrImpossibleTransferGivesNothingAndItsError) {
  auto panel = AddPanel("0003:0483:70d8.0001");
  CKl_Hid_Drive link;
  const BYTE frame[70] = {0xDB, 0x03};
  BYTE buffer[62];
  EXPECT_EQ(link.Write(frame, 8, 0), 0);
  EXPECT_EQ(link.LastError(), ivrana::kErrorNotOpen);
  EXPECT_EQ(link.Read(buffer, 62, 0), 0);
  EXPECT_EQ(link.LastError(), ivrana::kErrorNotOpen);

  ASSERT_TRUE(link.Open());
  int reports = 0;
  // Accepts the first report and refuses the second; 70 bytes make pieces of 62 and 8.
  panel->SetResponder([&](platform::io::CHidLoopbackPanel&, const Report&) { return ++reports < 2; });
  // The result is 0, not 62, although the first piece was accepted.
  EXPECT_EQ(link.Write(frame, 70, 0), 0);  // the second piece is refused
  EXPECT_EQ(link.LastError(), ERROR_GEN_FAILURE);
  panel->Remove();
  // The link is still open here, hence a different error from the unopened case above.
  EXPECT_EQ(link.Read(buffer, 62, 0), 0);
  EXPECT_EQ(link.LastError(), ERROR_DEVICE_NOT_CONNECTED);
}

}  // namespace
