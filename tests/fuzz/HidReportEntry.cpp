// Input reports of an attached panel as the HID driver reads them. An even first byte makes
// the report answer the last piece written (its sequence number is put in byte 1).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "comm/drivers/KlHidDrive.h"
#include "platform/io/HidLoopback.h"

extern const FuzzToken kHidReportTokens[] = {"\x00\x81\x3E"sv, "\x00\x01\xFF"sv, "\x00\x00\x00"sv, {}};

void FuzzReadHidReport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  platform::io::CHidLoopbackBackend backend;
  auto panel = backend.AddDevice(kPanelVendorId, kPanelProductId, u"HMI", "0003:0483:70d8.0001");
  platform::io::InstallHidBackend(&backend);
  {
    CKl_Hid_Drive driver;
    const BYTE request[6] = {0xF8, 0x03, 0, 0, 0, 1};
    if (driver.Open() == 1 && driver.Write(request, 6, 0) == 6) {
      const BYTE sequence = static_cast<BYTE>(panel->TakeWritten().at(0)[1] & 0x7F);
      std::vector<BYTE> report(data + 1, data + size);
      if (data[0] % 2 == 0 && report.size() >= 2) report[1] = static_cast<BYTE>(sequence | (data[0] & 0x80));
      panel->QueueInput(report);
      BYTE buffer[CKl_Hid_Drive::kPiecePayload];
      const int count = driver.Read(buffer, sizeof buffer, 0);
      if (count < 0 || count > CKl_Hid_Drive::kPiecePayload) {
        std::fprintf(stderr, "hid: %d bytes claimed from one report\n", count);
        std::abort();
      }
    }
  }
  platform::io::InstallHidBackend(nullptr);
  g_noPanelAttached = 1;
}
