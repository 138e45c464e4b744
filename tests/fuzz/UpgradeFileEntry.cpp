// USB upgrade files as tvx pkginfo reads them. The first byte picks the mode: odd takes the
// rest as an unscrambled file and seals it first (CRC stored, words scrambled), so that
// mutations reach the checks behind the CRC; even reads the rest as it stands.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzEntry.h"
#include "comm/ModbusRtuCodec.h"
#include "comm/export/DownloadPackage.h"

extern const FuzzToken kUpgradeFileTokens[] = {"\x6B\x36\xF3\xEC"sv, "\x46\x55"sv, "\x00\x01\x00\x00"sv,
                                               "\xFF\xFF\xFF\xFF"sv, {}};

void FuzzReadUpgradeFile(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  std::vector<BYTE> file(data + 1, data + size);
  if ((data[0] & 1) && file.size() >= 8) {
    const WORD crc = ModbusCrc16(file.data() + 8, static_cast<int>(file.size() - 8));
    file[6] = static_cast<BYTE>(crc);
    file[7] = static_cast<BYTE>(crc >> 8);
    CDownloadPackage::ScrambleUpgradeFile(file.data(), file.size());
  }
  CDownloadPackage::tagUpgradeFileInfo info;
  std::string problem;
  if (!CDownloadPackage::ReadUpgradeFile(file.data(), file.size(), info, problem)) {
    if (problem.empty()) {
      std::fprintf(stderr, "upgrade file: refused without a reason\n");
      std::abort();
    }
    return;
  }
  if (info.package.size() != info.packageLength || info.packageOffset + info.packageLength > file.size() ||
      info.password.size() > CDownloadPackage::kUpgradePasswordMax) {
    std::fprintf(stderr, "upgrade file: accepted with a package or password outside the file's fields\n");
    std::abort();
  }
}
