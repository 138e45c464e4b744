// Download packages read back by the package reader, as a developer's dump does with a file
// of unknown origin: every offset, count and packed length comes from the bytes.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"
#include "devices/compiler/PackageReader.h"
#include "tools/tvx/DumpRecords.h"

extern const FuzzToken kPackageTokens[] = {"\x59\xAA"sv, "\xA6\x55"sv, "KSEZ"sv, "\xFF\xFF\xFF\xFF"sv,
                                           "\x10\x01"sv, "\x00\x04\x00\x00"sv, {}};

void FuzzReadPackage(const std::uint8_t* data, std::size_t size) {
  CString report;
  tagPackageSummary summary;
  const int whole = ReadPackage(data, static_cast<UINT>(size), report, &summary, DescribeControlRecord);
  if (summary.screensRead > summary.screens || (whole && summary.badChecksums)) {
    std::fprintf(stderr, "package: summary contradicts the result\n");
    std::abort();
  }
}
