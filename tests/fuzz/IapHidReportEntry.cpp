// Input reports of a panel as the firmware tool's USB link reads them. The first byte is the
// caller's maximum; an even second byte makes the report answer the last piece written (its
// sequence number is put in byte 1).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "ivrana/KlHidDrive.h"
#include "platform/io/HidLoopback.h"

extern const FuzzToken kIapHidReportTokens[] = {"\x00\x81\x3E"sv, "\x00\x01\xFF"sv, "\x00\x00\x00"sv, {}};

void FuzzIapHidReport(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  platform::io::CHidLoopbackBackend backend;
  auto panel = backend.AddDevice(ivrana::kPanelVendorId, ivrana::kPanelProductId, u"HMI", "0003:0483:70d8.0001");
  platform::io::InstallHidBackend(&backend);
  {
    ivrana::CKl_Hid_Drive link;
    const BYTE request[8] = {0xDB, 0x03, 0, 10, 0, 11, 0, 0};
    if (link.Open() && link.Write(request, 8, 0) == 8) {
      const BYTE sequence = static_cast<BYTE>(panel->TakeWritten().at(0)[1] & 0x7F);
      std::vector<BYTE> report(data + 2, data + size);
      if (data[1] % 2 == 0 && report.size() >= 2) report[1] = static_cast<BYTE>(sequence | (data[1] & 0x80));
      panel->QueueInput(report);
      // Exactly the caller's room, so that a copy past it is caught.
      const int maximum = data[0] % 80;
      std::vector<BYTE> buffer(static_cast<std::size_t>(maximum));
      const int count = link.Read(buffer.data(), maximum, 0);
      if (count < 0 || count > ivrana::CKl_Hid_Drive::kPiecePayload || count > maximum) {
        std::fprintf(stderr, "iap-hid-report: %d bytes claimed for room of %d\n", count, maximum);
        std::abort();
      }
    }
  }
  platform::io::InstallHidBackend(nullptr);
}
